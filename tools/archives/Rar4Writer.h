#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace lindrel::test {

// The name field of a RAR 4 file header and whether its Unicode flag (0x200) is set.
struct Rar4Name {
    QByteArray field;
    bool unicode = false;

    // Bytes as they are, without the flag: the DOS code page of RAR for DOS and Windows, or
    // the locale's character set (UTF-8) of RAR for Unix.
    static Rar4Name plain(const QByteArray& bytes);
    // With the flag, in the packed form of RAR 3 and 4: `oemPart` (every non-ASCII character
    // as "?" when empty), a NUL, then the name in packed UTF-16.
    static Rar4Name packed(const QString& name, const QByteArray& oemPart = {});
    // With the flag and UTF-8 bytes without a NUL, as RAR 5 and later write RAR 4 archives.
    static Rar4Name utf8(const QString& name);
};

// Writes stored (uncompressed) RAR 4 archives in the layout of "rar a -m0": the marker block,
// the main header, one file header per entry followed by its data, and the end block, each
// header with its CRC.
class Rar4Writer {
public:
    enum class Host : quint8 { Dos = 0, Windows = 2, Unix = 3 };

    // `name` in the packed Unicode form when it is not plain ASCII, as RAR for Windows does.
    Rar4Writer& addFile(const QString& name, const QByteArray& content);
    Rar4Writer& addFile(const Rar4Name& name, const QByteArray& content, Host host = Host::Windows);
    // A stored file whose header holds `storedCrc` instead of its data's CRC.
    Rar4Writer& addFileWithCrc(const Rar4Name& name, const QByteArray& content, quint32 storedCrc);
    // A compressed (method 0x33) file; `packedData` is taken as it is, so only list it.
    Rar4Writer& addPackedFile(const Rar4Name& name, const QByteArray& packedData,
                              quint32 unpackedSize);
    Rar4Writer& addFolder(const Rar4Name& name);
    // A file flagged as encrypted (0x04); `content` is left as it is.
    Rar4Writer& addEncryptedFile(const Rar4Name& name, const QByteArray& content);
    // A service header (0x7A) such as "CMT", "ACL" or "STM", with its data.
    Rar4Writer& addService(const QByteArray& type, const QByteArray& data);
    // A block of any other type, e.g. an old comment (0x75) or subblock (0x77); `fields` follow
    // the 7 common bytes and the data size.
    Rar4Writer& addBlock(quint8 type, const QByteArray& fields, const QByteArray& data);
    // Flags the main header for encrypted headers (0x0080), as "rar -hp" does, followed by
    // bytes no reader can make sense of.
    Rar4Writer& encryptHeaders();

    QByteArray archive() const;

    static constexpr quint32 kDosTime =
        (44u << 25) | (3u << 21) | (15u << 16) | (12u << 11) | (30u << 5); // 15 March 2024, 12:30

private:
    QList<QByteArray> m_blocks; // each whole, data included
    bool m_encryptHeaders = false;
};

} // namespace lindrel::test
