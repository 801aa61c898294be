#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lindrel {

enum class TextKind { Ascii, Cp866, Cp1251, Utf8, Koi8r, NotText, Unsure };

// Tells which encoding a Russian text file is in, or that it is no text at all, from its bytes
// as they stream past. Each 8-bit reading (866, 1251, KOI8-R) is scored by how Russian it
// reads: letter pairs, letter case, and frame characters standing apart from words. Unsure
// when the evidence does not decide; it never guesses. Each distinct pair is evidence once: a
// word repeated buys no confidence.
//
// The same bytes give the same verdict however they are split into blocks. Memory is
// constant: counts of byte-class pairs, scored only when a verdict is asked for.
class TextDetector {
public:
    TextDetector();

    void add(const char* bytes, std::size_t size);
    TextKind verdict() const;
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
    Controls controls() const;
    // How often each pair of byte classes came, by class of the byte before, then of the byte.
    std::vector<std::uint64_t> pairCounts() const;
    // The reading by letters alone, control bytes aside.
    TextKind reading() const;
    void count(const std::uint8_t* bytes, std::size_t size);
    void fold();

    // By class of the byte before, then class of the byte; four banks, summed for a verdict.
    std::vector<std::uint32_t> m_pairs;
    std::vector<std::uint64_t> m_folded; // earlier counts, before m_pairs could overflow
    std::uint64_t m_sinceFold = 0;
    std::uint32_t m_previousRow = 0;
    std::array<std::uint8_t, 8> m_head{};
    std::size_t m_headSize = 0;
    std::uint64_t m_trailingNuls = 0; // the NULs the bytes so far end with
};

// The verdict over a whole text.
TextKind detectTextKind(const char* bytes, std::size_t size);

} // namespace lindrel
