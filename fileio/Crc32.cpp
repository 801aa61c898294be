/*
 * Computes the checksum a byte at a time from a 256-entry table, built once on the first call.
 */
#include "fileio/Crc32.h"

#include <array>

namespace lindrel {

quint32 updateCrc32(quint32 crc, const char* data, std::size_t size)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Undoes the final complement of the previous call, so a returned value can be passed in
    // again.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<quint8>(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

} // namespace lindrel
