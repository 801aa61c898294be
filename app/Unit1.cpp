#include "app/Unit1.h"

#include "app/AppInfo.h"
#include "app/BackgroundTask.h"
#include "app/Dialogs.h"
#include "app/Unit2.h"
#include "convert/RecodeFile.h"
#include "convert/RecodeFiles.h"
#include "ui_Unit1.h"

#include <QDir>
#include <QFileDialog>
#include <QScreen>

namespace lindrel {
namespace {

const QStringList& defaultFileList()
{
    static const QStringList names = {
        QStringLiteral("UT1.TXT"),   QStringLiteral("UT2.TXT"),  QStringLiteral("INTER.TXT"),
        QStringLiteral("N_KAN.TXT"), QStringLiteral("SIMON.TXT"), QStringLiteral("TRK.TXT"),
        QStringLiteral("ATVK.TXT"),  QStringLiteral("ICTV.TXT"),
    };
    return names;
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
    ui->Panel3->hide();
    ui->Panel4->hide();
    ui->Label8->setText(makerNotice());
    ui->Label10->setText(makerWebAddress());
    ui->Label11->setText(QStringLiteral("e-mail: ") + makerEmail());

    FileListFields = {ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5,
                      ui->Edit6, ui->Edit7, ui->Edit8, ui->Edit9};

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setNameFilter(QStringLiteral("Текстовые файлы (*.txt)"));
    OpenDialog1->setDefaultSuffix(QStringLiteral("txt"));
    OpenDialog1->setFileMode(QFileDialog::AnyFile);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);

    Form2 = new TForm2(this);

    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    for (int i = 0; i < 8; ++i) {
        FileListFields[i]->setText(defaultFileList()[i]);
        FileListFields[i]->setCursorPosition(0); // show a long name from its start
    }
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
    runFileCommand(
        [names] {
            QString error;
            return RecodeFiles(names, &error) ? QString() : error;
        },
        QStringLiteral("Операция выполнена!"));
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
    OpenDialog1->selectFile(chosen); // offered again next time
    runFileCommand(
        [chosen] {
            QString error;
            return RecodeFile(chosen, &error) ? QString() : error;
        },
        QStringLiteral("Избранный файл отконвертирован успешно"));
}

void TForm1::runFileCommand(std::function<QString()> work, const QString& successMessage)
{
    if (m_busy)
        return;
    setBusy(true);
    auto finish = [this](const QString& error, const QString& message) {
        setBusy(false);
        if (error.isEmpty())
            Dialogs::showMessage(message);
        else
            Dialogs::reportError(error);
        emit commandFinished();
    };
    runInBackground<QString>(
        this, std::move(work),
        [finish, successMessage](const QString& error) { finish(error, successMessage); },
        [finish](const QString& error) { finish(error, QString()); });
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
