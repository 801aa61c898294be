#include "support/WindowFixture.h"

#include "app/Application.h"
#include "app/ShellLaunch.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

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
    const QDeadlineTimer deadline(timeout);
    // The window's jobs run on the global pool and hand their ends to this thread's queue.
    if (!QThreadPool::globalInstance()->waitForDone(int(deadline.remainingTime())))
        return false;
    // Queued events arrive in order: once this call has run, so has everything before it.
    const auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        qApp, [reached] { *reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&reached] { return *reached; }, int(deadline.remainingTime()));
}

void captionsFit(const QWidget* window, const CaptionRoom& room)
{
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (const QWidget* w : widgets) {
        if (room.exceptions.contains(w->objectName()))
            continue;
        const QFontMetrics fm = w->fontMetrics();
        const QByteArray nameBytes = w->objectName().toUtf8();
        const char* name = nameBytes.constData();
        QString text;
        int width = w->width();
        if (auto* label = qobject_cast<const QLabel*>(w)) {
            text = label->text();
            if (!text.isEmpty() && label->wordWrap()) {
                const QRect needed =
                    fm.boundingRect(QRect(0, 0, label->width(), 10000),
                                    Qt::TextWordWrap | int(label->alignment()), text);
                QVERIFY2(needed.height() <= label->height(), name);
                QVERIFY2(needed.width() <= label->width(), name);
                const int left = label->mapTo(window, QPoint(0, 0)).x();
                QVERIFY2(needed.width() <= window->width() - left + room.pastRightEdge, name);
                continue;
            }
        } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
            text = button->text().remove(u'&');
            width -= room.buttonFrame;
        } else if (auto* box = qobject_cast<const QGroupBox*>(w)) {
            text = box->title();
            width -= room.groupBoxFrame;
        }
        if (text.isEmpty())
            continue;
        const int advance = fm.horizontalAdvance(text);
        QVERIFY2(
            advance <= width,
            qPrintable(QStringLiteral("%1: %2 > %3").arg(w->objectName()).arg(advance).arg(width)));
        // A group box draws its title across its frame, not inside its height.
        if (!qobject_cast<const QGroupBox*>(w))
            QVERIFY2(fm.height() <= w->height(), name);
    }
}

WindowFixture::~WindowFixture()
{
    if (m_sinkInstalled)
        Dialogs::setSink({});
}

void WindowFixture::installDialogSink()
{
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
    m_form.reset();
    if (m_oldConfigHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    m_inside.reset();
    m_dir.reset();
}

bool WindowFixture::openWindow()
{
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
