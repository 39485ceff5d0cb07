#pragma once

#include <QDate>
#include <QString>

namespace zuke {

// 2014-09-03: the form of every date field and of every stored date.
QString strDateText(const QDate& date);
// ISO date text back to a date; an invalid date when the text is not YYYY-MM-DD.
QDate dateFromText(const QString& text);

// "2014-09-03" -> "公历2014年 09月03日", the text the date picker opens on; empty stays empty.
QString strDateToPick(const QString& fieldText);
// "公历2014年 09月03日" (blank optional) -> "2014-09-03".
QString strPickToDate(const QString& pickText);

// "FFE0C0" -> red 255, green 224, blue 192 as the number red + 256 * green + 65536 * blue; a pair that is
// not hexadecimal, or missing, counts as 0. Windows turn it into a QColor with hexColor() (widgets/colors.h).
qint32 lngHexColor(const QString& hex);

// False only when the caret (characters before the insertion point) lies inside a "{...}" placeholder.
bool blnCanInsertField(const QString& text, int caret);

// Inserting a placeholder of a message template at the caret, replacing the selection [selStart, selEnd).
struct PlaceholderInsert
{
    bool inserted = false;
    QString text;
    int caret = 0; // after the placeholder
};
// Nothing is inserted when the caret lies inside a placeholder, when the template already holds this one,
// or when the template would grow past maxLength.
PlaceholderInsert insertPlaceholder(const QString& text, int caret, int selStart, int selEnd,
                                    const QString& placeholder, int maxLength);

// The leading decimal number of a text (blanks skipped, full stop as decimal point), 0 when there is none.
double leadingNumber(const QString& text);

// How every stored single-precision number is shown and exported: the shortest plain decimal text that
// reads back to the same float, never with an exponent (0.1, 123.5, 4, 100000, 0.0001, 10000000).
QString floatText(float value);

// "0.0": one decimal, halves rounded away from zero (2.25 -> "2.3", -0.25 -> "-0.3").
QString oneDecimalText(double value);

// Whole-number rounding with halves away from zero; beyond the 64-bit range it saturates, NaN gives 0.
qint64 roundHalfAway(double value);

// Keeping a text on one line, so it cannot split a line or a field of the exchange file. Two rules:
// a form field's line breaks are removed, not replaced (a description typed over several lines is stored as one
// line), and a tab becomes a blank;
QString removeLineBreaksBlankTabs(const QString& text);
// what a single-line box shows: every tab, carriage return and line feed becomes a blank, a carriage return and
// line feed pair one blank;
QString blankTabsAndLineBreaks(const QString& text);
// what the exchange file writes for a stored text: each tab, carriage return and line feed becomes one blank.
QString blankEachTabAndLineBreak(const QString& text);

} // namespace zuke
