#pragma once

#include <QtGlobal>

#include <cstddef>

namespace lindrel {

// The CRC-32 of ZIP and RAR (and of gzip and PNG), continued over `size` more bytes; start
// from 0.
quint32 updateCrc32(quint32 crc, const char* data, std::size_t size);

} // namespace lindrel
