// The text detector on real files that this project did not write (tests/data/realtexts):
// DOS documentation and translations, old web pages and catalogues, in the code pages they were
// published in. verdicts.tsv gives each file's true encoding and what the program must do with
// it; SOURCES.md says where each file comes from and how its code page is known.

#include "convert/TextDetector.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

#include <optional>

using namespace lindrel;

namespace {

const QString kFolder = QStringLiteral(LINDREL_REAL_TEXTS);

// What the program does with a file of each true encoding.
const QHash<QString, QString> kActionOfEncoding = {
    {QStringLiteral("ascii"), QStringLiteral("recode")},
    {QStringLiteral("866"), QStringLiteral("recode")},
    {QStringLiteral("utf-8"), QStringLiteral("convert")},
    {QStringLiteral("koi8-r"), QStringLiteral("convert")},
    {QStringLiteral("1125"), QStringLiteral("convert")},
    {QStringLiteral("koi8-u"), QStringLiteral("convert")},
    {QStringLiteral("1251"), QStringLiteral("keep-1251")},
    {QStringLiteral("855"), QStringLiteral("leave-other")},
    {QStringLiteral("iso-8859-5"), QStringLiteral("leave-other")},
    {QStringLiteral("mac-cyrillic"), QStringLiteral("leave-other")},
    {QStringLiteral("850"), QStringLiteral("leave-other")},
    {QStringLiteral("1252"), QStringLiteral("leave-other")},
    {QStringLiteral("1250"), QStringLiteral("leave-other")},
    {QStringLiteral("iso-8859-2"), QStringLiteral("leave-other")},
    {QStringLiteral("1253"), QStringLiteral("leave-other")},
    {QStringLiteral("iso-8859-7"), QStringLiteral("leave-other")},
    {QStringLiteral("1254"), QStringLiteral("leave-other")},
    {QStringLiteral("1255"), QStringLiteral("leave-other")},
    {QStringLiteral("iso-8859-8"), QStringLiteral("leave-other")},
    {QStringLiteral("1256"), QStringLiteral("leave-other")},
    {QStringLiteral("1257"), QStringLiteral("leave-other")},
    {QStringLiteral("437"), QStringLiteral("leave-other")},
    {QStringLiteral("utf-16le"), QStringLiteral("leave-other")},
    {QStringLiteral("utf-16be"), QStringLiteral("leave-other")},
    {QStringLiteral("shift_jis"), QStringLiteral("leave-other")},
    {QStringLiteral("euc-jp"), QStringLiteral("leave-other")},
    {QStringLiteral("gbk"), QStringLiteral("leave-other")},
    {QStringLiteral("big5"), QStringLiteral("leave-other")},
    {QStringLiteral("euc-kr"), QStringLiteral("leave-other")},
    {QStringLiteral("mixed"), QStringLiteral("refuse")},
    {QStringLiteral("binary"), QStringLiteral("refuse")},
};

// A short piece whose code page its bytes cannot tell: the right action or "unsure" both do.
const QString kUnsureOk = QStringLiteral("unsure-ok");

// What the program does on the detector's verdict, and the encoding it reads the file in
// (none when it does not read it).
struct Handling {
    QString action;
    QString encoding;
};

Handling handlingOf(const TextVerdict& verdict)
{
    const QString encoding =
        QString::fromLatin1(encodingName(verdict.encoding))
            .toLower()
            .replace(QLatin1Char(' '), QLatin1Char('-'))
            .replace(QLatin1String("maccyrillic"), QLatin1String("mac-cyrillic"));
    switch (verdict.kind) {
    case TextKind::Ascii:
        return {QStringLiteral("recode"), QStringLiteral("ascii")};
    case TextKind::Cp866:
        return {QStringLiteral("recode"), QStringLiteral("866")};
    case TextKind::Utf8:
    case TextKind::Koi8r:
    case TextKind::Cp1125:
    case TextKind::Koi8u:
        return {QStringLiteral("convert"), encoding};
    case TextKind::Cp1251:
        return {QStringLiteral("keep-1251"), QStringLiteral("1251")};
    case TextKind::OtherCodePage:
        return {QStringLiteral("leave-other"), encoding};
    case TextKind::Mixed:
        return {QStringLiteral("refuse"), QStringLiteral("mixed")};
    case TextKind::NotText:
        return {QStringLiteral("refuse"), QStringLiteral("binary")};
    case TextKind::Unsure:
        return {QStringLiteral("unsure"), QString()};
    }
    return {QStringLiteral("?"), QString()};
}

// Whether the encoding must be named right as well as the action: a file converted from the
// wrong table (KOI8-U read as KOI8-R) comes out with wrong letters, and a file left alone is
// named to the user.
bool encodingMatters(const QString& action)
{
    return action == QLatin1String("convert") || action == QLatin1String("leave-other") ||
           action == QLatin1String("refuse");
}

// The file's text in the encoding named as verdicts.tsv spells it, or nothing where the bytes
// do not decode in it.
std::optional<QString> decodedIn(const QByteArray& bytes, const QString& encoding)
{
    static const QHash<QString, QString> codecs = {
        {QStringLiteral("mac-cyrillic"), QStringLiteral("x-mac-cyrillic")},
        {QStringLiteral("850"), QStringLiteral("IBM850")},
        {QStringLiteral("855"), QStringLiteral("IBM855")},
        {QStringLiteral("437"), QStringLiteral("IBM437")},
        {QStringLiteral("866"), QStringLiteral("IBM866")},
    };
    if (encoding.isEmpty())
        return std::nullopt;
    QString codec = codecs.value(encoding);
    if (codec.isEmpty())
        codec = encoding.front().isDigit() ? QStringLiteral("windows-") + encoding : encoding;
    QStringDecoder decoder(qPrintable(codec));
    if (!decoder.isValid())
        return std::nullopt;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

struct Verdict {
    QString file;
    QString encoding;
    QString action;
    QString set; // "tuned" or "held-out"
};

// The files the detector was tuned on, and those added afterwards to measure it on texts it had
// not been tuned on.
const QStringList kSets = {QStringLiteral("tuned"), QStringLiteral("held-out")};

// The rows of verdicts.tsv; an empty list when it cannot be read.
QList<Verdict> verdicts()
{
    QFile table(kFolder + QStringLiteral("/verdicts.tsv"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<Verdict> rows;
    while (!table.atEnd()) {
        const QString line = QString::fromUtf8(table.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        rows.append({fields.value(0), fields.value(1), fields.value(2), fields.value(3)});
        if (fields.size() != 4)
            rows.last().action.clear(); // a malformed row, which tableIsWhole names
    }
    return rows;
}

} // namespace

class TestRealTexts : public QObject {
    Q_OBJECT

private slots:
    // Every file of the folder is in the table once, with an encoding and the action it means.
    void tableIsWhole()
    {
        const QList<Verdict> rows = verdicts();
        QVERIFY2(rows.size() >= 60, "verdicts.tsv is missing or nearly empty");
        QSet<QString> listed;
        for (const Verdict& row : rows) {
            QVERIFY2(!listed.contains(row.file),
                     qPrintable(QStringLiteral("%1 is listed twice").arg(row.file)));
            listed.insert(row.file);
            QVERIFY2(
                kActionOfEncoding.contains(row.encoding),
                qPrintable(QStringLiteral("%1: unknown encoding %2").arg(row.file, row.encoding)));
            QVERIFY2(row.action == kActionOfEncoding.value(row.encoding) || row.action == kUnsureOk,
                     qPrintable(QStringLiteral("%1: action %2 for %3")
                                    .arg(row.file, row.action, row.encoding)));
            QVERIFY2(kSets.contains(row.set),
                     qPrintable(QStringLiteral("%1: unknown set %2").arg(row.file, row.set)));
        }
        const QStringList files = QDir(kFolder).entryList(QDir::Files);
        for (const QString& file : files) {
            if (file == QLatin1String("verdicts.tsv") || file == QLatin1String("SOURCES.md"))
                continue;
            QVERIFY2(listed.contains(file),
                     qPrintable(QStringLiteral("%1 has no verdict").arg(file)));
        }
        for (const QString& file : std::as_const(listed))
            QVERIFY2(files.contains(file),
                     qPrintable(QStringLiteral("%1 is listed but missing").arg(file)));
    }

    void detectorAction_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("expected");
        for (const Verdict& row : verdicts())
            QTest::newRow(qPrintable(row.file)) << row.file << row.encoding << row.action;
    }

    // The detector's verdict leads to the action the file's true encoding calls for, reading the
    // file in that encoding where the action reads it.
    void detectorAction()
    {
        QFETCH(QString, file);
        QFETCH(QString, encoding);
        QFETCH(QString, expected);
        QFile text(kFolder + QLatin1Char('/') + file);
        QVERIFY2(text.open(QIODevice::ReadOnly), qPrintable(text.errorString()));
        const QByteArray bytes = text.readAll();
        const Handling handling =
            handlingOf(detectText(bytes.constData(), std::size_t(bytes.size())));
        if (expected == kUnsureOk) {
            if (handling.action == QLatin1String("unsure"))
                return;
            expected = kActionOfEncoding.value(encoding);
        }
        // A file may be taken for a code page that reads every byte of it alike: Hebrew
        // without points is the same in 1255 and ISO 8859-8, frames the same in 437 and 866.
        const std::optional<QString> read = decodedIn(bytes, handling.encoding);
        if (read && read == decodedIn(bytes, encoding) &&
            handling.action == kActionOfEncoding.value(handling.encoding))
            return;
        QCOMPARE(handling.action, expected);
        if (encodingMatters(expected))
            QCOMPARE(handling.encoding, encoding);
    }
};

QTEST_APPLESS_MAIN(TestRealTexts)
#include "tst_realtexts.moc"
