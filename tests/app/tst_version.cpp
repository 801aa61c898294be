// One version everywhere: the program, the about window, the menu entry and the metainfo all
// show the version of project() in CMakeLists.txt, read here from the real program and the
// generated files that are installed.

#include "app/Unit2.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QVersionNumber>
#include <QXmlStreamReader>

using namespace lindrel;

namespace {

const QString kVersion = QStringLiteral(LINDREL_PROJECT_VERSION);

QString programVersion()
{
    QProcess p;
    p.start(QStringLiteral(LINDREL_PROGRAM), {QStringLiteral("--version")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("(lindrel --version failed)");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString aboutWindowLine()
{
    TForm2 about;
    const auto* label = about.findChild<QLabel*>(QStringLiteral("Label1"));
    return label ? label->text() : QStringLiteral("(no Label1)");
}

// The newest release, which AppStream lists first.
QString metainfoRelease()
{
    QFile file(QStringLiteral(LINDREL_METAINFO));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no metainfo)");
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("release"))
            return xml.attributes().value(QLatin1String("version")).toString();
    }
    return QStringLiteral("(no release)");
}

// Versions the menu entry names besides "Version", which is that of the desktop entry format.
QStringList menuEntryVersions()
{
    QFile file(QStringLiteral(LINDREL_MENU_ENTRY));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no menu entry)")};
    QStringList versions;
    static const QRegularExpression number(QStringLiteral("\\b\\d+\\.\\d+(\\.\\d+)*\\b"));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(QLatin1String("Version=")))
            continue;
        for (const auto& match : number.globalMatch(line))
            versions << match.captured();
    }
    return versions;
}

} // namespace

class TestVersion : public QObject {
    Q_OBJECT

private slots:
    void agrees_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        const QVersionNumber version = QVersionNumber::fromString(kVersion);
        QTest::newRow("lindrel --version")
            << programVersion() << QStringLiteral("lindrel ") + kVersion;
        QTest::newRow("the about window (major.minor)") << aboutWindowLine()
                                                        << QStringLiteral("Lindrel  v%1.%2 (Rus)")
                                                               .arg(version.majorVersion())
                                                               .arg(version.minorVersion());
        QTest::newRow("the metainfo's newest release") << metainfoRelease() << kVersion;
        const QStringList inMenuEntry = menuEntryVersions();
        // The menu entry carries no version of the program today; any it gains must agree.
        QTest::newRow("the menu entry")
            << inMenuEntry.join(u' ') << QStringList(inMenuEntry.size(), kVersion).join(u' ');
    }

    void agrees()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }
};

QTEST_MAIN(TestVersion)
#include "tst_version.moc"
