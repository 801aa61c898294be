// The streaming recoder, fed in blocks of many sizes, gives exactly the bytes of a plain
// one-pass recoding of the whole text.
//
// Input: byte 0 tells how many block sizes follow (1 to 8), then the block sizes, then the text.
// Each text is recoded whole, in blocks of the given sizes (used in turn), and in blocks that
// end right after each CR, so that a CR LF pair split between two blocks is always tried.

#include "convert/CodePages.h"
#include "convert/TextRecoder.h"
#include "fuzz/FuzzCheck.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

using namespace lindrel;

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

// The rules in their plainest form, over the whole text at once.
QByteArray reference(const char* text, std::size_t size)
{
    QByteArray out;
    for (std::size_t i = 0; i < size; ++i) {
        const char b = text[i];
        if (b == CR || b == LF) {
            out += "\r\n";
            if (b == CR && i + 1 < size && text[i + 1] == LF)
                ++i; // CR LF stays one line break
        } else {
            out += static_cast<char>(kCp866ToCp1251[static_cast<std::uint8_t>(b)]);
        }
    }
    return out;
}

// Recodes `text` in blocks of the sizes `sizes` gives, each into a buffer of exactly the room
// the recoder asks for, so that the address sanitizer sees any write past it.
template <typename NextSize>
QByteArray recodeInBlocks(const char* text, std::size_t size, NextSize nextSize)
{
    QByteArray result;
    TextRecoder recoder;
    for (std::size_t at = 0; at < size;) {
        const std::size_t block = std::min(nextSize(at), size - at);
        const std::unique_ptr<char[]> out(new char[TextRecoder::maxOutput(block)]);
        const char* end = recoder.recode(text + at, block, out.get());
        FUZZ_CHECK(end >= out.get() &&
                   std::size_t(end - out.get()) <= TextRecoder::maxOutput(block));
        result.append(out.get(), end - out.get());
        at += block;
    }
    const std::unique_ptr<char[]> last(new char[1]); // finish owes at most one byte
    const char* end = recoder.finish(last.get());
    FUZZ_CHECK(end >= last.get() && end - last.get() <= 1);
    result.append(last.get(), end - last.get());
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t patternLength = std::min<std::size_t>(1 + (data[0] & 7), size - 1);
    std::vector<std::size_t> pattern;
    for (std::size_t i = 0; i < patternLength; ++i) {
        // Mostly short blocks around the 16-byte vector width, sometimes long ones.
        const std::uint8_t b = data[1 + i];
        pattern.push_back(b < 0x80 ? b % 34 : b);
    }
    bool anyProgress = false;
    for (std::size_t s : pattern)
        anyProgress = anyProgress || s > 0;
    if (!anyProgress)
        pattern.push_back(1); // empty blocks are allowed, but the text has to move on

    const char* text = reinterpret_cast<const char*>(data) + 1 + patternLength;
    const std::size_t textSize = size - 1 - patternLength;
    const QByteArray expected = reference(text, textSize);

    FUZZ_CHECK(recodeText(QByteArray(text, qsizetype(textSize))) == expected);
    FUZZ_CHECK(recodeInBlocks(text, textSize, [&](std::size_t) { return textSize; }) == expected);

    std::size_t next = 0;
    FUZZ_CHECK(recodeInBlocks(text, textSize, [&](std::size_t) {
                   return pattern[next++ % pattern.size()];
               }) == expected);

    // Blocks that end right after each CR: a CR LF pair always straddles two blocks.
    FUZZ_CHECK(recodeInBlocks(text, textSize, [&](std::size_t at) {
                   std::size_t end = at;
                   while (end < textSize && text[end] != CR)
                       ++end;
                   return end < textSize ? end + 1 - at : textSize - at;
               }) == expected);
    return 0;
}
