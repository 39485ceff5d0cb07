// Collecting cycles in the fee window and the arrears status that follows from the paid-to dates it stores:
// whatever day a tenancy started on, a collected cycle clears that cycle.
#include "core/cycles.h"
#include "core/helpers.h"
#include "core/peizhi.h"
#include "fees/fee_calc.h"
#include "rooms/arrears.h"

#include <QtTest>

using namespace zuke;

namespace {

// Sets intHaveShui, intHaveDian, intHaveMei and intHaveOther to 1 and leaves the rest of PeiZhi at
// its defaults; every emptyFeeRow and blnQianFee call below gets these same settings.
PeiZhi allCollected()
{
    PeiZhi p;
    p.intHaveShui = p.intHaveDian = p.intHaveMei = p.intHaveOther = 1;
    return p;
}

// Every charge kind gets the same unit and the same paid-to date, both written with strDateText
// like the stored rows; the rent, other and reading figures are fixed values that no check in this
// file depends on.
TenancyFeeView tenancyFrom(const QDate& start, const QString& unit, const QDate& paidTo)
{
    TenancyFeeView t;
    t.start = strDateText(start);
    t.units.fill(unit);
    t.paidTo.fill(strDateText(paidTo));
    t.readings = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    t.zujin = QStringLiteral("1000");
    t.other = QStringLiteral("10");
    return t;
}

// The tenancy as the room list reads it, every charge paid to `paidTo`.
ArrearsInput arrearsOf(const TenancyFeeView& t)
{
    ArrearsInput a;
    a.czStart = dateFromText(t.start);
    // Both pointer tables list the fields in kind order (rent, water, electricity, gas, other), so
    // index k pairs t.units[k] and t.paidTo[k] with the matching field; reordering one table would
    // give a charge another charge's unit or date.
    QString* units[] = {&a.czZjUnit, &a.czShuiUnit, &a.czDianUnit, &a.czMeiUnit, &a.czOtherUnit};
    QDate* dates[] = {&a.czZjTo, &a.czShuiTo, &a.czDianTo, &a.czMeiTo, &a.czOtherTo};
    for (int k = 0; k < kChargeKindCount; ++k) {
        *units[k] = t.units[k];
        *dates[k] = dateFromText(t.paidTo[k]);
    }
    return a;
}

// The arrears bit for each kind, indexed in the same kind order, so unknownUnits can test the bit
// of whichever kind a row names.
const int kBits[] = {RentBit, WaterBit, ElectricityBit, GasBit, OtherBit};

// One collection of `kind` in a freshly opened window: `steps` presses of the add-cycle button.
FeeRowForm collect(int kind, const TenancyFeeView& t, int steps)
{
    // A fresh row as the window opens it from the stored paid-to date; marking it checked stands
    // for ticking the charge before pressing.
    FeeRowForm row = emptyFeeRow(kind, t, allCollected());
    row.checked = true;
    // Each stepCycle(…, true) is one press of add-cycle on the same row, so `steps` presses add
    // that many cycles to a single payment.
    for (int i = 0; i < steps; ++i)
        stepCycle(kind, row, true);
    return row;
}

} // namespace

// Three data-driven tests; QtTest runs each _data slot first to fill the rows its test slot
// fetches.
class PaidCyclesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void consecutivePayments_data();
    void consecutivePayments();
    void partOfACycle_data();
    void partOfACycle();
    void unknownUnits_data();
    void unknownUnits();
};

// Each generated row starts with the tenancy paid to the day before its start, so the first
// payment opens on the start date. The expected ends are the start moved on by one, two and three
// cycles, less a day, each counted from the start and not from the previous end: for 2026-01-31
// and 月 they are Feb 28 − 1 = 02-27, Mar 31 − 1 = 03-30 and Apr 30 − 1 = 04-29, so the short
// February does not pull the later ends earlier.
void PaidCyclesTest::consecutivePayments_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QDate>("paidTo");
    QTest::addColumn<QStringList>("ends"); // the paid-to date after each one-cycle payment

    struct Row
    {
        const char* start;
        const char* unit;
        QStringList ends;
    };
    const Row rows[] = {
        {"2026-01-01", "月", {"2026-01-31", "2026-02-28", "2026-03-31"}},
        {"2026-01-01", "2月", {"2026-02-28", "2026-04-30", "2026-06-30"}},
        {"2026-01-01", "季", {"2026-03-31", "2026-06-30", "2026-09-30"}},
        {"2026-01-01", "半年", {"2026-06-30", "2026-12-31", "2027-06-30"}},
        {"2026-01-01", "年", {"2026-12-31", "2027-12-31"}},
        {"2026-01-28", "月", {"2026-02-27", "2026-03-27", "2026-04-27"}},
        {"2026-01-28", "2月", {"2026-03-27", "2026-05-27", "2026-07-27"}},
        {"2026-01-28", "季", {"2026-04-27", "2026-07-27", "2026-10-27"}},
        {"2026-01-28", "半年", {"2026-07-27", "2027-01-27", "2027-07-27"}},
        {"2026-01-28", "年", {"2027-01-27", "2028-01-27"}},
        {"2026-01-29", "月", {"2026-02-27", "2026-03-28", "2026-04-28"}},
        {"2026-01-29", "2月", {"2026-03-28", "2026-05-28", "2026-07-28"}},
        {"2026-01-29", "季", {"2026-04-28", "2026-07-28", "2026-10-28"}},
        {"2026-01-29", "半年", {"2026-07-28", "2027-01-28", "2027-07-28"}},
        {"2026-01-29", "年", {"2027-01-28", "2028-01-28"}},
        {"2026-01-30", "月", {"2026-02-27", "2026-03-29", "2026-04-29"}},
        {"2026-01-30", "2月", {"2026-03-29", "2026-05-29", "2026-07-29"}},
        {"2026-01-30", "季", {"2026-04-29", "2026-07-29", "2026-10-29"}},
        {"2026-01-30", "半年", {"2026-07-29", "2027-01-29", "2027-07-29"}},
        {"2026-01-30", "年", {"2027-01-29", "2028-01-29"}},
        {"2026-01-31", "月", {"2026-02-27", "2026-03-30", "2026-04-29"}},
        {"2026-01-31", "2月", {"2026-03-30", "2026-05-30", "2026-07-30"}},
        {"2026-01-31", "季", {"2026-04-29", "2026-07-30", "2026-10-30"}},
        {"2026-01-31", "半年", {"2026-07-30", "2027-01-30", "2027-07-30"}},
        {"2026-01-31", "年", {"2027-01-30", "2028-01-30"}},
        {"2026-08-31", "月", {"2026-09-29", "2026-10-30", "2026-11-29"}},
        {"2026-08-31", "2月", {"2026-10-30", "2026-12-30", "2027-02-27"}},
        {"2026-08-31", "季", {"2026-11-29", "2027-02-27", "2027-05-30"}},
        {"2026-08-31", "半年", {"2027-02-27", "2027-08-30", "2028-02-28"}},
        {"2026-08-31", "年", {"2027-08-30", "2028-08-30"}},
        {"2028-02-29", "月", {"2028-03-28", "2028-04-28", "2028-05-28"}},
        {"2028-02-29", "2月", {"2028-04-28", "2028-06-28", "2028-08-28"}},
        {"2028-02-29", "季", {"2028-05-28", "2028-08-28", "2028-11-28"}},
        {"2028-02-29", "半年", {"2028-08-28", "2029-02-27", "2029-08-28"}},
        {"2028-02-29", "年", {"2029-02-27", "2030-02-27"}},
    };
    for (const Row& r : rows) {
        const QDate start = QDate::fromString(QString::fromLatin1(r.start), Qt::ISODate);
        // The row name joins start and unit, and addDays(-1) gives the paid-to date before any
        // payment.
        QTest::addRow("%s %s", r.start, r.unit) << start << QString::fromUtf8(r.unit) << start.addDays(-1) << r.ends;
    }
    // 11-29 is the tenth monthly end (Nov 30 − 1). The next ends are still counted from the 31st:
    // Dec 31 − 1, Jan 31 − 1 and Feb 28 − 1. They are not counted on from 11-29.
    QTest::newRow("31st, paid to the end of November")
        << QDate(2026, 1, 31) << "月" << QDate(2026, 11, 29) << QStringList{"2026-12-30", "2027-01-30", "2027-02-27"};
}

void PaidCyclesTest::consecutivePayments()
{
    QFETCH(QDate, start);
    QFETCH(QString, unit);
    QFETCH(QDate, paidTo);
    QFETCH(QStringList, ends);
    TenancyFeeView t = tenancyFrom(start, unit, paidTo);
    // Each round pays one cycle of all five kinds, starting from the dates the previous round
    // stored; writing row.end back into paidTo is what makes the next round start where this one
    // ended.
    for (qsizetype i = 0; i < ends.size(); ++i) {
        for (int kind = KindRent; kind <= KindOther; ++kind) {
            const FeeRowForm row = collect(kind, t, 1);
            QCOMPARE(row.end, ends[i]);
            // A single press must count exactly one cycle, even when the cycle's end was clamped
            // by a short month.
            QCOMPARE(row.count, QStringLiteral("1"));
            t.paidTo[kind] = row.end;
        }
        const ArrearsInput a = arrearsOf(t);
        const QDate stored = dateFromText(ends[i]);
        // Rent is paid in advance: clear to its paid-to date. The others are billed after the cycle: clear
        // until the end of the next cycle, which is where the next payment will end.
        QCOMPARE(blnQianFee(a, allCollected(), stored), 0);
        // One day past the stored date only rent is overdue: the result must be RentBit alone,
        // with no other bit set.
        QCOMPARE(blnQianFee(a, allCollected(), stored.addDays(1)), int(RentBit));
        // The end of the next single water payment, taken from the window itself, is the date
        // chargeDueDate must report for the cycle after `stored`.
        const QDate nextEnd = dateFromText(collect(KindWater, t, 1).end);
        QCOMPARE(chargeDueDate(start, unit, stored), nextEnd);
        // Up to and including nextEnd, no charge but rent is overdue; masking RentBit out must
        // leave nothing.
        QCOMPARE(blnQianFee(a, allCollected(), nextEnd) & ~RentBit, 0);
        // One day later every charge is overdue at once, which the test expects as 31.
        QCOMPARE(blnQianFee(a, allCollected(), nextEnd.addDays(1)), 31);
    }
    // Several cycles in one payment end on the same day as as many single payments.
    const FeeRowForm several = collect(KindWater, tenancyFrom(start, unit, paidTo), int(ends.size()));
    // For example, for 2026-01-31 and 月, three presses must land on 04-29 and count "3", the same
    // as three separate payments.
    QCOMPARE(several.end, ends.last());
    QCOMPARE(several.count, QString::number(ends.size()));
}

// Each pick covers part of a cycle, and the expected counts equal the covered days over the
// cycle's days, to two places. Take 2026-01-30 by 季, whose cycles run Jan 30–Apr 29 and Apr 30–Jul
// 29 (91 days). A pick of Jun 1 covers one whole cycle plus 33 of the 91 days, giving 1.36. That
// leaves 58 of 91 days, 0.64, for the next add.
void PaidCyclesTest::partOfACycle_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QDate>("picked");      // an end picked in a first payment
    QTest::addColumn<QString>("pickCount"); // the count that pick shows
    QTest::addColumn<QStringList>("steps"); // end and count after each add in the next payment

    // Jan 31–Feb 13 is 14 of the 28 days up to Feb 27, so the pick counts 0.50 and the next add
    // completes the other 0.50.
    QTest::newRow("31st, half of February") << QDate(2026, 1, 31) << "月" << QDate(2026, 2, 13) << "0.50"
                                            << QStringList{"2026-02-27", "0.50", "2026-03-30", "1.50"};
    QTest::newRow("1st, half of September") << QDate(2014, 9, 1) << "月" << QDate(2014, 9, 15) << "0.50"
                                            << QStringList{"2014-09-30", "0.50", "2014-10-31", "1.50"};
    QTest::newRow("30th, a quarter and a third") << QDate(2026, 1, 30) << "季" << QDate(2026, 6, 1) << "1.36"
                                                 << QStringList{"2026-07-29", "0.64", "2026-10-29", "1.64"};
    // After the first full year, Feb 28 to Aug 28 2029 is 182 of the 365 days to 2030-02-27, shown
    // as 0.50; with only one step pair, the removal loop below does not run.
    QTest::newRow("29 February, year and a half")
        << QDate(2028, 2, 29) << "年" << QDate(2029, 8, 28) << "1.50" << QStringList{"2030-02-27", "0.50"};
}

void PaidCyclesTest::partOfACycle()
{
    QFETCH(QDate, start);
    QFETCH(QString, unit);
    QFETCH(QDate, picked);
    QFETCH(QStringList, steps);
    // Paid to the day before start, so the first pick is measured from the start date.
    TenancyFeeView t = tenancyFrom(start, unit, start.addDays(-1));
    FeeRowForm first = emptyFeeRow(KindElectricity, t, allCollected());
    // A first payment that ends on a picked date instead of a boundary; its count is checked
    // against pickCount.
    pickRowEnd(KindElectricity, first, picked);
    QTEST(first.count, "pickCount");
    t.paidTo[KindElectricity] = first.end;

    // The next payment opens from the part-cycle end that the first payment stored.
    FeeRowForm next = emptyFeeRow(KindElectricity, t, allCollected());
    // steps holds end and count in pairs; the first add must reach the next boundary, and each
    // later add goes on by a whole cycle.
    for (qsizetype i = 0; i + 1 < steps.size(); i += 2) {
        stepCycle(KindElectricity, next, true);
        QCOMPARE(next.end, steps[i]);
        QCOMPARE(next.count, steps[i + 1]);
    }
    // The next payment after it starts on a boundary again and counts whole cycles.
    t.paidTo[KindElectricity] = next.end;
    const QDate stored = dateFromText(next.end);
    // Once paid to a boundary, electricity is not overdue on the day after it.
    QVERIFY(!(blnQianFee(arrearsOf(t), allCollected(), stored.addDays(1)) & ElectricityBit));
    // A payment from that boundary counts a whole cycle as "1", not a fraction.
    QCOMPARE(collect(KindElectricity, t, 1).count, QStringLiteral("1"));
    // Removing the cycles again goes back through the boundaries to nothing.
    for (qsizetype i = steps.size() - 4; i >= 0; i -= 2) {
        stepCycle(KindElectricity, next, false);
        QCOMPARE(next.end, steps[i]);
        QCOMPARE(next.count, steps[i + 1]);
    }
    // The last removal undoes the part-cycle add and lands on the first payment's picked end with
    // count "0", not on an earlier boundary.
    stepCycle(KindElectricity, next, false);
    QCOMPARE(next.end, strDateText(picked));
    QCOMPARE(next.count, QStringLiteral("0"));
}

// A kind whose unit the stepping does not accept borrows another kind's unit. Water's 周 takes
// rent's 季 and ends 2026-04-29. Other's 旬 takes gas's 半年 and ends 2026-07-30, not rent's quarter.
// An unaccepted rent unit, or a water unit with nothing usable to borrow, is refused, leaving end
// at 2026-01-30 and count 0. `refused` is the message expected back, empty when the step is
// accepted.
void PaidCyclesTest::unknownUnits_data()
{
    QTest::addColumn<QStringList>("units"); // rent, water, electricity, gas, other
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("end"); // after one add-cycle press, from 2026-01-30
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("refused");

    QTest::newRow("water falls back on rent")
        << QStringList{"季", "周", "月", "月", "月"} << int(KindWater) << "2026-04-29"
        << "1"
        << "";
    QTest::newRow("other falls back on gas")
        << QStringList{"季", "月", "月", "半年", "旬"} << int(KindOther) << "2026-07-30"
        << "1"
        << "";
    QTest::newRow("unknown rent is refused")
        << QStringList{"周", "月", "月", "月", "月"} << int(KindRent) << "2026-01-30"
        << "0"
        << "房租的周期单位无效，请先在改租中选择周期单位！";
    QTest::newRow("nothing to fall back on")
        << QStringList{"周", "", "月", "月", "月"} << int(KindWater) << "2026-01-30"
        << "0"
        << "水费的周期单位无效，请先在改租中选择周期单位！";
}

void PaidCyclesTest::unknownUnits()
{
    QFETCH(QStringList, units);
    QFETCH(int, kind);
    QFETCH(QString, refused);
    // Start 2026-01-31, paid to 01-30; the empty unit is replaced per kind from the row.
    TenancyFeeView t = tenancyFrom(QDate(2026, 1, 31), QString(), QDate(2026, 1, 30));
    for (int k = 0; k < kChargeKindCount; ++k)
        t.units[k] = units[k];
    FeeRowForm row = emptyFeeRow(kind, t, allCollected());
    row.checked = true;
    // stepCycle returns the refusal message, or an empty string when it steps.
    QCOMPARE(stepCycle(kind, row, true), refused);
    QTEST(row.end, "end");
    QTEST(row.count, "count");
    // A picked end is not kept when the cycles cannot be counted, so no period of no cycles is posted.
    FeeRowForm picked = emptyFeeRow(kind, t, allCollected());
    picked.checked = true;
    // pickRowEnd must give the same answer as stepCycle for the same units.
    QCOMPARE(pickRowEnd(kind, picked, QDate(2026, 3, 15)), refused);
    if (!refused.isEmpty()) {
        // On refusal the picked end is dropped and the row keeps the paid-to date; validateFeeForm
        // then rejects the form with the same message.
        QCOMPARE(picked.end, QStringLiteral("2026-01-30"));
        FeeForm form;
        form.rows[kind] = picked;
        const FeeCheck check = validateFeeForm(form);
        QVERIFY(!check.ok);
        QCOMPARE(check.message, refused);
    }
    // The room list counts the charge in the same unit the window steps it in.
    t.paidTo[kind] = row.end;
    const int bit = kBits[kind];
    const QDate stored = dateFromText(row.end);
    const bool overdueNextDay = blnQianFee(arrearsOf(t), allCollected(), stored.addDays(1)) & bit;
    // Overdue the next day when the step was refused, since the stored date did not move, or for
    // rent, which is paid ahead. An accepted borrowed unit must leave the charge clear, so
    // blnQianFee has to use the same fallback.
    QCOMPARE(overdueNextDay, !refused.isEmpty() || kind == KindRent);
}

QTEST_GUILESS_MAIN(PaidCyclesTest)
#include "tst_paid_cycles.moc"
