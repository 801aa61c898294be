#pragma once

#include "app/CommandRunner.h"
#include "words/Messages.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFileDialog;
class QKeySequence;
class QLineEdit;
class QTimer;

namespace Ui {
class TForm1;
}

namespace lindrel {

class CancelToken;
class CommandTable;
class TForm2;
struct FileError;
struct OneClickStep;

// The main window: every command of the program is a click on one of its controls.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // The folder the window starts in: the process's current folder, or the folder last chosen
    // in the window (when it still exists).
    enum class StartFolder { Current, Saved };

    // Starts in the saved folder when the program's arguments hold savedFolderOption().
    explicit TForm1(QWidget* parent = nullptr);
    explicit TForm1(StartFolder start, QWidget* parent = nullptr);
    ~TForm1() override;

    // "--saved-folder", which the installed menu entry passes.
    static QString savedFolderOption();
    static StartFolder startFolderFor(const QStringList& arguments);

    // The folder every command works in; also the process's current folder.
    const std::filesystem::path& workFolder() const { return m_workFolder; }

    // The archive name as last read from the settings file.
    QString archiveName() const { return ArchiveName; }

    // One tick of the status refresh: the file list line and its hint, the chosen file, the
    // hint of the extract-only button.
    void Timer1Timer();
    // True while a job works on the files: a file command, or the check of the working folder
    // when the window first shows and when the folder changes. No file command can start
    // meanwhile.
    bool isBusy() const { return m_runner->isBusy(); }

    // Recodes the given files like the chosen-file command, with one closing message for all:
    // for files dropped on the window. Files given while a job works wait for its end.
    void recodeFiles(const std::vector<std::filesystem::path>& paths);
    // Files handed to the program on its command line: recoded only when the user says yes
    // to a question that names them, asked once the job under way (the check of the folder at
    // the start) has ended. An archive among them is asked about on its own (takeArchive).
    void recodeHandedFiles(const std::vector<std::filesystem::path>& paths);
    // Files dropped on the window: text files are recoded; an archive is asked about first
    // (takeArchive).
    void takeDroppedFiles(const std::vector<std::filesystem::path>& paths);

signals:
    // A job has ended, whether it succeeded or failed (its message has been shown).
    void commandFinished();

protected:
    // The first show starts the check of the working folder.
    void showEvent(QShowEvent* event) override;
    // While a run works the window does not go: it asks whether to stop and put back, or to
    // wait for the end; either way it goes once the run has ended and said how.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();

    void Button1Click(); // convert the file list
    void Button2Click(); // exit
    void Button3Click(); // about
    void Button4Click(); // convert a chosen file

    void SpeedButton3Click(); // show or hide the settings panel
    void Button5Click();      // apply the settings
    void Button6Click();      // cancel the settings panel
    void SpeedButton5Click(); // choose the archive
    void SpeedButton2Click(); // put a launcher on the desktop

    void SpeedButton1Click(); // extract and convert
    void SpeedButton4Click(); // extract only
    void SpeedButton6Click(); // open the working folder
    void Label10Click();      // the maker's web page
    void Label11Click();      // a mail to the maker
    void Label1Click();       // choose the working folder
    void undoLastRun();       // undo the last run in the working folder

    // The one-click run on `archive`; `passphrase` opens an encrypted ZIP archive. A run about
    // to replace files a person changed asks first (`choices` holds the answers so far).
    void runOneClick(const std::filesystem::path& archive, const QByteArray& passphrase = {},
                     const EditChoices& choices = askAboutEdits());
    // Extract only, asking in the same way.
    void extractOnly(const std::filesystem::path& archive,
                     const EditChoices& choices = askAboutEdits());
    // A run in the window asks before replacing a person's edits.
    static EditChoices askAboutEdits();
    // Asks whether to replace the person's edits a run stopped before, and adds the answer to
    // `choices`; false, having asked nothing, where the window is to go.
    bool askAboutEdits(const ExtractionError& error, EditChoices* choices);
    // Asks for the password of `archive` the run found encrypted and runs it again with it;
    // false, having asked nothing, where no password can help or the window is to go.
    bool retryWithPassword(const std::filesystem::path& archive, const ExtractionError& error);
    // The first archive among `paths`, taken out of them, once the user agreed to its
    // one-click run; the rest are left for the recoding.
    std::optional<std::filesystem::path> takeArchive(std::vector<std::filesystem::path>& paths);
    // The one-click run on an archive dropped or handed over, once the job under way has ended.
    void extractArchive(const std::filesystem::path& archive);
    void stopRun(); // stop the run under way and put it back

    // Makes `folder` the working folder and remembers it for the next start with
    // savedFolderOption(); a folder the settings file cannot hold is refused with a message.
    void chooseWorkFolder(const QString& folder);
    // Makes `folder` the working folder of every command and of the process.
    // False, changing nothing, when the folder cannot be entered.
    bool useWorkFolder(const std::filesystem::path& folder);
    // The window's keyboard shortcuts, each shown in its control's hint.
    void addShortcuts();
    // The key that chooses the working folder, as a click on the folder line does.
    static QKeySequence workFolderKey();
    // The settings panel covers the file commands: shown, they can neither take the focus nor
    // act, from the mouse, the keyboard or a shortcut.
    void setSettingsPanelVisible(bool visible);
    // Enables each command that is neither covered by the settings panel nor blocked by a run.
    void updateCommands();

    // The settings file to and from the fields and ArchiveName.
    void LoadSettings(FileError* problem = nullptr);
    bool SaveSettings();

    // The texts of Edit2 … Edit9, in list order.
    QStringList fileListNames() const;
    // Runs `work` off the GUI thread with the file commands disabled, then shows its message.
    void runFileCommand(std::function<CommandResult(const CancelToken* cancel)> work,
                        CommandRunner::Stop stop = CommandRunner::Stop::Yes);
    void finishFileCommand(const CommandResult& result);
    // Says how a command ended (the runner's `ended`), then goes or takes up what waited.
    void sayEnded(const CommandResult& result, bool closeAfter);
    // Says how a command ended; true when the window is to go.
    bool sayEnding(const CommandResult& result, bool closing);
    std::shared_ptr<CancelToken> startRun(CommandRunner::Stop stop = CommandRunner::Stop::Yes);
    // Ends the command under way without a word, as it goes on as another.
    void endRun();
    // The commands and the undo line as a command's end leaves them.
    void afterRun(const CommandResult& result);
    // Puts back a run a crash left open in the working folder and finds whether a run can be
    // undone there, as a job; `startProblem` is said first.
    void checkWorkFolder(const QString& startProblem = QString());
    // The progress bar's value once the one-click run has reached `step`.
    static int progressAfter(const OneClickStep& step);

    // Windows not on screen at first are made when first wanted, so the window starts quickly.
    QFileDialog* chosenFileDialog();
    QFileDialog* archiveDialog();
    QFileDialog* folderDialog();
    TForm2* aboutWindow();

    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<CommandTable> m_commands; // Unit1Commands.cpp
    QAction* m_undo = nullptr;                // ActionUndo
    CommandRunner* m_runner = nullptr;        // the command under way
    bool m_undoable = false;                  // a run here can be undone
    QPointer<QWidget> m_focusBefore;          // the focus when the command started
    QString m_startProblem; // the settings file could not be read: said once the window shows
    std::array<QLineEdit*, 8> FileListFields{};
    QFileDialog* OpenDialog1 = nullptr;  // the chosen file
    QFileDialog* OpenDialog2 = nullptr;  // the archive
    QFileDialog* FolderDialog = nullptr; // the working folder
    QTimer* Timer1 = nullptr;
    QString ArchiveName;
    QString m_chosenFile; // the file last accepted in OpenDialog1
    TForm2* Form2 = nullptr;
    std::filesystem::path m_workFolder; // absolute, without a trailing "/"
    bool m_shown = false;
};

} // namespace lindrel
