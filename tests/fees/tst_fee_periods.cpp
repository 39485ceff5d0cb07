// The takings of a range split into months, or days within one month, for the statistics chart.
#include "fee_fixture.h"
#include "fees/fee_periods.h"

#include <QtTest>

using namespace zuke;
using namespace zuke::test;

using Sums = QList<double>; // 房租, 水费, 电费, 煤费, 其它, 押金

namespace {

// Copies the six per-kind totals in the order named on `Sums`, so QCOMPARE can compare them with a
// plain list.
Sums sums(const FeeKindTotals& t)
{
    return Sums(t.byKind.begin(), t.byKind.end());
}

// ISO text keeps date comparisons readable in failure messages, and an invalid date turns into an
// empty string.
QString iso(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

} // namespace

class FeePeriodsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void step_data();
    void step();
    void periodsAgreeWithRangeTotals_data();
    void periodsAgreeWithRangeTotals();
    void amountsOfSomePeriods_data();
    void amountsOfSomePeriods();
    void databaseError();
    void chartedPeriods_data();
    void chartedPeriods();
};

void FeePeriodsTest::step_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("byDay");
    // Daily steps appear only when start and end share both month and year. The same month in
    // different years, or December into January, steps by month.
    QTest::newRow("one day") << QDate(2014, 9, 30) << QDate(2014, 9, 30) << true;
    QTest::newRow("a whole month") << QDate(2014, 2, 1) << QDate(2014, 2, 28) << true;
    QTest::newRow("two days across months") << QDate(2014, 9, 30) << QDate(2014, 10, 1) << false;
    QTest::newRow("same month, another year") << QDate(2013, 9, 1) << QDate(2014, 9, 30) << false;
    QTest::newRow("December to January") << QDate(2014, 12, 20) << QDate(2015, 1, 5) << false;
}

void FeePeriodsTest::step()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(bool, byDay);
    QCOMPARE(periodStepFor(start, end) == PeriodStep::Day, byDay);
}

void FeePeriodsTest::periodsAgreeWithRangeTotals_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("firstDays"); // of each period, in order
    QTest::addColumn<QString>("lastDay");       // of the last period
    // The first day of each month of 2014, reused by two rows below.
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << iso(QDate(2014, m, 1));
    QTest::newRow("the year by month") << "2014-01-01"
                                       << "2014-12-31" << months << "2014-12-31";
    QTest::newRow("mid-month to mid-month: the ends cut to the range")
        << "2014-03-15"
        << "2014-06-14" << QStringList{"2014-03-15", "2014-04-01", "2014-05-01", "2014-06-01"} << "2014-06-14";
    // Fourteen periods: December 2013, the twelve months of 2014, then January 2015.
    QStringList across{"2013-12-01"};
    across << months << "2015-01-01";
    QTest::newRow("across two new years") << "2013-12-01"
                                          << "2015-01-31" << across << "2015-01-31";
    QStringList june;
    for (int d = 1; d <= 30; ++d)
        june << iso(QDate(2014, 6, d));
    QTest::newRow("within one month by day") << "2014-06-01"
                                             << "2014-06-30" << june << "2014-06-30";
    QTest::newRow("two days, a time of day on the last")
        << "2014-07-30"
        << "2014-07-31" << QStringList{"2014-07-30", "2014-07-31"} << "2014-07-31";
    QTest::newRow("one day") << "2014-02-28"
                             << "2014-02-28" << QStringList{"2014-02-28"} << "2014-02-28";
    QTest::newRow("end before start: no bars") << "2014-06-30"
                                               << "2014-06-01" << QStringList{} << "";
}

// Each bar holds what the window's figures show for its days, and the bars add up to the figures of the range.
void FeePeriodsTest::periodsAgreeWithRangeTotals()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, firstDays);
    QFETCH(QString, lastDay);
    TestDb t;
    addYearOfFees(t);
    QList<PeriodTotals> periods;
    // Any database failure shows up as a false return, not as an empty list.
    QVERIFY(sumFeesByPeriod(t.db(), start, end, periods));

    QStringList gotFirstDays;
    for (const PeriodTotals& p : periods)
        gotFirstDays << iso(p.first);
    QCOMPARE(gotFirstDays, firstDays);
    // Nothing more to check when no periods came back, as for an end before its start.
    if (periods.isEmpty())
        return;
    QCOMPARE(iso(periods.last().last), lastDay);

    // One running total per kind. The bars must sum to the figures of the whole range.
    Sums added(6, 0.0);
    for (qsizetype i = 0; i < periods.size(); ++i) {
        const PeriodTotals& p = periods[i];
        if (i + 1 < periods.size())
            QCOMPARE(p.last.addDays(1), periods[i + 1].first); // no day left out or counted twice
        FeeKindTotals figures;
        QVERIFY(sumFeesByKind(t.db(), iso(p.first), iso(p.last), figures));
        // Each bar is checked against the same range summed directly, so both paths must share the
        // same day boundaries.
        QCOMPARE(sums(p.totals), sums(figures));
        for (int k = 0; k < 6; ++k)
            added[k] += p.totals.byKind[k];
    }
    FeeKindTotals whole;
    QVERIFY(sumFeesByKind(t.db(), start, end, whole));
    for (int k = 0; k < 6; ++k)
        QCOMPARE(added[k], whole.byKind[k]);
}

void FeePeriodsTest::amountsOfSomePeriods_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // Index into the returned periods: months count from 0, so 5 is June. By day, 30 is the 31st.
    QTest::addColumn<int>("period");
    QTest::addColumn<Sums>("expected");
    QTest::newRow("January: both rents, gas, the deposit")
        << "2014-01-01"
        << "2014-12-31" << 0 << Sums{2700, 21.5, 63.25, 45.5, 0, 3000};
    QTest::newRow("June: the refund on its last day") << "2014-01-01"
                                                      << "2014-12-31" << 5 << Sums{2700, 26.5, 0, 0, 0, -1000};
    QTest::newRow("July: the payment with a time of day") << "2014-01-01"
                                                          << "2014-12-31" << 6 << Sums{1500, 27.5, 81.25, 0, 50, 0};
    QTest::newRow("August: an unknown kind code left out") << "2014-01-01"
                                                           << "2014-12-31" << 7 << Sums{1500, 28.5, 84.25, 0, 0, 0};
    QTest::newRow("December 2013 outside a 2014 range is not counted")
        << "2014-01-01"
        << "2014-01-31" << 0 << Sums{1500, 0, 0, 0, 0, 3000};
    QTest::newRow("the 31st of July by day") << "2014-07-01"
                                             << "2014-07-31" << 30 << Sums{0, 0, 81.25, 0, 50, 0};
    QTest::newRow("December 2013, the first bar of a range across the year")
        << "2013-12-01"
        << "2014-02-28" << 0 << Sums{1500, 0, 0, 0, 0, 0};
}

void FeePeriodsTest::amountsOfSomePeriods()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, period);
    QFETCH(Sums, expected);
    TestDb t;
    addYearOfFees(t);
    QList<PeriodTotals> periods;
    QVERIFY(sumFeesByPeriod(t.db(), start, end, periods));
    // Guards the index, so a short list fails cleanly instead of reading out of range.
    QVERIFY(period < periods.size());
    QCOMPARE(sums(periods[period].totals), expected);
}

void FeePeriodsTest::databaseError()
{
    TestDb t;
    addYearOfFees(t);
    // Without the `Fee` table the query cannot run, and `sumFeesByPeriod` must return false.
    QVERIFY(t.db().execute(QStringLiteral("DROP TABLE Fee")));
    QList<PeriodTotals> periods;
    QVERIFY(!sumFeesByPeriod(t.db(), QStringLiteral("2014-01-01"), QStringLiteral("2014-12-31"), periods));
}

void FeePeriodsTest::chartedPeriods_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("first"); // of the charted periods; empty: none
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("count");
    QTest::newRow("all years: from the first month with payments to the last") << "1900-01-01"
                                                                               << "2099-12-31"
                                                                               << "2013-06-01"
                                                                               << "2015-01-31" << 20;
    QTest::newRow("two years keep their empty months") << "2013-01-01"
                                                       << "2014-12-31"
                                                       << "2013-01-01"
                                                       << "2014-12-31" << 24;
    QTest::newRow("more than two years are trimmed, the ends still cut to the range") << "2012-06-15"
                                                                                      << "2015-01-15"
                                                                                      << "2013-06-01"
                                                                                      << "2015-01-15" << 20;
    QTest::newRow("a long range without payments draws nothing") << "1990-01-01"
                                                                 << "1999-12-31"
                                                                 << ""
                                                                 << "" << 0;
    QTest::newRow("days of a month are all drawn") << "2014-07-01"
                                                   << "2014-07-31"
                                                   << "2014-07-01"
                                                   << "2014-07-31" << 31;
}

void FeePeriodsTest::chartedPeriods()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, count);
    TestDb t;
    addYearOfFees(t);
    QList<PeriodTotals> periods;
    QVERIFY(sumFeesByPeriod(t.db(), start, end, periods));
    // The charted list is derived from the full period list. The check covers how many bars remain
    // and where the first and last of them lie.
    const QList<PeriodTotals> charted = zuke::chartedPeriods(periods);
    QCOMPARE(charted.size(), count);
    // No first or last day to check when nothing is charted.
    if (count == 0)
        return;
    QCOMPARE(iso(charted.first().first), first);
    QCOMPARE(iso(charted.last().last), last);
}

QTEST_MAIN(FeePeriodsTest)
#include "tst_fee_periods.moc"
