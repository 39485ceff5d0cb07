// Money taken per kind over a range of payment dates.
#include "fee_fixture.h"
#include "fees/fee_totals.h"

#include <QtTest>

using namespace zuke;
using namespace zuke::test;

using Sums = QList<double>; // 房租, 水费, 电费, 煤费, 其它, 押金

class FeeTotalsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sums_data();
    void sums();
    void databaseError();
    void timeOfDayCountsOnItsDay();
};

void FeeTotalsTest::sums_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<Sums>("expected");
    // Both end days are inclusive, so the 40.5 water paid on 30 September counts. Deposit nets to
    // 0 because the -2000 refund in the lone-refund row is balanced by other deposit money in the
    // same month.
    QTest::newRow("September: both end days counted, neighbours not, deposit nets out")
        << "2014-09-01"
        << "2014-09-30" << Sums{1500, 40.5, 0, 30, 120, 0};
    QTest::newRow("a year without payments") << "2013-01-01"
                                             << "2013-12-31" << Sums{0, 0, 0, 0, 0, 0};
    // A one-day range still takes that day's payments: only the 40.5 water falls on 2014-09-30.
    QTest::newRow("one day, the last of the month") << "2014-09-30"
                                                    << "2014-09-30" << Sums{0, 40.5, 0, 0, 0, 0};
    // Rent 1500 and the -2000 refund are the only payments between these dates; the refund stays
    // negative in the deposit column.
    QTest::newRow("a lone refund") << "2014-09-02"
                                   << "2014-09-10" << Sums{1500, 0, 0, 0, 0, -2000};
    // Over all dates, rent doubles to 3000 and electricity shows 92.5, so addSeptemberFees also
    // records money outside September.
    QTest::newRow("all years, past tenancy included") << "1900-01-01"
                                                      << "2099-12-31" << Sums{3000, 40.5, 92.5, 30, 120, 0};
    // A reversed range is not an error: the call still succeeds and every kind sums to zero.
    QTest::newRow("start after end finds nothing") << "2014-09-30"
                                                   << "2014-09-01" << Sums{0, 0, 0, 0, 0, 0};
}

void FeeTotalsTest::sums()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(Sums, expected);
    TestDb t;
    addSeptemberFees(t);
    FeeKindTotals totals;
    QVERIFY(sumFeesByKind(t.db(), start, end, totals));
    // byKind is copied into a Sums list, so one QCOMPARE checks every kind's sum in the order of
    // the Sums columns.
    QCOMPARE(Sums(totals.byKind.begin(), totals.byKind.end()), expected);
}

void FeeTotalsTest::databaseError()
{
    TestDb t;
    addSeptemberFees(t);
    // Without the Fee table the query fails, and sumFeesByKind must report this by returning
    // false.
    QVERIFY(t.db().execute(QStringLiteral("DROP TABLE Fee")));
    FeeKindTotals totals;
    QVERIFY(!sumFeesByKind(t.db(), QStringLiteral("2014-09-01"), QStringLiteral("2014-09-30"), totals));
}

void FeeTotalsTest::timeOfDayCountsOnItsDay()
{
    // Files of the Windows program may give payment dates with a time of day.
    TestDb t;
    const qint64 cz = t.addTenancy(t.addRoom(QStringLiteral("101")), true, QStringLiteral("张三"));
    // A time late on the last day still falls within a range that ends that day, while midnight of
    // the next day belongs only to the next day's range.
    t.addFee(cz, QStringLiteral("水费"), 12.5f, QStringLiteral("2014-09-30 18:30:00"));
    t.addFee(cz, QStringLiteral("房租"), 1500, QStringLiteral("2014-10-01 00:00:00"));
    FeeKindTotals totals;
    QVERIFY(sumFeesByKind(t.db(), QStringLiteral("2014-09-01"), QStringLiteral("2014-09-30"), totals));
    QCOMPARE(Sums(totals.byKind.begin(), totals.byKind.end()), (Sums{0, 12.5, 0, 0, 0, 0}));
    // totals is reused, so this second check also expects each call to replace the earlier sums
    // rather than add to them.
    QVERIFY(sumFeesByKind(t.db(), QStringLiteral("2014-10-01"), QStringLiteral("2014-10-01"), totals));
    QCOMPARE(Sums(totals.byKind.begin(), totals.byKind.end()), (Sums{1500, 0, 0, 0, 0, 0}));
}

QTEST_GUILESS_MAIN(FeeTotalsTest)
#include "tst_fee_totals.moc"
