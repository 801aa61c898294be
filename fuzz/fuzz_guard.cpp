// The code-page detector, which keeps a file in 1251 from being recoded twice: any bytes, fed in
// blocks of any sizes, give the verdict of the whole text, and never crash it; and Russian text
// made from the input and encoded in code page 866, 1251 or KOI8-R gets the right verdict.
//
// Input: byte 0 chooses the code page (bit 0: 1251, else bit 2: KOI8-R, else 866) and the line
// breaks (bit 1: CR LF); every following byte is a word of the list below, a punctuation mark, a
// line break with a broadcast time, or a frame line. Words are added until the text has at
// least 64 letters: enough letter pairs for a person to tell the code page at a glance.

#include "convert/TextDetector.h"
#include "fuzz/FuzzCheck.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <vector>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

using namespace lindrel;

namespace {

const QStringList& words()
{
    static const QStringList list =
        QStringLiteral(
            "утро вечер фильм сериал спорт футбол хоккей концерт новости вести время итоги дня "
            "страна музыка игра чудес меня взгляд ночное детский час прямой эфир повтор премьера "
            "жизнь ещё съезд цирк щедрый ток-шоу мир россия юмор шоу юность сказка мультик прогноз "
            "хит рассвет звёзды утренник ералаш")
            .split(u' ');
    return list;
}

const char* nameOf(TextKind kind)
{
    switch (kind) {
    case TextKind::Ascii:
        return "Ascii";
    case TextKind::Cp866:
        return "Cp866";
    case TextKind::Cp1251:
        return "Cp1251";
    case TextKind::Utf8:
        return "Utf8";
    case TextKind::Koi8r:
        return "Koi8r";
    case TextKind::NotText:
        return "NotText";
    case TextKind::Unsure:
        return "Unsure";
    case TextKind::Cp1125:
        return "Cp1125";
    case TextKind::Koi8u:
        return "Koi8u";
    case TextKind::OtherCodePage:
        return "OtherCodePage";
    case TextKind::Mixed:
        return "Mixed";
    }
    return "?";
}

// The verdict over `bytes`, given in blocks whose sizes the bytes of `sizes` choose, in turn;
// empty blocks included. Halfway through, the verdict so far must be that of the bytes so far.
TextKind verdictInBlocks(const QByteArray& bytes, const std::uint8_t* sizes, std::size_t sizeCount)
{
    TextDetector detector;
    std::vector<qsizetype> blocks;
    std::size_t next = 0;
    bool halfway = false;
    for (qsizetype at = 0; at < bytes.size();) {
        const std::uint8_t choice = sizes[next++ % sizeCount];
        // Mostly small blocks, so that boundaries fall inside the head and between pairs.
        const qsizetype wanted = choice < 0xF0 ? choice % 24 : 256 * (choice - 0xEF);
        const qsizetype block = qMin<qsizetype>(qMax<qsizetype>(wanted, 1), bytes.size() - at);
        if (wanted == 0)
            detector.add(bytes.constData() + at, 0);
        detector.add(bytes.constData() + at, std::size_t(block));
        blocks.push_back(block);
        at += block;
        if (!halfway && at >= bytes.size() / 2) {
            halfway = true;
            const TextDetector::Judgement soFar = detector.judgement();
            const TextKind whole = detectTextKind(bytes.constData(), std::size_t(at));
            FUZZ_CHECK(soFar.kind == whole || (soFar.mayBeMixed && whole == TextKind::Mixed));
        }
    }
    FUZZ_CHECK(detector.utf8Bom() == bytes.startsWith("\xEF\xBB\xBF"));
    const TextDetector::Judgement judged = detector.judgement();
    TextParts parts(judged.encoding);
    qsizetype at = 0;
    for (const qsizetype block : blocks) {
        parts.add(bytes.constData() + at, std::size_t(block));
        at += block;
    }
    return judged.mayBeMixed && !parts.finish().empty() ? TextKind::Mixed : judged.kind;
}

TextKind checkedVerdict(const QByteArray& bytes, const std::uint8_t* sizes, std::size_t sizeCount)
{
    const TextKind whole = detectTextKind(bytes.constData(), std::size_t(bytes.size()));
    const TextKind inBlocks = verdictInBlocks(bytes, sizes, sizeCount);
    if (inBlocks != whole) {
        std::fprintf(stderr, "whole: %s, in blocks: %s\n", nameOf(whole), nameOf(inBlocks));
        FUZZ_CHECK(inBlocks == whole);
    }
    return whole;
}

// `distinctWords` receives how many different words the listing uses.
QString listingFrom(const std::uint8_t* data, std::size_t size, bool dosFrames, bool crlf,
                    int* distinctWords)
{
    QSet<QString> used;
    const QStringList& list = words();
    const QString lineBreak = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // DOS and KOI8-R frames are drawn with box characters, Windows texts use dashes and rules.
    const QString frames = dosFrames ? QStringLiteral("─═-=") : QStringLiteral("—_-=");
    QString text;
    int letters = 0;
    bool sentenceStart = true;
    bool afterWord = false;
    const auto addWord = [&](const QString& word) {
        if (afterWord)
            text += u' ';
        used.insert(word);
        QString w = word;
        if (sentenceStart)
            w[0] = w[0].toUpper();
        text += w;
        for (const QChar c : w)
            letters += c.isLetter() ? 1 : 0;
        sentenceStart = false;
        afterWord = true;
    };
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b < 0xC0) {
            addWord(list[b % list.size()]);
        } else if (b < 0xE0) {
            const char mark = ".,:;!?"[b % 6];
            text += QLatin1Char(mark);
            text += u' ';
            sentenceStart = mark == '.' || mark == '!' || mark == '?';
            afterWord = false;
        } else if (b < 0xF0) {
            text += lineBreak + QStringLiteral("%1:%2 ")
                                    .arg(b % 24, 2, 10, QLatin1Char('0'))
                                    .arg((b % 6) * 10, 2, 10, QLatin1Char('0'));
            sentenceStart = true;
            afterWord = false;
        } else {
            const int length = 3 + (i + 1 < size ? data[++i] % 61 : 0);
            text += lineBreak + QString(length, frames[b % frames.size()]) + lineBreak;
            sentenceStart = true;
            afterWord = false;
        }
    }
    int filler = 3;
    while (letters < 64) {
        addWord(list[filler % list.size()]);
        filler += 7;
    }
    *distinctWords = int(used.size());
    return text;
}

QByteArray encoded(const char* codePage, const QString& text)
{
    QStringEncoder encoder(codePage);
    FUZZ_CHECK(encoder.isValid());
    QByteArray bytes = encoder.encode(text);
    FUZZ_CHECK(!encoder.hasError());
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    checkedVerdict(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), data, size);

    const TextKind kind = (data[0] & 1)   ? TextKind::Cp1251
                          : (data[0] & 4) ? TextKind::Koi8r
                                          : TextKind::Cp866;
    const char* codePage = kind == TextKind::Cp1251  ? "windows-1251"
                           : kind == TextKind::Koi8r ? "KOI8-R"
                                                     : "IBM866";
    int distinctWords = 0;
    const QString text =
        listingFrom(data + 1, size - 1, kind != TextKind::Cp1251, data[0] & 2, &distinctWords);
    const TextKind verdict = checkedVerdict(encoded(codePage, text), data, size);
    // A word or two repeated is thin evidence however long: the detector may leave such a text
    // alone, but never take it for another code page.
    const bool fewWords = distinctWords < 4;
    if (verdict != kind && !(fewWords && verdict == TextKind::Unsure)) {
        std::fprintf(stderr, "misjudged (%s taken for %s): %s\n", nameOf(kind), nameOf(verdict),
                     qUtf8Printable(text));
        FUZZ_CHECK(verdict == kind);
    }
    return 0;
}
