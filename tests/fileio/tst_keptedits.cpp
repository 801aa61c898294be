// The names the person's kept versions get: the file's own name and when it last changed, its
// folder where it lies below, a number where a name is taken, and never more than a file system
// takes, a long name keeping its beginning whole to the letter.

#include "fileio/KeptEdits.h"

#include <QDateTime>
#include <QTest>

using namespace lindrel;

namespace {

// 2027-01-04 10:15 local time, in nanoseconds.
qint64 monday()
{
    return QDateTime(QDate(2027, 1, 4), QTime(10, 15, 42)).toMSecsSinceEpoch() * 1000000;
}

} // namespace

class TestKeptEdits : public QObject {
    Q_OBJECT

private slots:
    void names_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("a listing")
            << QByteArray("UT1.TXT") << 1 << QByteArray("UT1 (правка 2027-01-04 10.15).TXT");
        QTest::newRow("the second of that name")
            << QByteArray("UT1.TXT") << 2 << QByteArray("UT1 (правка 2027-01-04 10.15, 2).TXT");
        QTest::newRow("in a folder below")
            << QByteArray("news/week/UT1.TXT") << 1
            << QByteArray("UT1 (правка 2027-01-04 10.15, news week).TXT");
        QTest::newRow("no extension")
            << QByteArray("README") << 1 << QByteArray("README (правка 2027-01-04 10.15)");
        QTest::newRow("a hidden file")
            << QByteArray(".profile") << 1 << QByteArray(".profile (правка 2027-01-04 10.15)");
    }

    void names()
    {
        QFETCH(QByteArray, original);
        QFETCH(int, number);
        QFETCH(QByteArray, name);
        QCOMPARE(
            QByteArray::fromStdString(KeptEdits::nameFor(original.toStdString(), monday(), number)),
            name);
    }

    // However long, a name fits in 255 bytes, keeps its extension and the start of its stem, and
    // is cut between letters.
    void longNames_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::newRow("Latin, 251 bytes") << QString(251, u'a');
        QTest::newRow("Cyrillic, 242 bytes") << QString(121, u'Я');
    }

    void longNames()
    {
        QFETCH(QString, stem);
        const std::string original = (stem + QStringLiteral(".txt")).toStdString();
        const QByteArray name =
            QByteArray::fromStdString(KeptEdits::nameFor(original, monday(), 3));
        QVERIFY2(name.size() <= 255, name.constData());
        QVERIFY2(name.endsWith(" (правка 2027-01-04 10.15, 3).txt"), name.constData());
        const QString kept = QString::fromUtf8(name);
        QVERIFY(kept.toUtf8() == name); // whole letters only
        QVERIFY2(kept.startsWith(stem.left(20)), name.constData());
    }
};

QTEST_GUILESS_MAIN(TestKeptEdits)
#include "tst_keptedits.moc"
