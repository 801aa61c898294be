#include "app/Unit2.h"

#include "app/CommandTable.h"
#include "app/EnterPressesButton.h"
#include "config/BuildConfig.h"
#include "ui_Unit2.h"
#include "words/AppInfo.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <utility>

namespace lindrel {

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    setFixedSize(311, 270);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    pressFocusedButtonOnEnter(this);
    // The radio buttons have no caption of their own: a screen reader names each by the note
    // beside it.
    const std::pair<QAbstractButton*, QLabel*> notes[] = {{ui->RadioButton1, ui->Label3},
                                                          {ui->RadioButton2, ui->Label7},
                                                          {ui->RadioButton3, ui->Label8},
                                                          {ui->RadioButton4, ui->Label9}};
    for (const auto& [radio, note] : notes)
        describeControl(radio, QStringLiteral("Отметить эту заметку"), {},
                        note->text().simplified());
    describeControl(ui->Button1, QStringLiteral("Закрыть окно «О программе»"),
                    QKeySequence(Qt::Key_Escape));
    FormCreate();
}

TForm2::~TForm2() = default;

void TForm2::FormCreate()
{
    // The icon at its own size in the top left corner of the 41 x 41 area; taken once.
    const QSize iconSize(32, 32);
    ui->Imageico->setPixmap(
        QApplication::windowIcon().pixmap(iconSize, ui->Imageico->devicePixelRatioF()));
    ui->Label10->setText(makerNotice());
    // The about window has always shown major.minor, with two blanks after the name.
    ui->Label1->setText(QStringLiteral("Lindrel  v%1.%2 (Rus)")
                            .arg(LINDREL_VERSION_MAJOR)
                            .arg(LINDREL_VERSION_MINOR));
}

void TForm2::Button1Click()
{
    close(); // through closeEvent, so the result is Rejected as for the close box
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        close(); // like ОК and the close box, whichever control has the focus
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event); // centres a dialog that was never moved over its parent
    if (event->spontaneous() || m_shownBefore)
        return;
    // The first showing centres the window on the screen instead. Having been moved, it is
    // not placed again: later showings keep where it was closed, also after a move by the
    // user, and the focus goes back to the window's last focus widget.
    m_shownBefore = true;
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - frameGeometry().center() + pos());
    ui->Button1->setFocus();
}

} // namespace lindrel
