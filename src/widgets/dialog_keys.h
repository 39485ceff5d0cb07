#pragma once

class QPushButton;
class QWidget;

namespace zuke {

// Enter and Escape as each window describes them, never left to Qt's guess. No button of `window` is
// pressed by Enter merely because it once had the focus (autoDefault off); `enterButton`, when given,
// becomes the default button that Enter presses from a text box, a list or a check box; a button that has
// the focus is pressed by Enter itself, as everywhere on the desktop. A multi-line box keeps its Enter.
// Buttons added to the window later are not covered: call it once the window is built.
void setUpEnterKeys(QWidget* window, QPushButton* enterButton = nullptr);

// True for Enter or Return (the keypad's Enter included) without Shift, Ctrl or Alt.
bool isEnterKey(int key, int modifiers);

} // namespace zuke
