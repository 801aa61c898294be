#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace lindrel {

// Replaces a file only by its complete new version.
//
// The new content goes to a temporary file beside the old one, which takes the old file's place
// only once every byte has been written and flushed to disk; any failure before that leaves the
// old file byte for byte as it was, and no temporary file behind. The new version keeps the old
// file's owner and group (as far as the program may set them), its permission bits less setuid
// and setgid, its access control list and its extended attributes (file capabilities aside);
// one that cannot be kept refuses the rewrite. Refused as well: a file without any write
// permission bit (also for root, who could otherwise replace it), one that cannot be read (its
// attributes could not be copied), a folder and anything else that is not a regular file.
class SafeRewrite {
public:
    enum class Failure {
        None,
        Create, // the file cannot be created or replaced
        Write,  // writing the new content failed
    };

    // What a symbolic link at the file's name means.
    enum class Links {
        // Its target gets the new content: the user named the link.
        Follow,
        // The name itself is replaced, never written through: a link there at open() is refused,
        // one swapped in later is replaced as a name. The folder is the one the path named at
        // open(), even if it is swapped afterwards.
        Replace,
    };

    explicit SafeRewrite(const QString& path, Links links = Links::Follow);
    ~SafeRewrite();
    SafeRewrite(const SafeRewrite&) = delete;
    SafeRewrite& operator=(const SafeRewrite&) = delete;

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
    bool openFollowing();
    bool openReplacing();
    bool commitReplacing();
    void discardReplacing();
    bool fail(Failure failure, const QString& reason);

    QString m_path;
    Links m_links;
    Failure m_failure = Failure::None;
    QString m_error;
    QFileDevice* m_device = nullptr; // the new version, while it is being written

    // Links::Follow
    QSaveFile m_saveFile;

    // Links::Replace: the new version in the folder opened at open(), unnamed until commit()
    // where the system allows it.
    QFile m_newVersion;
    int m_folder = -1;
    int m_newFd = -1;
    QByteArray m_name;     // the file's name in the folder
    QByteArray m_tempName; // the new version's name there, once it has one
};

} // namespace lindrel
