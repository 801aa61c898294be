// The main window's commands: each with its key, named in its control's hint and in what a
// screen reader says of it; the busy state, the settings panel and the journal decide, in
// updateCommands(), which of them may act.

#include "app/CommandTable.h"
#include "app/Unit1.h"
#include "ui_Unit1.h"

#include <QAbstractButton>
#include <QAction>

namespace lindrel {

void TForm1::updateCommands()
{
    m_commands->update(isBusy(), !ui->Panel4->isHidden(), m_undoable);
    // The undo line shows while the undo can act.
    ui->LabelUndo->setVisible(m_undo->isEnabled());
}

void TForm1::addShortcuts()
{
    // Every command is an action with its key, named in its control's hint; the busy state and
    // the settings panel decide, in updateCommands(), which of them may act.
    m_commands = std::make_unique<CommandTable>(this);
    const auto add = [this](const char* name, const QString& text, const QKeySequence& key,
                            QWidget* control, bool changesFiles, bool covered,
                            std::function<void()> act) {
        QAction* action = m_commands->add(name, text, key, control, {changesFiles, covered, false},
                                          std::move(act));
        if (!control)
            return action;
        // A screen reader says what the control does: a picture, a "?" or a folder's path
        // would not tell it.
        control->setAccessibleName(text);
        // The hints of the extract-only button and of the folder are built as they change; a
        // button without a hint gets its caption.
        QString hint = control->toolTip();
        if (auto* button = qobject_cast<QAbstractButton*>(control); button && hint.isEmpty())
            hint = button->text();
        if (control != ui->SpeedButton4 && control != ui->Label1)
            control->setToolTip(withShortcut(hint, key));
        return action;
    };
    const auto addButton = [&add](const char* name, const QString& text, const QKeySequence& key,
                                  QAbstractButton* button, bool changesFiles, bool covered) {
        add(name, text, key, button, changesFiles, covered, [button] {
            if (button->isVisible() && button->isEnabled())
                button->click();
        });
    };
    // Each command's name is its button's caption where it has one.
    addButton("ActionOneClick", ui->SpeedButton1->text(), QKeySequence(Qt::Key_F5),
              ui->SpeedButton1, true, false);
    addButton("ActionSettings", ui->SpeedButton3->text(), QKeySequence(Qt::Key_F2),
              ui->SpeedButton3, false, false);
    addButton("ActionChosenFile", ui->Button4->text(), QKeySequence(Qt::CTRL | Qt::Key_O),
              ui->Button4, true, true);
    addButton("ActionList", ui->Button1->text(), QKeySequence(Qt::CTRL | Qt::Key_L), ui->Button1,
              true, true);
    addButton("ActionExtract", QStringLiteral("Извлечь файлы из архива"), QKeySequence(Qt::Key_F6),
              ui->SpeedButton4, true, true);
    addButton("ActionOpenFolder", ui->SpeedButton6->text(), QKeySequence(Qt::CTRL | Qt::Key_D),
              ui->SpeedButton6, false, false);
    addButton("ActionArchive", QStringLiteral("Выбрать файл архива"),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), ui->SpeedButton5, false, false);
    // The launcher is made from the settings panel, as its button lies there.
    addButton("ActionLauncher", ui->SpeedButton2->text(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), ui->SpeedButton2, false, false);
    addButton("ActionAbout", QStringLiteral("О программе"), QKeySequence(Qt::Key_F1), ui->Button3,
              false, false);
    add("ActionWeb", QStringLiteral("Открыть сайт автора"), QKeySequence(Qt::SHIFT | Qt::Key_F1),
        ui->Label10, false, false, [this] { Label10Click(); });
    add("ActionMail", QStringLiteral("Написать письмо автору"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), ui->Label11, false, false,
        [this] { Label11Click(); });
    // The folder label lies under the settings panel; a run works in the folder it started in.
    add("ActionWorkFolder", QStringLiteral("Выбрать рабочую папку"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), ui->Label1, true, true,
        [this] { Label1Click(); });
    m_undo =
        m_commands->add("ActionUndo", QStringLiteral("Отменить последний запуск"),
                        QKeySequence::Undo, nullptr, {true, true, true}, [this] { undoLastRun(); });
    ui->LabelUndo->setAccessibleName(m_undo->text());
    // Esc stops a run; otherwise it does nothing here.
    add("ActionStop", ui->ButtonStop->text(), QKeySequence(Qt::Key_Escape), nullptr, false, false,
        [this] { stopRun(); });
    ui->ButtonStop->setAccessibleName(QStringLiteral("Остановить работу"));
    // "Выход" has the key its underlined letter gives it, named in its hint like the others'.
    ui->Button2->setToolTip(
        withShortcut(QStringLiteral("Выход"), QKeySequence::mnemonic(ui->Button2->text())));
}

} // namespace lindrel
