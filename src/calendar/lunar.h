#pragma once

#include <QDate>
#include <QString>

namespace zuke {

// The encoded lunar years 1901-2100 (see lunar_tables.h), filled by LoadLunarTable().
extern qint32 LunarYearTable[200];

// Fills LunarYearTable; the first step of start-up. Calling it again does no harm.
void LoadLunarTable();

// The first and last Gregorian dates GetLunarInfo answers for.
QDate firstLunarInfoDate(); // 1901-02-19, lunar new year 1901
QDate lastLunarInfoDate();  // 2100-12-31

// A Gregorian day as the date picker shows it.
struct LunarInfo
{
    QString lunarText;  // 农历2014年(马) 09月05日, 农历2014年(马)闰09月01日
    QString dayName;    // 初五
    QString solarTerm;  // the term that falls on the day, empty on 清明 (it is the festival 清明节)
    QString monthStart; // on day 1 of a lunar month only: 9月大, 闰9月小
    QString festivals;  // each name followed by CR LF: 清明节, lunar, Gregorian, 除夕, 母亲节, 父亲节
};

// The lunar date, solar term and festivals of `date`. False (and `info` emptied) outside
// firstLunarInfoDate()..lastLunarInfoDate().
bool GetLunarInfo(const QDate& date, LunarInfo& info);

} // namespace zuke
