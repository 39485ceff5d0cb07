// The lunar engine: the tables as a whole, the rows a landlord's almanac shows, and GetLunarInfo's texts.
#include "calendar/lunar.h"
#include "calendar/lunar_tables.h"

#include <QtTest>

using namespace zuke;

namespace {

// One lunar month as a table entry describes it: its number 1 to 12, whether it is the leap repeat
// of that number, and its length of 29 or 30 days.
struct Month
{
    int month;
    bool leap;
    int days;
};

// Decodes one LunarYearTable entry into that lunar year's months in order; a set bit means a
// 30-day month and a clear bit a 29-day one. For 0x4AE (1901), bit 11 is month 1: it is clear, so
// month 1 has 29 days, matching the "1月小" that info_data expects for 1901-02-19. Bit 10 is set, so
// month 2 has 30 days.
QList<Month> monthsOf(qint32 entry)
{
    QList<Month> months;
    // Entries no larger than 4094 are read as ordinary years of twelve length bits, bit 11 for
    // month 1 down to bit 0 for month 12.
    if (entry <= 4094) {
        for (int i = 0; i < 12; ++i)
            months.append({i + 1, false, (entry >> (11 - i)) & 1 ? 30 : 29});
        return months;
    }
    // A leap year keeps the leap month's number from bit 16 up and thirteen length bits below it,
    // bit 12 for the first position. Bits 13 to 15 stay zero, which yearsFollowWithoutGap checks.
    const int leap = entry >> 16;
    for (int p = 0; p < 13; ++p) {
        const int days = (entry >> (12 - p)) & 1 ? 30 : 29;
        // Positions before the leap are months p+1, the leap position repeats the leap number, and
        // later positions shift down by one. For 0x50A4D, leap is 5: positions 0 to 4 are months 1
        // to 5, position 5 is leap month 5, and positions 6 to 12 are months 6 to 12.
        months.append({p < leap ? p + 1 : (p == leap ? leap : p), p == leap, days});
    }
    return months;
}

// Every festival name in LunarInfo::festivals is followed by CR LF, the last one included, so
// expected texts append this after each name.
const QString crlf = QStringLiteral("\r\n");

} // namespace

class LunarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every other slot; the tables must be loaded before any table read or
    // GetLunarInfo call.
    void initTestCase() { LoadLunarTable(); }

    void yearsFollowWithoutGap();
    void publishedEntries_data();
    void publishedEntries();
    void solarTermRowsAreWellFormed();
    void publishedSolarTermRows_data();
    void publishedSolarTermRows();
    void info_data();
    void info();
    void hardCases_data();
    void hardCases();
    void noGregorianFestivalOnNewYearsDay();
    void outsideTheTables_data();
    void outsideTheTables();
};

// The walk starts on the table's first day and advances by each decoded month's length, so any
// error in one entry shifts every later month start and fails the next 初一 check. GetLunarInfo is
// only asked about starts up to lastLunarInfoDate(), because the last table year runs past the
// range it answers for; outsideTheTables shows 2101-01-01 refused.
void LunarTest::yearsFollowWithoutGap()
{
    // Walk every month of every year; GetLunarInfo must agree with the walk on each month's first day,
    // and the last year must end on 2101-01-28.
    QDate first(1901, 2, 19);
    for (int k = 0; k < kLunarYears; ++k) {
        const qint32 entry = LunarYearTable[k];
        // An entry must be positive. In a leap entry nothing may sit between the thirteen length
        // bits and the leap number.
        QVERIFY2(entry > 0 && (entry <= 4094 || ((entry >> 13) & 7) == 0), qPrintable(QString::number(1901 + k)));
        if (entry > 4094) {
            const int leap = entry >> 16;
            QVERIFY2(leap >= 1 && leap <= 12, qPrintable(QString::number(1901 + k)));
        }
        for (const Month& m : monthsOf(entry)) {
            LunarInfo info;
            if (first <= lastLunarInfoDate()) {
                QVERIFY(GetLunarInfo(first, info));
                QCOMPARE(info.dayName, QStringLiteral("初一"));
                // Expected month-start text: "闰" for a leap month, the unpadded number, "月", then
                // "大" for 30 days or "小" for 29, for example "闰9月小".
                const QString expected = (m.leap ? QStringLiteral("闰") : QString()) + QString::number(m.month) +
                                         QStringLiteral("月") +
                                         (m.days == 30 ? QStringLiteral("大") : QStringLiteral("小"));
                QCOMPARE(info.monthStart, expected);
                // Table index k is lunar year 1901+k, and lunarText opens with that year even when
                // the Gregorian date falls in the next year.
                QVERIFY(info.lunarText.startsWith(QStringLiteral("农历%1年").arg(1901 + k)));
            }
            first = first.addDays(m.days);
        }
    }
    // After the last month, first is the day after the last table day, so one day back must be
    // 2101-01-28.
    QCOMPARE(first.addDays(-1), QDate(2101, 1, 28));
}

// Spot checks of single entries, with leap months at 2, 4, 5, 9 and 11 and both ends of the table.
void LunarTest::publishedEntries_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("entry");
    QTest::newRow("1901") << 1901 << 0x4AE;
    QTest::newRow("1902") << 1902 << 0xA57;
    QTest::newRow("1903 leap 5") << 1903 << 0x50A4D;
    QTest::newRow("1904") << 1904 << 0xD26;
    QTest::newRow("1905") << 1905 << 0xD95;
    // The almanac starts month 4 of 1906 on 04-24 (month 3 has 30 days), not on 04-23 (0x40B55).
    QTest::newRow("1906 leap 4") << 1906 << 0x40D55;
    QTest::newRow("2014 leap 9") << 2014 << 0x90AB5;
    QTest::newRow("2020 leap 4") << 2020 << 0x40E95;
    QTest::newRow("2023 leap 2") << 2023 << 0x209B5;
    QTest::newRow("2033 leap 11") << 2033 << 0xB095D;
    QTest::newRow("2100") << 2100 << 0xD52;
}

void LunarTest::publishedEntries()
{
    QFETCH(int, year);
    QFETCH(int, entry);
    // Row 0 of the table is 1901, hence year - 1901.
    QCOMPARE(LunarYearTable[year - 1901], entry);
}

// A row holds 24 groups of six characters: a two-digit month, a two-digit day and the
// two-character term name, in the fixed order starting from 小寒. That makes 144 characters per row.
void LunarTest::solarTermRowsAreWellFormed()
{
    const QStringList names =
        QStringLiteral("小寒 大寒 立春 雨水 惊蛰 春分 清明 谷雨 立夏 小满 芒种 夏至 小暑 大暑 立秋 "
                       "处暑 白露 秋分 寒露 霜降 立冬 小雪 大雪 冬至")
            .split(QLatin1Char(' '));
    for (int k = 0; k < kSolarTermYears; ++k) {
        const int year = 1901 + k;
        const QString row = QString::fromUtf8(SolarTermTable[k]);
        // Size is counted in QChars after UTF-8 decoding; each Chinese name character is one QChar
        // here, so 24 × 6 = 144.
        QCOMPARE(row.size(), 144);
        // Starting from 1 January makes the first term compare against the start of the year; each
        // later term must fall strictly after the previous one.
        QDate previous(year, 1, 1);
        for (int i = 0; i < 24; ++i) {
            const QString group = row.mid(i * 6, 6);
            QCOMPARE(group.mid(4), names.at(i));
            const QDate date(year, group.left(2).toInt(), group.mid(2, 2).toInt());
            QVERIFY2(date.isValid() && date > previous, qPrintable(QStringLiteral("%1 %2").arg(year).arg(group)));
            // Terms come about 15 days apart.
            QVERIFY2(i == 0 || (previous.daysTo(date) >= 13 && previous.daysTo(date) <= 17), qPrintable(group));
            previous = date;
        }
    }
}

void LunarTest::publishedSolarTermRows_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("row");
    QTest::newRow("1901") << 1901
                          << QStringLiteral(
                                 "0106小寒0121大寒0204立春0219雨水0306惊蛰0321春分0405清明0421谷雨0506立夏0522小满"
                                 "0606芒种0622夏至0708小暑0723大暑0808立秋0824处暑0908白露0924秋分1009寒露1024霜降"
                                 "1108立冬1123小雪1208大雪1222冬至");
    QTest::newRow("1902") << 1902
                          << QStringLiteral(
                                 "0106小寒0121大寒0205立春0219雨水0306惊蛰0321春分0406清明0421谷雨0506立夏0522小满"
                                 "0607芒种0622夏至0708小暑0724大暑0808立秋0824处暑0908白露0924秋分1009寒露1024霜降"
                                 "1108立冬1123小雪1208大雪1223冬至");
    // 惊蛰 2014 falls at 00:02 on 03-06 China Standard Time; old hand-made rows say 03-05.
    QTest::newRow("2014") << 2014
                          << QStringLiteral(
                                 "0105小寒0120大寒0204立春0219雨水0306惊蛰0321春分0405清明0420谷雨0505立夏0521小满"
                                 "0606芒种0621夏至0707小暑0723大暑0807立秋0823处暑0908白露0923秋分1008寒露1023霜降"
                                 "1107立冬1122小雪1207大雪1222冬至");
}

void LunarTest::publishedSolarTermRows()
{
    QFETCH(int, year);
    QFETCH(QString, row);
    // The stored bytes are decoded from UTF-8 before comparing, so a row stored in another
    // encoding fails here.
    QCOMPARE(QString::fromUtf8(SolarTermTable[year - 1901]), row);
}

// lunarText is "农历", the year, the zodiac animal in parentheses, then a blank for an ordinary
// month or "闰" for a leap month, then the two-digit month and day. solarTerm is filled only on a
// term day and monthStart only on day 1.
void LunarTest::info_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("lunarText");
    QTest::addColumn<QString>("dayName");
    QTest::addColumn<QString>("solarTerm");
    QTest::addColumn<QString>("monthStart");
    QTest::addColumn<QString>("festivals");
    // The table's first day is at once day 1 of month 1, the term 雨水 and the festival 春节.
    QTest::newRow("first day of the table")
        << QDate(1901, 2, 19) << QStringLiteral("农历1901年(牛) 01月01日") << QStringLiteral("初一")
        << QStringLiteral("雨水") << QStringLiteral("1月小") << QStringLiteral("春节") + crlf;
    QTest::newRow("regular month day") << QDate(2014, 9, 28) << QStringLiteral("农历2014年(马) 09月05日")
                                       << QStringLiteral("初五") << QString() << QString() << QString();
    QTest::newRow("leap month start") << QDate(2014, 10, 24) << QStringLiteral("农历2014年(马)闰09月01日")
                                      << QStringLiteral("初一") << QString() << QStringLiteral("闰9月小") << QString();
    QTest::newRow("long month start") << QDate(2014, 9, 24) << QStringLiteral("农历2014年(马) 09月01日")
                                      << QStringLiteral("初一") << QString() << QStringLiteral("9月大") << QString();
    // 除夕 goes with the last day of month 12, whether that is day 30 (2015-02-18) or day 29 of a
    // short month 12 (1905-02-03). Day 29 of a 30-day month 12 (2015-02-17) gets no festival.
    QTest::newRow("eve on day 30") << QDate(2015, 2, 18) << QStringLiteral("农历2014年(马) 12月30日")
                                   << QStringLiteral("三十") << QString() << QString() << QStringLiteral("除夕") + crlf;
    QTest::newRow("day 29 of a long month 12") << QDate(2015, 2, 17) << QStringLiteral("农历2014年(马) 12月29日")
                                               << QStringLiteral("廿九") << QString() << QString() << QString();
    QTest::newRow("eve on day 29") << QDate(1905, 2, 3) << QStringLiteral("农历1904年(龙) 12月29日")
                                   << QStringLiteral("廿九") << QString() << QString() << QStringLiteral("除夕") + crlf;
    QTest::newRow("new year after eve") << QDate(2015, 2, 19) << QStringLiteral("农历2015年(羊) 01月01日")
                                        << QStringLiteral("初一") << QStringLiteral("雨水") << QStringLiteral("1月小")
                                        << QStringLiteral("春节") + crlf;
    // On 清明 the name goes to festivals as "清明节" and solarTerm stays empty, unlike other terms such
    // as 春分.
    QTest::newRow("qingming is a festival")
        << QDate(2014, 4, 5) << QStringLiteral("农历2014年(马) 03月06日") << QStringLiteral("初六") << QString()
        << QString() << QStringLiteral("清明节") + crlf;
    QTest::newRow("other term") << QDate(2014, 3, 21) << QStringLiteral("农历2014年(马) 02月21日")
                                << QStringLiteral("廿一") << QStringLiteral("春分") << QString() << QString();
    // 2014-05-11 is the second Sunday of May. 2014-05-04, the first Sunday, has no festival. In
    // June, 2014-06-15 is the third Sunday and 06-08 the second.
    QTest::newRow("mother's day") << QDate(2014, 5, 11) << QStringLiteral("农历2014年(马) 04月13日")
                                  << QStringLiteral("十三") << QString() << QString()
                                  << QStringLiteral("母亲节") + crlf;
    QTest::newRow("first Sunday of May") << QDate(2014, 5, 4) << QStringLiteral("农历2014年(马) 04月06日")
                                         << QStringLiteral("初六") << QString() << QString() << QString();
    QTest::newRow("father's day") << QDate(2014, 6, 15) << QStringLiteral("农历2014年(马) 05月18日")
                                  << QStringLiteral("十八") << QString() << QString()
                                  << QStringLiteral("父亲节") + crlf;
    QTest::newRow("second Sunday of June") << QDate(2014, 6, 8) << QStringLiteral("农历2014年(马) 05月11日")
                                           << QStringLiteral("十一") << QString() << QString() << QString();
    // When a lunar and a Gregorian festival share a day, the lunar one is listed first.
    QTest::newRow("lunar before Gregorian festival")
        << QDate(2010, 2, 14) << QStringLiteral("农历2010年(虎) 01月01日") << QStringLiteral("初一") << QString()
        << QStringLiteral("1月大") << QStringLiteral("春节") + crlf + QStringLiteral("情人节") + crlf;
    // On 2014-09-08 the term 白露 stays in solarTerm while 中秋节 goes to festivals, so one field does
    // not crowd out the other.
    QTest::newRow("mid-autumn") << QDate(2014, 9, 8) << QStringLiteral("农历2014年(马) 08月15日")
                                << QStringLiteral("十五") << QStringLiteral("白露") << QString()
                                << QStringLiteral("中秋节") + crlf;
    // Leap month 9 day 9 is not 重阳节; 2014-11-01 is 闰09月09日.
    QTest::newRow("leap month has no festivals") << QDate(2014, 11, 1) << QStringLiteral("农历2014年(马)闰09月09日")
                                                 << QStringLiteral("初九") << QString() << QString() << QString();
    // 2100-12-31 is the last date accepted. It is day 1 of a 29-day month 12.
    QTest::newRow("last day of the range")
        << QDate(2100, 12, 31) << QStringLiteral("农历2100年(猴) 12月01日") << QStringLiteral("初一") << QString()
        << QStringLiteral("12月小") << QString();
}

void LunarTest::info()
{
    QFETCH(QDate, date);
    LunarInfo info;
    QVERIFY(GetLunarInfo(date, info));
    QTEST(info.lunarText, "lunarText");
    QTEST(info.dayName, "dayName");
    QTEST(info.solarTerm, "solarTerm");
    QTEST(info.monthStart, "monthStart");
    QTEST(info.festivals, "festivals");
}

// Month starts whose new moon lies close to midnight, plus the 1906 and 2033 leap cases where a
// one-day or one-month slip would show.
void LunarTest::hardCases_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("lunarText");
    QTest::addColumn<QString>("monthStart");
    QTest::newRow("1906 month 4 starts 04-24")
        << QDate(1906, 4, 24) << QStringLiteral("农历1906年(马) 04月01日") << QStringLiteral("4月小");
    QTest::newRow("2033 leap month after 11")
        << QDate(2033, 12, 22) << QStringLiteral("农历2033年(牛)闰11月01日") << QStringLiteral("闰11月小");
    QTest::newRow("2057 new moon before midnight")
        << QDate(2057, 9, 28) << QStringLiteral("农历2057年(牛) 09月01日") << QStringLiteral("9月大");
    QTest::newRow("2097 new moon before midnight")
        << QDate(2097, 8, 7) << QStringLiteral("农历2097年(蛇) 07月01日") << QStringLiteral("7月大");
}

void LunarTest::hardCases()
{
    QFETCH(QDate, date);
    LunarInfo info;
    QVERIFY(GetLunarInfo(date, info));
    QTEST(info.lunarText, "lunarText");
    QTEST(info.monthStart, "monthStart");
}

// Starts at 1902 because 1901-01-01 lies before the table's first day and would be refused.
void LunarTest::noGregorianFestivalOnNewYearsDay()
{
    for (int year = 1902; year <= 2100; ++year) {
        LunarInfo info;
        // Each year's 1 January must have a lunar answer, and its festivals text must be empty.
        QVERIFY(GetLunarInfo(QDate(year, 1, 1), info));
        // 1 January is never a lunar festival date either (lunar months 11-12), nor 清明.
        QVERIFY2(info.festivals.isEmpty(), qPrintable(QString::number(year)));
    }
}

// The day before the first table day, the first day after 2100, and a null QDate.
void LunarTest::outsideTheTables_data()
{
    QTest::addColumn<QDate>("date");
    QTest::newRow("day before") << QDate(1901, 2, 18);
    QTest::newRow("day after") << QDate(2101, 1, 1);
    QTest::newRow("invalid") << QDate();
}

void LunarTest::outsideTheTables()
{
    QFETCH(QDate, date);
    LunarInfo info;
    // dayName is filled before the call so the test shows that a refused call clears the output
    // rather than leaving old text in it.
    info.dayName = QStringLiteral("x");
    QVERIFY(!GetLunarInfo(date, info));
    QVERIFY(info.dayName.isEmpty());
}

QTEST_GUILESS_MAIN(LunarTest)
#include "tst_lunar.moc"
