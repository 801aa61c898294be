/*
 * Builds the Russian sentences that tell why an extraction failed, each around the archive path
 * kept in m_archive. Most methods only word a reason and hand it to cannotExtract, which puts the
 * archive in front of it; the rest fill a whole template of their own. Paths on the disk go
 * through nativePath, while entry names stand as the archive gives them.
 */
#include "extract/ExtractionMessages.h"

#include "fileio/FileErrors.h"

namespace lindrel {

QString ExtractionMessages::cannotOpen(const QString& reason) const
{
    // Both values go into one arg call, which fills the places in a single pass: an archive named
    // "a%2.zip" keeps its "%2", and the reason still lands at the end. The template adds nothing
    // after the reason, so the reason has to bring its own full stop.
    return QStringLiteral("Не удаётся открыть архив \"%1\". %2").arg(nativePath(m_archive), reason);
}

QString ExtractionMessages::cannotExtract(const QString& reason) const
{
    return QStringLiteral("Не удаётся извлечь файлы из архива \"%1\". %2").arg(nativePath(m_archive), reason);
}

QString ExtractionMessages::cannotExtractInto(const QString& folder, const QString& reason) const
{
    return QStringLiteral("Не удаётся извлечь архив \"%1\" в папку \"%2\". %3")
        .arg(nativePath(m_archive), nativePath(folder), reason);
}

QString ExtractionMessages::notAnArchive() const
{
    return cannotExtract(QStringLiteral("Это не архив RAR или ZIP."));
}

QString ExtractionMessages::holdsNoText() const
{
    return cannotExtract(QStringLiteral("В нём нет ни одного файла *.txt."));
}

QString ExtractionMessages::unreadableName() const
{
    return cannotExtract(QStringLiteral("Имя одного из файлов в нём не читается."));
}

QString ExtractionMessages::damaged(const QString& entry, const QString& reason) const
{
    if (entry.isEmpty())
        return cannotExtract(QStringLiteral("Он повреждён или неполон: %1").arg(reason));
    // The entry and the reason are filled in before cannotExtract gets the text as a value, so a
    // percent sign in either is not taken for a place in the outer template.
    return cannotExtract(
        QStringLiteral("Он повреждён или неполон в файле \"%1\": %2").arg(entry, reason));
}

QString ExtractionMessages::encrypted(const QString& entry) const
{
    // Encrypted headers hide the names as well, so there is no entry to show.
    if (entry.isEmpty())
        return cannotExtract(QStringLiteral("Он зашифрован."));
    return cannotExtract(QStringLiteral("Файл \"%1\" в нём зашифрован.").arg(entry));
}

QString ExtractionMessages::pointsOutside(const QString& entry) const
{
    return cannotExtract(
        QStringLiteral("Файл \"%1\" в нём указывает за пределы папки.").arg(entry));
}

QString ExtractionMessages::isLink(const QString& entry) const
{
    return cannotExtract(QStringLiteral("Файл \"%1\" в нём — ссылка.").arg(entry));
}

QString ExtractionMessages::isSpecial(const QString& entry) const
{
    return cannotExtract(
        QStringLiteral("Файл \"%1\" в нём — устройство или другой особый файл.").arg(entry));
}

QString ExtractionMessages::liesInLink(const QString& entry, const QString& folder) const
{
    // `folder` is a name inside the archive, not a path on the disk, so it skips nativePath.
    return cannotExtract(
        QStringLiteral("Файл \"%1\" в нём лежит в \"%2\", а это ссылка в архиве.")
            .arg(entry, folder));
}

QString ExtractionMessages::liesInFile(const QString& entry, const QString& folder) const
{
    return cannotExtract(
        QStringLiteral("Файл \"%1\" в нём лежит в \"%2\", а это не папка в архиве.")
            .arg(entry, folder));
}

QString ExtractionMessages::throughLink(const QString& entry, const QString& link) const
{
    return cannotExtract(
        QStringLiteral("Файл \"%1\" в нём был бы записан через символьную ссылку \"%2\".")
            .arg(entry, nativePath(link)));
}

QString ExtractionMessages::cannotCreateFolder(const QString& path, const QString& reason) const
{
    return QStringLiteral("Не удаётся создать папку \"%1\" при извлечении из архива \"%2\". %3")
        .arg(nativePath(path), nativePath(m_archive), reason);
}

QString ExtractionMessages::cannotCreateFile(const QString& path, const QString& reason) const
{
    return QStringLiteral("Не удаётся создать файл \"%1\" при извлечении из архива \"%2\". %3")
        .arg(nativePath(path), nativePath(m_archive), reason);
}

QString ExtractionMessages::cannotWriteFile(const QString& path, const QString& reason) const
{
    return QStringLiteral("Не удаётся записать файл \"%1\" при извлечении из архива \"%2\". %3")
        .arg(nativePath(path), nativePath(m_archive), reason);
}

QString ExtractionMessages::noRoom(const QString& path, qint64 bytes, qint64 freeBytes,
                                   qint64 reserve) const
{
    // Rounds up to whole MiB, so a small file never shows as 0: 1 byte gives 1, 1048576 bytes give
    // 1, 1048577 give 2, and only 0 gives 0.
    const auto mib = [](qint64 size) { return QString::number((size + (1 << 20) - 1) >> 20); };
    // The sentence names the reserve (%4) before the free space (%5), the other way round from the
    // parameters; the order in arg has to follow the template.
    return QStringLiteral("Не удаётся записать файл \"%1\" при извлечении из архива \"%2\". Его %3 МиБ "
                          "оставили бы на диске меньше %4 МиБ свободного места (свободно %5 МиБ).")
        .arg(nativePath(path), nativePath(m_archive), mib(bytes), mib(reserve), mib(freeBytes));
}

QString ExtractionMessages::severalSpellings(const QString& entry, const QString& folder,
                                             const QStringList& candidates) const
{
    // The candidates fill one place as a single comma-separated text, so their number does not
    // matter to the template.
    return cannotExtract(QStringLiteral("Файл \"%1\" в нём заменил бы один из нескольких файлов в "
                                        "\"%2\", имена которых отличаются только регистром букв: %3.")
                             .arg(entry, nativePath(folder), candidates.join(QStringLiteral(", "))));
}

} // namespace lindrel
