#pragma once

#include "convert/ReadingModel.h"
#include "convert/TextParts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lindrel {

enum class TextKind {
    Ascii,
    Cp866,
    Cp1251,
    Utf8,
    Koi8r,
    NotText,
    Unsure,
    Cp1125,        // Ukrainian DOS text
    Koi8u,         // Ukrainian KOI8
    OtherCodePage, // a text in a code page that is none of Lindrel's: left alone, named
    Mixed,         // parts in different code pages: not one text, left alone
};

// Tells which encoding a Russian text file is in, or that it is no text at all, from its bytes
// as they stream past. Each 8-bit reading (ReadingModel: Lindrel's own 866, 1251, KOI8-R, 1125
// and KOI8-U, and the Cyrillic and Latin code pages it only names) is scored by how it reads:
// letter pairs, letter case, and frame characters standing apart from words. Unsure when the
// evidence does not decide; it never guesses. Each distinct pair is evidence once: a word
// repeated buys no confidence.
//
// It judges the text as a whole. A text whose parts read in different code pages is told by
// TextParts, line by line; the detector only says when that is worth a look.
//
// The same bytes give the same verdict however they are split into blocks. Memory is
// constant: counts of byte-class pairs, scored only when a verdict is asked for.
class TextDetector {
public:
    TextDetector();

    struct Judgement {
        TextKind kind = TextKind::Unsure;
        // The encoding of the reading taken; for OtherCodePage the one the text most likely is.
        Encoding encoding = Encoding::Utf8;
        // Some pairs read clearly better in another encoding than the one taken: the text may
        // be made of parts in different code pages, which only a look at its lines tells.
        bool mayBeMixed = false;
    };

    void add(const char* bytes, std::size_t size);
    Judgement judgement() const;
    TextKind verdict() const { return judgement().kind; }
    // Whether the bytes so far already make the verdict NotText whatever follows (a known
    // signature, or a mass of control bytes): a reader may stop there.
    bool provedNotText() const;
    // The text began with the UTF-8 byte-order mark EF BB BF.
    bool utf8Bom() const;

    // For tests only: count byte by byte instead of the faster way, and read the counts the two
    // ways must agree on.
    static void setPlainCountingForTests(bool plain);
    std::vector<std::uint64_t> pairCountsForTests() const { return pairCounts(); }

private:
    struct Controls {
        std::uint64_t control = 0; // control bytes, padding NULs at the end not counted
        std::uint64_t all = 0;     // bytes, padding NULs at the end not counted
    };
    // Given the control bytes counted, padding NULs at the end included.
    Controls controls(std::uint64_t control) const;
    // How often each pair of byte classes came, by class of the byte before, then of the byte.
    std::vector<std::uint64_t> pairCounts() const;
    // The reading by letters alone, control bytes aside.
    Judgement reading(const std::vector<std::uint64_t>& pairs) const;
    void count(const std::uint8_t* bytes, std::size_t size);
    void fold();

    // By class of the byte before, then class of the byte; four banks, summed for a verdict.
    std::vector<std::uint32_t> m_pairs;
    std::vector<std::uint64_t> m_folded; // earlier counts, before m_pairs could overflow
    std::uint64_t m_sinceFold = 0;
    std::uint32_t m_previousRow = 0;
    // The first bytes: signatures, and the structure of UTF-16 and East Asian texts.
    std::array<std::uint8_t, 4096> m_head{};
    std::size_t m_headSize = 0;
    std::uint64_t m_trailingNuls = 0; // the NULs the bytes so far end with
    std::uint64_t m_added = 0;        // bytes so far
};

// The verdict over a whole text, its parts looked at where the detector asks for it (TextParts).
struct TextVerdict {
    TextKind kind = TextKind::Unsure;
    Encoding encoding = Encoding::Utf8; // as in TextDetector::Judgement
    std::vector<TextParts::Part> parts; // Mixed: where each part begins, and its encoding
};
TextVerdict detectText(const char* bytes, std::size_t size);
TextKind detectTextKind(const char* bytes, std::size_t size);

} // namespace lindrel
