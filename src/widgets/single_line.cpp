#include "widgets/single_line.h"

#include <QLineEdit>

namespace zuke {

namespace {
bool isBreak(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}
} // namespace

QString singleLineText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBreak(text[i])) {
            out += text[i];
            continue;
        }
        out += QLatin1Char(' ');
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
    }
    return out;
}

QValidator::State SingleLineValidator::validate(QString& input, int& pos) const
{
    if (std::none_of(input.cbegin(), input.cend(), isBreak))
        return Acceptable;
    // The caret keeps its place relative to the text before it.
    const QString before = singleLineText(input.left(pos));
    input = before + singleLineText(input.mid(pos));
    pos = int(before.size());
    return Acceptable;
}

void SingleLineValidator::fixup(QString& input) const
{
    input = singleLineText(input);
}

void keepSingleLine(QLineEdit* box)
{
    box->setValidator(new SingleLineValidator(box));
}

void keepSingleLineIn(QWidget* root)
{
    for (QLineEdit* box : root->findChildren<QLineEdit*>()) {
        if (!box->validator())
            keepSingleLine(box);
    }
}

} // namespace zuke
