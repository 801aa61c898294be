#include "extract/ArchiveLayout.h"

#include "extract/EntryName.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lindrel {
namespace {

const char kRar4Signature[] = "Rar!\x1A\x07\x00";     // 7 bytes
const char kRar5Signature[] = "Rar!\x1A\x07\x01\x00"; // 8 bytes
constexpr quint64 kRar5MaxHeader = 2 * 1024 * 1024;   // larger headers libarchive refuses
constexpr qint64 kZipEndSearch = 22 + 0xFFFF;         // end record plus the longest comment

using Damage = ExtractionError::Damage;

ArchiveLayout damaged(Damage damage)
{
    ArchiveLayout layout;
    layout.verdict = ArchiveLayout::Verdict::Damaged;
    layout.damage = damage;
    return layout;
}

ArchiveLayout encrypted(const QString& entry = {})
{
    ArchiveLayout layout;
    layout.verdict = ArchiveLayout::Verdict::Encrypted;
    layout.entry = entry;
    return layout;
}

ArchiveLayout unreadable(int systemError)
{
    ArchiveLayout layout;
    layout.verdict = ArchiveLayout::Verdict::Unreadable;
    layout.systemError = systemError;
    return layout;
}

// The entries of a sound archive, as libarchive numbers them.
struct Entries {
    QList<qint64> storedCrcs;
    QStringList names;

    void add(const QString& name, qint64 storedCrc)
    {
        names << name;
        storedCrcs << storedCrc;
    }
};

ArchiveLayout sound(ArchiveLayout::Format format, const Entries& entries = {})
{
    ArchiveLayout layout;
    layout.format = format;
    layout.storedCrcs = entries.storedCrcs;
    layout.names = entries.names;
    return layout;
}

class FileBytes {
public:
    explicit FileBytes(int fd)
        : m_fd(fd)
    {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            m_errno = errno;
        else
            m_size = st.st_size;
    }

    qint64 size() const { return m_size; }
    int error() const { return m_errno; }

    // The bytes at `pos`, fewer only at the end of the file; empty after a read error.
    QByteArray read(qint64 pos, qint64 count)
    {
        if (m_errno != 0 || pos >= m_size || count <= 0)
            return {};
        QByteArray bytes(qMin(count, m_size - pos), Qt::Uninitialized);
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t got =
                ::pread(m_fd, bytes.data() + done, size_t(bytes.size() - done), pos + done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                m_errno = errno;
                return {};
            }
            if (got == 0)
                break;
            done += got;
        }
        bytes.truncate(done);
        return bytes;
    }

private:
    int m_fd;
    qint64 m_size = 0;
    int m_errno = 0;
};

// Reads the little-endian fields of a header held in memory.
class Fields {
public:
    explicit Fields(const QByteArray& bytes, qsizetype from = 0, qsizetype to = -1)
        : m_bytes(bytes)
        , m_pos(from)
        , m_end(to < 0 ? bytes.size() : to)
    {
    }

    bool ok() const { return m_ok; }
    qsizetype pos() const { return m_pos; }

    // A RAR 5 variable-length integer: 7 bits a byte, lowest first.
    quint64 vint()
    {
        quint64 value = 0;
        for (int shift = 0; shift < 70; shift += 7) {
            if (m_pos >= m_end)
                break;
            const auto byte = static_cast<quint8>(m_bytes[m_pos++]);
            value |= quint64(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                return value;
        }
        m_ok = false;
        return 0;
    }

    quint64 number(int size)
    {
        if (m_end - m_pos < size) {
            m_ok = false;
            return 0;
        }
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value |= quint64(static_cast<quint8>(m_bytes[m_pos + i])) << (8 * i);
        m_pos += size;
        return value;
    }

    QByteArray bytes(quint64 count)
    {
        if (quint64(m_end - m_pos) < count) {
            m_ok = false;
            return {};
        }
        QByteArray part = m_bytes.mid(m_pos, qsizetype(count));
        m_pos += qsizetype(count);
        return part;
    }

    void skip(quint64 count) { bytes(count); }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos;
    qsizetype m_end;
    bool m_ok = true;
};

struct Rar5File {
    QString name;
    qint64 storedCrc = -1;
    bool ok = false;
};

// The fields of a RAR 5 file header that follow the common ones.
Rar5File rar5File(const QByteArray& header, qsizetype fieldsStart)
{
    Fields f(header, fieldsStart);
    const quint64 fileFlags = f.vint();
    f.vint(); // unpacked size
    f.vint(); // attributes
    if (fileFlags & 0x0002)
        f.skip(4); // modification time
    const quint64 crc = (fileFlags & 0x0004) ? f.number(4) : 0;
    const quint64 compression = f.vint();
    f.vint(); // host system
    const QByteArray name = f.bytes(f.vint());
    Rar5File file;
    file.ok = f.ok();
    file.name = QString::fromUtf8(name);
    const bool folder = fileFlags & 0x0001;
    const bool stored = ((compression >> 7) & 0x7) == 0;
    if (!folder && stored && (fileFlags & 0x0004))
        file.storedCrc = qint64(crc);
    return file;
}

// Whether the extra area of a RAR 5 file header holds an encryption record.
bool rar5ExtraHasEncryption(const QByteArray& header, qsizetype extraStart)
{
    Fields f(header, extraStart);
    while (f.ok() && f.pos() < header.size()) {
        const quint64 size = f.vint();
        if (!f.ok() || size == 0 || size > quint64(header.size() - f.pos()))
            return false;
        const qsizetype next = f.pos() + qsizetype(size);
        Fields record(header, f.pos(), next);
        if (record.vint() == 0x01 && record.ok())
            return true;
        f.skip(size);
    }
    return false;
}

ArchiveLayout checkRar5(FileBytes& file, qint64 pos)
{
    enum { File = 2, Encryption = 4, End = 5 };
    Entries entries;
    for (;;) {
        if (pos >= file.size())
            return damaged(Damage::EndMissing);
        // CRC32, then the header size as a variable-length integer.
        const QByteArray start = file.read(pos, 4 + 10);
        if (file.error() != 0)
            break;
        Fields lead(start, 4);
        const quint64 headerSize = lead.vint();
        if (!lead.ok())
            return damaged(start.size() < 14 ? Damage::EndMissing : Damage::BadBlock);
        if (headerSize == 0 || headerSize > kRar5MaxHeader)
            return damaged(Damage::BadBlock);
        const qint64 headerStart = pos + lead.pos();
        if (qint64(headerSize) > file.size() - headerStart)
            return damaged(Damage::EndMissing);
        const QByteArray header = file.read(headerStart, qint64(headerSize));
        if (file.error() != 0)
            break;

        Fields f(header);
        const quint64 type = f.vint();
        const quint64 flags = f.vint();
        const quint64 extraSize = (flags & 0x0001) ? f.vint() : 0;
        const quint64 dataSize = (flags & 0x0002) ? f.vint() : 0;
        if (!f.ok() || extraSize > quint64(header.size() - f.pos()))
            return damaged(Damage::BadBlock);

        if (type == Encryption)
            return encrypted();
        if (type == File) {
            const Rar5File entry = rar5File(header, f.pos());
            if (!entry.ok)
                return damaged(Damage::BadBlock);
            if (extraSize > 0 &&
                rar5ExtraHasEncryption(header, header.size() - qsizetype(extraSize)))
                return encrypted(entry.name);
            entries.add(entry.name, entry.storedCrc);
        }
        if (type == End) {
            const quint64 endFlags = f.vint();
            if (f.ok() && (endFlags & 0x0001)) // a volume, and not the last one
                return damaged(Damage::VolumesMissing);
            return sound(ArchiveLayout::Format::Rar5, entries);
        }

        const qint64 dataStart = headerStart + qint64(headerSize);
        if (dataSize > quint64(file.size() - dataStart))
            return damaged(Damage::EndMissing);
        pos = dataStart + qint64(dataSize);
    }
    return unreadable(file.error());
}

struct Rar4File {
    QString name;
    qint64 storedCrc = -1;
    bool ok = false;
};

// The fields of a RAR 4 file header that follow the common ones.
Rar4File rar4File(const QByteArray& header, quint64 flags)
{
    enum { Split = 0x0003, LargeFile = 0x0100, UnicodeName = 0x0200, FolderBits = 0x00E0 };
    enum { Unix = 3, Stored = 0x30 };
    Fields f(header, 7);
    f.skip(4 + 4); // packed and unpacked size
    const quint64 host = f.number(1);
    const quint64 crc = f.number(4);
    f.skip(4 + 1); // time, version needed
    const quint64 method = f.number(1);
    const quint64 nameSize = f.number(2);
    const quint64 attributes = f.number(4);
    if (flags & LargeFile)
        f.skip(8);
    const QByteArray name = f.bytes(nameSize);
    Rar4File file;
    file.ok = f.ok();
    file.name = decodeRar4Name(name, flags & UnicodeName);
    const bool folder = (flags & FolderBits) == FolderBits;
    // libarchive reads the data of a Unix symbolic link as its target, not as the entry's data.
    const bool link = host == Unix && (attributes & 0170000) == 0120000;
    // Each part of a split file holds the CRC of that part only.
    if (!folder && !link && method == Stored && !(flags & Split))
        file.storedCrc = qint64(crc);
    return file;
}

ArchiveLayout checkRar4(FileBytes& file, qint64 pos)
{
    enum { Main = 0x73, File = 0x74, Service = 0x7A, End = 0x7B };
    enum { FileEncrypted = 0x0004, MainPassword = 0x0080, LargeFile = 0x0100, LongBlock = 0x8000 };
    Entries entries;
    for (;;) {
        // Archives of RAR 2 and older end after their last file, without an end block.
        if (pos == file.size())
            return sound(ArchiveLayout::Format::Rar4, entries);
        const QByteArray head = file.read(pos, 36);
        if (file.error() != 0)
            break;
        if (head.size() < 7)
            return damaged(Damage::EndMissing);
        Fields f(head, 2);
        const quint64 type = f.number(1);
        const quint64 flags = f.number(2);
        const quint64 headSize = f.number(2);
        if (headSize < 7)
            return damaged(Damage::BadBlock);
        quint64 blockSize = headSize;
        if (flags & LongBlock) {
            if (headSize < 11)
                return damaged(Damage::BadBlock);
            if (head.size() < 11)
                return damaged(Damage::EndMissing);
            blockSize += f.number(4);
            if ((type == File || type == Service) && (flags & LargeFile)) {
                if (headSize < 36)
                    return damaged(Damage::BadBlock);
                if (head.size() < 36)
                    return damaged(Damage::EndMissing);
                Fields high(head, 32);
                // A high part beyond the file's size would also wrap the sum around, to zero
                // at worst, and the walk would never move on.
                const quint64 highSize = high.number(4);
                if (highSize > quint64(file.size()) >> 32)
                    return damaged(Damage::EndMissing);
                blockSize += highSize << 32;
            }
        }
        if (type == Main && (flags & MainPassword))
            return encrypted();
        if (type == End)
            return sound(ArchiveLayout::Format::Rar4, entries);
        if (blockSize > quint64(file.size() - pos))
            return damaged(Damage::EndMissing);
        // Service blocks (comments, ACLs, streams) share the file header's layout, but
        // libarchive returns no entry for them.
        if (type == File) {
            const QByteArray header = file.read(pos, qint64(headSize));
            if (file.error() != 0)
                break;
            const Rar4File entry = rar4File(header, flags);
            if (!entry.ok)
                return damaged(Damage::BadBlock);
            if (flags & FileEncrypted)
                return encrypted(entry.name);
            entries.add(entry.name, entry.storedCrc);
        }
        pos += qint64(blockSize);
    }
    return unreadable(file.error());
}

ArchiveLayout checkZip(FileBytes& file)
{
    const qint64 from = qMax<qint64>(0, file.size() - kZipEndSearch);
    const QByteArray tail = file.read(from, file.size() - from);
    if (file.error() != 0)
        return unreadable(file.error());
    for (qsizetype at = tail.size() - 22; at >= 0; --at)
        if (std::memcmp(tail.constData() + at, "PK\x05\x06", 4) == 0)
            return sound(ArchiveLayout::Format::Zip);
    return damaged(Damage::EndMissing);
}

} // namespace

ArchiveLayout::Format archiveFormatOf(const QByteArray& start)
{
    // The archive's own first bytes decide; a signature found further in is another archive
    // stored inside this one.
    if (start.startsWith(QByteArray(kRar5Signature, 8)))
        return ArchiveLayout::Format::Rar5;
    if (start.startsWith(QByteArray(kRar4Signature, 7)))
        return ArchiveLayout::Format::Rar4;
    if (start.startsWith("PK\x03\x04") || start.startsWith("PK\x07\x08PK\x03\x04") ||
        start.startsWith("PK\x05\x06"))
        return ArchiveLayout::Format::Zip;
    return ArchiveLayout::Format::Other;
}

bool startsAsArchive(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    FileBytes file(fd);
    const QByteArray start = file.read(0, 8);
    const bool archive =
        file.error() == 0 && archiveFormatOf(start) != ArchiveLayout::Format::Other;
    ::close(fd);
    return archive;
}

ArchiveLayout checkArchiveLayout(int fd)
{
    FileBytes file(fd);
    const QByteArray start = file.read(0, 8);
    if (file.error() != 0)
        return unreadable(file.error());
    switch (archiveFormatOf(start)) {
    case ArchiveLayout::Format::Rar5:
        return checkRar5(file, 8);
    case ArchiveLayout::Format::Rar4:
        return checkRar4(file, 7);
    case ArchiveLayout::Format::Zip:
        return checkZip(file);
    case ArchiveLayout::Format::Other:
        break;
    }
    return ArchiveLayout(); // Format::Other: not an archive we read
}

} // namespace lindrel
