#pragma once

#include <QSaveFile>
#include <QString>

namespace lindrel {

// Replaces a file only by its complete new version.
//
// The new content goes to a temporary file beside the old one, which takes the old file's place
// only once every byte has been written and flushed to disk; any failure before that leaves the
// old file byte for byte as it was. A symbolic link stays a link and its target gets the new
// content; the permission bits are kept. A file without any write permission bit is refused,
// also for root, who could otherwise replace it.
class SafeRewrite {
public:
    enum class Failure {
        None,
        Create, // the file cannot be created or replaced
        Write,  // writing the new content failed
    };

    explicit SafeRewrite(const QString& path);

    bool open();
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& data) { return write(data.constData(), data.size()); }
    // Adds an execute bit to the new version wherever it can be read (rw-r--r-- becomes
    // rwxr-xr-x), so that it appears under the file's name with them already.
    bool addExecuteBits();
    // Installs the new version. Until then nothing of it is visible under the file's name.
    bool commit();

    Failure failure() const { return m_failure; }
    // The system's reason for the failure.
    QString errorString() const { return m_error; }

private:
    bool fail(Failure failure, const QString& reason);

    QSaveFile m_file;
    Failure m_failure = Failure::None;
    QString m_error;
};

} // namespace lindrel
