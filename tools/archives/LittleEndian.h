#pragma once

#include <QByteArray>
#include <QtEndian>

namespace lindrel::test {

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
