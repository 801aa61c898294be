// The guard against recoding twice: any bytes, fed in blocks of any sizes, give the counts and
// the verdict of the whole text, and no count exceeds the bytes seen; and Russian text made from
// the input and encoded in code page 866 or 1251 gets the right verdict.
//
// Input: byte 0 chooses the code page (bit 0) and the line breaks (bit 1); every following byte
// is a word of the list below, a punctuation mark, a line break with a broadcast time, or a frame
// line. Words are added until the text has at least 64 letters.
//
// Every word has at least one letter that is the opposite code page's blank spot (р..я, which
// bytes 0xF0..0xFF are in 1251 only) and at most eight letters, so 64 letters hold enough
// evidence for either verdict; the text has no typographic marks besides frame lines, which are
// runs of one character and count for nothing.

#include "convert/CodePageGuess.h"
#include "fuzz/FuzzCheck.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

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

struct Counts {
    std::size_t only866 = 0;
    std::size_t only1251 = 0;
    bool decided = false;
    bool already1251 = false;

    bool operator==(const Counts& o) const
    {
        return only866 == o.only866 && only1251 == o.only1251 && decided == o.decided &&
               already1251 == o.already1251;
    }
};

Counts countsOf(const CodePageGuess& guess)
{
    return {guess.only866(), guess.only1251(), guess.decided(), guess.isAlreadyCp1251()};
}

// The guess over `bytes`, given in blocks whose sizes the bytes of `sizes` choose, in turn.
Counts guessInBlocks(const QByteArray& bytes, const std::uint8_t* sizes, std::size_t sizeCount)
{
    CodePageGuess guess;
    std::size_t next = 0;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype block =
            qMin<qsizetype>(1 + sizes[next++ % sizeCount] % 23, bytes.size() - at);
        guess.add(bytes.constData() + at, std::size_t(block));
        at += block;
    }
    return countsOf(guess);
}

Counts checkedGuess(const QByteArray& bytes, const std::uint8_t* sizes, std::size_t sizeCount)
{
    CodePageGuess whole;
    whole.add(bytes.constData(), std::size_t(bytes.size()));
    const Counts counts = countsOf(whole);
    // Each byte counts once at most, so no count can exceed the bytes seen.
    FUZZ_CHECK(counts.only866 <= std::size_t(bytes.size()));
    FUZZ_CHECK(counts.only1251 <= std::size_t(bytes.size() - counts.only866));
    FUZZ_CHECK(counts.already1251 == looksLikeCp1251(bytes.constData(), std::size_t(bytes.size())));
    FUZZ_CHECK(guessInBlocks(bytes, sizes, sizeCount) == counts);
    return counts;
}

QString listingFrom(const std::uint8_t* data, std::size_t size, bool dos, bool crlf)
{
    const QStringList& list = words();
    const QString lineBreak = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // DOS frames are drawn with box characters, Windows texts use dashes and rules.
    const QString frames = dos ? QStringLiteral("─═-=") : QStringLiteral("—_-=");
    QString text;
    int letters = 0;
    bool sentenceStart = true;
    bool afterWord = false;
    const auto addWord = [&](const QString& word) {
        if (afterWord)
            text += u' ';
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
    return text;
}

QByteArray encoded(const char* codePage, const QString& text)
{
    QStringEncoder encoder(codePage);
    FUZZ_CHECK(encoder.isValid());
    const QByteArray bytes = encoder.encode(text);
    FUZZ_CHECK(!encoder.hasError());
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    checkedGuess(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), data, size);

    const bool dos = (data[0] & 1) == 0;
    const QString text = listingFrom(data + 1, size - 1, dos, data[0] & 2);
    const QByteArray bytes = encoded(dos ? "IBM866" : "windows-1251", text);
    const Counts counts = checkedGuess(bytes, data, size);
    if (counts.already1251 != !dos) {
        std::fprintf(stderr, "misjudged (%s, %zu only-866, %zu only-1251): %s\n",
                     dos ? "866" : "1251", counts.only866, counts.only1251, qUtf8Printable(text));
        FUZZ_CHECK(counts.already1251 == !dos);
    }
    return 0;
}
