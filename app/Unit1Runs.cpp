// The window's side of its commands: each started off the GUI thread through the runner, the
// one-click run's bar, a password or an answer about the person's edits asked between two
// runs, and how each ended said.

#include "app/BackgroundJob.h"
#include "app/Dialogs.h"
#include "app/NativePaths.h"
#include "app/ShellLaunch.h"
#include "app/Unit1.h"
#include "jobs/Commands.h"
#include "ui_Unit1.h"
#include "words/ShownNames.h"

namespace lindrel {
namespace fs = std::filesystem;

namespace {

// A text for the progress bar, which would take "%v", "%p" and "%m" in it for numbers.
QString progressBarText(QString text)
{
    return text.replace(u'%', QChar(0xFF05)); // the full-width percent sign
}

} // namespace

EditChoices TForm1::askAboutEdits()
{
    EditChoices choices;
    choices.ask = true;
    return choices;
}

bool TForm1::askAboutEdits(const ExtractionError& error, EditChoices* choices)
{
    if (error.kind != ExtractionError::Kind::EditsToReplace || !m_runner->mayGoOn())
        return false;
    // The run is over and changed nothing: the window is idle while the person decides.
    endRun();
    const bool replace = Dialogs::askReplaceEdits(editsQuestion(error.edits, m_workFolder));
    for (const EditFound& edit : error.edits)
        (replace ? choices->replace : choices->keep)[edit.path] = edit.state;
    return true;
}

void TForm1::extractOnly(const fs::path& archive, const EditChoices& choices)
{
    const fs::path folder = m_workFolder;
    const std::shared_ptr<CancelToken> cancel = startRun();
    runJob<NoStep, Extracted>(
        this,
        [archive, folder, cancel, choices](const std::function<void(const NoStep&)>&) {
            return lindrel::extractOnly(archive, folder, choices, cancel.get());
        },
        {},
        [this, archive, choices](const Extracted& result) {
            EditChoices answered = choices;
            if (askAboutEdits(result.error, &answered)) {
                extractOnly(archive, answered);
                return;
            }
            // Silent when it worked; a failure is reported.
            finishFileCommand(CommandResult::of(extractionMessage(result.error, result.ending),
                                                result.ending.undoable));
        },
        [this](const QString& failure) {
            finishFileCommand(CommandResult::of({true, failure}));
        });
}

void TForm1::runOneClick(const fs::path& archive, const QByteArray& passphrase,
                         const EditChoices& choices)
{
    if (isBusy())
        return;
    ui->ProgressBar1->setValue(0); // a failed run before left its bar where it stopped
    ui->Panel3->show();
    const fs::path folder = m_workFolder;
    const std::shared_ptr<CancelToken> cancel = startRun();
    ui->ButtonStop->show();
    runJob<OneClickStep, OneClickDone>(
        this,
        [archive, folder, cancel, passphrase,
         choices](const std::function<void(const OneClickStep&)>& report) {
            OneClickCommand command(archive, folder);
            command.choices = choices;
            command.onStep = report;
            command.cancel = cancel.get();
            command.passphrase = passphrase;
            return lindrel::runOneClick(command);
        },
        [this](const OneClickStep& step) {
            // While the archive is read the bar names the entry it is at; then it is bare.
            const bool extracting = step.kind == OneClickStep::Kind::Extracting;
            if (extracting)
                ui->ProgressBar1->setFormat(progressBarText(extractingText(step.entry)));
            ui->ProgressBar1->setTextVisible(extracting);
            // A file that failed leaves the bar where the last one done put it.
            if (step.kind != OneClickStep::Kind::FileDone ||
                step.outcome.verdict != RecodeOutcome::Failed)
                ui->ProgressBar1->setValue(progressAfter(step));
        },
        [this, archive, passphrase, choices](const OneClickDone& result) {
            ui->ButtonStop->hide();
            ui->ProgressBar1->setTextVisible(false);
            if (retryWithPassword(archive, result.report.extraction))
                return;
            EditChoices answered = choices;
            if (askAboutEdits(result.report.extraction, &answered)) {
                runOneClick(archive, passphrase, answered);
                return;
            }
            const JobMessage message = oneClickMessage(result.report, result.ending);
            CommandResult ending = CommandResult::of(message, result.ending.undoable);
            // A run that worked hands its first four listings to the desktop and ends the
            // program; after any other the panel stays up with the bar where the run stopped.
            if (!message.error && !result.ending.putBack) {
                ui->Panel3->hide();
                ui->ProgressBar1->setValue(0);
                // The first four listings as they were found, whatever the letter case of their
                // names, those kept as the person edited them among them.
                for (const fs::path& listing : result.report.listings(4))
                    ending.open << QUrl::fromLocalFile(qtPath(fs::absolute(listing)));
                ending.closeWindow = true;
            }
            finishFileCommand(ending);
        },
        [this](const QString& failure) {
            ui->ButtonStop->hide();
            ui->ProgressBar1->setTextVisible(false);
            finishFileCommand(CommandResult::of({true, failure}));
        });
}

bool TForm1::retryWithPassword(const fs::path& archive, const ExtractionError& error)
{
    const bool wrong = error.kind == ExtractionError::Kind::WrongPassword;
    if ((!wrong && !error.takesPassword()) || !m_runner->mayGoOn())
        return false;
    // The run is over and put back: the window is idle while the password is asked.
    endRun();
    if (wrong)
        Dialogs::reportError(wrongPasswordText(archive));
    const std::optional<QString> password = Dialogs::askPassword(passwordPrompt(archive));
    if (!password || password->isEmpty()) {
        // Cancelled: nothing was changed, and nothing more is said (the run ended already).
        ui->Panel3->hide();
        ui->ProgressBar1->setValue(0);
        sayEnded(CommandResult::of({false, QString()}), false);
        return true;
    }
    runOneClick(archive, password->toUtf8());
    return true;
}

int TForm1::progressAfter(const OneClickStep& step)
{
    // The bar goes from 20 straight to 40, as it always has.
    static constexpr int kAfterFile[8] = {20, 40, 50, 60, 70, 80, 90, 100};
    switch (step.kind) {
    case OneClickStep::Kind::Extracting:
        return qBound(0, step.readPerMille / 100, 10);
    case OneClickStep::Kind::Extracted:
        return 10;
    case OneClickStep::Kind::FileDone:
        return kAfterFile[qBound(0, step.file, 7)];
    case OneClickStep::Kind::Finished:
        break;
    }
    return 100;
}

std::shared_ptr<CancelToken> TForm1::startRun(CommandRunner::Stop stop)
{
    m_focusBefore = focusWidget();
    return m_runner->start(stop);
}

void TForm1::endRun()
{
    m_runner->endQuietly();
    afterRun(CommandResult());
}

void TForm1::afterRun(const CommandResult& result)
{
    // A run that changed nothing, or was refused, leaves an earlier run to undo as it was.
    m_undoable = result.undoLeft.value_or(m_undoable || result.undoable);
    updateCommands();
    // Disabled for the job, the control that had the focus passed it on; it takes it back.
    if (m_focusBefore && m_focusBefore->isEnabled() && m_focusBefore->isVisible())
        m_focusBefore->setFocus();
}

void TForm1::runFileCommand(std::function<CommandResult(const CancelToken*)> work,
                            CommandRunner::Stop stop)
{
    if (isBusy())
        return;
    const std::shared_ptr<CancelToken> cancel = startRun(stop);
    runJob<NoStep, CommandResult>(
        this,
        [work = std::move(work), cancel](const std::function<void(const NoStep&)>&) {
            return work(cancel.get());
        },
        {}, [this](const CommandResult& result) { finishFileCommand(result); },
        [this](const QString& failure) {
            finishFileCommand(CommandResult::of({true, failure}));
        });
}

void TForm1::finishFileCommand(const CommandResult& result)
{
    m_runner->finish(result); // said now (sayEnded), or once the stop question is answered
}

void TForm1::sayEnded(const CommandResult& result, bool closeAfter)
{
    afterRun(result);
    if (sayEnding(result, closeAfter))
        close();
    else
        m_runner->takeUpWaiting();
}

bool TForm1::sayEnding(const CommandResult& result, bool closing)
{
    for (const JobMessage& message : result.messages) {
        if (message.error)
            Dialogs::reportError(message.text);
        else if (!message.text.isEmpty())
            Dialogs::showMessage(message.text);
    }
    // A window asked to close opens nothing more. Files the desktop would not open are said,
    // and the window stays for the user to open them another way.
    std::vector<fs::path> notOpened;
    if (!closing)
        for (const QUrl& url : result.open)
            if (!ShellLaunch(url))
                notOpened.push_back(nativePathOf(url.toLocalFile()));
    if (!notOpened.empty())
        Dialogs::reportError(listingsNotOpenedText(notOpened));
    emit commandFinished();
    return closing || (result.closeWindow && notOpened.empty());
}

} // namespace lindrel
