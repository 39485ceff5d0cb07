/*
 * Keeps a plain text box to one cleaned line within a length limit. It cleans the whole text and,
 * separately, the text before the caret, so the caret's new position is the length of that cleaned
 * prefix. A result over the limit is replaced by `previous` and the caret goes to its end.
 */
#include "widgets/one_line_box.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

namespace zuke {

QString keepOneLine(QPlainTextEdit* box, const std::function<QString(const QString&)>& clean, int maxLength,
                    QString& previous)
{
    const QString text = box->toPlainText();
    QString kept = clean(text);
    if (kept != text || kept.size() > maxLength) {
        QTextCursor cursor = box->textCursor();
        // Example: in "ab\ncd" with the caret after "ab\nc" (position 4), a clean that drops line
        // breaks gives "abc", so the caret lands at 3.
        int caret = int(clean(text.left(cursor.position())).size());
        if (kept.size() > maxLength) {
            // Like a box with a maximum length: what does not fit is refused.
            QApplication::beep();
            // If `previous` itself were over the limit, the new text cut to maxLength is used
            // instead.
            kept = previous.size() <= maxLength ? previous : kept.left(maxLength);
            caret = int(kept.size());
        }
        // Blocking signals keeps setPlainText from firing the change signal that calls this
        // function again.
        const QSignalBlocker blocker(box);
        box->setPlainText(kept);
        cursor = box->textCursor();
        cursor.setPosition(qMin(caret, int(kept.size())));
        box->setTextCursor(cursor);
    }
    previous = kept;
    return kept;
}

} // namespace zuke
