#include "core/helpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace zuke {

namespace {
bool isTabOrLineBreak(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}
} // namespace

QString strDateText(const QDate& date)
{
    if (!date.isValid())
        return {};
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (year < 0 || year > 9999)
        return QStringLiteral("%1-%2-%3")
            .arg(year, 4, 10, QLatin1Char('0'))
            .arg(month, 2, 10, QLatin1Char('0'))
            .arg(day, 2, 10, QLatin1Char('0'));
    // Written digit by digit: the reminder scan and the exports write thousands of dates, and the general
    // formatting costs more than the rest of their work per date.
    const char16_t text[10] = {char16_t(u'0' + year / 1000),
                               char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10),
                               char16_t(u'0' + year % 10),
                               u'-',
                               char16_t(u'0' + month / 10),
                               char16_t(u'0' + month % 10),
                               u'-',
                               char16_t(u'0' + day / 10),
                               char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QDate dateFromText(const QString& text)
{
    return QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
}

QString strDateToPick(const QString& fieldText)
{
    if (fieldText.isEmpty())
        return {};
    return QStringLiteral("公历") + fieldText.left(4) + QStringLiteral("年 ") + fieldText.mid(5, 2) +
           QStringLiteral("月") + fieldText.right(2) + QStringLiteral("日");
}

QString strPickToDate(const QString& pickText)
{
    QString s = pickText;
    s.remove(QLatin1Char(' '));
    s = s.mid(2); // "公历"
    return s.mid(0, 4) + QLatin1Char('-') + s.mid(5, 2) + QLatin1Char('-') + s.mid(8, 2);
}

namespace {

int hexPair(const QString& hex, int from)
{
    if (hex.size() < from + 2)
        return 0;
    bool ok = false;
    const int value = hex.mid(from, 2).toInt(&ok, 16);
    return ok && value >= 0 ? value : 0;
}

} // namespace

qint32 lngHexColor(const QString& hex)
{
    return hexPair(hex, 0) + 256 * hexPair(hex, 2) + 65536 * hexPair(hex, 4);
}

bool blnCanInsertField(const QString& text, int caret)
{
    if (caret <= 0 || caret >= text.size())
        return true;
    bool openingBefore = false;
    for (int i = caret - 1; i >= 0; --i) {
        if (text[i] == QLatin1Char('{')) {
            openingBefore = true;
            break;
        }
        if (text[i] == QLatin1Char('}'))
            break;
    }
    bool closingAfter = false;
    for (int i = caret; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('}')) {
            closingAfter = true;
            break;
        }
        if (text[i] == QLatin1Char('{'))
            break;
    }
    return !(openingBefore && closingAfter);
}

PlaceholderInsert insertPlaceholder(const QString& text, int caret, int selStart, int selEnd,
                                    const QString& placeholder, int maxLength)
{
    PlaceholderInsert result{false, text, caret};
    if (!blnCanInsertField(text, caret) || text.contains(placeholder))
        return result;
    selStart = std::clamp(selStart, 0, int(text.size()));
    selEnd = std::clamp(selEnd, selStart, int(text.size()));
    if (text.size() - (selEnd - selStart) + placeholder.size() > maxLength)
        return result;
    result.inserted = true;
    result.text = text.left(selStart) + placeholder + text.mid(selEnd);
    result.caret = selStart + int(placeholder.size());
    return result;
}

double leadingNumber(const QString& text)
{
    // Like the old Val(): blanks are ignored, a sign, digits, one full stop and an exponent are read,
    // and reading stops at the first other character.
    QString s;
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        s += c;
    }
    int i = 0;
    const int n = s.size();
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    int end = i;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            ++j;
        int expDigits = 0;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            end = j;
    }
    const double value = s.left(end).toDouble();
    return std::isfinite(value) ? value : 0.0;
}

QString floatText(float value)
{
    char buffer[64];
    // Fixed notation: the shortest form alone would write 100000 as "1e+05", which neither a landlord
    // nor the number boxes that read it back expect.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

qint64 roundHalfAway(double value)
{
    // Casting a value beyond the 64-bit range is undefined; such a value saturates instead.
    const double rounded = std::round(value);
    if (std::isnan(rounded))
        return 0;
    if (rounded >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (rounded <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(rounded);
}

QString oneDecimalText(double value)
{
    // Round the decimal the user sees, not the binary fraction: 2.25 shows 2.3.
    const double scaled = std::round(value * 10.0 + (value >= 0 ? 1e-9 : -1e-9));
    const double rounded = scaled / 10.0;
    QString s = QString::number(rounded, 'f', 1);
    if (s == QLatin1String("-0.0"))
        s = QStringLiteral("0.0");
    return s;
}

QString removeLineBreaksBlankTabs(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return s;
}

QString blankEachTabAndLineBreak(const QString& text)
{
    // Most texts have none; they are returned shared, without a copy (the export writes every stored text).
    if (std::none_of(text.cbegin(), text.cend(), isTabOrLineBreak))
        return text;
    QString out = text;
    for (QChar& c : out) {
        if (isTabOrLineBreak(c))
            c = QLatin1Char(' ');
    }
    return out;
}

QString blankTabsAndLineBreaks(const QString& text)
{
    // Most texts have none; they are returned shared, without a copy (the export writes every stored text).
    if (std::none_of(text.cbegin(), text.cend(), isTabOrLineBreak))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isTabOrLineBreak(text[i])) {
            out += text[i];
            continue;
        }
        out += QLatin1Char(' ');
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
    }
    return out;
}

} // namespace zuke
