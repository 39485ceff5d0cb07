/*
 * A validator that turns tabs and line breaks into blanks as text is typed, pasted or set, plus
 * helpers that give it to one box or to every box under a widget.
 */
#include "widgets/single_line.h"

#include "core/helpers.h"

#include <QLineEdit>

namespace zuke {

QValidator::State SingleLineValidator::validate(QString& input, int& pos) const
{
    if (blankTabsAndLineBreaks(input) == input)
        return Acceptable;
    // The caret keeps its place relative to the text before it.
    const QString before = blankTabsAndLineBreaks(input.left(pos));
    input = before + blankTabsAndLineBreaks(input.mid(pos));
    // The caret is placed by the cleaned prefix's length, so it stays after the same characters
    // even if cleaning changed that length.
    pos = int(before.size());
    return Acceptable;
}

void SingleLineValidator::fixup(QString& input) const
{
    input = blankTabsAndLineBreaks(input);
}

void keepSingleLine(QLineEdit* box)
{
    box->setValidator(new SingleLineValidator(box));
}

void keepSingleLineIn(QWidget* root)
{
    for (QLineEdit* box : root->findChildren<QLineEdit*>()) {
        // A box that already has a validator keeps it.
        if (!box->validator())
            keepSingleLine(box);
    }
}

} // namespace zuke
