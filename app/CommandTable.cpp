#include "app/CommandTable.h"

#include <QAction>
#include <QWidget>

namespace lindrel {

QString withShortcut(const QString& hint, const QKeySequence& key)
{
    const QString keyText = key.toString(QKeySequence::NativeText);
    if (keyText.isEmpty())
        return hint;
    return hint.isEmpty() ? keyText : hint + QStringLiteral(" (") + keyText + u')';
}

void describeControl(QWidget* control, const QString& action, const QKeySequence& key,
                     const QString& symbolName)
{
    control->setAccessibleName(symbolName);
    control->setAccessibleDescription(withShortcut(action, key));
}

CommandTable::CommandTable(QWidget* window)
    : m_window(window)
{
}

QAction* CommandTable::add(const char* name, const QString& text, const QKeySequence& key,
                           QWidget* control, Rules rules, std::function<void()> act)
{
    auto* action = new QAction(text, m_window);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(action);
    // A key acts only where a click could: its control must be shown.
    QObject::connect(action, &QAction::triggered, m_window, [control, act = std::move(act)] {
        if (!control || control->isVisible())
            act();
    });
    m_commands.push_back({action, control, rules});
    return action;
}

void CommandTable::update(bool busy, bool covered, bool undoable)
{
    for (const Command& command : m_commands) {
        // What lies under the settings panel waits for it; nothing that changes files starts
        // while a command works; the undo waits for a run to undo.
        const bool enabled = !(command.rules.changesFiles && busy) &&
                             !(command.rules.covered && covered) &&
                             !(command.rules.undo && !undoable);
        if (command.control)
            command.control->setEnabled(enabled);
        command.action->setEnabled(enabled);
    }
}

} // namespace lindrel
