#include "convert/RecodeFile.h"
#include "convert/RecodeFiles.h"
#include "convert/TextRecoder.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A text of `size` bytes; past 1 MiB a CR LF pair straddles the first two reading blocks.
QByteArray largeText(qsizetype size)
{
    const QByteArray line = test::cp866(QStringLiteral("07:05 Доброе утро, страна! ╔══╗\r\n"));
    QByteArray text;
    text.reserve(size);
    while (text.size() < size)
        text += line;
    text.truncate(size);
    if (size > (1 << 20)) {
        text[(1 << 20) - 1] = '\r';
        text[1 << 20] = '\n';
    }
    return text;
}

// Runs RecodeFile on `path` in a child process that may write at most `limit` bytes to any
// file; returns the child's error text.
QString recodeWithFileSizeLimit(const QString& path, rlim_t limit)
{
    return test::runInChild(
        [&] {
            QString error;
            return RecodeFile(path, &error) == RecodeOutcome::Recoded ? QStringLiteral("ok") : error;
        },
        {limit, false});
}

} // namespace

class TestRecodeFile : public QObject {
    Q_OBJECT

private slots:
    void recodesInPlace_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("empty file stays empty") << QByteArray() << QByteArray();
        QTest::newRow("ascii with CR LF is unchanged") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("LF grows to CR LF") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("Привет") << QByteArray::fromHex("8FE0A8A2A5E2") << QByteArray::fromHex("CFF0E8E2E5F2");
        QTest::newRow("a NUL does not cut the file")
            << QByteArray("\x8F\0\x8F\n", 4) << QByteArray("\xCF\0\xCF\r\n", 5);
        const QByteArray large = largeText(3 * (1 << 20) + 17);
        QTest::newRow("3 MiB, CR LF across a block edge") << large << recodeText(large);
        QByteArray crAtEdge(1 << 20, 'x');
        crAtEdge[(1 << 20) - 1] = '\r';
        QTest::newRow("lone CR at the end of a block") << crAtEdge + "y" << QByteArray(crAtEdge + "\ny");
    }

    void recodesInPlace()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("UT1.TXT"));
        writeBytes(path, before);
        QString error;
        QVERIFY2(RecodeFile(path, &error) == RecodeOutcome::Recoded, qPrintable(error));
        QCOMPARE(readBytes(path), after);
        QCOMPARE(test::strayFiles(dir.path(), {QStringLiteral("UT1.TXT")}), QStringList());
    }

    void takesBareNamesInTheCurrentFolder()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral("INTER.TXT")), "\x80\n");
        test::CurrentFolder inside(dir.path());
        QString error;
        QVERIFY2(RecodeFile(QStringLiteral("INTER.TXT"), &error) == RecodeOutcome::Recoded, qPrintable(error));
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("INTER.TXT"))), QByteArray("\xC0\r\n"));
    }

    void reportsFailuresAndKeepsTheFile_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("expectedMessage"); // %1 = the file's full path
        QTest::newRow("missing") << "missing" << "Cannot open file \"%1\". No such file or directory";
        QTest::newRow("a folder") << "folder" << "Cannot open file \"%1\".";
        QTest::newRow("read-only") << "read-only" << "Cannot create file \"%1\". Permission denied";
    }

    void reportsFailuresAndKeepsTheFile()
    {
        QFETCH(QString, setup);
        QFETCH(QString, expectedMessage);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("UT2.TXT"));
        const QByteArray content("\x8F\xE0\xA8\xA2\xA5\xE2\n");
        if (setup == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("UT2.TXT")));
        if (setup == QLatin1String("read-only")) {
            writeBytes(path, content);
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }

        QString error;
        QCOMPARE(RecodeFile(path, &error), RecodeOutcome::Failed);
        QVERIFY2(error.startsWith(expectedMessage.arg(native(path))), qPrintable(error));
        if (setup == QLatin1String("missing"))
            QVERIFY(!QFileInfo::exists(path)); // nothing created
        if (setup == QLatin1String("read-only")) {
            QCOMPARE(readBytes(path), content);
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
            QCOMPARE(st.st_mode & 07777, mode_t(0444));
        }
        QCOMPARE(test::strayFiles(dir.path(), {QStringLiteral("UT2.TXT")}), QStringList());
    }

    void keepsPermissionBitsAndLinks()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target.txt"));
        const QString link = dir.filePath(QStringLiteral("UT1.TXT"));
        writeBytes(target, "\x8F\n");
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
        QVERIFY(QFile::link(target, link));

        QString error;
        QVERIFY2(RecodeFile(link, &error) == RecodeOutcome::Recoded, qPrintable(error));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(target), QByteArray("\xCF\r\n"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }

    // A write that fails part-way (here: the file size limit) leaves the old file as it was.
    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("N_KAN.TXT"));
        const QByteArray before = largeText(256 * 1024);
        writeBytes(path, before);

        const QString error = recodeWithFileSizeLimit(path, 64 * 1024);
        QCOMPARE(error, QStringLiteral("Stream write error"));
        QCOMPARE(readBytes(path), before);
        QCOMPARE(test::strayFiles(dir.path(), {QStringLiteral("N_KAN.TXT")}), QStringList());
    }

    void listSkipsEmptyNamesAndStopsAtTheFirstFailure()
    {
        QTemporaryDir dir;
        test::CurrentFolder inside(dir.path());
        writeBytes(QStringLiteral("A.TXT"), "\x80");
        writeBytes(QStringLiteral("C.TXT"), "\x81");
        QString error;
        QVERIFY(!RecodeFiles({QStringLiteral("A.TXT"), QString(), QStringLiteral("B.TXT"),
                              QStringLiteral("C.TXT")},
                             nullptr, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Cannot open file \"%1\"")
                                      .arg(native(dir.filePath(QStringLiteral("B.TXT"))))),
                 qPrintable(error));
        QCOMPARE(readBytes(QStringLiteral("A.TXT")), QByteArray("\xC0"));
        QCOMPARE(readBytes(QStringLiteral("C.TXT")), QByteArray("\x81")); // not reached

        QVERIFY(RecodeFiles({QString(), QStringLiteral("C.TXT"), QString()}, nullptr, &error));
        QCOMPARE(readBytes(QStringLiteral("C.TXT")), QByteArray("\xC1"));
    }
};

QTEST_GUILESS_MAIN(TestRecodeFile)
#include "tst_recodefile.moc"
