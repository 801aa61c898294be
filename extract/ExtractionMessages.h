#pragma once

#include <QString>
#include <QStringList>

namespace lindrel {

// The messages of one extraction, each naming the archive's full path.
class ExtractionMessages {
public:
    explicit ExtractionMessages(const QString& archive)
        : m_archive(archive)
    {
    }

    QString cannotOpen(const QString& reason) const;
    // "Cannot extract from archive …" followed by `reason`.
    QString cannotExtract(const QString& reason) const;
    QString cannotExtractInto(const QString& folder, const QString& reason) const;
    QString notAnArchive() const;
    QString holdsNoText() const;
    QString unreadableName() const;
    // `entry` empty: the archive as a whole.
    QString damaged(const QString& entry, const QString& reason) const;
    QString encrypted(const QString& entry) const;
    QString pointsOutside(const QString& entry) const;
    QString isLink(const QString& entry) const;
    QString isSpecial(const QString& entry) const;
    QString liesInLink(const QString& entry, const QString& folder) const;
    QString liesInFile(const QString& entry, const QString& folder) const;
    QString throughLink(const QString& entry, const QString& link) const;
    QString cannotCreateFolder(const QString& path, const QString& reason) const;
    QString cannotCreateFile(const QString& path, const QString& reason) const;
    QString cannotWriteFile(const QString& path, const QString& reason) const;
    // Writing `bytes` for `path` would leave less than `reserve` free on the disk.
    QString noRoom(const QString& path, qint64 bytes, qint64 freeBytes, qint64 reserve) const;
    QString severalSpellings(const QString& entry, const QString& folder,
                             const QStringList& candidates) const;

private:
    QString m_archive;
};

} // namespace lindrel
