#pragma once

#include <QString>

#include <functional>

class QPlainTextEdit;

namespace zuke {

// A multi-line box whose text is kept on one line with a maximum length, called on every change of its text:
// `clean` is applied to the text (the caret stays where it was in the cleaned text), and a change that would
// pass maxLength is refused with a beep, bringing back `previous`, the text after the last call. Gives the
// text the box now holds, which also becomes `previous`.
QString keepOneLine(QPlainTextEdit* box, const std::function<QString(const QString&)>& clean, int maxLength,
                    QString& previous);

} // namespace zuke
