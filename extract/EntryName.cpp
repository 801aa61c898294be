#include "extract/EntryName.h"

#include "convert/CodePages.h"
#include "convert/Utf8.h"

#include <archive.h>
#include <archive_entry.h>

namespace lindrel {
namespace {

QString withSlashes(QString name)
{
    return name.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The packed UTF-16 that follows the NUL, decoded the way libarchive 3.6 decodes it: a high
// byte shared by the characters that use it, then 2-bit codes, four to a byte, highest first.
// Code 3 repeats characters of the part before the NUL, shifted by an optional offset.
QString unpackUtf16(const QByteArray& field, qsizetype nul)
{
    const auto at = [&field](qsizetype i) {
        return i < field.size() ? static_cast<quint8>(field[i]) : quint8(0);
    };
    const qsizetype end = field.size();
    qsizetype offset = nul + 1;
    QString name;
    if (offset >= end)
        return name;
    const quint8 shared = at(offset++);
    quint8 codes = 0;
    int codesLeft = 0;
    while (offset < end && name.size() < end) {
        if (codesLeft == 0) {
            codes = at(offset++);
            codesLeft = 4;
        }
        --codesLeft;
        switch ((codes >> (2 * codesLeft)) & 3) {
        case 0:
            name += QChar(char16_t(at(offset++)));
            break;
        case 1:
            name += QChar(char16_t(shared << 8 | at(offset++)));
            break;
        case 2:
            name += QChar(char16_t(at(offset + 1) << 8 | at(offset)));
            offset += 2;
            break;
        case 3: {
            const quint8 length = at(offset++);
            quint8 shift = 0;
            quint8 high = 0;
            if (length & 0x80) {
                shift = at(offset++);
                high = shared;
            }
            for (int n = (length & 0x7F) + 2; n > 0 && name.size() < end; --n) {
                const quint8 low = quint8(at(name.size()) + shift);
                name += QChar(char16_t(high << 8 | low));
            }
            break;
        }
        }
    }
    const qsizetype stop = name.indexOf(QChar(0));
    return stop < 0 ? name : name.left(stop);
}

} // namespace

QString decodeRar4Name(const QByteArray& nameField, bool unicodeFlag)
{
    const qsizetype nul = nameField.indexOf('\0');
    if (unicodeFlag && nul >= 0)
        return withSlashes(unpackUtf16(nameField, nul));
    const QByteArray bytes = nul < 0 ? nameField : nameField.left(nul);
    if (unicodeFlag)
        return withSlashes(QString::fromUtf8(bytes));
    return withSlashes(isValidUtf8(bytes) ? QString::fromUtf8(bytes) : fromCp866(bytes));
}

const char* readerNameOptions()
{
    // ZIP archives made on DOS and Windows without the UTF-8 flag are in the OEM code page: 866
    // on Russian systems.
    return "zip:hdrcharset=CP866";
}

std::optional<QString> readEntryName(archive* reader, archive_entry* entry)
{
    if (const char* utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    // Without a character set to convert from, libarchive keeps a RAR 4 name without the
    // Unicode flag as it is, and only its UTF-8 form fails.
    const char* raw = archive_entry_pathname(entry);
    if (raw && archive_format(reader) == ARCHIVE_FORMAT_RAR)
        return decodeRar4Name(QByteArray(raw), false);
    return std::nullopt;
}

} // namespace lindrel
