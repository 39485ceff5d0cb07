/*
 * Tests the billing-cycle arithmetic. Unit texts map to a number of months, and the end of the
 * k-th cycle is taken from the anchor as anchor.addMonths(k) minus one day. AddOneCycle and
 * DelOneCycle step a period's end by one cycle, CountCycles turns a picked date into a fractional
 * count, and effectiveCycleUnit lends a unit between charge kinds. Because every end is taken from
 * the anchor rather than from the previous end, a 31st anchor gives February 27, March 30 and
 * April 29 without drifting.
 */
#include "core/cycles.h"

#include <QtTest>

using namespace zuke;

class CyclesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void months_data();
    void months();
    void cycleEnd_data();
    void cycleEnd();
    void stepping_data();
    void stepping();
    void countCycles_data();
    void countCycles();
    void longPeriodsStayExact();
    void unknownUnitFallsBack_data();
    void unknownUnitFallsBack();
};

// Trailing blanks, as stored, are ignored; an unknown unit such as "周" gives 0 months.
void CyclesTest::months_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("months");
    QTest::newRow("month") << "月" << 1;
    QTest::newRow("two months") << "2月" << 2;
    QTest::newRow("quarter") << "季" << 3;
    QTest::newRow("half year") << "半年" << 6;
    QTest::newRow("year") << "年" << 12;
    QTest::newRow("padded as stored") << "月 " << 1;
    QTest::newRow("unknown") << "周" << 0;
}

void CyclesTest::months()
{
    QFETCH(QString, unit);
    QFETCH(int, months);
    QCOMPARE(GetCycleMonths(unit), months);
}

// For example, anchor 2014-09-15 with k=1 gives 10-15 minus one day, 10-14. k=0 gives the day
// before the anchor, an empty period. An unknown unit gives a null QDate.
void CyclesTest::cycleEnd_data()
{
    QTest::addColumn<QDate>("anchor");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("k");
    QTest::addColumn<QDate>("end");
    QTest::newRow("b0 is the day before") << QDate(2014, 9, 1) << "月" << 0 << QDate(2014, 8, 31);
    QTest::newRow("b1") << QDate(2014, 9, 1) << "月" << 1 << QDate(2014, 9, 30);
    QTest::newRow("b2") << QDate(2014, 9, 1) << "月" << 2 << QDate(2014, 10, 31);
    QTest::newRow("b12") << QDate(2014, 9, 1) << "月" << 12 << QDate(2015, 8, 31);
    QTest::newRow("mid-month anchor") << QDate(2014, 9, 15) << "月" << 1 << QDate(2014, 10, 14);
    QTest::newRow("31st into February") << QDate(2014, 1, 31) << "月" << 1 << QDate(2014, 2, 27);
    QTest::newRow("31st, no drift in March") << QDate(2014, 1, 31) << "月" << 2 << QDate(2014, 3, 30);
    QTest::newRow("31st into April") << QDate(2014, 1, 31) << "月" << 3 << QDate(2014, 4, 29);
    QTest::newRow("unknown unit") << QDate(2014, 9, 1) << "周" << 1 << QDate();
}

void CyclesTest::cycleEnd()
{
    QFETCH(QDate, anchor);
    QFETCH(QString, unit);
    QFETCH(int, k);
    QFETCH(QDate, end);
    QCOMPARE(GetCycleEnd(anchor, unit, k), end);
}

// A sequence of add (+) and remove (-) steps from an empty period, with the expected end and count after each.
void CyclesTest::stepping_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<QDate>>("ends");
    QTest::addColumn<QList<int>>("counts");
    // The end starts on the day before the start, an empty period. A removal at count 0 stays
    // there rather than going below the start.
    QTest::newRow("month: up, up, down, down, down")
        << QDate(2014, 9, 1) << QDate(2014, 8, 31) << "月"
        << "++---" << QList<QDate>{{2014, 9, 30}, {2014, 10, 31}, {2014, 9, 30}, {2014, 8, 31}, {2014, 8, 31}}
        << QList<int>{1, 2, 1, 0, 0};
    QTest::newRow("31st of January") << QDate(2014, 1, 31) << QDate(2014, 1, 30) << "月"
                                     << "+++" << QList<QDate>{{2014, 2, 27}, {2014, 3, 30}, {2014, 4, 29}}
                                     << QList<int>{1, 2, 3};
    // 2016-01-31 plus one month is 02-29, so the first end is 02-28. For the 2012-02-29 row, one
    // year on is 2013-02-28, so the end is 02-27.
    QTest::newRow("leap February") << QDate(2016, 1, 31) << QDate(2016, 1, 30) << "月"
                                   << "+" << QList<QDate>{{2016, 2, 28}} << QList<int>{1};
    QTest::newRow("quarter from the 30th") << QDate(2014, 11, 30) << QDate(2014, 11, 29) << "季"
                                           << "+" << QList<QDate>{{2015, 2, 27}} << QList<int>{1};
    QTest::newRow("year from a leap day") << QDate(2012, 2, 29) << QDate(2012, 2, 28) << "年"
                                          << "+" << QList<QDate>{{2013, 2, 27}} << QList<int>{1};
    // An end picked inside a cycle moves to the end of that cycle on add and to the end of the
    // previous cycle on remove.
    QTest::newRow("picked mid-cycle, add goes to its end") << QDate(2014, 9, 1) << QDate(2014, 9, 15) << "月"
                                                           << "+" << QList<QDate>{{2014, 9, 30}} << QList<int>{1};
    QTest::newRow("picked mid-cycle, remove goes back") << QDate(2014, 9, 1) << QDate(2014, 9, 15) << "月"
                                                        << "-" << QList<QDate>{{2014, 8, 31}} << QList<int>{0};
    QTest::newRow("picked in the second cycle, remove") << QDate(2014, 9, 1) << QDate(2014, 10, 10) << "月"
                                                        << "-" << QList<QDate>{{2014, 9, 30}} << QList<int>{1};
}

void CyclesTest::stepping()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, unit);
    QFETCH(QString, steps);
    QFETCH(QList<QDate>, ends);
    QFETCH(QList<int>, counts);
    // Each step's result end is fed back as the next step's end, while start stays fixed.
    for (int i = 0; i < steps.size(); ++i) {
        const CycleStep r =
            steps[i] == QLatin1Char('+') ? AddOneCycle(start, end, unit) : DelOneCycle(start, end, unit);
        QCOMPARE(r.end, ends[i]);
        QCOMPARE(r.count, counts[i]);
        end = r.end;
    }
}

// The count is whole cycles plus the part of the current one, with two decimals. Picking 09-15
// from 09-01 covers 15 of September's 30 days, giving 0.50. Picking 10-10 gives 1 + 10/31, or
// 1.32. A date before the period is clamped to the day before the start and reported as "0"
// without decimals.
void CyclesTest::countCycles_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("text");
    QTest::newRow("half of September") << QDate(2014, 9, 1) << QDate(2014, 9, 15) << "月" << QDate(2014, 9, 15)
                                       << "0.50";
    QTest::newRow("into the second cycle")
        << QDate(2014, 9, 1) << QDate(2014, 10, 10) << "月" << QDate(2014, 10, 10) << "1.32";
    QTest::newRow("before the period") << QDate(2014, 9, 1) << QDate(2014, 8, 20) << "月" << QDate(2014, 8, 31) << "0";
    QTest::newRow("the day before the start")
        << QDate(2014, 9, 1) << QDate(2014, 8, 31) << "月" << QDate(2014, 8, 31) << "0.00";
    // 09-01 to 12-31 is exactly two two-month cycles, September to October and November to
    // December.
    QTest::newRow("on a two-month boundary")
        << QDate(2014, 9, 1) << QDate(2014, 12, 31) << "2月" << QDate(2014, 12, 31) << "2.00";
}

void CyclesTest::countCycles()
{
    QFETCH(QDate, start);
    QFETCH(QDate, picked);
    QFETCH(QString, unit);
    QFETCH(QDate, end);
    QFETCH(QString, text);
    const CycleCount r = CountCycles(start, picked, unit);
    QCOMPARE(r.end, end);
    QCOMPARE(r.countText, text);
}

void CyclesTest::longPeriodsStayExact()
{
    // Twenty years of monthly steps from the 31st land on the same ends as the direct formula.
    const QDate start(2001, 1, 31);
    QDate end = start.addDays(-1);
    // Chaining 240 adds, each from the previous result, must give the same ends as the direct
    // formula.
    for (int k = 1; k <= 240; ++k) {
        const CycleStep r = AddOneCycle(start, end, QStringLiteral("月"));
        QCOMPARE(r.count, k);
        QCOMPARE(r.end, start.addMonths(k).addDays(-1));
        end = r.end;
    }
}

using Units = std::array<QString, kChargeKindCount>;
using Collected = std::array<bool, kChargeKindCount>;
// The arrays are indexed by charge kind, rent at 0, then water, electricity, gas and other, as the
// row names use them.
Q_DECLARE_METATYPE(Units)
Q_DECLARE_METATYPE(Collected)

void CyclesTest::unknownUnitFallsBack_data()
{
    QTest::addColumn<Units>("units");
    QTest::addColumn<Collected>("collected");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    const Collected all{true, true, true, true, true};
    // A kind uses its own unit when it is known, after trimming. Otherwise it takes the effective
    // unit of the kind before it, going down toward rent.
    QTest::newRow("own unit") << Units{"月", "季", "", "", ""} << all << 1 << "季";
    QTest::newRow("own unit padded") << Units{"月", "年 ", "", "", ""} << all << 1 << "年";
    QTest::newRow("water unknown takes rent's") << Units{"半年", "xx", "", "", ""} << all << 1 << "半年";
    QTest::newRow("electricity empty takes water's") << Units{"月", "季", "", "", ""} << all << 2 << "季";
    QTest::newRow("two unknown in a row reach rent") << Units{"2月", "xx", "", "", ""} << all << 2 << "2月";
    QTest::newRow("other takes gas's") << Units{"月", "xx", "", "年", "?"} << all << 4 << "年";
    // Water is not collected, so electricity passes over water's 季 and takes rent's 月. Rent itself
    // lends whether or not its flag is set.
    QTest::newRow("an uncollected kind lends nothing")
        << Units{"月", "季", "", "", ""} << Collected{true, false, true, true, true} << 2 << "月";
    QTest::newRow("rent lends even when its flag is off")
        << Units{"年", "", "", "", ""} << Collected{false, false, false, false, false} << 3 << "年";
    // An unknown rent unit ends the chain with an empty unit, and so does a kind index outside the
    // five.
    QTest::newRow("unknown rent has no unit") << Units{"周", "", "", "", ""} << all << 0 << "";
    QTest::newRow("unknown rent leaves water none") << Units{"周", "xx", "", "", ""} << all << 1 << "";
    QTest::newRow("kind out of range") << Units{"月", "月", "月", "月", "月"} << all << 5 << "";
}

void CyclesTest::unknownUnitFallsBack()
{
    QFETCH(Units, units);
    QFETCH(Collected, collected);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    QCOMPARE(effectiveCycleUnit(units, collected, kind), expected);
}

QTEST_GUILESS_MAIN(CyclesTest)
#include "tst_cycles.moc"
