/*
 * Turns Gregorian dates into lunar dates and gathers the labels the date picker shows.
 * LoadLunarTable copies the encoded years, sums each lunar year's start as a day offset from
 * 1901-02-19, and converts the solar-term rows to text. GetLunarInfo loads the tables on first use
 * and finds the lunar year by binary search over those offsets. It then walks the month lengths to
 * the day and adds the solar term and the festivals.
 */
#include "calendar/lunar.h"

#include "calendar/lunar_tables.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zuke {

qint32 LunarYearTable[200];

namespace {

constexpr int kFirstYear = 1901;

// Days from 1901-02-19 to the first day of each lunar year, and one more for the day after 2100's end.
std::array<qint64, kLunarYears + 1> yearStarts{};
std::array<QString, kSolarTermYears> termRows;
bool loaded = false;

const char16_t* const kZodiac[] = {u"鼠", u"牛", u"虎", u"兔", u"龙", u"蛇", u"马", u"羊", u"猴", u"鸡", u"狗", u"猪"};
const char16_t* const kDayNames[] = {u"初一", u"初二", u"初三", u"初四", u"初五", u"初六", u"初七", u"初八",
                                     u"初九", u"初十", u"十一", u"十二", u"十三", u"十四", u"十五", u"十六",
                                     u"十七", u"十八", u"十九", u"二十", u"廿一", u"廿二", u"廿三", u"廿四",
                                     u"廿五", u"廿六", u"廿七", u"廿八", u"廿九", u"三十"};

struct DatedFestival
{
    int month;
    int day;
    const char16_t* name;
};
const DatedFestival kGregorianFestivals[] = {{2, 14, u"情人节"}, {3, 8, u"妇女节"},  {5, 1, u"劳动节"},
                                             {6, 1, u"儿童节"},  {9, 10, u"教师节"}, {10, 1, u"国庆节"},
                                             {12, 25, u"圣诞节"}};
const DatedFestival kLunarFestivals[] = {{1, 1, u"春节"},   {1, 15, u"元宵节"}, {5, 5, u"端午节"},
                                         {7, 7, u"七夕节"}, {8, 15, u"中秋节"}, {9, 9, u"重阳节"}};

const QString kCrLf = QStringLiteral("\r\n");

int monthCount(qint32 entry)
{
    return entry > 4094 ? 13 : 12;
}

// Days of the month at position p (0-based, calendar order) of a lunar year.
int monthDays(qint32 entry, int p)
{
    const int top = monthCount(entry) - 1;
    return (entry >> (top - p)) & 1 ? 30 : 29;
}

int yearDays(qint32 entry)
{
    int days = 0;
    for (int p = 0; p < monthCount(entry); ++p)
        days += monthDays(entry, p);
    return days;
}

struct LunarDate
{
    int year = 0;
    int month = 0;
    int day = 0;
    bool leap = false;
    int monthLength = 0;
};

// Example: offset 0 gives k 0 and n 1, day 1 of month 1 of 1901. Take a 13-month year with entry
// >> 16 equal to 4: position 5 is the leap 4th month and position 6 is month 5.
LunarDate lunarDateOf(qint64 offset)
{
    // The year whose start is the last one not after the offset.
    const auto it = std::upper_bound(yearStarts.begin(), yearStarts.end(), offset);
    const int k = int(it - yearStarts.begin()) - 1;
    const qint32 entry = LunarYearTable[k];
    qint64 n = offset - yearStarts[k] + 1;
    int p = 0;
    while (n > monthDays(entry, p)) {
        n -= monthDays(entry, p);
        ++p;
    }
    LunarDate d;
    d.year = kFirstYear + k;
    d.day = int(n);
    d.monthLength = monthDays(entry, p);
    const int position = p + 1;
    if (entry > 4094) {
        const int leapAfter = entry >> 16;
        d.leap = position == leapAfter + 1;
        d.month = position > leapAfter ? position - 1 : position;
    } else {
        d.month = position;
    }
    return d;
}

QString twoDigits(int n)
{
    const QChar digits[2] = {QChar(u'0' + n / 10), QChar(u'0' + n % 10)};
    return QString(digits, 2);
}

// Scans the year's row six characters at a time, four digits of month and day followed by two
// characters of term name. The caller's range check keeps the row index within 0 to 199.
QString solarTermOf(const QDate& date)
{
    const QString& row = termRows[date.year() - kFirstYear];
    const QString key = twoDigits(date.month()) + twoDigits(date.day());
    for (int i = 0; i + 6 <= row.size(); i += 6) {
        if (QStringView(row).mid(i, 4) == key)
            return row.mid(i + 4, 2);
    }
    return {};
}

} // namespace

void LoadLunarTable()
{
    // The year table must be copied in before yearStarts is summed from it; each start is the
    // previous start plus that year's 29- and 30-day months.
    std::memcpy(LunarYearTable, kLunarYearData, sizeof LunarYearTable);
    yearStarts[0] = 0;
    for (int k = 0; k < kLunarYears; ++k)
        yearStarts[k + 1] = yearStarts[k] + yearDays(LunarYearTable[k]);
    for (int y = 0; y < kSolarTermYears; ++y)
        termRows[y] = QString::fromUtf8(SolarTermTable[y]);
    loaded = true;
}

QDate firstLunarInfoDate()
{
    return QDate(1901, 2, 19);
}

QDate lastLunarInfoDate()
{
    return QDate(2100, 12, 31);
}

bool GetLunarInfo(const QDate& date, LunarInfo& info)
{
    // info is reset before the range check, so a false return leaves nothing from an earlier call.
    // The check also guards the year-indexed tables.
    info = LunarInfo{};
    if (!date.isValid() || date < firstLunarInfoDate() || date > lastLunarInfoDate())
        return false;
    if (!loaded)
        LoadLunarTable();

    const LunarDate ld = lunarDateOf(firstLunarInfoDate().daysTo(date));
    // Example: lunar year 2014 takes zodiac index (2014 - 4) % 12 = 6. A space takes the place of
    // 闰 in an ordinary month.
    info.lunarText = QStringLiteral("农历") + QString::number(ld.year) + QStringLiteral("年(") +
                     QString::fromUtf16(kZodiac[(ld.year - 4) % 12]) + QStringLiteral(")") +
                     (ld.leap ? QStringLiteral("闰") : QStringLiteral(" ")) + twoDigits(ld.month) +
                     QStringLiteral("月") + twoDigits(ld.day) + QStringLiteral("日");
    info.dayName = QString::fromUtf16(kDayNames[ld.day - 1]);
    // monthLength 30 marks a long month and 29 a short one.
    if (ld.day == 1) {
        info.monthStart = (ld.leap ? QStringLiteral("闰") : QString()) + QString::number(ld.month) +
                          QStringLiteral("月") + (ld.monthLength == 30 ? QStringLiteral("大") : QStringLiteral("小"));
    }

    QString term = solarTermOf(date);
    QString festivals;
    // 清明 moves from the solar term into the festivals, where it comes first, and the term stays
    // empty that day.
    if (term == QStringLiteral("清明")) {
        festivals += QStringLiteral("清明节") + kCrLf;
        term.clear();
    }
    info.solarTerm = term;
    // Lunar festivals fall only in ordinary months, so a leap month that repeats month 5 gets no
    // 端午节.
    if (!ld.leap) {
        for (const auto& f : kLunarFestivals) {
            if (f.month == ld.month && f.day == ld.day)
                festivals += QString::fromUtf16(f.name) + kCrLf;
        }
    }
    for (const auto& f : kGregorianFestivals) {
        if (f.month == date.month() && f.day == date.day())
            festivals += QString::fromUtf16(f.name) + kCrLf;
    }
    // 除夕 is the last day of the ordinary 12th month, whether that month has 29 or 30 days.
    if (!ld.leap && ld.month == 12 && ld.day == ld.monthLength)
        festivals += QStringLiteral("除夕") + kCrLf;
    const bool sunday = date.dayOfWeek() == Qt::Sunday;
    // Second Sunday of May, third Sunday of June.
    if (sunday && date.month() == 5 && date.addDays(-7).month() == 5 && date.addDays(-14).month() != 5)
        festivals += QStringLiteral("母亲节") + kCrLf;
    // Example: Sunday 15 June qualifies, since 14 days earlier is 1 June and 21 days earlier is 25
    // May.
    if (sunday && date.month() == 6 && date.addDays(-14).month() == 6 && date.addDays(-21).month() != 6)
        festivals += QStringLiteral("父亲节") + kCrLf;
    info.festivals = festivals;
    return true;
}

} // namespace zuke
