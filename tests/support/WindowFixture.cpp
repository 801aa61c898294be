/*
 * Runs the real main window inside a temporary folder and measures whether its captions fit.
 * startApplication() installs handlers that turn message boxes and desktop requests into entries
 * of the fixture's lists; a test then calls setUp(), openWindow() and the clicks, and tearDown()
 * last. The handlers stay from test to test, so setUp() empties the lists they fill.
 */
#include "support/WindowFixture.h"

#include "app/Application.h"
#include "app/ShellLaunch.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace lindrel::test {

bool showAndWait(QWidget* window)
{
    window->show();
    return QTest::qWaitForWindowExposed(window);
}

bool showReady(TForm1* window)
{
    return showAndWait(window) && QTest::qWaitFor([window] { return !window->isBusy(); });
}

bool settle(std::chrono::milliseconds timeout)
{
    // One deadline covers both waits: with 20 s given and 5 s spent on the pool, 15 s are left for
    // the queue. waitForDone() runs no event loop, so the jobs' ends stay queued until the second
    // wait.
    const QDeadlineTimer deadline(timeout);
    // The window's jobs run on the global pool and hand their ends to this thread's queue.
    if (!QThreadPool::globalInstance()->waitForDone(int(deadline.remainingTime())))
        return false;
    // Queued events arrive in order: once this call has run, so has everything before it.
    const auto reached = std::make_shared<bool>(false);
    // The lambda holds its own share of the flag, because after a timeout the queued call may
    // still run when this function has returned.
    QMetaObject::invokeMethod(
        qApp, [reached] { *reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&reached] { return *reached; }, int(deadline.remainingTime()));
}

namespace {

// The width a line edit shows its text in without scrolling it, less what QLineEdit keeps
// around the text: 2 pixels each side (QLineEditPrivate::horizontalMargin), a pixel for the
// cursor after it, and the bearings of the font's widest-reaching letters.
int fieldRoom(const QLineEdit* field, const QFontMetrics& fm)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->contentsRect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = field->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                               .marginsRemoved(field->textMargins());
    // A negative bearing means letters reaching past their advance, so only that sign takes room:
    // contents of 100 with bearings of -1 and -2 leave 100 - 4 - 1 - 1 - 2 = 92.
    return contents.width() - 2 * 2 - 1 - std::max(0, -fm.minLeftBearing()) -
           std::max(0, -fm.minRightBearing());
}

// The width the style leaves the text of a check box or a radio button beside its mark.
int markedButtonRoom(const QAbstractButton* button, QStyle::SubElement contents)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(contents, &option, button).width();
}

} // namespace

QStringList captionsCut(const QWidget* window, const CaptionRoom& room)
{
    QStringList cut;
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (const QWidget* w : widgets) {
        if (room.exceptions.contains(w->objectName()))
            continue;
        QFont font = w->font();
        font.setHintingPreference(room.hinting);
        const QFontMetrics fm(font, w);
        QString text;
        int width = w->width();
        if (auto* label = qobject_cast<const QLabel*>(w)) {
            text = label->text();
            if (!text.isEmpty() && label->wordWrap()) {
                const QRect needed =
                    fm.boundingRect(QRect(0, 0, label->width(), 10000),
                                    Qt::TextWordWrap | int(label->alignment()), text);
                // The label may stick out of the window, so its own width is not enough to judge
                // by. A label 150 wide at x 300 in a window 400 wide has 100 across, and 120 when
                // pastRightEdge is 20.
                const int left = label->mapTo(window, QPoint(0, 0)).x();
                const int across =
                    std::min(label->width(), window->width() - left + room.pastRightEdge);
                if (needed.height() > label->height() || needed.width() > across)
                    cut << QStringLiteral("%1: %2 x %3 > %4 x %5")
                               .arg(w->objectName())
                               .arg(needed.width())
                               .arg(needed.height())
                               .arg(across)
                               .arg(label->height());
                continue;
            }
        } else if (auto* field = qobject_cast<const QLineEdit*>(w)) {
            text = field->text();
            width = fieldRoom(field, fm);
        } else if (auto* box = qobject_cast<const QCheckBox*>(w)) {
            text = box->text().remove(u'&');
            width = markedButtonRoom(box, QStyle::SE_CheckBoxContents);
        } else if (auto* radio = qobject_cast<const QRadioButton*>(w)) {
            text = radio->text().remove(u'&');
            width = markedButtonRoom(radio, QStyle::SE_RadioButtonContents);
        } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
            // Check boxes and radio buttons are QAbstractButton too; their branches must stay
            // ahead of this one, or the frame would be deducted instead of the mark.
            text = button->text().remove(u'&');
            width -= room.buttonFrame;
        } else if (auto* box = qobject_cast<const QGroupBox*>(w)) {
            text = box->title();
            width -= room.groupBoxFrame;
        }
        if (text.isEmpty())
            continue;
        const int advance = fm.horizontalAdvance(text);
        // A group box draws its title across its frame, not inside its height.
        const bool tooLow = !qobject_cast<const QGroupBox*>(w) && fm.height() > w->height();
        // A caption exactly as wide as its room fits: a button 80 wide with a frame of 6 has 74,
        // so 74 passes and 75 is listed.
        if (advance > width || tooLow)
            cut << QStringLiteral("%1: %2 x %3 > %4 x %5")
                       .arg(w->objectName())
                       .arg(advance)
                       .arg(fm.height())
                       .arg(width)
                       .arg(w->height());
    }
    return cut;
}

void captionsFit(const QWidget* window, const CaptionRoom& room)
{
    const QStringList cut = captionsCut(window, room);
    // A failed QVERIFY2 returns from this function only: the test is marked failed, but the
    // caller's next lines still run.
    QVERIFY2(cut.isEmpty(), qPrintable(u'\n' + cut.join(u'\n')));
}

WindowFixture::~WindowFixture()
{
    if (m_sinkInstalled)
        Dialogs::setSink({});
}

void WindowFixture::installDialogSink()
{
    // The box is recorded before the hook runs, so a hook already finds its question in boxes().
    Dialogs::setSink([this](Dialogs::Kind kind, const QString& text) {
        m_boxes.append({kind, text});
        if (kind == Dialogs::Kind::Question && m_beforeAnswer)
            m_beforeAnswer();
    });
    m_sinkInstalled = true;
}

void WindowFixture::startApplication()
{
    setUpApplication(*qApp);
    installDialogSink();
    installShellSink();
}

void WindowFixture::installShellSink()
{
    setShellHandler([this](const QUrl& url) {
        // Recorded before the refusal is decided, so launched() holds refused requests too; with
        // no refusal set, each is accepted.
        m_launched.append(url);
        return !m_shellRefuses || !m_shellRefuses(url);
    });
}

void WindowFixture::setUp()
{
    m_boxes.clear();
    m_shellRefuses = {};
    m_launched.clear();
    m_beforeAnswer = {};
    Dialogs::setNextPasswords({});
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        qFatal("no temporary folder: %s", qPrintable(m_dir->errorString()));
    m_inside = std::make_unique<CurrentFolder>(m_dir->path());
    m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
}

void WindowFixture::tearDown()
{
    // The window is destroyed while its folder and settings variable are still in place, so its
    // destruction does not meet the restored ones.
    m_form.reset();
    // qgetenv() gives a null array for a variable that was not set, which differs from one set to
    // nothing; only the null case unsets it again.
    if (m_oldConfigHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    // Leaves the folder before it is removed, so the process does not stand in a deleted one.
    m_inside.reset();
    m_dir.reset();
}

bool WindowFixture::openWindow()
{
    // The new window is built before the assignment destroys the old one, so both exist for a
    // moment.
    m_form = std::make_unique<TForm1>();
    return showReady(m_form.get());
}

TForm1* WindowFixture::form() const
{
    if (!m_form)
        qFatal("no window open");
    return m_form.get();
}

bool WindowFixture::clickAndWait(const QString& name, std::chrono::milliseconds timeout)
{
    // The spy must listen before the click, as a command may finish within it. If two ends arrive
    // between checks, the count skips 1, the wait runs out and the result is false.
    QSignalSpy finished(form(), &TForm1::commandFinished);
    QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton);
    return QTest::qWaitFor([&] { return finished.count() == 1; }, int(timeout.count()));
}

QString WindowFixture::folder() const
{
    return m_dir->path();
}

QString WindowFixture::here(const QString& name) const
{
    return m_dir->filePath(name);
}

QString WindowFixture::configHome() const
{
    return here(QStringLiteral(".config"));
}

QStringList WindowFixture::textsOf(Dialogs::Kind kind) const
{
    QStringList texts;
    for (const Box& box : m_boxes)
        if (box.kind == kind)
            texts << box.text;
    return texts;
}

QStringList WindowFixture::errors() const
{
    return textsOf(Dialogs::Kind::Error);
}

QStringList WindowFixture::messages() const
{
    return textsOf(Dialogs::Kind::Message);
}

} // namespace lindrel::test
