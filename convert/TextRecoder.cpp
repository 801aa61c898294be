#include "convert/TextRecoder.h"

#include "convert/CodePages.h"
#include "convert/LineBreaks.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LINDREL_HAVE_SSSE3 1
#include <immintrin.h>
#endif

namespace lindrel {
namespace {

constexpr std::uint8_t CR = LineBreaks::CR;
constexpr std::uint8_t LF = LineBreaks::LF;

std::uint8_t* recodeScalar(const std::uint8_t* in, const std::uint8_t* end, std::uint8_t* out,
                           LineBreaks& breaks)
{
    for (; in != end; ++in) {
        if (breaks.take(*in, out) == LineBreaks::Seen::Other)
            *out++ = kCp866ToCp1251[*in];
    }
    return out;
}

#ifdef LINDREL_HAVE_SSSE3

#define LINDREL_SSSE3 __attribute__((target("ssse3")))

LINDREL_SSSE3 inline __m128i tableRow(int first)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kCp866ToCp1251.data() + first));
}

// The bytes of `low` looked up in `row`, where `high` names that row; zero elsewhere.
LINDREL_SSSE3 inline __m128i pickFromRow(__m128i high, __m128i low, int rowIndex, __m128i row)
{
    const __m128i inRow = _mm_cmpeq_epi8(high, _mm_set1_epi8(static_cast<char>(rowIndex)));
    return _mm_and_si128(inRow, _mm_shuffle_epi8(row, low));
}

// Sixteen bytes at a time. A block whose every LF follows a CR and whose every CR (the one
// held from the block before included) is followed by an LF keeps its length, so it is mapped
// and stored whole; a block with LFs but no CR gets a CR before each LF; any other block goes
// through the scalar loop.
LINDREL_SSSE3 std::uint8_t* recodeSsse3(const std::uint8_t* in, const std::uint8_t* end,
                                        std::uint8_t* out, LineBreaks& breaks)
{
    const __m128i crs = _mm_set1_epi8(static_cast<char>(CR));
    const __m128i lfs = _mm_set1_epi8(static_cast<char>(LF));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    // Rows 0x8_, 0x9_, 0xA_ and 0xE_ move by a constant; rows 0xB_, 0xC_, 0xD_ and 0xF_ are
    // looked up by their low nibble.
    const __m128i shiftByRow =
        _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x40, 0x40, 0, 0, 0, 0x10, 0);
    const __m128i lookedUpRow = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1);
    const __m128i rowB = tableRow(0xB0), rowC = tableRow(0xC0), rowD = tableRow(0xD0),
                  rowF = tableRow(0xF0);

    __m128i previous = _mm_set1_epi8(breaks.pendingCR() ? static_cast<char>(CR) : 0);
    while (end - in >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i before = _mm_alignr_epi8(v, previous, 15); // each byte's predecessor
        const __m128i lfAt = _mm_cmpeq_epi8(v, lfs);
        const __m128i crBefore = _mm_cmpeq_epi8(before, crs);
        const bool keepsLength = _mm_movemask_epi8(_mm_xor_si128(lfAt, crBefore)) == 0;
        // Text with bare LF line breaks: every LF of a block without CRs becomes CR LF.
        const bool bareLineFeeds =
            !keepsLength && !breaks.pendingCR() && _mm_movemask_epi8(_mm_cmpeq_epi8(v, crs)) == 0;
        if (!keepsLength && !bareLineFeeds) {
            out = recodeScalar(in, in + 16, out, breaks);
            in += 16;
            previous = _mm_set1_epi8(breaks.pendingCR() ? static_cast<char>(CR) : 0);
            continue;
        }

        const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
        __m128i mapped = _mm_add_epi8(v, _mm_shuffle_epi8(shiftByRow, high));
        const __m128i lookup = _mm_shuffle_epi8(lookedUpRow, high);
        if (_mm_movemask_epi8(lookup) != 0) {
            const __m128i low = _mm_and_si128(v, nibble);
            const __m128i table = _mm_or_si128(
                _mm_or_si128(pickFromRow(high, low, 0xB, rowB), pickFromRow(high, low, 0xC, rowC)),
                _mm_or_si128(pickFromRow(high, low, 0xD, rowD), pickFromRow(high, low, 0xF, rowF)));
            mapped = _mm_or_si128(_mm_andnot_si128(lookup, mapped), table);
        }
        if (keepsLength) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), mapped);
            out += 16;
        } else {
            alignas(16) std::uint8_t block[16];
            _mm_store_si128(reinterpret_cast<__m128i*>(block), mapped);
            int from = 0;
            for (unsigned lineFeeds = unsigned(_mm_movemask_epi8(lfAt)); lineFeeds != 0;
                 lineFeeds &= lineFeeds - 1) {
                const int at = __builtin_ctz(lineFeeds);
                std::memcpy(out, block + from, size_t(at - from));
                out += at - from;
                *out++ = CR;
                *out++ = LF;
                from = at + 1;
            }
            std::memcpy(out, block + from, size_t(16 - from));
            out += 16 - from;
        }
        in += 16;
        previous = v;
        breaks.setPendingCR(in[-1] == CR);
    }
    return recodeScalar(in, end, out, breaks);
}

bool cpuHasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

#endif

} // namespace

char* TextRecoder::recode(const char* in, std::size_t size, char* out)
{
    auto* from = reinterpret_cast<const std::uint8_t*>(in);
    auto* to = reinterpret_cast<std::uint8_t*>(out);
#ifdef LINDREL_HAVE_SSSE3
    if (cpuHasSsse3())
        return reinterpret_cast<char*>(recodeSsse3(from, from + size, to, m_breaks));
#endif
    return reinterpret_cast<char*>(recodeScalar(from, from + size, to, m_breaks));
}

char* TextRecoder::finish(char* out)
{
    return reinterpret_cast<char*>(m_breaks.finish(reinterpret_cast<std::uint8_t*>(out)));
}

QByteArray recodeText(const QByteArray& cp866)
{
    QByteArray result(static_cast<qsizetype>(TextRecoder::maxOutput(cp866.size())),
                      Qt::Uninitialized);
    TextRecoder recoder;
    char* end = recoder.recode(cp866.constData(), cp866.size(), result.data());
    end = recoder.finish(end);
    result.truncate(end - result.constData());
    return result;
}

} // namespace lindrel
