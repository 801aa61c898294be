#include "app/Unit1.h"

#include "app/AppInfo.h"
#include "app/BackgroundTask.h"
#include "app/Dialogs.h"
#include "app/Unit2.h"
#include "convert/RecodeFile.h"
#include "convert/RecodeFiles.h"
#include "extract/ExtractAndConvert.h"
#include "extract/ExtractArchive.h"
#include "extract/ShellLaunch.h"
#include "settings/SettingsFile.h"
#include "shortcut/DesktopLauncher.h"
#include "ui_Unit1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace lindrel {
namespace {

QFileDialog* makeOpenDialog(QWidget* parent, const char* name, const QStringList& filters,
                            const QString& suffix)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(suffix);
    dialog->setFileMode(QFileDialog::AnyFile); // the chosen file need not exist
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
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
    for (const QString& candidate :
         {programFolder.filePath(QStringLiteral("../share/icons/hicolor/scalable/apps/example.korvex.Lindrel.svg")),
          programFolder.filePath(QStringLiteral("lindrel.svg"))}) {
        const QFileInfo icon(candidate);
        if (icon.isFile())
            return icon.canonicalFilePath();
    }
    return QString();
}

const QString kChosenFileLeft =
    QStringLiteral("Избранный файл уже в кодировке Win(1251) - он оставлен без изменений");

// A closing message, with a second paragraph naming the files that were already in 1251.
QString withFilesLeftAsTheyWere(const QString& message, const QStringList& left)
{
    if (left.isEmpty())
        return message;
    return message + QStringLiteral("\n\nЭти файлы уже были в кодировке Win(1251) и оставлены без изменений: ")
           + left.join(QStringLiteral(", ")) + u'.';
}

// The closing message for files dropped on the window or opened with the program.
TForm1::JobReport summaryOfFiles(int total, int recoded, const QStringList& left, const QStringList& failures)
{
    if (total == 1 && failures.isEmpty())
        return {false, recoded == 1 ? QStringLiteral("Избранный файл отконвертирован успешно") : kChosenFileLeft};
    QString text = QStringLiteral("Отконвертировано файлов: %1 из %2.").arg(recoded).arg(total);
    text = withFilesLeftAsTheyWere(text, left);
    if (!failures.isEmpty())
        text += QStringLiteral("\n\nНе удалось отконвертировать:\n") + failures.join(u'\n');
    return {!failures.isEmpty(), text};
}

QString fieldName(int setting)
{
    return setting == 0 ? QStringLiteral("Файл архива") : QStringLiteral("Файл %1").arg(setting);
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TForm1>())
    , m_startFolder(QDir::currentPath())
{
    ui->setupUi(this);
    setFixedSize(473, 280);
    setAcceptDrops(true);
    ui->Panel3->hide();
    ui->Panel4->hide();
    ui->Label8->setText(makerNotice());
    ui->Label10->setText(makerWebAddress());
    ui->Label11->setText(QStringLiteral("e-mail: ") + makerEmail());

    FileListFields = {ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5,
                      ui->Edit6, ui->Edit7, ui->Edit8, ui->Edit9};

    OpenDialog1 = makeOpenDialog(this, "OpenDialog1", {QStringLiteral("Текстовые файлы (*.txt)")},
                                 QStringLiteral("txt"));
    OpenDialog2 = makeOpenDialog(this, "OpenDialog2",
                                 {QStringLiteral("WinRAR file (*.rar)"), QStringLiteral("WinZIP file (*.zip)")},
                                 QStringLiteral("rar"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    Form2 = new TForm2(this);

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
    ui->Label10->installEventFilter(this);
    ui->Label11->installEventFilter(this);

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    LoadSettings();
}

void TForm1::LoadSettings()
{
    const Settings settings = readSettingsFile(settingsFilePath());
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
        Dialogs::reportError(QStringLiteral("В поле «%1» есть знаки, которые нельзя записать в "
                                            "кодировке Windows-1251. Настройки не сохранены.")
                                 .arg(fieldName(unstorable)));
        return false;
    }
    const QString path = settingsFilePath();
    QString error;
    if (!writeSettingsFile(path, settings, &error)) {
        Dialogs::reportError(error);
        return false;
    }
    ArchiveName = readSettingsFile(path).archiveName;
    return true;
}

void TForm1::SpeedButton3Click()
{
    ui->Panel4->setVisible(!ui->Panel4->isVisible());
}

void TForm1::Button5Click()
{
    if (SaveSettings())
        ui->Panel4->hide();
}

void TForm1::Button6Click()
{
    ui->Panel4->hide();
}

void TForm1::SpeedButton5Click()
{
    OpenDialog2->setDirectory(m_startFolder);
    if (OpenDialog2->exec() != QDialog::Accepted)
        return;
    ui->Edit1->setText(QFileInfo(OpenDialog2->selectedFiles().value(0)).fileName());
}

void TForm1::SpeedButton2Click()
{
    Dialogs::showMessage(QStringLiteral("Ярлык программы будет добавлен на рабочий стол"));
    QString error;
    if (!WriteDesktopLauncher(launcherForThisProgram(launcherIcon()), findDesktopFolder(), &error))
        Dialogs::reportError(error);
}

void TForm1::Timer1Timer()
{
    ui->Label6->setToolTip(ui->Label6->text()); // the hint shows the previous tick's list

    // While the chosen-file dialog is open, its current selection.
    ui->Label4->setText(OpenDialog1->isVisible() ? OpenDialog1->selectedFiles().value(0) : m_chosenFile);
    ui->Label4->adjustSize();

    ui->SpeedButton4->setToolTip(QStringLiteral("Извлечь все файлы из архива ") + ArchiveName
                                 + QStringLiteral(" в текущей директории программы"));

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
    FormShow();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui->Label10)
            Label10Click();
        else if (watched == ui->Label11)
            Label11Click();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_busy && !droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (m_busy || files.isEmpty())
        return;
    event->acceptProposedAction();
    recodeFiles(files);
}

void TForm1::FormShow()
{
    ui->Label1->setText(QDir::toNativeSeparators(m_startFolder));
    ui->Label1->adjustSize();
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
    runFileCommand([names]() -> JobReport {
        QStringList left;
        QString error;
        if (!RecodeFiles(names, &left, &error))
            return {true, error};
        return {false, withFilesLeftAsTheyWere(QStringLiteral("Операция выполнена!"), left)};
    });
}

void TForm1::Button2Click()
{
    close();
}

void TForm1::Button3Click()
{
    Form2->exec();
}

void TForm1::Button4Click()
{
    OpenDialog1->setDirectory(m_startFolder);
    if (OpenDialog1->exec() != QDialog::Accepted)
        return;
    const QString chosen = OpenDialog1->selectedFiles().value(0);
    m_chosenFile = chosen;
    OpenDialog1->selectFile(chosen); // offered again next time
    runFileCommand([chosen]() -> JobReport {
        QString error;
        switch (RecodeFile(chosen, &error)) {
        case RecodeOutcome::Recoded:
            return {false, QStringLiteral("Избранный файл отконвертирован успешно")};
        case RecodeOutcome::AlreadyCp1251:
            return {false, kChosenFileLeft};
        case RecodeOutcome::Failed:
            break;
        }
        return {true, error};
    });
}

void TForm1::recodeFiles(const QStringList& paths)
{
    runFileCommand([paths]() -> JobReport {
        QStringList left, failures;
        int recoded = 0;
        for (const QString& path : paths) {
            QString error;
            switch (RecodeFile(path, &error)) {
            case RecodeOutcome::Recoded:
                ++recoded;
                break;
            case RecodeOutcome::AlreadyCp1251:
                left << QFileInfo(path).fileName();
                break;
            case RecodeOutcome::Failed:
                failures << error;
                break;
            }
        }
        return summaryOfFiles(paths.size(), recoded, left, failures);
    });
}

void TForm1::SpeedButton6Click()
{
    ShellLaunch(QUrl::fromLocalFile(m_startFolder));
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
    if (m_busy)
        return;
    LoadSettings();
    const QString archive = ArchiveName;
    const QString folder = QDir::currentPath();
    // Silent when it worked; a failure is reported.
    runFileCommand([archive, folder]() -> JobReport {
        QString error;
        return {!ExtractTextFiles(archive, folder, &error), error};
    });
}

namespace {

// What the one-click job reports as it goes.
struct RunStep {
    enum Kind { Progress, Failure, LeftAsTheyWere };
    Kind kind = Progress;
    int progress = 0;   // Progress: the bar's new value
    QString error;      // Failure: the message
    QStringList files;  // LeftAsTheyWere: files already in 1251
};

} // namespace

void TForm1::SpeedButton1Click()
{
    if (m_busy)
        return;
    ui->Panel3->show();
    LoadSettings();
    const QString archive = ArchiveName;
    const QString folder = QDir::currentPath();
    setBusy(true);
    auto failure = std::make_shared<QString>();
    auto left = std::make_shared<QStringList>();
    runWithSteps<RunStep>(
        this,
        [archive, folder](QPromise<RunStep>& promise) {
            QString error;
            QStringList left;
            const auto progress = [&promise](int value) {
                promise.addResult(RunStep{RunStep::Progress, value, {}, {}});
            };
            try {
                if (!ExtractAndConvert(archive, folder, progress, &left, &error))
                    promise.addResult(RunStep{RunStep::Failure, 0, error, {}});
                else if (!left.isEmpty())
                    promise.addResult(RunStep{RunStep::LeftAsTheyWere, 0, {}, left});
            } catch (const std::exception& e) {
                promise.addResult(RunStep{RunStep::Failure, 0, QString::fromLocal8Bit(e.what()), {}});
            }
        },
        [this, failure, left](const RunStep& step) {
            switch (step.kind) {
            case RunStep::Progress:
                ui->ProgressBar1->setValue(step.progress);
                break;
            case RunStep::Failure:
                *failure = step.error;
                break;
            case RunStep::LeftAsTheyWere:
                *left = step.files;
                break;
            }
        },
        [this, failure, left, folder] {
            setBusy(false);
            if (!failure->isEmpty()) {
                // The panel stays up with the bar where the run stopped.
                Dialogs::reportError(*failure);
                emit commandFinished();
                return;
            }
            ui->Panel3->hide();
            ui->ProgressBar1->setValue(0);
            Dialogs::showMessage(withFilesLeftAsTheyWere(
                QStringLiteral("Операция извлечения и перекодировки завершена успешно!"), *left));
            for (int i = 0; i < 4; ++i)
                ShellLaunch(QUrl::fromLocalFile(QDir(folder).filePath(DefaultFileList()[i])));
            emit commandFinished();
            close();
        });
}

void TForm1::runFileCommand(std::function<JobReport()> work)
{
    if (m_busy)
        return;
    setBusy(true);
    auto finish = [this](const JobReport& report) {
        setBusy(false);
        if (report.failed)
            Dialogs::reportError(report.text);
        else if (!report.text.isEmpty())
            Dialogs::showMessage(report.text);
        emit commandFinished();
    };
    runInBackground<JobReport>(this, std::move(work), finish,
                               [finish](const QString& error) { finish({true, error}); });
}

void TForm1::setBusy(bool busy)
{
    m_busy = busy;
    for (QWidget* command : {static_cast<QWidget*>(ui->Button1), static_cast<QWidget*>(ui->Button4),
                             static_cast<QWidget*>(ui->SpeedButton1),
                             static_cast<QWidget*>(ui->SpeedButton4)})
        command->setEnabled(!busy);
}

} // namespace lindrel
