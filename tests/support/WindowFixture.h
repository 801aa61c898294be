#pragma once

#include "app/Dialogs.h"
#include "app/Unit1.h"
#include "support/TestFiles.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace lindrel::test {

// The control `name` below `window`; a missing one means the window is not the designed one,
// so the whole run stops.
template <typename T = QWidget> T* findControl(const QWidget* window, const QString& name)
{
    T* w = window->findChild<T*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// Shows `window` and waits until the window system has exposed it.
[[nodiscard]] bool showAndWait(QWidget* window);
// Shows the main window and waits, as a user would, until it has checked its working folder
// and its commands can start.
[[nodiscard]] bool showReady(TForm1* window);

// Lets whatever the window has set going come to its end: every job on the thread pool, then
// every event queued for this thread before the call, the jobs' ends among them. A check that
// something did not happen, made after it, cannot pass by being made too early. False when that
// takes longer than `timeout`.
[[nodiscard]] bool settle(std::chrono::milliseconds timeout = std::chrono::seconds(20));

// How much the captions of a window may ask of their controls.
struct CaptionRoom {
    QStringList exceptions; // controls whose captions are not measured
    int buttonFrame = 6;    // taken from a button's width by its frame
    int groupBoxFrame = 16; // taken from a group box's width by its frame
    int pastRightEdge = 0;  // how far a wrapped label's text may reach past the window's edge
    // How the desktop fits the letters to the pixels; some of it widens them.
    QFont::HintingPreference hinting = QFont::PreferDefaultHinting;
};

// The captions, and the texts of the fields, that do not fit their controls in the fonts the
// window uses, one line per control ("Label6: 431 > 369"): a single line must fit the width and
// the height of its control (a field's text the room the style leaves it, with nothing
// scrolled), wrapped text its label and the window.
[[nodiscard]] QStringList captionsCut(const QWidget* window, const CaptionRoom& room = {});
// No caption is cut; the failure lists every control that is.
void captionsFit(const QWidget* window, const CaptionRoom& room = {});

// A message box the window asked for, in the order asked.
struct Box {
    Dialogs::Kind kind;
    QString text;
};

// What the window tests share: a temporary folder that is both the current folder and the
// settings home, the message boxes caught instead of shown, and the main window.
class WindowFixture {
public:
    WindowFixture() = default;
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    // Once, from initTestCase(): the application as the program sets it up, with the message
    // boxes caught and the desktop requests recorded instead of carried out.
    void startApplication();
    // Again after a test has used the real boxes.
    void installDialogSink();

    // From init(): a fresh folder, XDG_CONFIG_HOME at its ".config", no boxes yet, questions
    // answered at once.
    void setUp();
    // From cleanup(): the window goes, then the folder.
    void tearDown();

    // A new main window in place of the old one, shown and exposed.
    [[nodiscard]] bool openWindow();
    TForm1* form() const;

    template <typename T = QWidget> T* child(const QString& name) const
    {
        return findControl<T>(form(), name);
    }

    // Runs `hook` whenever a question is asked, before it is answered: a user slow to answer.
    void beforeAnswers(std::function<void()> hook) { m_beforeAnswer = std::move(hook); }

    // Clicks the button and waits until the command it starts has finished, once.
    [[nodiscard]] bool clickAndWait(const QString& name,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(20));

    QString folder() const;
    QString here(const QString& name) const;
    QString configHome() const;

    const QList<Box>& boxes() const { return m_boxes; }

    // Once, from initTestCase(): requests to the desktop are recorded instead of carried out.
    void installShellSink();
    // The desktop refuses the requests `refuses` returns true for, until the next setUp().
    void refuseShellRequests(std::function<bool(const QUrl&)> refuses)
    {
        m_shellRefuses = std::move(refuses);
    }
    // The requests since setUp(), in order.
    const QList<QUrl>& launched() const { return m_launched; }
    QStringList errors() const;
    QStringList messages() const;

private:
    QStringList textsOf(Dialogs::Kind kind) const;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CurrentFolder> m_inside;
    std::unique_ptr<TForm1> m_form;
    QList<Box> m_boxes;
    QList<QUrl> m_launched;
    std::function<void()> m_beforeAnswer;
    std::function<bool(const QUrl&)> m_shellRefuses;
    QByteArray m_oldConfigHome;
    bool m_sinkInstalled = false;
};

} // namespace lindrel::test
