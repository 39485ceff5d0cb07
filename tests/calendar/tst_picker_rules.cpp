// The date picker's rules without the window: navigation limits, the exchange text, the cell texts.
#include "calendar/picker_rules.h"

#include <QtTest>

using namespace zuke;

// Registers YearMonth so it can serve as a QTest data column.
Q_DECLARE_METATYPE(YearMonth)

class PickerRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lunarLabel and hoverText rows call GetLunarInfo, which needs the tables loaded.
    void initTestCase() { LoadLunarTable(); }
    void navigation_data();
    void navigation();
    void openingDate_data();
    void openingDate();
    void chosenDateText();
    void firstCell_data();
    void firstCell();
    void lunarLabel_data();
    void lunarLabel();
    void hoverText_data();
    void hoverText();
};

// The picker offers March 1901 to December 2100. Each step is clamped to that span rather than
// refused. Going back a year from January or February 1902 lands on March 1901, and a list choice
// of February 1901 is lifted to March.
void PickerRulesTest::navigation_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<YearMonth>("from");
    QTest::addColumn<YearMonth>("to");
    QTest::newRow("next year") << "nextYear" << YearMonth{2014, 9} << YearMonth{2015, 9};
    QTest::newRow("next year stops at 2100") << "nextYear" << YearMonth{2100, 5} << YearMonth{2100, 5};
    QTest::newRow("previous year") << "prevYear" << YearMonth{2014, 9} << YearMonth{2013, 9};
    QTest::newRow("previous year from February 1902") << "prevYear" << YearMonth{1902, 2} << YearMonth{1901, 3};
    QTest::newRow("previous year from January 1902") << "prevYear" << YearMonth{1902, 1} << YearMonth{1901, 3};
    QTest::newRow("previous year stops at 1901") << "prevYear" << YearMonth{1901, 7} << YearMonth{1901, 7};
    QTest::newRow("next month") << "nextMonth" << YearMonth{2014, 9} << YearMonth{2014, 10};
    QTest::newRow("next month over new year") << "nextMonth" << YearMonth{2014, 12} << YearMonth{2015, 1};
    QTest::newRow("next month stops at December 2100") << "nextMonth" << YearMonth{2100, 12} << YearMonth{2100, 12};
    QTest::newRow("previous month") << "prevMonth" << YearMonth{2014, 9} << YearMonth{2014, 8};
    QTest::newRow("previous month over new year") << "prevMonth" << YearMonth{2015, 1} << YearMonth{2014, 12};
    QTest::newRow("previous month in 1901") << "prevMonth" << YearMonth{1901, 4} << YearMonth{1901, 3};
    QTest::newRow("previous month stops at March 1901") << "prevMonth" << YearMonth{1901, 3} << YearMonth{1901, 3};
    QTest::newRow("January 1902 back to December 1901") << "prevMonth" << YearMonth{1902, 1} << YearMonth{1901, 12};
    QTest::newRow("list choice of February 1901") << "select" << YearMonth{1901, 2} << YearMonth{1901, 3};
    QTest::newRow("list choice of February 1902") << "select" << YearMonth{1902, 2} << YearMonth{1902, 2};
}

// Any button name other than the four navigation ones runs normalizedPickerMonth, which the
// "select" rows use.
void PickerRulesTest::navigation()
{
    QFETCH(QString, button);
    QFETCH(YearMonth, from);
    YearMonth result;
    if (button == QLatin1String("nextYear"))
        result = pickerNextYear(from);
    else if (button == QLatin1String("prevYear"))
        result = pickerPrevYear(from);
    else if (button == QLatin1String("nextMonth"))
        result = pickerNextMonth(from);
    else if (button == QLatin1String("prevMonth"))
        result = pickerPrevMonth(from);
    else
        result = normalizedPickerMonth(from);
    QFETCH(YearMonth, to);
    QCOMPARE(result.year, to.year);
    QCOMPARE(result.month, to.month);
}

void PickerRulesTest::openingDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    // A fixed today, also passed to pickerOpeningDate in openingDate, keeps the fallback rows
    // independent of the clock.
    const QDate today(2020, 6, 15);
    // Only the picker's own "公历…年 MM月DD日" form is read, with or without the blank. Empty text,
    // other date forms, impossible days and dates outside March 1901 to 2100 all fall back to
    // today.
    QTest::newRow("picker form") << QStringLiteral("公历2014年 09月23日") << QDate(2014, 9, 23);
    QTest::newRow("without the blank") << QStringLiteral("公历2014年09月23日") << QDate(2014, 9, 23);
    QTest::newRow("empty") << QString() << today;
    QTest::newRow("field text, not picker text") << QStringLiteral("2014-09-23") << today;
    QTest::newRow("no such day") << QStringLiteral("公历2014年 02月30日") << today;
    QTest::newRow("before March 1901") << QStringLiteral("公历1901年 02月20日") << today;
    QTest::newRow("first day offered") << QStringLiteral("公历1901年 03月01日") << QDate(1901, 3, 1);
    QTest::newRow("after 2100") << QStringLiteral("公历2101年 01月01日") << today;
}

void PickerRulesTest::openingDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(pickerOpeningDate(text, QDate(2020, 6, 15)), expected);
}

void PickerRulesTest::chosenDateText()
{
    // Has a blank after 年 and a two-digit month and day, the same form pickerOpeningDate reads
    // back.
    QCOMPARE(pickerDateText(QDate(2014, 9, 5)), QStringLiteral("公历2014年 09月05日"));
    QCOMPARE(pickerDateText(QDate(2100, 12, 31)), QStringLiteral("公历2100年 12月31日"));
}

// The week starts on Sunday in column 0; 2014-09-01 was a Monday, so its first cell is 1.
void PickerRulesTest::firstCell_data()
{
    QTest::addColumn<YearMonth>("month");
    QTest::addColumn<int>("cell");
    QTest::newRow("starts on Sunday") << YearMonth{2015, 3} << 0;
    QTest::newRow("starts on Monday") << YearMonth{2014, 9} << 1;
    QTest::newRow("starts on Saturday") << YearMonth{2014, 3} << 6;
}

void PickerRulesTest::firstCell()
{
    QFETCH(YearMonth, month);
    QFETCH(int, cell);
    QCOMPARE(pickerFirstCell(month), cell);
}

// One label per cell, chosen in the order festival, solar term, month start, day name. On
// 2014-09-08 the festival wins over 白露. With two festivals, the first listed is shown.
void PickerRulesTest::lunarLabel_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::newRow("festival before solar term")
        << QDate(2014, 9, 8) << QStringLiteral("中秋节") << int(LunarLabelKind::Festival);
    QTest::newRow("first of two festivals")
        << QDate(2010, 2, 14) << QStringLiteral("春节") << int(LunarLabelKind::Festival);
    QTest::newRow("qingming") << QDate(2014, 4, 5) << QStringLiteral("清明节") << int(LunarLabelKind::Festival);
    QTest::newRow("solar term") << QDate(2014, 3, 21) << QStringLiteral("春分") << int(LunarLabelKind::SolarTerm);
    QTest::newRow("month start") << QDate(2014, 9, 24) << QStringLiteral("9月大") << int(LunarLabelKind::MonthStart);
    QTest::newRow("day name") << QDate(2014, 9, 28) << QStringLiteral("初五") << int(LunarLabelKind::DayName);
}

void PickerRulesTest::lunarLabel()
{
    QFETCH(QDate, date);
    LunarInfo info;
    QVERIFY(GetLunarInfo(date, info));
    const LunarLabel label = lunarLabelOf(info);
    QTEST(label.text, "text");
    QTEST(int(label.kind), "kind");
}

// The Gregorian line has no blank. The lunar line drops the blank before the month but keeps 闰,
// then has a blank and the term name or nothing. Each festival gets its own line without the CR LF
// ending, and there is no empty last line.
void PickerRulesTest::hoverText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain day") << QDate(2014, 9, 28) << QStringLiteral("公历2014年09月28日\n农历2014年(马)09月05日 ");
    QTest::newRow("solar term") << QDate(2014, 3, 21)
                                << QStringLiteral("公历2014年03月21日\n农历2014年(马)02月21日 春分");
    QTest::newRow("leap month") << QDate(2014, 10, 24)
                                << QStringLiteral("公历2014年10月24日\n农历2014年(马)闰09月01日 ");
    QTest::newRow("two festivals, no empty last line")
        << QDate(2010, 2, 14) << QStringLiteral("公历2010年02月14日\n农历2010年(虎)01月01日 \n春节\n情人节");
}

void PickerRulesTest::hoverText()
{
    QFETCH(QDate, date);
    LunarInfo info;
    QVERIFY(GetLunarInfo(date, info));
    QTEST(dayHoverText(date, info), "text");
}

QTEST_GUILESS_MAIN(PickerRulesTest)
#include "tst_picker_rules.moc"
