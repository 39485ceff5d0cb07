/*
 * Pure rules behind the date picker. They keep a year and month between March of kPickerFirstYear
 * and December of kPickerLastYear, and step by year or by month. They also read and write the
 * picker's date text, place the 1st of a month in the grid, and pick a cell's lunar label and
 * hover note.
 */
#include "calendar/picker_rules.h"

#include <QRegularExpression>

namespace zuke {

namespace {

QString twoDigits(int n)
{
    const QChar digits[2] = {QChar(u'0' + n / 10), QChar(u'0' + n % 10)};
    return QString(digits, 2);
}

} // namespace

YearMonth normalizedPickerMonth(YearMonth ym)
{
    if (ym.year == kPickerFirstYear && ym.month < 3)
        ym.month = 3;
    return ym;
}

YearMonth pickerNextYear(YearMonth ym)
{
    if (ym.year < kPickerLastYear)
        ++ym.year;
    return ym;
}

// At the first year the year stays. Stepping into kPickerFirstYear lifts January and February to
// March.
YearMonth pickerPrevYear(YearMonth ym)
{
    if (ym.year > kPickerFirstYear)
        --ym.year;
    return normalizedPickerMonth(ym);
}

// December of the last year stays where it is.
YearMonth pickerNextMonth(YearMonth ym)
{
    if (ym.month < 12)
        ++ym.month;
    else if (ym.year + 1 <= kPickerLastYear)
        ym = {ym.year + 1, 1};
    return ym;
}

YearMonth pickerPrevMonth(YearMonth ym)
{
    if (ym.year > kPickerFirstYear) {
        if (ym.month == 1)
            ym = {ym.year - 1, 12};
        else
            --ym.month;
    } else if (ym.month > 3) {
        --ym.month;
    }
    return ym;
}

QDate pickerOpeningDate(const QString& fieldDate, const QDate& today)
{
    // The text is trimmed and the space after 年 is optional. A date that fails to match, is
    // invalid or falls outside the range gives today, which the caller still bounds.
    static const QRegularExpression form(QStringLiteral("^公历(\\d{4})年 ?(\\d{2})月(\\d{2})日$"));
    const QRegularExpressionMatch m = form.match(fieldDate.trimmed());
    if (m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (d.isValid() && d >= QDate(kPickerFirstYear, 3, 1) && d <= QDate(kPickerLastYear, 12, 31))
            return d;
    }
    return today;
}

QString pickerDateText(const QDate& date)
{
    return QStringLiteral("公历") + QString::number(date.year()) + QStringLiteral("年 ") + twoDigits(date.month()) +
           QStringLiteral("月") + twoDigits(date.day()) + QStringLiteral("日");
}

int pickerFirstCell(YearMonth ym)
{
    // Sunday gives 7 % 7 = 0 and Saturday 6, so a month starting on a Sunday fills from cell 0.
    return QDate(ym.year, ym.month, 1).dayOfWeek() % 7; // Qt: Monday 1 .. Sunday 7
}

LunarLabel lunarLabelOf(const LunarInfo& info)
{
    // One label per cell, by priority: the first festival (text up to the first CR LF), then the
    // solar term, then the month start, and otherwise the day name.
    if (!info.festivals.isEmpty())
        return {info.festivals.section(QStringLiteral("\r\n"), 0, 0), LunarLabelKind::Festival};
    if (!info.solarTerm.isEmpty())
        return {info.solarTerm, LunarLabelKind::SolarTerm};
    if (!info.monthStart.isEmpty())
        return {info.monthStart, LunarLabelKind::MonthStart};
    return {info.dayName, LunarLabelKind::DayName};
}

QString dayHoverText(const QDate& date, const LunarInfo& info)
{
    QString lunar = info.lunarText;
    lunar.remove(QLatin1Char(' '));
    QString festivals = info.festivals;
    festivals.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString text = QStringLiteral("公历") + QString::number(date.year()) + QStringLiteral("年") +
                   twoDigits(date.month()) + QStringLiteral("月") + twoDigits(date.day()) + QStringLiteral("日\n") +
                   lunar + QLatin1Char(' ') + info.solarTerm + QLatin1Char('\n') + festivals;
    // Without festivals the text ends on the newline after the solar term, and with festivals on
    // the last festival's newline; either way exactly one trailing newline is removed.
    text.chop(1); // no empty last line
    return text;
}

} // namespace zuke
