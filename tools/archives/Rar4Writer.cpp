#include "archives/Rar4Writer.h"

#include "archives/LittleEndian.h"

#include <QtEndian>

namespace lindrel::test {
namespace {

// Block types
constexpr quint8 Main = 0x73, File = 0x74, Service = 0x7A, End = 0x7B;
// Block flags
constexpr quint16 Encrypted = 0x0004, Unicode = 0x0200, SkipIfUnknown = 0x4000, LongBlock = 0x8000;
constexpr quint16 MainEncryptedHeaders = 0x0080;
// The dictionary bits of a file: 128 KiB, or the value that marks a folder.
constexpr quint16 Dictionary128K = 0x0020, Folder = 0x00E0;
constexpr quint8 Stored = 0x30, Normal = 0x33;
constexpr quint8 Version29 = 29;

// A whole block: the low half of the CRC32 of everything from the type on, the type, the flags,
// the header size, `fields`, then `data`.
QByteArray block(quint8 type, quint16 flags, const QByteArray& fields, const QByteArray& data = {})
{
    QByteArray header;
    header += char(type);
    put16(header, flags);
    put16(header, quint16(7 + fields.size()));
    header += fields;
    QByteArray out;
    put16(out, quint16(Crc32(header) & 0xFFFF));
    return out + header + data;
}

struct FileHeader {
    quint8 type = File;
    quint16 flags = Dictionary128K;
    Rar4Name name;
    Rar4Writer::Host host = Rar4Writer::Host::Windows;
    quint32 attributes = 0x20; // archive bit
    quint8 method = Stored;
    quint32 unpackedSize = 0;
    quint32 crc = 0;
};

QByteArray fileBlock(const FileHeader& h, const QByteArray& data)
{
    QByteArray fields;
    put32(fields, quint32(data.size()));
    put32(fields, h.unpackedSize);
    fields += char(h.host);
    put32(fields, h.crc);
    put32(fields, Rar4Writer::kDosTime);
    fields += char(Version29);
    fields += char(h.method);
    put16(fields, quint16(h.name.field.size()));
    put32(fields, h.attributes);
    fields += h.name.field;
    return block(h.type, h.flags | LongBlock | (h.name.unicode ? Unicode : 0), fields, data);
}

FileHeader storedFile(const Rar4Name& name, const QByteArray& content)
{
    FileHeader h;
    h.name = name;
    h.unpackedSize = quint32(content.size());
    h.crc = Crc32(content);
    return h;
}

// RAR 3's packed UTF-16: one high byte shared by the characters that use it, then groups of
// four characters, each group led by a byte of 2-bit codes, highest first: 0 for a low byte
// alone, 1 for a low byte with the shared high byte, 2 for the low and the high byte.
QByteArray packUtf16(const QString& name)
{
    quint8 shared = 0;
    for (const QChar c : name) {
        if (c.unicode() > 0xFF) {
            shared = quint8(c.unicode() >> 8);
            break;
        }
    }
    QByteArray out(1, char(shared));
    for (qsizetype i = 0; i < name.size(); i += 4) {
        quint8 codes = 0;
        QByteArray bytes;
        for (qsizetype k = 0; k < 4 && i + k < name.size(); ++k) {
            const quint16 u = name.at(i + k).unicode();
            const quint8 high = quint8(u >> 8);
            const int code = high == 0 ? 0 : high == shared ? 1 : 2;
            codes |= quint8(code << (6 - 2 * k));
            bytes += char(u & 0xFF);
            if (code == 2)
                bytes += char(high);
        }
        out += char(codes) + bytes;
    }
    return out;
}

} // namespace

Rar4Name Rar4Name::plain(const QByteArray& bytes)
{
    return {bytes, false};
}

Rar4Name Rar4Name::packed(const QString& name, const QByteArray& oemPart)
{
    QByteArray oem = oemPart;
    if (oem.isEmpty()) {
        for (const QChar c : name)
            oem += c.unicode() < 0x80 ? char(c.unicode()) : '?';
    }
    return {oem + '\0' + packUtf16(name), true};
}

Rar4Name Rar4Name::utf8(const QString& name)
{
    return {name.toUtf8(), true};
}

Rar4Writer& Rar4Writer::addFile(const QString& name, const QByteArray& content)
{
    bool ascii = true;
    for (const QChar c : name)
        ascii = ascii && c.unicode() < 0x80;
    return addFile(ascii ? Rar4Name::plain(name.toLatin1()) : Rar4Name::packed(name), content);
}

Rar4Writer& Rar4Writer::addFile(const Rar4Name& name, const QByteArray& content, Host host)
{
    FileHeader h = storedFile(name, content);
    h.host = host;
    if (host == Host::Unix)
        h.attributes = 0100644;
    m_blocks << fileBlock(h, content);
    return *this;
}

Rar4Writer& Rar4Writer::addFileWithCrc(const Rar4Name& name, const QByteArray& content,
                                       quint32 storedCrc)
{
    FileHeader h = storedFile(name, content);
    h.crc = storedCrc;
    m_blocks << fileBlock(h, content);
    return *this;
}

Rar4Writer& Rar4Writer::addPackedFile(const Rar4Name& name, const QByteArray& packedData,
                                      quint32 unpackedSize)
{
    FileHeader h;
    h.name = name;
    h.method = Normal;
    h.unpackedSize = unpackedSize;
    h.crc = 0x12345678;
    m_blocks << fileBlock(h, packedData);
    return *this;
}

Rar4Writer& Rar4Writer::addFolder(const Rar4Name& name)
{
    FileHeader h;
    h.flags = Folder;
    h.name = name;
    h.attributes = 0x10;
    m_blocks << fileBlock(h, {});
    return *this;
}

Rar4Writer& Rar4Writer::addEncryptedFile(const Rar4Name& name, const QByteArray& content)
{
    FileHeader h = storedFile(name, content);
    h.flags |= Encrypted;
    m_blocks << fileBlock(h, content);
    return *this;
}

Rar4Writer& Rar4Writer::addService(const QByteArray& type, const QByteArray& data)
{
    FileHeader h = storedFile(Rar4Name::plain(type), data);
    h.type = Service;
    h.flags = 0;
    h.attributes = 0;
    m_blocks << fileBlock(h, data);
    return *this;
}

Rar4Writer& Rar4Writer::addBlock(quint8 type, const QByteArray& fields, const QByteArray& data)
{
    QByteArray sized;
    put32(sized, quint32(data.size()));
    QByteArray whole = block(type, SkipIfUnknown | LongBlock, sized + fields, data);
    // libarchive 3.6 checks the CRC of these blocks over their data too.
    const quint16 crc = quint16(Crc32(whole.mid(2)) & 0xFFFF);
    whole[0] = char(crc & 0xFF);
    whole[1] = char(crc >> 8);
    m_blocks << whole;
    return *this;
}

Rar4Writer& Rar4Writer::encryptHeaders()
{
    m_encryptHeaders = true;
    return *this;
}

QByteArray Rar4Writer::archive() const
{
    QByteArray out("Rar!\x1A\x07\x00", 7);
    const QByteArray reserved(6, '\0');
    if (m_encryptHeaders) {
        // Everything after the main header is ciphertext behind an 8-byte salt.
        out += block(Main, MainEncryptedHeaders, reserved);
        return out + QByteArray(8, '\x5A') + QByteArray(48, '\xC3');
    }
    out += block(Main, 0, reserved);
    for (const QByteArray& b : m_blocks)
        out += b;
    out += block(End, SkipIfUnknown, {});
    return out;
}

} // namespace lindrel::test
