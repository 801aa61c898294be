// The window under load: the list conversion of eight listings and the one-click run on an
// archive of eight listings, in the real window on the offscreen platform, the disk as slow to
// flush as a USB stick. While the job runs, the event loop keeps turning (a timer of the test
// ticks, the window's own status timer ticks, the window repaints), memory stays far below the
// size of the data, and a burst of clicks on every command starts nothing else and loses
// nothing. Everything is counted in events, never in milliseconds.
//
// The slow flushes keep each job at work for many ticks, so the data are no larger than the
// memory checks need: the first listing of the list, and the archive, are over the memory bound,
// so that a job holding either whole in memory fails; the other listings are of a usual size.

#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/ShellLaunch.h"
#include "app/Unit1.h"
#include "faults/SlowDisk.h"
#include "faults/UserFiles.h"
#include "jobs/DefaultFileList.h"
#include "settings/SettingsFile.h"
#include "support/ClosingTexts.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace lindrel;
using namespace lindrel::test;

namespace {

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;
// The growth of the test process's memory the job may cause: less than the largest listing of
// the list, and than the archive. ThreadSanitizer keeps shadow memory of several times the size
// of every byte touched, so the job's buffers weigh more there, and so would a listing held
// whole.
#if defined(__SANITIZE_THREAD__)
constexpr qint64 kMemoryBound = 48 * MiB;
#else
constexpr qint64 kMemoryBound = 16 * MiB;
#endif
// A listing of a usual size.
constexpr qint64 kListing = 256 * KiB;
// How long the disk takes for each flush: a run of eight listings then works for a good many
// ticks.
constexpr std::chrono::milliseconds kFlushTime{10};
constexpr int kTickMs = 10;
constexpr int kEnoughTicks = 3;
const char* const kCommands[] = {"Button1", "Button4", "SpeedButton1", "SpeedButton4",
                                 "SpeedButton6"};

// A value of /proc/self/status, in bytes.
qint64 memoryStatus(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("no /proc/self/status");
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLongLong() *
                   1024;
    qFatal("no %s in /proc/self/status", key);
}

// Starts VmHWM again from the present VmRSS; false where the system does not allow it.
bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush();
}

QByteArray contentsToText(const QList<Content>& contents)
{
    QByteArray text;
    for (const Content& content : contents)
        text += QByteArray::number(content.size) + ' ' + content.digest.toHex() + '\n';
    return text;
}

QList<Content> contentsFromText(const QByteArray& text)
{
    QList<Content> contents;
    for (const QByteArray& line : text.split('\n'))
        if (const QList<QByteArray> fields = line.split(' '); fields.size() == 2)
            contents << Content{fields[0].toLongLong(), QByteArray::fromHex(fields[1])};
    return contents;
}

// What the test sees while a job runs.
struct Watch {
    int ticks = 0;       // of the test's own timer
    int statusTicks = 0; // of the window's Timer1
    int paints = 0;      // of the window itself
    qint64 peakRss = 0;
    bool burstDone = false;
    bool busyAtBurst = false;
    QStringList modals; // modal windows that opened
};

class PaintCounter : public QObject {
public:
    PaintCounter(const TForm1* form, Watch* watch)
        : m_form(form)
        , m_watch(watch)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_form && event->type() == QEvent::Paint && m_form->isBusy())
            ++m_watch->paints;
        return false;
    }

private:
    const TForm1* m_form;
    Watch* m_watch;
};

} // namespace

class TestResponsiveLoad : public QObject {
    Q_OBJECT

    WindowFixture m_window;

    QString here(const QString& name) const { return m_window.here(name); }

private slots:
    void initTestCase() { m_window.startApplication(); }

    void init() { m_window.setUp(); }

    void cleanup() { m_window.tearDown(); }

    // A run stopped while it works, by Esc, by the Стоп button or by closing the window and
    // answering "Да", puts back what it had changed and says so; answering "Нет" lets it end, and
    // the window closes after it. The window never goes while the run works, and nothing opens
    // over the question: a run that ends while it is open is said once it is answered, and stays
    // as it ended whatever the answer.
    void stopOrCloseDuringARun_data()
    {
        QTest::addColumn<QString>("command"); // the list conversion or the one-click run
        // "esc", "stop button", "close, stop" or "close, wait"; "… after the end": answered once
        // the run has ended
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << u"Button1"_qs << u"esc"_qs;
        QTest::newRow("Стоп, one-click run") << u"SpeedButton1"_qs << u"stop button"_qs;
        QTest::newRow("closed, then stop") << u"Button1"_qs << u"close, stop"_qs;
        QTest::newRow("closed, then wait for the end") << u"Button1"_qs << u"close, wait"_qs;
        QTest::newRow("one-click run closed, then stop") << u"SpeedButton1"_qs << u"close, stop"_qs;
        QTest::newRow("one-click run closed, then wait for the end")
            << u"SpeedButton1"_qs << u"close, wait"_qs;
        QTest::newRow("closed, Да once the run has ended")
            << u"Button1"_qs << u"close, stop after the end"_qs;
        QTest::newRow("closed, Нет once the run has ended")
            << u"Button1"_qs << u"close, wait after the end"_qs;
        QTest::newRow("one-click run closed, Да once it has ended")
            << u"SpeedButton1"_qs << u"close, stop after the end"_qs;
    }

    void stopOrCloseDuringARun()
    {
        QFETCH(QString, command);
        QFETCH(QString, how);
        const bool oneClick = command == u"SpeedButton1";
        const QStringList names(DefaultFileList().begin(), DefaultFileList().end());
        QList<Content> before; // of the listings; none before the one-click run
        QList<Content> after;
        const QString archive = here(defaultSettings().archiveName);
        if (oneClick) {
            after = writeListingArchive(archive, QList<qint64>(8, kListing)).recoded;
        } else {
            for (int i = 0; i < 8; ++i) {
                const auto [old, recoded] = writeListing(here(names[i]), kListing, i + 1);
                before << old;
                after << recoded;
            }
        }

        TForm1 form;
        QVERIFY(showReady(&form));
        const SlowDisk slowDisk(kFlushTime);
        QSignalSpy finished(&form, &TForm1::commandFinished);
        const bool afterTheEnd = how.endsWith(u"after the end");
        int boxesWhileAsked = -1;
        if (afterTheEnd)
            m_window.beforeAnswers([&] {
                QVERIFY(QTest::qWaitFor([&] { return !form.isBusy(); }, 300000));
                QVERIFY(settle());
                boxesWhileAsked = int(m_window.boxes().size());
            });
        bool visibleWhileBusy = true;
        int closeAsked = 0;
        QTimer ticker;
        ticker.setInterval(kTickMs);
        connect(&ticker, &QTimer::timeout, &form, [&] {
            if (!form.isBusy())
                return;
            visibleWhileBusy = visibleWhileBusy && form.isVisible();
            if (closeAsked++ > 0)
                return;
            if (how == u"esc") {
                QTest::keyClick(&form, Qt::Key_Escape);
            } else if (how == u"stop button") {
                QTest::mouseClick(form.findChild<QAbstractButton*>(u"ButtonStop"_qs),
                                  Qt::LeftButton);
            } else {
                Dialogs::setNextAnswer(how.startsWith(u"close, stop"));
                form.close();
            }
        });
        ticker.start();
        QTest::mouseClick(form.findChild<QAbstractButton*>(command), Qt::LeftButton);
        QVERIFY(form.isBusy());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 300000);
        QVERIFY(settle());
        ticker.stop();

        QVERIFY(closeAsked > 0);
        QVERIFY(visibleWhileBusy);
        const bool closed = how.startsWith(u"close");
        const bool stopped = !afterTheEnd && how != u"close, wait";
        // A run that went to its end flushed what it wrote, each flush slowed.
        if (!stopped)
            QVERIFY(slowDisk.flushes() > 0);
        QCOMPARE(form.isVisible(), !closed);
        for (int i = 0; i < 8; ++i) {
            if (stopped && oneClick) {
                QVERIFY2(!QFileInfo::exists(here(names[i])), qPrintable(names[i]));
                continue;
            }
            const Content now = Content::ofFile(here(names[i]));
            QVERIFY2((stopped ? before[i] : after[i]).matches(now), qPrintable(names[i]));
        }
        if (closed) {
            QVERIFY(!m_window.boxes().isEmpty());
            QCOMPARE(m_window.boxes().first().kind, Dialogs::Kind::Question);
        }
        // Nothing but the question was shown until it was answered.
        if (afterTheEnd)
            QCOMPARE(boxesWhileAsked, 1);
        if (stopped) {
            // Put back whole: nothing of what was done before the stop is named as if it stayed.
            QCOMPARE(m_window.messages(), QStringList());
            QCOMPARE(m_window.errors(), QStringList{stoppedAndPutBack()});
        } else {
            QCOMPARE(m_window.errors(), QStringList());
            QCOMPARE(m_window.messages().size(), 1);
        }
        // A window asked to close opens no listing.
        QCOMPARE(m_window.launched(), QList<QUrl>());
        if (oneClick)
            QCOMPARE(strayFiles(m_window.folder(), (stopped ? QStringList() : names) +
                                                       QStringList{defaultSettings().archiveName,
                                                                   u".config"_qs, u".lindrel"_qs}),
                     QStringList());
    }

    void commandUnderLoad_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<qint64>>("sizes"); // of the eight listings
        QTest::addColumn<bool>("fromArchive");
        QTest::addColumn<QString>("message");

        // The first listing alone is over the memory bound.
        QList<qint64> oneLarge(8, kListing);
        oneLarge[0] = 24 * MiB;
        QTest::newRow("list conversion, the first of eight files 24 MiB, the others 256 KiB")
            << "Button1" << oneLarge << false << "Операция выполнена!";
        // The archive is over the memory bound.
        QTest::newRow("one-click run, archive of eight listings of 3 MiB")
            << "SpeedButton1" << QList<qint64>(8, 3 * MiB) << true
            << "Операция извлечения и перекодировки завершена успешно!";
    }

    void commandUnderLoad()
    {
        QFETCH(QString, command);
        QFETCH(QList<qint64>, sizes);
        QFETCH(bool, fromArchive);
        QFETCH(QString, message);

        // The eight listings, in the current folder or in the archive the settings name.
        QList<Content> expected;
        QStringList names(DefaultFileList().begin(), DefaultFileList().end());
        if (fromArchive) {
            // Made in a child process, so that building it in memory leaves this one's alone.
            const QString archive = here(defaultSettings().archiveName);
            const QByteArray recoded = runInChild([&] {
                                           return QString::fromLatin1(contentsToText(
                                               writeListingArchive(archive, sizes).recoded));
                                       }).toLatin1();
            expected = contentsFromText(recoded);
            QCOMPARE(expected.size(), 8);
        } else {
            for (int i = 0; i < 8; ++i)
                expected << writeListing(here(names[i]), sizes[i], i + 1).second;
        }

        // A window of the test's own: the timers below reach into this function's locals.
        TForm1 form;
        QVERIFY(showReady(&form));
        auto* statusTimer = form.findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(statusTimer);
        // The status refresh ticks once a second; here often enough to be counted in a short job.
        statusTimer->setInterval(kTickMs);

        Watch watch;
        PaintCounter paints(&form, &watch);
        form.installEventFilter(&paints);
        connect(statusTimer, &QTimer::timeout, &form, [&] {
            if (form.isBusy())
                ++watch.statusTicks;
        });
        // A timer of its own, as a dialog opened by a click of the burst would block the ticker.
        QTimer modalGuard;
        modalGuard.setInterval(kTickMs);
        connect(&modalGuard, &QTimer::timeout, &form, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                watch.modals << QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        modalGuard.start();
        QTimer ticker;
        ticker.setInterval(kTickMs);
        connect(&ticker, &QTimer::timeout, &form, [&] {
            if (!form.isBusy())
                return;
            ++watch.ticks;
            watch.peakRss = qMax(watch.peakRss, memoryStatus("VmRSS:"));
            form.update();
            if (watch.ticks == kEnoughTicks && !watch.burstDone) {
                // Every command, three times over, while the job runs.
                watch.busyAtBurst = form.isBusy();
                for (int round = 0; round < 3; ++round)
                    for (const char* name : kCommands)
                        QTest::mouseClick(
                            form.findChild<QAbstractButton*>(QString::fromLatin1(name)),
                            Qt::LeftButton);
                watch.burstDone = true;
            }
        });
        ticker.start();
        QSignalSpy finished(&form, &TForm1::commandFinished);

        const SlowDisk slowDisk(kFlushTime);
        const bool peakReset = resetPeakMemory();
        const qint64 rssBefore = memoryStatus("VmRSS:");
        QTest::mouseClick(form.findChild<QAbstractButton*>(command), Qt::LeftButton);
        // The click has returned and the job goes on without it.
        QVERIFY(form.isBusy());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 300000);
        const qint64 peak = peakReset ? memoryStatus("VmHWM:") : watch.peakRss;
        // Anything the burst might have set going has shown up by now.
        QVERIFY(settle());
        ticker.stop();
        modalGuard.stop();

        qInfo("while busy: %d ticks, %d status refreshes, %d paints; memory grew by %lld KiB at "
              "most (%s)",
              watch.ticks, watch.statusTicks, watch.paints,
              (qMax(peak, watch.peakRss) - rssBefore) / 1024,
              peakReset ? "VmHWM" : "VmRSS sampled each tick");
        QCOMPARE(finished.count(), 1);
        QVERIFY(slowDisk.flushes() > 0);
        QVERIFY(!form.isBusy());
        QVERIFY(watch.burstDone);
        QVERIFY(watch.busyAtBurst);
        QCOMPARE(watch.modals, QStringList());
        QVERIFY2(watch.ticks >= kEnoughTicks, qPrintable(QString::number(watch.ticks)));
        QVERIFY2(watch.statusTicks >= kEnoughTicks, qPrintable(QString::number(watch.statusTicks)));
        QVERIFY2(watch.paints >= kEnoughTicks, qPrintable(QString::number(watch.paints)));
        QVERIFY2(peak - rssBefore < kMemoryBound, qPrintable(QString::number(peak - rssBefore)));
        QVERIFY2(watch.peakRss - rssBefore < kMemoryBound,
                 qPrintable(QString::number(watch.peakRss - rssBefore)));

        QCOMPARE(m_window.errors(), QStringList());
        // The one-click run, after which the window goes, names the way back.
        QCOMPARE(m_window.messages(),
                 QStringList(message + (fromArchive ? QStringLiteral("\n\nАрхив: «%1».")
                                                              .arg(QDir::toNativeSeparators(here(
                                                                  defaultSettings().archiveName))) +
                                                          undoParagraph()
                                                    : QString())));
        // Opening the folder is no file command: each click of the burst opens it. The one-click
        // run then opens four listings.
        QList<QUrl> launched(3, QUrl::fromLocalFile(m_window.folder()));
        if (fromArchive)
            for (int i = 0; i < 4; ++i)
                launched << QUrl::fromLocalFile(here(names[i]));
        QCOMPARE(m_window.launched(), launched);
        for (int i = 0; i < 8; ++i)
            QVERIFY2(expected[i].matches(Content::ofFile(here(names[i]))), qPrintable(names[i]));
        QStringList present = names;
        if (fromArchive)
            present << defaultSettings().archiveName;
        QCOMPARE(strayFiles(m_window.folder(), present + QStringList{QStringLiteral(".config"),
                                                                     QStringLiteral(".lindrel")}),
                 QStringList());
    }
};

QTEST_MAIN(TestResponsiveLoad)
#include "tst_responsiveload.moc"
