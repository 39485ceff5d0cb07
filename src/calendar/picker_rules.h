#pragma once

#include "calendar/lunar.h"

#include <QDate>
#include <QString>

namespace zuke {

// The month the date picker shows. It never leaves March 1901 to December 2100: the lunar table
// starts on 1901-02-19, so the first whole month it can label is March 1901.
struct YearMonth
{
    int year = 0;
    int month = 0;
    bool operator==(const YearMonth&) const = default;
};

constexpr int kPickerFirstYear = 1901;
constexpr int kPickerLastYear = 2100;

// January and February 1901 become March 1901.
YearMonth normalizedPickerMonth(YearMonth ym);
YearMonth pickerNextYear(YearMonth ym);
YearMonth pickerPrevYear(YearMonth ym);
YearMonth pickerNextMonth(YearMonth ym);
YearMonth pickerPrevMonth(YearMonth ym);

// The date the picker opens on: the date of `fieldDate` ("公历2014年 09月23日", the blank optional), or
// `today` when the text is empty, not such a date, or outside March 1901 to December 2100.
QDate pickerOpeningDate(const QString& fieldDate, const QDate& today);

// "公历2014年 09月05日": a chosen day as a field in the picker's form keeps it.
QString pickerDateText(const QDate& date);

// The grid cell (0-41, Sunday first) of the first day of the month.
int pickerFirstCell(YearMonth ym);

// What the small lunar label of a day shows, and in which colour.
enum class LunarLabelKind { Festival, SolarTerm, MonthStart, DayName };
struct LunarLabel
{
    QString text;
    LunarLabelKind kind = LunarLabelKind::DayName;
};
LunarLabel lunarLabelOf(const LunarInfo& info);

// The hover note of a day: Gregorian date, lunar date with its solar term, then one festival a line
// ("\n" between lines, none at the end).
QString dayHoverText(const QDate& date, const LunarInfo& info);

} // namespace zuke
