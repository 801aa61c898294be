#include "app/EnterPressesButton.h"

#include <QKeyEvent>
#include <QPushButton>

namespace lindrel {
namespace {

bool isPlainEnter(const QKeyEvent& key)
{
    // Keypad Enter comes with the keypad modifier; any other modifier makes another key.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           modifiers == Qt::NoModifier;
}

// A QPushButton that is neither default nor autoDefault ignores Enter and passes it up to its
// window, which has no default button to give it to: the button is clicked here instead.
class EnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !isPlainEnter(*key))
            return false;
        // Held down, the key clicks once; its release is the press's own.
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat() && button->isEnabled() &&
            button->isVisible())
            button->click();
        return true;
    }
};

} // namespace

void pressFocusedButtonOnEnter(QWidget* window)
{
    auto* filter = new EnterFilter(window);
    for (QPushButton* button : window->findChildren<QPushButton*>())
        button->installEventFilter(filter);
}

} // namespace lindrel
