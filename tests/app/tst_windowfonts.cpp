// The faces the windows' texts are drawn in: the ones the layout was made for where the desktop
// has them, and faces of near widths, at the same sizes, where it does not. The second case is
// the same program run with a font configuration that hides the faces (without-window-faces.conf),
// which CTest names in LINDREL_FACES_HIDDEN.

#include "app/Unit2.h"
#include "support/WindowFixture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <QTest>

#include <memory>

using namespace lindrel;

class TestWindowFonts : public QObject {
    Q_OBJECT

    test::WindowFixture m_window;
    std::unique_ptr<TForm2> m_about;
    bool m_hidden = false;

private slots:
    void initTestCase()
    {
        m_hidden = qEnvironmentVariableIsSet("LINDREL_FACES_HIDDEN");
        // Without this the run would prove nothing: the faces are there, or hidden, as said.
        // The narrow twin of Liberation Sans comes before the stand-in, so it is hidden too.
        QStringList hiddenFaces;
        for (const char* face : {"Liberation Sans", "PT Sans Narrow", "Liberation Sans Narrow"})
            if (!QFontDatabase::hasFamily(QString::fromLatin1(face)))
                hiddenFaces << QString::fromLatin1(face);
        if (m_hidden)
            QCOMPARE(hiddenFaces.size(), 3);
        else
            QVERIFY2(!hiddenFaces.contains(QStringLiteral("Liberation Sans")) &&
                         !hiddenFaces.contains(QStringLiteral("PT Sans Narrow")),
                     qPrintable(hiddenFaces.join(u',') +
                                QStringLiteral(" missing: run scripts/install-deps.sh")));
        m_window.startApplication();
        m_window.setUp();
        QVERIFY(m_window.openWindow());
        m_about = std::make_unique<TForm2>();
    }

    void cleanupTestCase()
    {
        m_about.reset();
        m_window.tearDown();
    }

    void faceOfControl_data()
    {
        QTest::addColumn<bool>("about");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("standIn");
        QTest::addColumn<int>("pointSize");
        const QString sans = QStringLiteral("Liberation Sans");
        const QString narrow = QStringLiteral("PT Sans Narrow");
        const QString condensed = QStringLiteral("DejaVu Sans Condensed");
        QTest::newRow("list title") << false << "Label5" << sans << condensed << 8;
        QTest::newRow("list line") << false << "Label6" << narrow << condensed << 8;
        QTest::newRow("list field") << false << "Edit5" << narrow << condensed << 8;
        QTest::newRow("archive field") << false << "Edit1" << sans << condensed << 8;
        QTest::newRow("bold italic 9") << false << "Label9" << sans << condensed << 9;
        QTest::newRow("bold 7") << false << "Label7" << sans << condensed << 7;
        QTest::newRow("button") << false << "Button1" << sans << condensed << 8;
        QTest::newRow("panel's bold title") << false << "Label12" << sans << condensed << 8;
        QTest::newRow("about: bold") << true << "Label1" << sans << condensed << 8;
        QTest::newRow("about: small bold") << true << "Label11" << sans << condensed << 6;
        QTest::newRow("about: bold italic") << true << "Label10" << sans << condensed << 8;
    }

    void faceOfControl()
    {
        QFETCH(bool, about);
        QFETCH(QString, control);
        QFETCH(QString, face);
        QFETCH(QString, standIn);
        QFETCH(int, pointSize);
        const QWidget* window = about ? static_cast<QWidget*>(m_about.get()) : m_window.form();
        const QFontInfo drawn(test::findControl(window, control)->font());
        QCOMPARE(drawn.family(), m_hidden ? standIn : face);
        QCOMPARE(drawn.pointSize(), pointSize);
    }
};

QTEST_MAIN(TestWindowFonts)
#include "tst_windowfonts.moc"
