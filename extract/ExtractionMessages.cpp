#include "extract/ExtractionMessages.h"

#include "fileio/FileErrors.h"

namespace lindrel {

QString ExtractionMessages::cannotOpen(const QString& reason) const
{
    return QStringLiteral("Cannot open archive \"%1\". %2").arg(nativePath(m_archive), reason);
}

QString ExtractionMessages::cannotExtract(const QString& reason) const
{
    return QStringLiteral("Cannot extract from archive \"%1\". %2").arg(nativePath(m_archive), reason);
}

QString ExtractionMessages::cannotExtractInto(const QString& folder, const QString& reason) const
{
    return QStringLiteral("Cannot extract archive \"%1\" into folder \"%2\". %3")
        .arg(nativePath(m_archive), nativePath(folder), reason);
}

QString ExtractionMessages::notAnArchive() const
{
    return cannotExtract(QStringLiteral("It is not a RAR or ZIP archive."));
}

QString ExtractionMessages::holdsNoText() const
{
    return cannotExtract(QStringLiteral("It holds no *.txt file."));
}

QString ExtractionMessages::unreadableName() const
{
    return cannotExtract(QStringLiteral("The name of an entry cannot be read."));
}

QString ExtractionMessages::damaged(const QString& entry, const QString& reason) const
{
    if (entry.isEmpty())
        return cannotExtract(QStringLiteral("It is damaged or incomplete: %1").arg(reason));
    return cannotExtract(
        QStringLiteral("It is damaged or incomplete at \"%1\": %2").arg(entry, reason));
}

QString ExtractionMessages::encrypted(const QString& entry) const
{
    if (entry.isEmpty())
        return cannotExtract(QStringLiteral("It is encrypted."));
    return cannotExtract(QStringLiteral("The entry \"%1\" is encrypted.").arg(entry));
}

QString ExtractionMessages::pointsOutside(const QString& entry) const
{
    return cannotExtract(
        QStringLiteral("The entry \"%1\" points outside the target folder.").arg(entry));
}

QString ExtractionMessages::isLink(const QString& entry) const
{
    return cannotExtract(QStringLiteral("The entry \"%1\" is a link.").arg(entry));
}

QString ExtractionMessages::isSpecial(const QString& entry) const
{
    return cannotExtract(
        QStringLiteral("The entry \"%1\" is a device or other special file.").arg(entry));
}

QString ExtractionMessages::liesInLink(const QString& entry, const QString& folder) const
{
    return cannotExtract(
        QStringLiteral("The entry \"%1\" lies in \"%2\", which is a link in the archive.")
            .arg(entry, folder));
}

QString ExtractionMessages::liesInFile(const QString& entry, const QString& folder) const
{
    return cannotExtract(
        QStringLiteral("The entry \"%1\" lies in \"%2\", which is not a folder in the archive.")
            .arg(entry, folder));
}

QString ExtractionMessages::throughLink(const QString& entry, const QString& link) const
{
    return cannotExtract(
        QStringLiteral("The entry \"%1\" would be written through the symbolic link \"%2\".")
            .arg(entry, nativePath(link)));
}

QString ExtractionMessages::cannotCreateFolder(const QString& path, const QString& reason) const
{
    return QStringLiteral("Cannot create folder \"%1\" while extracting archive \"%2\". %3")
        .arg(nativePath(path), nativePath(m_archive), reason);
}

QString ExtractionMessages::cannotCreateFile(const QString& path, const QString& reason) const
{
    return QStringLiteral("Cannot create file \"%1\" while extracting archive \"%2\". %3")
        .arg(nativePath(path), nativePath(m_archive), reason);
}

QString ExtractionMessages::cannotWriteFile(const QString& path, const QString& reason) const
{
    return QStringLiteral("Cannot write file \"%1\" while extracting archive \"%2\". %3")
        .arg(nativePath(path), nativePath(m_archive), reason);
}

QString ExtractionMessages::noRoom(const QString& path, qint64 bytes, qint64 freeBytes,
                                   qint64 reserve) const
{
    const auto mib = [](qint64 size) { return QString::number((size + (1 << 20) - 1) >> 20); };
    return QStringLiteral("Cannot write file \"%1\" while extracting archive \"%2\". Its %3 MiB "
                          "would leave less than %4 MiB free on the disk (%5 MiB are free).")
        .arg(nativePath(path), nativePath(m_archive), mib(bytes), mib(reserve), mib(freeBytes));
}

QString ExtractionMessages::severalSpellings(const QString& entry, const QString& folder,
                                             const QStringList& candidates) const
{
    return cannotExtract(QStringLiteral("The entry \"%1\" would replace one of several files in "
                                        "\"%2\" whose names differ only in letter case: %3.")
                             .arg(entry, nativePath(folder), candidates.join(QStringLiteral(", "))));
}

} // namespace lindrel
