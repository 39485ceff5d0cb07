#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace zuke {

// Keeps tabs and line breaks out of a single-line box: typed, pasted or set, each becomes a blank and the
// caret stays where it was.
class SingleLineValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

// Gives the box a SingleLineValidator owned by the box. Boxes that need a validator of their own
// call blankTabsAndLineBreaks() (core/helpers.h) in it instead.
void keepSingleLine(QLineEdit* box);

// The same for every text box inside a window or panel (editable combo boxes included) that has no
// validator of its own.
void keepSingleLineIn(QWidget* root);

} // namespace zuke
