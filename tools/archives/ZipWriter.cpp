/*
 * Assembles a ZIP archive in memory. The add methods fill an item with the name, the flags, the
 * CRC of the plain content and the data exactly as it will be stored, encryption header included.
 * archive() walks the items once, writing each local header and its data to the output and a
 * matching record to a separate directory buffer, which it appends at the end with the closing
 * record.
 */
#include "archives/ZipWriter.h"

#include "archives/LittleEndian.h"

#include <QtEndian>

#include <array>

namespace lindrel::test {
namespace {

constexpr quint16 kUtf8Name = 0x0800;
constexpr quint16 kEncrypted = 0x0001;
// The high byte is the host system, 3 for Unix, and the low byte is the ZIP version, 20 for 2.0.
// The host tells a reader to look for a Unix mode in the external attributes.
constexpr quint16 kMadeOnUnix = (3 << 8) | 20;
// Years since 1980 take the top seven bits, the month four and the day five: 22528 + 96 + 15 =
// 0x586F.
constexpr quint16 kDosDate = ((2024 - 1980) << 9) | (3 << 5) | 15; // 15 March 2024
// The low five bits hold the seconds in steps of two, zero here.
constexpr quint16 kDosTime = (12 << 11) | (30 << 5);               // 12:30

// The traditional ZIP cipher: three keys stirred by every plain byte.
class ZipCrypto {
public:
    // The password is stirred in before any data. The keys then run on from byte to byte, so each
    // entry needs a fresh object.
    explicit ZipCrypto(const QByteArray& password)
    {
        for (const char c : password)
            update(quint8(c));
    }

    QByteArray encrypt(const QByteArray& plain)
    {
        QByteArray out(plain.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < plain.size(); ++i) {
            // Keeping t to 16 bits lets the product fit in 32 bits without overflow.
            const quint32 t = (m_keys[2] | 2) & 0xFFFF;
            out[i] = char(quint8(plain[i]) ^ quint8((t * (t ^ 1)) >> 8));
            // The keys take the plain byte, not the encrypted one: a reader has it once it has
            // decrypted this byte and so reaches the same keys for the next.
            update(quint8(plain[i]));
        }
        return out;
    }

private:
    static quint32 crcStep(quint32 crc, quint8 byte)
    {
        crc ^= byte;
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied only then.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        return crc;
    }
    void update(quint8 byte)
    {
        // The order matters: each key is stirred with the new value of the one before it. The
        // multiplication wraps modulo 2^32, as the cipher requires.
        m_keys[0] = crcStep(m_keys[0], byte);
        m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * 134775813u + 1;
        m_keys[2] = crcStep(m_keys[2], quint8(m_keys[1] >> 24));
    }

    std::array<quint32, 3> m_keys{0x12345678, 0x23456789, 0x34567890};
};

} // namespace

ZipWriter& ZipWriter::add(Item item)
{
    m_items << std::move(item);
    return *this;
}

ZipWriter& ZipWriter::addFile(const QByteArray& rawName, const QByteArray& content)
{
    Item item;
    item.name = rawName;
    item.data = content;
    item.attributes = 0x20; // archive bit
    item.crc = Crc32(content);
    return add(item);
}

ZipWriter& ZipWriter::addFile(const QString& name, const QByteArray& content)
{
    Item item;
    item.name = name.toUtf8();
    item.data = content;
    item.flags = kUtf8Name;
    item.attributes = 0x20;
    item.crc = Crc32(content);
    return add(item);
}

ZipWriter& ZipWriter::addFolder(const QString& name)
{
    Item item;
    // The trailing slash marks the entry as a folder for readers that ignore the attributes.
    item.name = name.toUtf8() + '/';
    item.flags = kUtf8Name;
    item.attributes = 0x10; // directory bit
    return add(item);
}

ZipWriter& ZipWriter::addSymlink(const QString& name, const QString& target)
{
    // ZIP has no field for a link target; it is stored as the entry's content.
    return addUnixEntry(name, 0120777, target.toUtf8());
}

ZipWriter& ZipWriter::addUnixEntry(const QString& name, quint32 unixMode, const QByteArray& content)
{
    Item item;
    item.name = name.toUtf8();
    item.data = content;
    item.flags = kUtf8Name;
    item.madeBy = kMadeOnUnix;
    // The Unix mode sits in the upper 16 bits: 0120777 is 0xA1FF, which gives 0xA1FF0000.
    item.attributes = unixMode << 16;
    item.crc = Crc32(content);
    return add(item);
}

ZipWriter& ZipWriter::addEncryptedFile(const QString& name, const QByteArray& content)
{
    Item item;
    item.name = name.toUtf8();
    // The 12-byte encryption header, then the data, as the cipher would leave them in size.
    item.data = QByteArray(12, '\x5A') + content;
    item.flags = kUtf8Name | kEncrypted;
    item.attributes = 0x20;
    item.crc = Crc32(content);
    return add(item);
}

ZipWriter& ZipWriter::addFileWithPassword(const QString& name, const QByteArray& content,
                                          const QByteArray& password)
{
    Item item;
    item.name = name.toUtf8();
    item.crc = Crc32(content);
    // Eleven bytes that would be random, then the CRC's high byte, which a reader checks the
    // password by.
    const QByteArray header =
        QByteArray("\x13\x57\x9B\xDF\x02\x46\x8A\xCE\x11\x22\x33", 11) + char(item.crc >> 24);
    // Header and content go through one cipher in one call, since the keys for the content depend
    // on the header bytes before it.
    item.data = ZipCrypto(password).encrypt(header + content);
    item.flags = kUtf8Name | kEncrypted;
    item.attributes = 0x20;
    return add(item);
}

QByteArray ZipWriter::archive() const
{
    QByteArray out;
    QByteArray directory;
    for (const Item& item : m_items) {
        // Taken before the local header is written, because the directory record must point at
        // that header's first byte.
        const auto offset = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 20); // version needed
        put16(out, item.flags);
        put16(out, 0); // stored
        put16(out, kDosTime);
        put16(out, kDosDate);
        put32(out, item.crc);
        // The stored size includes the 12-byte encryption header and the original size does not: 5
        // bytes of encrypted content give 17 and 5. The directory record repeats both.
        put32(out, quint32(item.data.size()));
        put32(out, quint32(item.data.size() - ((item.flags & kEncrypted) ? 12 : 0)));
        put16(out, quint16(item.name.size()));
        put16(out, 0); // extra field
        out += item.name;
        out += item.data;

        put32(directory, 0x02014b50);
        put16(directory, item.madeBy);
        put16(directory, 20);
        put16(directory, item.flags);
        put16(directory, 0);
        put16(directory, kDosTime);
        put16(directory, kDosDate);
        put32(directory, item.crc);
        put32(directory, quint32(item.data.size()));
        put32(directory, quint32(item.data.size() - ((item.flags & kEncrypted) ? 12 : 0)));
        put16(directory, quint16(item.name.size()));
        put16(directory, 0); // extra field
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, item.attributes);
        put32(directory, offset);
        directory += item.name;
    }
    const auto directoryOffset = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    // The two zeros are the number of this disk and of the one where the directory starts. With a
    // single disk, the entry count for the disk and the total are the same.
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(m_items.size()));
    put16(out, quint16(m_items.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0); // comment
    return out;
}

} // namespace lindrel::test
