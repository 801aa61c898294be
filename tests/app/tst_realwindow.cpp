// Starts the real program on a private X server, finds its window, and ends it with "&Выход".

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks end to end that the built program shows its window on a real X server and ends with exit
// code 0 after a mouse click on its button. initTestCase() starts Xvfb on a free display and
// stores that display in m_display. The test case then puts it into one environment shared by the
// program and the xdotool calls, which find the window by this title and click inside it.
// cleanupTestCase() stops the server once the tests are over.
const QString kWindowTitle = QStringLiteral("Lindrel - для файлов ТВ программы");

// Gives an empty string for a failed start, a timeout or a non-zero exit code alike, so a caller
// that needs output has to test for empty.
QString run(const QString& program, const QStringList& args, const QProcessEnvironment& env,
            int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs) || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished();
        return QString();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace

class TestRealWindow : public QObject {
    Q_OBJECT

    QProcess m_xserver;
    QString m_display;

private slots:
    void initTestCase()
    {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 is missing: run scripts/install-deps.sh")
                                     .arg(QLatin1String(tool))));
        // A number with a socket or a lock file is taken. If Xvfb exits before the check below,
        // m_display stays empty and the next number is tried.
        for (int n = 90; n < 200 && m_display.isEmpty(); ++n) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_xserver.start(QStringLiteral("Xvfb"),
                            {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1024x768x24"),
                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            QVERIFY(m_xserver.waitForStarted());
            // Waits up to 100 x 50 ms, 5 s, for the socket: a started process does not accept
            // clients yet.
            for (int i = 0;
                 i < 100 && !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); ++i)
                QTest::qWait(50);
            if (m_xserver.state() == QProcess::Running)
                m_display = QStringLiteral(":%1").arg(n);
        }
        QVERIFY2(!m_display.isEmpty(), "no X server could be started");
    }

    void cleanupTestCase()
    {
        m_xserver.terminate();
        m_xserver.waitForFinished();
    }

    void showsTheWindowAndExits()
    {
        QTemporaryDir folder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));

        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(folder.path());
        program.start(QStringLiteral(LINDREL_PROGRAM), {});
        QVERIFY(program.waitForStarted());

        // --sync blocks until a window matches, so the 20 s limit ends a fruitless search. Several
        // matches print one id per line; the first is taken.
        const QString window =
            run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--sync"),
                 QStringLiteral("--onlyvisible"), QStringLiteral("--name"), kWindowTitle},
                env, 20000)
                .section(u'\n', 0, 0);
        QVERIFY2(!window.isEmpty(), program.readAllStandardError().constData());
        QCOMPARE(program.state(), QProcess::Running);

        // "&Выход" sits at 376,246 and is 89 x 27.
        run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("420"),
             QStringLiteral("259"), QStringLiteral("click"), QStringLiteral("1")},
            env, 10000);
        // The click at 420,259 is the button's middle: 376 + 44 and 246 + 13.
        QVERIFY2(program.waitForFinished(10000), "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRealWindow)
#include "tst_realwindow.moc"
