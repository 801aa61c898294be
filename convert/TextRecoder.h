#pragma once

#include "convert/LineBreaks.h"

#include <QByteArray>

#include <cstddef>

namespace lindrel {

// Turns code page 866 text into code page 1251 text with CR LF line breaks, block by block.
//
// Line breaks follow LineBreaks; every other byte, NUL included, goes through kCp866ToCp1251.
// Feeding a text in blocks of any sizes gives exactly the bytes of feeding it whole.
class TextRecoder {
public:
    // Room `recode` may need for `size` input bytes: each byte may become CR LF, and a CR
    // held back from the block before may owe its LF.
    static constexpr std::size_t maxOutput(std::size_t size) { return 2 * size + 1; }

    // Recodes `size` bytes from `in` into `out` (at least maxOutput(size) bytes) and returns
    // the end of what was written.
    char* recode(const char* in, std::size_t size, char* out);

    // Ends the text: writes what is still owed (at most one byte) and returns the new end.
    char* finish(char* out);

private:
    LineBreaks m_breaks;
};

// The whole-text form of TextRecoder.
QByteArray recodeText(const QByteArray& cp866);

} // namespace lindrel
