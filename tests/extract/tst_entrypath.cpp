/*
 * Checks how the name of an archive entry is split into parts and judged to stay inside the target
 * folder or to leave it, and which names count as text files. Both functions under test work on
 * the string alone, so no file is touched and the rows need no set-up.
 */
#include "extract/EntryPath.h"

#include <QTest>

using namespace lindrel;

class TestEntryPath : public QObject {
    Q_OBJECT

private slots:
    void parsesNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<bool>("inside");
        auto row = [](const char* tag, const char* name, const QStringList& parts, bool inside) {
            QTest::newRow(tag) << QString::fromUtf8(name) << parts << inside;
        };
        const QString txt = QStringLiteral("UT1.TXT");
        const QString news = QStringLiteral("news");
        row("a bare name", "UT1.TXT", {txt}, true);
        row("in a folder", "news/UT1.TXT", {news, txt}, true);
        row("\".\" and empty parts dropped", "./news//./UT1.TXT", {news, txt}, true);
        row("backslashes separate", "news\\UT1.TXT", {news, txt}, true);
        row("a folder entry", "news/", {news}, true);
        // Only "." and ".." are special as whole parts; names that merely start with dots or
        // consist of three are ordinary.
        row("dots that are names", "...", {QStringLiteral("...")}, true);
        row("a name starting with dots", "..UT1.TXT", {QStringLiteral("..UT1.TXT")}, true);
        row("nothing", "", {}, true);
        // A name that leaves the folder still yields its parts, and only `inside` tells it apart:
        // "/etc/UT1.TXT" gives the same parts as "etc/UT1.TXT" would.
        row("absolute", "/etc/UT1.TXT", {QStringLiteral("etc"), txt}, false);
        row("absolute with a backslash", "\\UT1.TXT", {txt}, false);
        row("a drive", "C:\\UT1.TXT", {QStringLiteral("C:"), txt}, false);
        row("a drive without a slash", "C:UT1.TXT", {QStringLiteral("C:UT1.TXT")}, false);
        row("up first", "../UT1.TXT", {QStringLiteral(".."), txt}, false);
        row("up after a folder", "news/../../UT1.TXT",
            {news, QStringLiteral(".."), QStringLiteral(".."), txt}, false);
        // ".." is not resolved against the folder before it. This name would end up inside, yet it
        // is judged outside and keeps its ".." part.
        row("up with backslashes", "news\\..\\UT1.TXT", {news, QStringLiteral(".."), txt}, false);
        row("up at the end", "news/..", {news, QStringLiteral("..")}, false);
    }

    void parsesNames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, parts);
        QFETCH(bool, inside);
        const EntryPath path = parseEntryPath(name);
        QCOMPARE(path.parts, parts);
        QCOMPARE(path.inside, inside);
    }

    // The name has to end in ".txt" in any mix of letter cases; nothing need stand before it, and
    // a blank after it is not trimmed away.
    void takesTextFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("lower case") << QStringLiteral("ut1.txt") << true;
        QTest::newRow("capitals") << QStringLiteral("UT1.TXT") << true;
        QTest::newRow("mixed") << QStringLiteral("Inter.tXt") << true;
        QTest::newRow("only the extension") << QStringLiteral(".txt") << true;
        QTest::newRow("Cyrillic") << QStringLiteral("Новости.TXT") << true;
        QTest::newRow("another extension after") << QStringLiteral("UT1.TXT.bak") << false;
        QTest::newRow("no dot") << QStringLiteral("ut1txt") << false;
        QTest::newRow("shorter") << QStringLiteral("ut1.tx") << false;
        QTest::newRow("a trailing blank") << QStringLiteral("ut1.txt ") << false;
    }

    void takesTextFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        QCOMPARE(isTextFileName(name), taken);
    }
};

QTEST_GUILESS_MAIN(TestEntryPath)
#include "tst_entrypath.moc"
