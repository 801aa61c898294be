#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace lindrel {

// A window's commands: each an action with its key on the window, belonging to a control (or
// none), and what keeps it from acting. One rule, in update(), decides which may act.
class CommandTable {
public:
    // What keeps a command from acting.
    struct Rules {
        bool changesFiles = false; // waits while a command works
        bool covered = false;      // lies under the settings panel
        bool undo = false;         // acts only while a run can be undone
    };

    explicit CommandTable(QWidget* window);

    // A command named `name` (the action's object name) with the accessible text `text` and
    // its key, acting through `act` where a click on its control could (the control shown).
    QAction* add(const char* name, const QString& text, const QKeySequence& key, QWidget* control,
                 Rules rules, std::function<void()> act);

    // Enables each command, and its control, as the window now is.
    void update(bool busy, bool covered, bool undoable);

private:
    struct Command {
        QAction* action = nullptr;
        QWidget* control = nullptr;
        Rules rules;
    };
    QWidget* m_window;
    std::vector<Command> m_commands;
};

// A control's hint with the key that does the same (none given, the hint alone).
QString withShortcut(const QString& hint, const QKeySequence& key);

// What a screen reader says of `control`. Its name is what it shows: Qt reads it from the
// control's own text (a button's caption, a label's text, a field's caption label), so the name
// keeps in step with a text that changes, such as a folder's path. `symbolName` names instead a
// control that shows only a picture or a symbol ("?"). What a click does, with the key that does
// the same, is its description.
void describeControl(QWidget* control, const QString& action, const QKeySequence& key = {},
                     const QString& symbolName = QString());

} // namespace lindrel
