/*
 * Builds a RAR 5 archive in memory. Each add method encodes its file header fields at once and
 * queues them as an item with an optional extra area and the data. archive() then wraps the items
 * in blocks, in the order they were added, between the main header and the end header. It leaves
 * the queue untouched, so it can be called again after more entries are added.
 */
#include "archives/Rar5Writer.h"

#include "archives/ZipWriter.h"

#include <QtEndian>

namespace lindrel::test {
namespace {

// Header types
constexpr quint64 Main = 1, File = 2, Encryption = 4, End = 5;
// Header flags
constexpr quint64 HasExtra = 0x0001, HasData = 0x0002;
// File flags
constexpr quint64 Directory = 0x0001, HasTime = 0x0002, HasCrc = 0x0004;
// Host systems
constexpr quint64 Windows = 0, Unix = 1;
// Extra records of a file header, and the kinds of redirection
constexpr quint64 EncryptionRecord = 0x01, Redirection = 0x05;
constexpr quint64 UnixSymlink = 1, HardLink = 4;

// Seven bits a byte, lowest bits first, with the top bit set on each byte that has another after
// it: 300 becomes AC 02. The loop runs at least once, so zero still takes one byte.
QByteArray vint(quint64 value)
{
    QByteArray out;
    do {
        char byte = char(value & 0x7F);
        value >>= 7;
        if (value)
            byte = char(byte | 0x80);
        out += byte;
    } while (value);
    return out;
}

QByteArray le32(quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    return QByteArray(reinterpret_cast<const char*>(&le), 4);
}

// The leading size counts the type and the body but not itself: a symlink record to "a" is 05 05
// 01 00 01 61.
QByteArray record(quint64 type, const QByteArray& body)
{
    const QByteArray typed = vint(type) + body;
    return vint(quint64(typed.size())) + typed;
}

// A whole block: CRC32, size, type, flags, the area sizes, the fields and the extra area.
QByteArray block(quint64 type, const QByteArray& fields, const QByteArray& extra = {},
                 const QByteArray* data = nullptr)
{
    QByteArray body = vint(type);
    // The data flag follows the pointer, not the length: a folder passes empty data and still gets
    // the flag and a data size of 0, while the main and end headers pass none and get neither.
    body += vint((extra.isEmpty() ? 0 : HasExtra) | (data ? HasData : 0));
    if (!extra.isEmpty())
        body += vint(quint64(extra.size()));
    if (data)
        body += vint(quint64(data->size()));
    body += fields + extra;
    // The size covers the type up to the extra area, not itself or the data. It has to be in place
    // before the CRC is taken, because the CRC covers the size field too.
    const QByteArray sized = vint(quint64(body.size())) + body;
    QByteArray out = le32(Crc32(sized)) + sized;
    if (data)
        out += *data;
    return out;
}

// The fields of a file header, from the file flags to the name.
QByteArray fileFields(const QString& name, quint64 flags, quint64 size, quint64 attributes,
                      quint64 host, quint32 unixTime, quint32 crc)
{
    const QByteArray utf8 = name.toUtf8();
    // The CRC flag and the CRC below depend on the same test; if they disagreed, a reader would
    // misplace the fields that follow.
    QByteArray fields = vint(flags | HasTime | (flags & Directory ? 0 : HasCrc));
    fields += vint(size) + vint(attributes) + le32(unixTime);
    if (!(flags & Directory))
        fields += le32(crc);
    fields += vint(0); // compression: version 0, stored, 128 KiB dictionary
    fields += vint(host);
    // The length is in UTF-8 bytes, not characters: "я" counts as 2.
    fields += vint(quint64(utf8.size())) + utf8;
    return fields;
}

QByteArray redirection(quint64 type, const QString& target)
{
    const QByteArray utf8 = target.toUtf8();
    return record(Redirection, vint(type) + vint(0) + vint(quint64(utf8.size())) + utf8);
}

// The two leading zeros are the version and the flags; with no flag set, no password check value
// follows the salt.
QByteArray encryptionParameters()
{
    // AES-256, 2^15 key rounds, a salt and, for a file, the IV after it.
    return vint(0) + vint(0) + QByteArray(1, char(15)) + QByteArray(16, '\x11');
}

} // namespace

Rar5Writer& Rar5Writer::addFile(const QString& name, const QByteArray& content, quint32 unixTime)
{
    m_items << Item{
        fileFields(name, 0, quint64(content.size()), 0x20, Windows, unixTime, Crc32(content)),
        {},
        content};
    return *this;
}

Rar5Writer& Rar5Writer::addFolder(const QString& name)
{
    m_items << Item{fileFields(name, Directory, 0, 0x10, Windows, kTime, 0), {}, {}};
    return *this;
}

Rar5Writer& Rar5Writer::addSymlink(const QString& name, const QString& target)
{
    // The target goes into the redirection record, so the entry has no data and a size of 0. The
    // octal mode is a Unix symbolic link with full permissions.
    m_items << Item{fileFields(name, 0, 0, 0120777, Unix, kTime, Crc32({})),
                    redirection(UnixSymlink, target),
                    {}};
    return *this;
}

Rar5Writer& Rar5Writer::addHardLink(const QString& name, const QString& target)
{
    m_items << Item{
        fileFields(name, 0, 0, 0x20, Windows, kTime, Crc32({})), redirection(HardLink, target), {}};
    return *this;
}

Rar5Writer& Rar5Writer::addEncryptedFile(const QString& name, const QByteArray& content)
{
    const QByteArray iv(16, '\x22');
    m_items << Item{
        fileFields(name, 0, quint64(content.size()), 0x20, Windows, kTime, Crc32(content)),
        record(EncryptionRecord, encryptionParameters() + iv), content};
    return *this;
}

// Only sets a flag that archive() reads, so it may be called before or after the entries are
// added.
Rar5Writer& Rar5Writer::encryptHeaders()
{
    m_encryptHeaders = true;
    return *this;
}

QByteArray Rar5Writer::archive() const
{
    // The length is explicit because the signature ends in a NUL, which would be dropped if the
    // literal were measured as a C string.
    QByteArray out("Rar!\x1A\x07\x01\x00", 8);
    if (m_encryptHeaders)
        out += block(Encryption, encryptionParameters());
    out += block(Main, vint(0));
    for (const Item& item : m_items)
        out += block(File, item.header, item.extra, &item.data);
    out += block(End, vint(0));
    return out;
}

} // namespace lindrel::test
