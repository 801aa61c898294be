// The main window's commands: each with its key, named in its control's hint and in the
// description a screen reader gives of it; the busy state, the settings panel and the journal
// decide, in updateCommands(), which of them may act.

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

QKeySequence TForm1::workFolderKey()
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D);
}

void TForm1::addShortcuts()
{
    // Every command is an action with its key, named in its control's hint; the busy state and
    // the settings panel decide, in updateCommands(), which of them may act.
    m_commands = std::make_unique<CommandTable>(this);
    // `text` says what the command does: its control's description for a screen reader, whose
    // name is what the control shows (`symbolName` where it shows a picture or a "?").
    const auto add = [this](const char* name, const QString& text, const QKeySequence& key,
                            QWidget* control, bool changesFiles, bool covered,
                            std::function<void()> act, const QString& symbolName = QString()) {
        QAction* action = m_commands->add(name, text, key, control, {changesFiles, covered, false},
                                          std::move(act));
        if (!control)
            return action;
        // The hints and the description of the extract-only button and of the folder are built
        // as they change; a button without a hint gets its caption.
        if (control != ui->Label1)
            describeControl(control, text, key, symbolName);
        QString hint = control->toolTip();
        if (auto* button = qobject_cast<QAbstractButton*>(control); button && hint.isEmpty())
            hint = button->text();
        if (control != ui->SpeedButton4 && control != ui->Label1)
            control->setToolTip(withShortcut(hint, key));
        return action;
    };
    const auto addButton = [&add](const char* name, const QString& text, const QKeySequence& key,
                                  QAbstractButton* button, bool changesFiles, bool covered,
                                  const QString& symbolName = QString()) {
        add(
            name, text, key, button, changesFiles, covered,
            [button] {
                if (button->isVisible() && button->isEnabled())
                    button->click();
            },
            symbolName);
    };
    addButton("ActionOneClick",
              QStringLiteral("Извлечь файлы телепрограммы из архива и перекодировать их"),
              QKeySequence(Qt::Key_F5), ui->SpeedButton1, true, false);
    addButton("ActionSettings", QStringLiteral("Показать или скрыть настройки программы"),
              QKeySequence(Qt::Key_F2), ui->SpeedButton3, false, false);
    addButton("ActionChosenFile", QStringLiteral("Выбрать текстовый файл и перекодировать его"),
              QKeySequence(Qt::CTRL | Qt::Key_O), ui->Button4, true, true);
    addButton("ActionList", QStringLiteral("Перекодировать файлы списка в текущей папке"),
              QKeySequence(Qt::CTRL | Qt::Key_L), ui->Button1, true, true);
    addButton("ActionExtract", QStringLiteral("Извлечь файлы из архива, не перекодируя их"),
              QKeySequence(Qt::Key_F6), ui->SpeedButton4, true, true,
              QStringLiteral("Извлечь файлы из архива"));
    addButton("ActionOpenFolder", QStringLiteral("Открыть текущую папку в файловом менеджере"),
              QKeySequence(Qt::CTRL | Qt::Key_D), ui->SpeedButton6, false, false);
    addButton("ActionArchive", QStringLiteral("Выбрать файл архива"),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), ui->SpeedButton5, false, false);
    // The launcher is made from the settings panel, as its button lies there.
    addButton("ActionLauncher", QStringLiteral("Положить ярлык программы на рабочий стол"),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), ui->SpeedButton2, false, false);
    addButton("ActionAbout", QStringLiteral("Открыть окно «О программе»"), QKeySequence(Qt::Key_F1),
              ui->Button3, false, false, QStringLiteral("О программе"));
    add("ActionWeb", QStringLiteral("Открыть сайт автора"), QKeySequence(Qt::SHIFT | Qt::Key_F1),
        ui->Label10, false, false, [this] { Label10Click(); });
    add("ActionMail", QStringLiteral("Написать письмо автору"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), ui->Label11, false, false,
        [this] { Label11Click(); });
    // The folder label lies under the settings panel; a run works in the folder it started in.
    add("ActionWorkFolder", QStringLiteral("Выбрать рабочую папку"), workFolderKey(), ui->Label1,
        true, true, [this] { Label1Click(); });
    m_undo =
        m_commands->add("ActionUndo", QStringLiteral("Отменить последний запуск"),
                        QKeySequence::Undo, nullptr, {true, true, true}, [this] { undoLastRun(); });
    describeControl(
        ui->LabelUndo,
        QStringLiteral("Вернуть файлы, как они были до последнего запуска в этой папке"),
        m_undo->shortcut());
    // Esc stops a run; otherwise it does nothing here.
    const QString stop = QStringLiteral("Остановить работу и вернуть файлы, как они были");
    add("ActionStop", stop, QKeySequence(Qt::Key_Escape), nullptr, false, false,
        [this] { stopRun(); });
    describeControl(ui->ButtonStop, stop, QKeySequence(Qt::Key_Escape));
    // "Выход" has the key its underlined letter gives it, named in its hint like the others'.
    const QKeySequence exitKey = QKeySequence::mnemonic(ui->Button2->text());
    ui->Button2->setToolTip(withShortcut(QStringLiteral("Выход"), exitKey));
    describeControl(ui->Button2, QStringLiteral("Закрыть программу"), exitKey);
    // The settings panel's own buttons have no key; Enter presses the one with the focus.
    describeControl(ui->Button5, QStringLiteral("Сохранить настройки и закрыть их панель"));
    describeControl(ui->Button6, QStringLiteral("Закрыть настройки, не сохраняя изменений"));
}

} // namespace lindrel
