/*
 * Gives windows predictable Enter handling. setUpEnterKeys turns autoDefault off on every push
 * button it finds, makes only `enterButton` the default, and installs one shared
 * FocusedButtonEnter filter on each button. The filter catches Enter on the button that has the
 * focus and clicks it; isEnterKey decides what counts as Enter for both.
 */
#include "widgets/dialog_keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace zuke {

namespace {

// Presses the focused button on Enter; installed on every push button of a window.
class FocusedButtonEnter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!isEnterKey(key->key(), key->modifiers()))
            return false;
        auto* button = static_cast<QPushButton*>(watched);
        if (button->isEnabled())
            button->click();
        // The key is consumed even when the button is disabled, so Enter on a disabled focused
        // button presses nothing, not even the default button.
        return true;
    }
};

} // namespace

bool isEnterKey(int key, int modifiers)
{
    // The keypad's Enter carries KeypadModifier, which is masked off; any other modifier left
    // over, such as Shift, refuses the key.
    return (key == Qt::Key_Return || key == Qt::Key_Enter) &&
           (modifiers & ~int(Qt::KeypadModifier)) == int(Qt::NoModifier);
}

void setUpEnterKeys(QWidget* window, QPushButton* enterButton)
{
    // One filter serves every button; parenting it to the window ties its lifetime to the window.
    auto* filter = new FocusedButtonEnter(window);
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(button == enterButton);
        button->installEventFilter(filter);
    }
}

} // namespace zuke
