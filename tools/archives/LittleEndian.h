#pragma once

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

namespace lindrel::test {

// The CRC-32 of ZIP, which both RAR formats use as well.
inline quint32 Crc32(const QByteArray& bytes)
{
    return quint32(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes.constData()), size_t(bytes.size())));
}

// The little-endian fields of ZIP and RAR headers.
inline void put16(QByteArray& out, quint16 value)
{
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

inline void put32(QByteArray& out, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

} // namespace lindrel::test
