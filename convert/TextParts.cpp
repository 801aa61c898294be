#include "convert/TextParts.h"

#include "convert/ByteClasses.h"

#include <algorithm>

namespace lindrel {
namespace {

// The readings a line is read in: Lindrel's own, and those of scripts with letters of their own.
// A line is too short a text to name a Latin code page by, which the letters of any language
// with accents read tolerably in.
constexpr bool readsLines(Encoding e)
{
    return isOwnEncoding(e) || scriptOf(e) == Script::Greek || scriptOf(e) == Script::Hebrew ||
           scriptOf(e) == Script::Arabic;
}
constexpr std::array<std::uint8_t, kReadingCount> linedReadings()
{
    std::array<std::uint8_t, kReadingCount> readings{};
    std::size_t n = 0;
    for (int r = 0; r < kReadingCount; ++r)
        if (readsLines(encodingOfReading(r)))
            readings[n++] = std::uint8_t(r);
    return readings;
}
constexpr int countLinedReadings()
{
    int n = 0;
    for (int r = 0; r < kReadingCount; ++r)
        n += readsLines(encodingOfReading(r)) ? 1 : 0;
    return n;
}
constexpr std::array<std::uint8_t, kReadingCount> kLinedReadings = linedReadings();
constexpr int kLinedCount = countLinedReadings();

// How much better a line or a part must read in its encoding than in any other, in quarter
// bits: a line decides at odds of 2^4, a part counts at the detector's odds of 2^10.
constexpr std::int64_t kLineMargin = 16;
constexpr std::int64_t kPartMargin = 40;
// What a line of UTF-8 Cyrillic is worth per character: no 8-bit reading gives a run of lead
// and continuation bytes that never breaks.
constexpr std::int64_t kUtf8Evidence = 24;

// The encoding a part is named by: Lindrel's own before another of its family, and a variant
// (1125, KOI8-U) once a line shows it.
Encoding preferred(Encoding part, Encoding line)
{
    if (!isOwnEncoding(part) && isOwnEncoding(line))
        return line;
    if (isOwnEncoding(line) && line != baseOf(line))
        return line;
    return part;
}

} // namespace

TextParts::TextParts(Encoding whole)
{
    if (isCodePage(whole) && !readsLines(whole))
        m_wholeReading = int(whole);
}

bool TextParts::firstInLine(std::uint32_t pair)
{
    std::uint64_t& word = m_pairsInLine[pair / 64];
    const std::uint64_t bit = std::uint64_t(1) << (pair % 64);
    if (word & bit)
        return false;
    word |= bit;
    m_pairsToClear.push_back(pair);
    return true;
}

void TextParts::add(const char* bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const auto b = std::uint8_t(bytes[i]);
        if (m_afterCr) {
            m_afterCr = false;
            if (b == '\n')
                continue; // CR LF: one line break
        }
        const std::uint32_t cls = kClassOf[b];
        const std::uint32_t pair = m_previous * std::uint32_t(kClasses) + cls;
        if ((cls < 128 || m_previous < 128) && firstInLine(pair)) {
            const std::int16_t* weights = pairWeights(pair);
            const std::uint32_t letters = lettersInPair(pair);
            for (int k = 0; k < kLinedCount; ++k) {
                const std::uint8_t r = kLinedReadings[std::size_t(k)];
                m_scores[r] += weights[r];
                m_letterPairs[r] += (letters >> r) & 1u;
            }
            if (m_wholeReading >= 0) {
                const auto r = std::size_t(m_wholeReading);
                m_scores[r] += weights[r];
                m_letterPairs[r] += (letters >> r) & 1u;
            }
            ++m_linePairs;
        }
        m_previous = cls;
        if (b >= 0x80 || m_utf8.inSequence()) {
            Utf8Decoder::Result result = m_utf8.add(b);
            if (result == Utf8Decoder::Result::Invalid) {
                ++m_utf8Broken;
                // The byte that broke a sequence may start the next one.
                result = b >= 0x80 ? m_utf8.add(b) : Utf8Decoder::Result::NeedMore;
                m_utf8Broken += result == Utf8Decoder::Result::Invalid ? 1 : 0;
            }
            if (result == Utf8Decoder::Result::Character) {
                // Characters a listing holds: Latin-1, Cyrillic, typography, frames. Others (a
                // CJK ideograph from 866's "Ёлка") are what 8-bit bytes make by chance, unless
                // they are few among many of those (a star or a television in a pasted note).
                const char32_t c = m_utf8.character();
                const bool listed = (c >= 0xA0 && c <= 0x4FF) || (c >= 0x2000 && c <= 0x25FF);
                (listed ? m_utf8Characters : m_utf8Other) += 1;
            }
        }
        if (b == '\r' || b == '\n') {
            m_afterCr = b == '\r';
            endLine();
            continue;
        }
        m_lineHasBytes = true;
    }
}

void TextParts::endLine()
{
    if (m_utf8.inSequence()) {
        ++m_utf8Broken; // a sequence cut by the line's end
        m_utf8 = Utf8Decoder();
    }
    Encoding taken = Encoding::Cp866;
    std::int64_t margin = 0;
    constexpr std::uint32_t kFewOthersAmong = 8; // and 4 listed characters to each other
    const bool utf8Line = m_utf8Broken == 0 && m_utf8Characters >= 2 &&
                          (m_utf8Other == 0 || (m_utf8Characters >= kFewOthersAmong &&
                                                m_utf8Other * 4 <= m_utf8Characters));
    if (utf8Line) {
        taken = Encoding::Utf8;
        margin = std::int64_t(m_utf8Characters) * kUtf8Evidence;
    } else if (m_lineHasBytes) {
        const int count = kLinedCount + (m_wholeReading >= 0 ? 1 : 0);
        auto readingAt = [this](int i) {
            return i < kLinedCount ? int(kLinedReadings[std::size_t(i)]) : m_wholeReading;
        };
        int best = readingAt(0);
        for (int i = 1; i < count; ++i)
            if (const int r = readingAt(i); m_scores[std::size_t(r)] > m_scores[std::size_t(best)])
                best = r;
        taken = encodingOfReading(best);
        std::int64_t second = INT64_MIN;
        for (int i = 0; i < count; ++i)
            if (const int r = readingAt(i); familyOf(encodingOfReading(r)) != familyOf(taken))
                second = std::max<std::int64_t>(second, m_scores[std::size_t(r)]);
        margin = m_scores[std::size_t(best)] - second;
    }
    // A line decides only with a word or so of letters in its reading: frames, signs and a
    // stray letter read tolerably in any code page.
    constexpr std::uint32_t kSomeLetterPairs = 3;
    // And only when it reads as a text does in its reading, not just less badly than in the
    // others: a Ukrainian word spelt with a Latin i reads badly in every code page.
    constexpr std::int64_t kWorstLineAverage = -22;
    const bool readsWell =
        taken == Encoding::Utf8 ||
        (m_letterPairs[std::size_t(int(taken))] >= kSomeLetterPairs &&
         m_scores[std::size_t(int(taken))] >= kWorstLineAverage * std::int64_t(m_linePairs));
    // Russian read as Greek or Hebrew is letters of their alphabets too, and a line of it may
    // read a bit better so by chance (KOI8-R capitals are Hebrew letters in 1255): a line of
    // another script must decide alone, as a part, and by two bits and a half a pair of letters
    // (real lines of Greek and Hebrew in a Russian text gave four to six).
    constexpr std::uint32_t kScriptLetterPairs = 16;
    constexpr std::int64_t kScriptMarginPerPair = 10;
    const std::uint32_t letterPairs = m_letterPairs[std::size_t(int(taken))];
    const bool decides =
        isOwnEncoding(taken)
            ? margin >= kLineMargin
            : letterPairs >= kScriptLetterPairs &&
                  margin >= std::max<std::int64_t>(kPartMargin, kScriptMarginPerPair * letterPairs);
    if (decides && readsWell) {
        if (m_current.evidence > 0 && familyOf(m_current.encoding) == familyOf(taken)) {
            m_current.evidence += margin;
            m_current.encoding = preferred(m_current.encoding, taken);
        } else {
            closeRun();
            m_current = {m_line, taken, margin};
        }
    }
    m_scores.fill(0);
    m_letterPairs.fill(0);
    m_utf8Characters = m_utf8Other = m_utf8Broken = 0;
    for (const std::uint32_t pair : m_pairsToClear)
        m_pairsInLine[pair / 64] = 0;
    m_pairsToClear.clear();
    m_linePairs = 0;
    m_lineHasBytes = false;
    ++m_line;
}

// Runs too weak to count belong to the parts around them; neighbours in one encoding join.
void TextParts::closeRun()
{
    if (m_current.evidence < kPartMargin)
        return;
    if (!m_parts.empty() && familyOf(m_parts.back().encoding) == familyOf(m_current.encoding))
        m_parts.back().encoding = preferred(m_parts.back().encoding, m_current.encoding);
    else if (m_parts.size() < kMostParts)
        m_parts.push_back({m_parts.empty() ? 1 : m_current.line, m_current.encoding});
    m_current = {};
}

std::vector<TextParts::Part> TextParts::finish()
{
    if (m_lineHasBytes)
        endLine();
    closeRun();
    return m_parts.size() < 2 ? std::vector<Part>() : m_parts;
}

} // namespace lindrel
