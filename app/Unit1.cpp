#include "app/Unit1.h"

#include "app/BackgroundJob.h"
#include "app/CommandTable.h"
#include "app/Dialogs.h"
#include "app/EnterPressesButton.h"
#include "app/NativePaths.h"
#include "app/ShellLaunch.h"
#include "app/Unit2.h"
#include "app/WindowEntry.h"
#include "config/BuildConfig.h"
#include "extract/ArchiveLayout.h"
#include "extract/ExtractArchive.h"
#include "jobs/Commands.h"
#include "jobs/DefaultFileList.h"
#include "jobs/OneClickJob.h"
#include "jobs/RecodeJob.h"
#include "jobs/RunEnding.h"
#include "jobs/Undo.h"
#include "settings/SettingsFile.h"
#include "shortcut/DesktopLauncher.h"
#include "ui_Unit1.h"
#include "words/AppInfo.h"
#include "words/Messages.h"
#include "words/ShownNames.h"

#include <QAction>
#include <QCloseEvent>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

// What every file dialog of the window shares, Qt's own dialog being the one shown: no list of
// completions is left over the window once it closes (a path typed and Enter pressed could leave
// Qt's showing, to catch the next click), and the detailed view shows its sizes, types and dates
// whole.
void tidyFileDialog(QFileDialog* dialog)
{
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        for (auto* edit : dialog->findChildren<QLineEdit*>(QStringLiteral("fileNameEdit")))
            if (QCompleter* completer = edit->completer(); completer && completer->popup())
                completer->popup()->hide();
    });
    if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

QFileDialog* makeOpenDialog(QWidget* parent, const char* name, const QString& caption,
                            const QStringList& filters, const QString& suffix)
{
    auto* dialog = new QFileDialog(parent, caption);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(suffix);
    dialog->setFileMode(QFileDialog::AnyFile); // the chosen file need not exist
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    tidyFileDialog(dialog);
    return dialog;
}

// The local files among dropped items.
QStringList droppedFiles(const QMimeData* data)
{
    QStringList files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            files << url.toLocalFile();
    return files;
}

// The icon a desktop launcher names: the installed one, else the copy beside the program.
QString launcherIcon()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {programFolder.filePath(QStringLiteral(LINDREL_ICON_FROM_BIN)),
                                     programFolder.filePath(QStringLiteral("lindrel.svg"))}) {
        const QFileInfo icon(candidate);
        if (icon.isFile())
            return icon.canonicalFilePath();
    }
    return QString();
}

// The remembered folder when asked for and still there, else the process's current folder.
fs::path startFolder(TForm1::StartFolder start)
{
    if (start == TForm1::StartFolder::Saved) {
        const QString saved = readWorkFolder(settingsFilePath());
        if (!saved.isEmpty() && QFileInfo(saved).isDir())
            return nativePathOf(saved);
    }
    std::error_code failed;
    return fs::current_path(failed);
}

// Where the archive dialog opens: the folder the last archive was chosen from, else on first use
// the downloads, else the working folder.
QString archiveStartFolder(const QString& workFolder)
{
    QString remembered = readArchiveFolder(archiveFolderFilePath());
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QFileInfo(downloads).isDir())
        return downloads;
    return workFolder;
}

// The file dialogs' side panel: the computer and home as Qt gives them, the desktop and the
// downloads, then the working folders chosen last that are still there.
QList<QUrl> folderSidebar(const QStringList& recent)
{
    QList<QUrl> urls{QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(QDir::homePath())};
    for (const auto place : {QStandardPaths::DesktopLocation, QStandardPaths::DownloadLocation}) {
        const QString folder = QStandardPaths::writableLocation(place);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            urls << QUrl::fromLocalFile(folder);
    }
    for (const QString& folder : recent)
        if (QFileInfo(folder).isDir())
            urls << QUrl::fromLocalFile(folder);
    // A place named twice (the desktop being home, a recent folder being the desktop) once.
    QList<QUrl> once;
    for (const QUrl& url : urls)
        if (!once.contains(url))
            once << url;
    return once;
}

std::vector<fs::path> nativePathsOf(const QStringList& paths)
{
    std::vector<fs::path> native;
    for (const QString& path : paths)
        native.push_back(nativePathOf(path));
    return native;
}

} // namespace

QString TForm1::savedFolderOption()
{
    return QString::fromLatin1(kSavedFolderOption);
}

TForm1::StartFolder TForm1::startFolderFor(const QStringList& arguments)
{
    return arguments.mid(1).contains(savedFolderOption()) ? StartFolder::Saved
                                                          : StartFolder::Current;
}

TForm1::TForm1(QWidget* parent)
    : TForm1(startFolderFor(QCoreApplication::arguments()), parent)
{
}

TForm1::TForm1(StartFolder start, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    setFixedSize(473, 280);
    m_runner = new CommandRunner(this);
    connect(m_runner, &CommandRunner::busyChanged, this, &TForm1::updateCommands);
    connect(m_runner, &CommandRunner::ended, this, &TForm1::sayEnded);
    setAcceptDrops(true);
    ui->Panel3->hide();
    ui->Panel4->hide();
    ui->Label8->setText(makerNotice());
    ui->Label10->setText(makerWebAddress());
    ui->Label11->setText(QStringLiteral("e-mail: ") + makerEmail());

    FileListFields = {ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5,
                      ui->Edit6, ui->Edit7, ui->Edit8, ui->Edit9};
    // A screen reader names each field by its caption: the archive's by the label before it, the
    // list's by the start of the text above them, with the field's place in the list.
    ui->Label13->setBuddy(ui->Edit1);
    const QString listCaption = ui->Label14->text().section(QStringLiteral(" ("), 0, 0);
    for (int i = 0; i < 8; ++i)
        FileListFields[i]->setAccessibleName(
            QStringLiteral("%1, файл %2 из 8").arg(listCaption).arg(i + 1));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(ui->SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(ui->Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(ui->Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(ui->SpeedButton5, &QToolButton::clicked, this, &TForm1::SpeedButton5Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(ui->SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);
    connect(ui->SpeedButton6, &QToolButton::clicked, this, &TForm1::SpeedButton6Click);
    connect(ui->ButtonStop, &QPushButton::clicked, this, &TForm1::stopRun);
    ui->ButtonStop->hide();
    ui->Label10->installEventFilter(this);
    ui->Label11->installEventFilter(this);
    ui->Label1->installEventFilter(this);
    ui->LabelUndo->installEventFilter(this);
    ui->LabelUndo->setText(undoHint());
    addShortcuts();
    pressFocusedButtonOnEnter(this);

    // A remembered folder that cannot be entered leaves the process where it is.
    if (!useWorkFolder(startFolder(start))) {
        std::error_code failed;
        useWorkFolder(fs::current_path(failed));
    }
    FormCreate();
    updateCommands();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    // A settings file that cannot be read (a pipe, a huge file) is reported once, at the start,
    // once the window is up; the defaults are used meanwhile.
    FileError problem;
    LoadSettings(&problem);
    if (problem.failed())
        m_startProblem = settingsProblemText(problem);
}

// A run a crash left open in the working folder is put back before any command can start, and
// said; the undo line shows whether a run can be undone there. The journal is read off the GUI
// thread: a large one, or a slow disk, never holds the window.
void TForm1::checkWorkFolder(const QString& startProblem)
{
    const fs::path folder = m_workFolder;
    runFileCommand(
        [folder, startProblem](const CancelToken*) {
            const FolderCheck check = checkFolder(folder);
            CommandResult result;
            if (!startProblem.isEmpty())
                result.messages.push_back({true, startProblem});
            result.messages.push_back({false, recoveredText(check.recovered, folder)});
            result.undoLeft = check.canUndo;
            return result;
        },
        CommandRunner::Stop::No);
}

void TForm1::LoadSettings(FileError* problem)
{
    const Settings settings = readStoredSettings(problem);
    ArchiveName = settings.archiveName;
    ui->Edit1->setText(ArchiveName);
    for (int i = 0; i < 8; ++i) {
        FileListFields[i]->setText(settings.fileList[i]);
        FileListFields[i]->setCursorPosition(0); // show a long name from its start
    }
}

bool TForm1::SaveSettings()
{
    Settings settings;
    settings.archiveName = ui->Edit1->text();
    for (int i = 0; i < 8; ++i)
        settings.fileList[i] = FileListFields[i]->text();

    const int unstorable = firstUnstorableSetting(settings);
    if (unstorable >= 0) {
        Dialogs::reportError(unstorableSettingText(unstorable));
        return false;
    }
    SettingsError error;
    if (!writeSettingsFile(settingsFilePath(), settings, &error)) {
        Dialogs::reportError(settingsErrorText(error));
        return false;
    }
    ArchiveName = readStoredSettings().archiveName;
    return true;
}

QFileDialog* TForm1::chosenFileDialog()
{
    if (!OpenDialog1)
        OpenDialog1 =
            makeOpenDialog(this, "OpenDialog1", QStringLiteral("Выберите файл для перекодировки"),
                           {QStringLiteral("Текстовые файлы (*.txt)")}, QStringLiteral("txt"));
    return OpenDialog1;
}

QFileDialog* TForm1::archiveDialog()
{
    if (!OpenDialog2) {
        OpenDialog2 =
            makeOpenDialog(this, "OpenDialog2", QStringLiteral("Выберите архив"),
                           {QStringLiteral("Архивы RAR и ZIP (*.rar *.zip)"),
                            QStringLiteral("WinRAR file (*.rar)"),
                            QStringLiteral("WinZIP file (*.zip)"), QStringLiteral("Все файлы (*)")},
                           QStringLiteral("rar"));
        // Listings come from DOS and Windows as "!REGION.RAR" as often as "!region.rar". Qt's
        // own dialog (which every file dialog here is) matches the filters whatever the case
        // when told; a desktop's dialog (GTK) would not.
        OpenDialog2->setFilter(OpenDialog2->filter() & ~QDir::CaseSensitive);
    }
    OpenDialog2->setSidebarUrls(folderSidebar(readRecentFolders(recentFoldersFilePath())));
    return OpenDialog2;
}

QFileDialog* TForm1::folderDialog()
{
    if (!FolderDialog) {
        FolderDialog = new QFileDialog(this, QStringLiteral("Выберите рабочую папку"));
        FolderDialog->setObjectName(QStringLiteral("FolderDialog"));
        FolderDialog->setFileMode(QFileDialog::Directory);
        FolderDialog->setOption(QFileDialog::ShowDirsOnly);
        // Qt's own dialog, for its side panel of the places a working folder is chosen from.
        tidyFileDialog(FolderDialog);
    }
    FolderDialog->setSidebarUrls(folderSidebar(readRecentFolders(recentFoldersFilePath())));
    return FolderDialog;
}

TForm2* TForm1::aboutWindow()
{
    if (!Form2)
        Form2 = new TForm2(this);
    return Form2;
}

void TForm1::SpeedButton3Click()
{
    setSettingsPanelVisible(ui->Panel4->isHidden());
}

void TForm1::Button5Click()
{
    if (SaveSettings())
        setSettingsPanelVisible(false);
}

void TForm1::Button6Click()
{
    setSettingsPanelVisible(false);
}

void TForm1::setSettingsPanelVisible(bool visible)
{
    const bool focusInPanel = ui->Panel4->isAncestorOf(focusWidget());
    ui->Panel4->setVisible(visible);
    if (visible)
        ui->Edit1->setFocus(); // before the commands below it go out, so Qt moves nothing
    updateCommands();
    if (!visible && focusInPanel)
        ui->Button1->setFocus();
}

void TForm1::SpeedButton5Click()
{
    QFileDialog* dialog = archiveDialog();
    dialog->setDirectory(archiveStartFolder(qtPath(m_workFolder)));
    if (dialog->exec() != QDialog::Accepted)
        return;
    // An archive in the working folder is named as before; one elsewhere needs its path.
    const QFileInfo archive(dialog->selectedFiles().value(0));
    // Where the next archive is looked for first: a convenience, which fails silently.
    writeArchiveFolder(archiveFolderFilePath(), archive.absolutePath(), nullptr);
    const bool inWorkFolder = QFileInfo(archive.absolutePath()).canonicalFilePath() ==
                              QFileInfo(qtPath(m_workFolder)).canonicalFilePath();
    ui->Edit1->setText(inWorkFolder ? archive.fileName() : archive.absoluteFilePath());
}

void TForm1::SpeedButton2Click()
{
    // Said only once the launcher is in place: a missing desktop folder gives its error alone.
    LauncherError error;
    if (!writeDesktopLauncher(launcherForThisProgram(qtPath(m_workFolder), launcherIcon()),
                              findDesktopFolder(), &error)) {
        Dialogs::reportError(launcherErrorText(error));
        return;
    }
    Dialogs::showMessage(launcherWrittenText());
}

void TForm1::Label1Click()
{
    if (isBusy() || !ui->Panel4->isHidden())
        return;
    QFileDialog* dialog = folderDialog();
    dialog->setDirectory(qtPath(m_workFolder));
    if (dialog->exec() != QDialog::Accepted)
        return;
    chooseWorkFolder(dialog->selectedFiles().value(0));
}

void TForm1::chooseWorkFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!canStoreWorkFolder(path)) {
        Dialogs::reportError(workFolderUnstorableText(path));
        return;
    }
    if (!useWorkFolder(nativePathOf(path))) {
        Dialogs::reportError(workFolderUnusableText(path, errno));
        return;
    }
    // The undo offered was of the folder left; the new folder's shows once it is checked.
    m_undoable = false;
    updateCommands();
    Timer1Timer();
    SettingsError error;
    if (!writeWorkFolder(settingsFilePath(), path, &error))
        Dialogs::reportError(settingsErrorText(error));
    // The list for the file dialogs' side panel is a convenience: it fails silently.
    rememberRecentFolder(recentFoldersFilePath(), path, nullptr);
    checkWorkFolder();
}

bool TForm1::useWorkFolder(const fs::path& folder)
{
    if (::chdir(folder.c_str()) != 0)
        return false;
    std::error_code failed;
    m_workFolder = fs::current_path(failed); // as the system names it, links resolved
    if (failed)
        m_workFolder = folder.lexically_normal();
    const QString shown = shownPath(m_workFolder);
    // A long path keeps its start and its end; the hint holds it whole.
    const int room = width() - ui->Label1->x() - 8;
    ui->Label1->setText(ui->Label1->fontMetrics().elidedText(shown, Qt::ElideMiddle, room));
    ui->Label1->adjustSize();
    // A screen reader says the path shown as the line's name, the whole path and what a click
    // does in its description.
    const QString hint =
        shown + u'\n' + QStringLiteral("Щёлкните, чтобы выбрать другую рабочую папку");
    ui->Label1->setToolTip(withShortcut(hint, workFolderKey()));
    describeControl(ui->Label1, hint, workFolderKey());
    return true;
}

void TForm1::Timer1Timer()
{
    ui->Label6->setToolTip(ui->Label6->text()); // the hint shows the previous tick's list

    // While the chosen-file dialog is open, its current selection.
    const bool choosing = OpenDialog1 && OpenDialog1->isVisible();
    ui->Label4->setText(choosing ? OpenDialog1->selectedFiles().value(0) : m_chosenFile);
    ui->Label4->adjustSize();

    ui->SpeedButton4->setToolTip(withShortcut(QStringLiteral("Извлечь все файлы из архива ") +
                                                  ArchiveName +
                                                  QStringLiteral(" в текущей директории программы"),
                                              QKeySequence(Qt::Key_F6)));

    ui->Label6->setText(fileListNames().join(u' '));
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - frameGeometry().center() + pos());
    ui->Button1->setFocus();
    checkWorkFolder(std::exchange(m_startProblem, QString()));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui->Label10)
            Label10Click();
        else if (watched == ui->Label11)
            Label11Click();
        else if (watched == ui->Label1)
            Label1Click();
        else if (watched == ui->LabelUndo && m_undo->isEnabled())
            m_undo->trigger();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!isBusy() && !droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (isBusy() || files.isEmpty())
        return;
    event->acceptProposedAction();
    // The drop ends before a question opens: the program the files came from waits for it.
    const std::vector<fs::path> paths = nativePathsOf(files);
    QMetaObject::invokeMethod(
        this, [this, paths] { takeDroppedFiles(paths); }, Qt::QueuedConnection);
}

void TForm1::takeDroppedFiles(const std::vector<fs::path>& paths)
{
    if (isBusy()) {
        m_runner->whenIdle([this, paths] { takeDroppedFiles(paths); });
        return;
    }
    std::vector<fs::path> texts = paths;
    const std::optional<fs::path> archive = takeArchive(texts);
    if (!texts.empty())
        recodeFiles(texts);
    if (archive)
        extractArchive(*archive);
}

// One archive at a time: the first among the files is asked about before anything runs, and
// its run comes last, after the text files are recoded, as a one-click run that works ends
// the program. Any other archive goes with the text files, whose recoding refuses it as no
// text and names it. An archive the user declines is left alone.
std::optional<fs::path> TForm1::takeArchive(std::vector<fs::path>& paths)
{
    const auto found = std::find_if(paths.begin(), paths.end(),
                                    [](const fs::path& path) { return startsAsArchive(path); });
    if (found == paths.end())
        return std::nullopt;
    const fs::path archive = *found;
    paths.erase(found);
    if (!Dialogs::askYesNo(archiveQuestion(archive)))
        return std::nullopt;
    return archive;
}

void TForm1::extractArchive(const fs::path& archive)
{
    if (isBusy()) {
        m_runner->whenIdle([this, archive] { extractArchive(archive); });
        return;
    }
    runOneClick(fs::absolute(archive));
}

QStringList TForm1::fileListNames() const
{
    QStringList names;
    for (const QLineEdit* field : FileListFields)
        names << field->text();
    return names;
}

void TForm1::Button1Click()
{
    const QStringList names = fileListNames();
    const fs::path folder = m_workFolder;
    runFileCommand([names, folder](const CancelToken* cancel) {
        const RecodedFiles done = convertList(folder, names, cancel);
        return CommandResult::of(listConversionMessage(done.report, done.ending),
                                 done.ending.undoable);
    });
}

void TForm1::Button2Click()
{
    close();
}

void TForm1::Button3Click()
{
    aboutWindow()->exec();
}

void TForm1::Button4Click()
{
    QFileDialog* dialog = chosenFileDialog();
    dialog->setDirectory(qtPath(m_workFolder));
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QString chosen = dialog->selectedFiles().value(0);
    m_chosenFile = chosen;
    dialog->selectFile(chosen); // offered again next time
    const fs::path path = nativePathOf(chosen);
    runFileCommand([path](const CancelToken* cancel) {
        const RecodedFiles done = lindrel::recodeFiles(
            RecodeFilesCommand(RunCommand::ChosenFile, RecodeRequest({path}).cancelledBy(cancel)));
        FileOutcome outcome = done.report.outcomes.value(0);
        outcome.name = path;
        return CommandResult::of(chosenFileMessage(outcome, done.ending), done.ending.undoable);
    });
}

void TForm1::recodeFiles(const std::vector<fs::path>& paths)
{
    if (isBusy()) {
        m_runner->whenIdle([this, paths] { recodeFiles(paths); });
        return;
    }
    runFileCommand([paths](const CancelToken* cancel) {
        const RecodedFiles done = lindrel::recodeFiles(RecodeFilesCommand(
            RunCommand::DroppedFiles,
            RecodeRequest(paths).onFailure(OnFailure::GoOn).cancelledBy(cancel)));
        return CommandResult::of(droppedFilesMessage(done.report, done.ending),
                                 done.ending.undoable);
    });
}

void TForm1::undoLastRun()
{
    const fs::path folder = m_workFolder;
    runFileCommand(
        [folder](const CancelToken*) {
            // A folder another run holds is said to be busy; the window never waits for it.
            const UndoReport report = lindrel::undoLastRun(folder, FolderJournal::Wait::No);
            const JobMessage message = undoMessage(report, folder);
            CommandResult result = CommandResult::of(message);
            // The run before the one undone may be undone in its turn; an undo that failed may be
            // tried again. A journal that could not be opened tells nothing.
            if (!report.journal.failed())
                result.undoLeft = report.more || (report.found && report.files.failed());
            return result;
        },
        CommandRunner::Stop::No);
}

void TForm1::stopRun()
{
    m_runner->stop();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The program never goes while it changes files: it stops and puts them back, or waits.
    switch (m_runner->close()) {
    case CommandRunner::Close::Now:
        QWidget::closeEvent(event);
        return;
    case CommandRunner::Close::Later:
        event->ignore();
        return;
    case CommandRunner::Close::Ask:
        break;
    }
    event->ignore();
    const bool stop = Dialogs::askYesNo(stopQuestion());
    // A run that ended while the question was open stays as it ended: its message says how,
    // and the window goes now (a close() from inside this event would be lost).
    if (const std::optional<CommandResult> ended = m_runner->answer(stop)) {
        afterRun(*ended);
        sayEnding(*ended, true);
        QWidget::closeEvent(event);
    }
}

void TForm1::recodeHandedFiles(const std::vector<fs::path>& paths)
{
    // Asked once the job under way has ended: the check of the folder at the start.
    if (isBusy()) {
        m_runner->whenIdle([this, paths] { recodeHandedFiles(paths); });
        return;
    }
    // A file manager's "Open with" or a mistyped command must not rewrite files unasked.
    std::vector<fs::path> texts = paths;
    const std::optional<fs::path> archive = takeArchive(texts);
    if (!texts.empty() && Dialogs::askYesNo(handedFilesQuestion(texts)))
        recodeFiles(texts);
    if (archive)
        extractArchive(*archive);
}

void TForm1::SpeedButton6Click()
{
    ShellLaunch(QUrl::fromLocalFile(qtPath(m_workFolder)));
}

void TForm1::Label10Click()
{
    ShellLaunch(QUrl(makerWebUrl()));
}

void TForm1::Label11Click()
{
    ShellLaunch(QUrl(QStringLiteral("mailto:") + makerEmail()));
}

void TForm1::SpeedButton4Click()
{
    if (isBusy())
        return;
    LoadSettings();
    extractOnly(nativePathOf(ArchiveName));
}

void TForm1::SpeedButton1Click()
{
    if (isBusy())
        return;
    LoadSettings();
    runOneClick(nativePathOf(ArchiveName));
}

} // namespace lindrel
