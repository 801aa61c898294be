#pragma once

#include "convert/ByteClasses.h"
#include "convert/ReadingModel.h"
#include "convert/Utf8.h"

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lindrel {

// Tells a text made of parts in different encodings, line by line: a 866 listing with a note
// added on a Windows machine in 1251, or a line pasted in UTF-8. Such a file is not one text:
// recoding it whole would destroy every part but one.
//
// Each line is read in each of Lindrel's own encodings (ReadingModel), and in the code pages of
// Greek, Hebrew and Arabic, whose letters are read by their languages' own letter pairs, and
// taken for the one it reads clearly best in; lines that decide nothing (times, short names)
// belong to the part around them. The code page the whole text was taken for is read in too: the
// capitals of MacCyrillic are 866's and its small letters 1251's, yet a MacCyrillic text is one
// text, not parts in 866 and 1251. A part counts when its lines together read clearly in it.
// Streams: the bytes may come in blocks of any sizes, memory is constant.
class TextParts {
public:
    // `whole`: the encoding the text as a whole reads best in.
    explicit TextParts(Encoding whole = Encoding::Utf8);

    struct Part {
        qint64 line = 0; // 1-based, where the part begins
        Encoding encoding = Encoding::Cp866;
    };

    void add(const char* bytes, std::size_t size);
    // The parts in the order they come (the first 16), when they are in at least two different
    // encodings (familyOf); empty for a text in one encoding.
    std::vector<Part> finish();

private:
    void endLine();

    // Of the readings lines are read in, in this line: scores, and pairs of letters.
    std::array<std::int64_t, kReadingCount> m_scores{}; // a line may be gigabytes
    std::array<std::uint32_t, kReadingCount> m_letterPairs{};
    int m_wholeReading = -1;      // the whole text's reading, when no line is read in it else
    std::uint32_t m_previous = 0; // class of the byte before
    Utf8Decoder m_utf8;
    std::uint32_t m_utf8Characters = 0; // characters of two bytes or more a listing holds
    std::uint32_t m_utf8Other = 0;      // other characters of two bytes or more (★, 📺, 中)
    std::uint32_t m_utf8Broken = 0;
    std::uint32_t m_linePairs = 0; // pairs scored in this line
    // Each pair of byte classes is scored once a line: a word repeated along a line ("Час час
    // час ...") is one word of evidence, as the detector weighs a whole text.
    bool firstInLine(std::uint32_t pair);
    std::vector<std::uint64_t> m_pairsInLine =
        std::vector<std::uint64_t>(kClasses * kClasses / 64 + 1);
    std::vector<std::uint32_t> m_pairsToClear; // at most one for each pair
    bool m_afterCr = false;
    qint64 m_line = 1;
    bool m_lineHasBytes = false;
    void closeRun();

    // The lines decided so far in one family of encodings, and the parts found before them.
    struct Run {
        qint64 line = 0;
        Encoding encoding = Encoding::Cp866;
        std::int64_t evidence = 0;
    };
    Run m_current;
    static constexpr std::size_t kMostParts = 16; // enough to show; memory stays constant
    std::vector<Part> m_parts;
};

} // namespace lindrel
