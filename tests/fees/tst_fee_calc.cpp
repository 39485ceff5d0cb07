// The fee window's figures, checks and invoice text, without the window.
#include "core/peizhi.h"
#include "fees/fee_calc.h"

#include <QtTest>

using namespace zuke;

// Registers FeeBox with the meta-type system so it can serve as a QTest data column and be fetched
// with QFETCH and QTEST.
Q_DECLARE_METATYPE(zuke::FeeBox)

namespace {

// A tenancy starting 2014-09-01 and paid up to 2014-08-31 for every kind, so each row's period
// begins the day after and starts out empty. Readings are 100 for water, 2000 for electricity and
// 50 for gas; rent is 1500, the other fee 30 and the deposit 2000.
TenancyFeeView tenancy()
{
    TenancyFeeView t;
    t.start = QStringLiteral("2014-09-01");
    // Units by kind index: rent, water and electricity monthly, gas half-yearly, other quarterly.
    t.units = {QStringLiteral("月"), QStringLiteral("月"), QStringLiteral("月"), QStringLiteral("半年"),
               QStringLiteral("季")};
    t.paidTo.fill(QStringLiteral("2014-08-31"));
    t.readings = {QStringLiteral("100"), QStringLiteral("2000"), QStringLiteral("50")};
    t.zujin = QStringLiteral("1500");
    t.other = QStringLiteral("30");
    t.yajin = QStringLiteral("2000");
    return t;
}

// Rates the expected figures are built from: water 2.5 a unit with 4 shared per cycle, electricity
// 0.55 a unit with 10 shared, gas 3 a unit.
PeiZhi settings()
{
    PeiZhi p;
    p.ShuiRate = 2.5f;
    p.ShuiOutRate = 4;
    p.DianFengRate = 0.55f;
    p.DianGuRate = 10;
    p.MeiRate = 3;
    return p;
}

// Every kind's row as emptyFeeRow builds it from the tenancy above, with nothing checked; this pay
// date is what posted records carry as feeDate.
FeeForm emptyForm()
{
    FeeForm f;
    for (int k = 0; k < KindCount; ++k)
        f.rows[k] = emptyFeeRow(k, tenancy(), settings());
    f.payDate = QStringLiteral("2014-09-03");
    return f;
}

// A form in which every kind is checked and would pass every check.
FeeForm validForm()
{
    FeeForm f = emptyForm();
    // Each periodic row is moved on one cycle so its period ends after it starts; an empty period
    // would fail validation. The deposit has no cycle.
    for (int k = 0; k < KindCount; ++k) {
        f.rows[k].checked = true;
        if (k != KindDeposit)
            stepCycle(k, f.rows[k], true);
    }
    // Water's end reading is raised to 110 over a start of 100, and applyReadings recomputes its
    // amount. Electricity and gas keep equal readings, which still pass because the end is not
    // less than the start.
    f.rows[KindWater].qmz = QStringLiteral("110");
    applyReadings(KindWater, f.rows[KindWater]);
    f.rows[KindDeposit].amount = QStringLiteral("2000");
    return f;
}

// "water.qmz=90": sets one text of one row.
void apply(FeeForm& f, const QString& change)
{
    // The value is everything after the first '=', so a value may itself contain '='.
    const QString target = change.section(QLatin1Char('='), 0, 0);
    const QString value = change.section(QLatin1Char('='), 1);
    static const QStringList kinds = {QStringLiteral("rent"), QStringLiteral("water"), QStringLiteral("elec"),
                                      QStringLiteral("gas"),  QStringLiteral("other"), QStringLiteral("deposit")};
    // The position in this list is used directly as the row index, so its order must match the
    // kind values: rent, water, electricity, gas, other, deposit.
    const int kind = kinds.indexOf(target.section(QLatin1Char('.'), 0, 0));
    QVERIFY2(kind >= 0, qPrintable(change));
    FeeRowForm& row = f.rows[kind];
    // The field is the text after the first '.'; an unknown field name fails the calling test.
    const QString field = target.section(QLatin1Char('.'), 1);
    if (field == QLatin1String("checked"))
        row.checked = value == QLatin1String("1");
    else if (field == QLatin1String("end"))
        row.end = value;
    else if (field == QLatin1String("qcz"))
        row.qcz = value;
    else if (field == QLatin1String("qmz"))
        row.qmz = value;
    else if (field == QLatin1String("amount"))
        row.amount = value;
    else if (field == QLatin1String("shared"))
        row.sharedAmount = value;
    else
        QFAIL(qPrintable(change));
}

} // namespace

class FeeCalcTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyRowFromTenancy();
    void threeRentCycles();
    void pickedEnd_data();
    void pickedEnd();
    void meteredAndShared_data();
    void meteredAndShared();
    void removeOnEmptyKeepsTypedAmount();
    void uncheckResetsRow();
    void total_data();
    void total();
    void modifySplit_data();
    void modifySplit();
    void invoiceText();
    void invoiceTextGasAndLongUnit();
    void validation_data();
    void validation();
    void readingsMustBeNumbers_data();
    void readingsMustBeNumbers();
    void numericText_data();
    void numericText();
    void recordsToPost();
    void modifiedRecordAndListRow();
};

void FeeCalcTest::emptyRowFromTenancy()
{
    // An empty row shows an empty period (start the day after the paid-to date, end equal to it),
    // a count of 0, the rate from the settings, and both readings at the tenancy's value.
    const FeeRowForm water = emptyFeeRow(KindWater, tenancy(), settings());
    QCOMPARE(water.start, QStringLiteral("2014-09-01"));
    QCOMPARE(water.end, QStringLiteral("2014-08-31"));
    QCOMPARE(water.count, QStringLiteral("0"));
    QCOMPARE(water.price, QStringLiteral("2.5"));
    QCOMPARE(water.sharedRate, QStringLiteral("4"));
    QCOMPARE(water.qcz, QStringLiteral("100"));
    QCOMPARE(water.qmz, QStringLiteral("100"));
    QCOMPARE(water.amount, QStringLiteral("0.0"));
    QCOMPARE(emptyFeeRow(KindElectricity, tenancy(), settings()).price, QStringLiteral("0.55"));
    // The deposit's price comes from the tenancy's deposit, not from the settings.
    QCOMPARE(emptyFeeRow(KindDeposit, tenancy(), settings()).price, QStringLiteral("2000"));
    QCOMPARE(emptyFeeRow(KindGas, tenancy(), settings()).unit, QStringLiteral("半年"));
}

void FeeCalcTest::threeRentCycles()
{
    FeeForm f = emptyForm();
    f.rows[KindRent].checked = true;
    for (int i = 0; i < 3; ++i)
        stepCycle(KindRent, f.rows[KindRent], true);
    QCOMPARE(f.rows[KindRent].end, QStringLiteral("2014-11-30"));
    QCOMPARE(f.rows[KindRent].count, QStringLiteral("3"));
    QCOMPARE(f.rows[KindRent].amount, QStringLiteral("4500.0"));
    QCOMPARE(totalText(f), QStringLiteral("4500.0"));
    // Stepping back removes one month: the end becomes 2014-10-31 and the amount 2 × 1500 =
    // 3000.0.
    stepCycle(KindRent, f.rows[KindRent], false);
    QCOMPARE(f.rows[KindRent].end, QStringLiteral("2014-10-31"));
    QCOMPARE(f.rows[KindRent].amount, QStringLiteral("3000.0"));
}

void FeeCalcTest::pickedEnd_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("shared");
    // 2014-09-15 covers 15 of September's 30 days, a count of 0.50, and 1500 × 0.50 = 750.0.
    QTest::newRow("rent half month") << int(KindRent) << QDate(2014, 9, 15) << "2014-09-15"
                                     << "0.50"
                                     << "750.0"
                                     << "0.0";
    // A full September plus 10 of October's 31 days is about 1.3226, shown as 1.32; the amount
    // uses the shown count, 1500 × 1.32 = 1980.0, not 1983.9.
    QTest::newRow("rent shown count multiplies") << int(KindRent) << QDate(2014, 10, 10) << "2014-10-10"
                                                 << "1.32"
                                                 << "1980.0"
                                                 << "0.0";
    // A date before the period is clamped to the empty period's end, and the count is shown as "0"
    // without decimals.
    QTest::newRow("rent before the period") << int(KindRent) << QDate(2014, 8, 20) << "2014-08-31"
                                            << "0"
                                            << "0.0"
                                            << "0.0";
    // Picking exactly the paid-to date gives a count of "0.00" with two decimals, unlike the
    // clamped case above.
    QTest::newRow("day before start") << int(KindRent) << QDate(2014, 8, 31) << "2014-08-31"
                                      << "0.00"
                                      << "0.0"
                                      << "0.0";
    // Half a month of water gives a shared amount of 0.50 × 4 = 2.0; the metered amount stays 0.0
    // because both readings are still 100.
    QTest::newRow("water shared part") << int(KindWater) << QDate(2014, 9, 15) << "2014-09-15"
                                       << "0.50"
                                       << "0.0"
                                       << "2.0";
    // 2014-09-01 to 2014-11-30 is one whole quarter, so the count is 1.00 and the amount 30.0.
    QTest::newRow("other per quarter") << int(KindOther) << QDate(2014, 11, 30) << "2014-11-30"
                                       << "1.00"
                                       << "30.0"
                                       << "0.0";
}

void FeeCalcTest::pickedEnd()
{
    QFETCH(int, kind);
    QFETCH(QDate, picked);
    FeeRowForm row = emptyFeeRow(kind, tenancy(), settings());
    row.checked = true;
    stepCycle(kind, row, true); // a picked date replaces whatever was there
    if (kind == KindRent || kind == KindOther)
        QVERIFY(row.amount != QLatin1String("0.0"));
    pickRowEnd(kind, row, picked);
    QTEST(row.end, "end");
    QTEST(row.count, "count");
    QTEST(row.amount, "amount");
    QTEST(row.sharedAmount, "shared");
}

void FeeCalcTest::meteredAndShared_data()
{
    QTest::addColumn<QString>("qcz");
    QTest::addColumn<QString>("qmz");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<QString>("metered");
    QTest::addColumn<QString>("shared");
    QTest::addColumn<QString>("total");
    // (113 − 100) × 2.5 = 32.5 metered, 2 cycles × 4 = 8.0 shared, and 40.5 in total.
    QTest::newRow("rate 2.5, 13 used, two cycles") << "100"
                                                   << "113" << 2 << "32.5"
                                                   << "8.0"
                                                   << "40.5";
    // A falling reading is not rejected here: (90 − 100) × 2.5 = −25.0, plus 4.0 shared, gives
    // −21.0.
    QTest::newRow("end below start goes negative") << "100"
                                                   << "90" << 1 << "-25.0"
                                                   << "4.0"
                                                   << "-21.0";
    // "113.5abc" is read as 113.5, so 13.5 × 2.5 = 33.75, shown as 33.8; with no cycles the shared
    // part is 0.0.
    QTest::newRow("lenient reading") << "100"
                                     << "113.5abc" << 0 << "33.8"
                                     << "0.0"
                                     << "33.8";
}

void FeeCalcTest::meteredAndShared()
{
    QFETCH(QString, qcz);
    QFETCH(QString, qmz);
    QFETCH(int, cycles);
    FeeForm f = emptyForm();
    FeeRowForm& water = f.rows[KindWater];
    water.checked = true;
    // Cycles are stepped before the readings are set, so the shared part follows the count, and
    // applyReadings then sets only the metered part.
    for (int i = 0; i < cycles; ++i)
        stepCycle(KindWater, water, true);
    water.qcz = qcz;
    water.qmz = qmz;
    applyReadings(KindWater, water);
    QTEST(water.amount, "metered");
    QTEST(water.sharedAmount, "shared");
    QTEST(totalText(f), "total");
}

void FeeCalcTest::removeOnEmptyKeepsTypedAmount()
{
    // The row is unchecked and already at its empty period, so stepping back cannot go earlier:
    // the end and the count stay as they were, and the typed 1200 is kept.
    FeeRowForm row = emptyFeeRow(KindRent, tenancy(), settings());
    row.amount = QStringLiteral("1200");
    stepCycle(KindRent, row, false);
    QCOMPARE(row.end, QStringLiteral("2014-08-31"));
    QCOMPARE(row.count, QStringLiteral("0"));
    QCOMPARE(row.amount, QStringLiteral("1200"));
}

void FeeCalcTest::uncheckResetsRow()
{
    FeeForm f = validForm();
    FeeRowForm& water = f.rows[KindWater];
    // resetFeeRow returns end, count, both amounts and the end reading (110 in validForm) to what
    // the tenancy gives.
    resetFeeRow(KindWater, water, tenancy());
    QCOMPARE(water.end, QStringLiteral("2014-08-31"));
    QCOMPARE(water.count, QStringLiteral("0"));
    QCOMPARE(water.amount, QStringLiteral("0.0"));
    QCOMPARE(water.sharedAmount, QStringLiteral("0.0"));
    QCOMPARE(water.qmz, QStringLiteral("100"));
}

void FeeCalcTest::total_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<bool>("refund");
    QTest::addColumn<QString>("total");
    // A refunded deposit is subtracted: 1500 − 2000 = −500.0; collected, it gives 1500 + 2000 =
    // 3500.0.
    QTest::newRow("deposit refund larger than rent")
        << QStringList{"rent.amount=1500", "deposit.amount=2000"} << true << "-500.0";
    QTest::newRow("deposit collected") << QStringList{"rent.amount=1500", "deposit.amount=2000"} << false << "3500.0";
    // None of these rows is checked in emptyForm, yet all of them count: 1 + 2 + 3 + 4 + 5 + 6 +
    // 7.25 = 28.25, shown as 28.3.
    QTest::newRow("every box, unchecked ones too")
        << QStringList{"rent.amount=1", "water.amount=2", "water.shared=3",   "elec.amount=4",
                       "elec.shared=5", "gas.amount=6",   "other.amount=7.25"}
        << false << "28.3";
    // Reading stops at the first character that is not a number: "1200元" counts as 1200 and "abc"
    // as 0.
    QTest::newRow("typed text read leniently")
        << QStringList{"rent.amount=1200元", "other.amount=abc"} << false << "1200.0";
    // The total never shows "inf": an exponent is text, and a sum beyond a float shows as the sum.
    QTest::newRow("exponent typed") << QStringList{"rent.amount=1e39", "deposit.amount=10"} << false << "11.0";
    // Each amount is the largest float, so their sum overflows a float, yet the total shows the
    // full 2 × 340282346638528859811704183484516925440; the sum is therefore kept in a wider type.
    QTest::newRow("sum beyond a float") << QStringList{"rent.amount=340282346638528859811704183484516925440",
                                                       "other.amount=340282346638528859811704183484516925440"}
                                        << false << "680564693277057719623408366969033850880.0";
}

void FeeCalcTest::total()
{
    QFETCH(QStringList, changes);
    FeeForm f = emptyForm();
    for (const QString& c : changes)
        apply(f, c);
    QFETCH(bool, refund);
    f.refund = refund;
    QTEST(totalText(f), "total");
}

void FeeCalcTest::modifySplit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("listRow");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("shared");
    QTest::addColumn<bool>("refund");
    // The stored 45 is split into metered (114 − 100) × 2.5 = 35.0, with the remaining 10.0 as the
    // shared part.
    QTest::newRow("water 45 at 2.5, 100 to 114")
        << int(KindWater)
        << QStringList{"2014-10-01", "水费", "2014-09-01", "2014-09-30", "1.00", "45", "100", "114", "F1"} << "35.0"
        << "10.0" << false;
    // Electricity: (2100 − 2000) × 0.55 = 55.0 metered, with the remaining 10.0 of 65 shared.
    QTest::newRow("electricity") << int(KindElectricity)
                                 << QStringList{"2014-10-01", "电费", "2014-09-01", "2014-09-30", "1.00", "65", "2000",
                                                "2100",       ""}
                                 << "55.0"
                                 << "10.0" << false;
    // Rent keeps the listed money text unchanged, with no decimal added, and has no shared part.
    QTest::newRow("rent unchanged") << int(KindRent)
                                    << QStringList{"2014-10-01", "房租", "2014-09-01", "2014-09-30", "1.00", "1500", "",
                                                   "",           ""}
                                    << "1500"
                                    << "0.0" << false;
    // A negative deposit becomes a positive amount with refund set; a positive one, 500.5 here, is
    // kept as listed with refund off.
    QTest::newRow("deposit refund") << int(KindDeposit)
                                    << QStringList{"2014-10-01", "押金", "", "", "", "-2000", "", "", ""} << "2000"
                                    << "0.0" << true;
    QTest::newRow("deposit taken") << int(KindDeposit)
                                   << QStringList{"2014-10-01", "押金", "", "", "", "500.5", "", "", ""} << "500.5"
                                   << "0.0" << false;
}

void FeeCalcTest::modifySplit()
{
    QFETCH(int, kind);
    QFETCH(QStringList, listRow);
    FeeRowForm row = emptyFeeRow(kind, tenancy(), settings());
    bool refund = false;
    fillRowFromListRow(kind, row, refund, listRow);
    QVERIFY(row.checked);
    QTEST(row.amount, "amount");
    QTEST(row.sharedAmount, "shared");
    QTEST(refund, "refund");
    // Period columns 2 to 4 are copied as text for every kind but the deposit, which has none.
    if (kind != KindDeposit) {
        QCOMPARE(row.start, listRow[2]);
        QCOMPARE(row.end, listRow[3]);
        QCOMPARE(row.count, listRow[4]);
    }
}

void FeeCalcTest::invoiceText()
{
    FeeForm f = emptyForm();
    f.rows[KindRent].checked = true;
    stepCycle(KindRent, f.rows[KindRent], true);
    f.rows[KindWater].checked = true;
    stepCycle(KindWater, f.rows[KindWater], true);
    f.rows[KindWater].qmz = QStringLiteral("113");
    applyReadings(KindWater, f.rows[KindWater]);
    f.rows[KindDeposit].checked = true;
    f.rows[KindDeposit].amount = QStringLiteral("2000");
    f.refund = true;
    // Rent 1500.0 + water 32.5 metered + 4.0 shared − 2000 refunded deposit = −463.5.
    f.total = totalText(f);
    const auto sp = [](int n) { return QString(n, QLatin1Char(' ')); };
    // Fixed-width columns padded with blanks and lines ended by CRLF; water's shared part gets a
    // line of its own, and the refunded deposit shows "退" with the amount written positive.
    const QString expected =
        QStringLiteral("类别 周期 费用区间") + sp(14) + QStringLiteral("周期数") + sp(3) + QStringLiteral("价格(元)") +
        sp(4) + QStringLiteral("期初值  期末值  费用(元)") + QStringLiteral("\r\n房租 月   2014-09-01 2014-09-30 1") +
        sp(8) + QStringLiteral("1500/月") + sp(26) + QStringLiteral("1500.0") +
        QStringLiteral("\r\n水费 月   2014-09-01 2014-09-30 1") + sp(8) +
        QStringLiteral("费率:2.5/立方 100立方 113立方  32.5\r\n") + sp(40) + QStringLiteral(" 平摊:4/月") + sp(21) +
        QStringLiteral("4.0\r\n押金 ") + sp(15) + QStringLiteral("退") + sp(19) + QStringLiteral("2000") + sp(26) +
        QStringLiteral("2000\r\n合计 ") + sp(65) + QStringLiteral("-463.5");
    QCOMPARE(BuildFpInfo(f), expected);
}

void FeeCalcTest::invoiceTextGasAndLongUnit()
{
    FeeForm f = emptyForm();
    f.rows[KindGas].checked = true;
    f.rows[KindElectricity].checked = true;
    f.rows[KindOther].checked = true;
    // Electricity, gas and other are checked but never stepped, so their periods are empty and
    // their amounts 0.0; the text has a header, electricity, its shared line, gas, other and the
    // total line, six in all.
    const QString text = BuildFpInfo(f);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[1], QStringLiteral("电费 月   2014-09-01 2014-08-31 0        费率:0.55/度 2000度 2000度  0.0"));
    QCOMPARE(lines[2], QString(40, QLatin1Char(' ')) + QStringLiteral(" 平摊:10/月") + QString(21, QLatin1Char(' ')) +
                           QStringLiteral("0.0"));
    // The gas line has no "费率:"; a two-character unit is padded to four.
    QCOMPARE(lines[3], QStringLiteral("煤费 半年  2014-09-01 2014-08-31 0        3/立方 50立方 50立方  0.0"));
    QCOMPARE(lines[4], QStringLiteral("其它 季   2014-09-01 2014-08-31 0        30/季") +
                           QString(26, QLatin1Char(' ')) + QStringLiteral("0.0"));
    QVERIFY(!text.contains(QStringLiteral("房租")));
}

// Each case starts from validForm, which passes, and applies its changes. Only the first failure
// is reported, in a fixed order, and box names the field it concerns; None is used for period,
// reading-order and nothing-checked failures.
void FeeCalcTest::validation_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<FeeBox>("box");
    const QStringList none = {"rent.checked=0", "water.checked=0", "elec.checked=0",
                              "gas.checked=0",  "other.checked=0", "deposit.checked=0"};
    QTest::newRow("nothing checked") << none << "没有选中任何费用，确定没意义！" << FeeBox::None;
    QTest::newRow("rent empty period") << QStringList{"rent.end=2014-08-31"} << "房租没有设定费用区间！"
                                       << FeeBox::None;
    // An end that cannot be read as a date counts as no period at all.
    QTest::newRow("rent end unreadable") << QStringList{"rent.end="} << "房租没有设定费用区间！" << FeeBox::None;
    QTest::newRow("rent amount") << QStringList{"rent.amount=12a"} << "房租非数字！" << FeeBox::Zj;
    // Rent is checked before water, so only the rent error is reported.
    QTest::newRow("rent before water") << QStringList{"rent.amount=x", "water.amount=x"} << "房租非数字！"
                                       << FeeBox::Zj;
    QTest::newRow("water period") << QStringList{"water.end=2014-08-01"} << "水费没有设定费用区间！" << FeeBox::None;
    QTest::newRow("water readings") << QStringList{"water.qmz=99"} << "用水量期末值不应少于期初值！" << FeeBox::None;
    // A row's period is checked before its readings.
    QTest::newRow("water period before readings")
        << QStringList{"water.end=2014-08-01", "water.qmz=99"} << "水费没有设定费用区间！" << FeeBox::None;
    QTest::newRow("water metered") << QStringList{"water.amount="} << "按用量计算水费非数字！" << FeeBox::Shui;
    // A comma is not a decimal point, so "1,5" is not a number.
    QTest::newRow("water shared") << QStringList{"water.shared=1,5"} << "平摊水费非数字！" << FeeBox::ShuiOut;
    QTest::newRow("elec period") << QStringList{"elec.end=2014-08-31"} << "电费没有设定费用区间！" << FeeBox::None;
    QTest::newRow("elec readings") << QStringList{"elec.qcz=2001"} << "电量(峰)期末值不应少于期初值！" << FeeBox::None;
    QTest::newRow("elec metered") << QStringList{"elec.amount=-"} << "按用量计算电费非数字！" << FeeBox::DianFeng;
    QTest::newRow("elec shared") << QStringList{"elec.shared=."} << "平摊电费非数字！" << FeeBox::DianGu;
    QTest::newRow("gas period") << QStringList{"gas.end=2014-08-31"} << "煤气费没有设定费用区间！" << FeeBox::None;
    QTest::newRow("gas readings") << QStringList{"gas.qmz=49.9"} << "煤气量期末值不应少于期初值！" << FeeBox::None;
    QTest::newRow("gas amount") << QStringList{"gas.amount=1 2"} << "煤气费非数字！" << FeeBox::Mei;
    QTest::newRow("other period") << QStringList{"other.end=2014-08-31"} << "其它费没有设定费用区间！" << FeeBox::None;
    QTest::newRow("other amount") << QStringList{"other.amount=三十"} << "其他费非数字！" << FeeBox::Other;
    // A deposit amount must not be negative; a refund is shown by the separate refund flag
    // instead.
    QTest::newRow("deposit negative") << QStringList{"deposit.amount=-1"} << "押金不能为负数！" << FeeBox::Yj;
    QTest::newRow("deposit not a number") << QStringList{"deposit.amount=2000元"} << "押金非数字！" << FeeBox::Yj;
    // Rows that are not checked are not validated at all, whatever their texts hold.
    QTest::newRow("unchecked rows are not checked")
        << QStringList{"water.checked=0", "water.amount=x", "deposit.checked=0", "deposit.amount=-5"} << ""
        << FeeBox::None;
    // Amounts beyond single precision would be stored as infinity.
    QTest::newRow("rent 1e39") << QStringList{"rent.amount=1000000000000000000000000000000000000000"}
                               << "房租数额过大！" << FeeBox::Zj;
    QTest::newRow("water metered 1e308")
        << QStringList{"water.amount="
                       "10000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                       "000000000000000000000000"}
        << "按用量计算水费数额过大！" << FeeBox::Shui;
    QTest::newRow("water shared 3.5e38") << QStringList{"water.shared=350000000000000000000000000000000000000"}
                                         << "平摊水费数额过大！" << FeeBox::ShuiOut;
    // Each part, 3e38, fits in a float, but their sum of 6e38 does not, and the error is reported
    // on the shared box.
    QTest::newRow("electricity parts fit, their sum does not")
        << QStringList{"elec.amount=300000000000000000000000000000000000000",
                       "elec.shared=300000000000000000000000000000000000000"}
        << "平摊电费数额过大！" << FeeBox::DianGu;
    QTest::newRow("gas 1e39") << QStringList{"gas.amount=1000000000000000000000000000000000000000"}
                              << "煤气费数额过大！" << FeeBox::Mei;
    QTest::newRow("other 1e39") << QStringList{"other.amount=1000000000000000000000000000000000000000"}
                                << "其他费数额过大！" << FeeBox::Other;
    QTest::newRow("deposit 1e39") << QStringList{"deposit.amount=1000000000000000000000000000000000000000"}
                                  << "押金数额过大！" << FeeBox::Yj;
    // An exponent is no number, and an amount must be stored as typed.
    QTest::newRow("rent typed with an exponent") << QStringList{"rent.amount=1e3"} << "房租非数字！" << FeeBox::Zj;
    // 99999999999 has eleven significant digits, more than a float keeps exactly, so it could not
    // be stored as typed.
    QTest::newRow("rent a float cannot keep")
        << QStringList{"rent.amount=99999999999"} << "房租的有效数字过多，无法按原样保存！" << FeeBox::Zj;
    // A shared amount may have at most two decimals, so 1.125 is refused.
    QTest::newRow("water shared to three places")
        << QStringList{"water.shared=1.125"} << "平摊水费最多只能有2位小数！" << FeeBox::ShuiOut;
    QTest::newRow("deposit 1.35 reads back") << QStringList{"deposit.amount=1.35"} << "" << FeeBox::None;
    // The largest float written out in digits still passes.
    QTest::newRow("largest float passes")
        << QStringList{"rent.amount=340282350000000000000000000000000000000"} << "" << FeeBox::None;
}

void FeeCalcTest::validation()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, message);
    FeeForm f = validForm();
    // Confirms the starting form is valid, so any failure below comes from the changes.
    QVERIFY(validateFeeForm(f).ok);
    for (const QString& c : changes)
        apply(f, c);
    const FeeCheck check = validateFeeForm(f);
    QCOMPARE(check.ok, message.isEmpty());
    QCOMPARE(check.message, message);
    QTEST(check.box, "box");
}

void FeeCalcTest::readingsMustBeNumbers_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<FeeBox>("box");
    QTest::newRow("numbers pass") << QStringList{} << FeeBox::None;
    QTest::newRow("water end") << QStringList{"water.qmz=113立方"} << FeeBox::ShuiQmz;
    // Both readings are bad here, and the start reading is reported first.
    QTest::newRow("water start") << QStringList{"water.qcz=", "water.qmz=abc"} << FeeBox::ShuiQcz;
    QTest::newRow("electricity end") << QStringList{"elec.qmz=2100度"} << FeeBox::DianFengQmz;
    QTest::newRow("gas start") << QStringList{"gas.qcz=x"} << FeeBox::MeiQcz;
    // As in validation, an unchecked row's readings are ignored.
    QTest::newRow("unchecked row ignored") << QStringList{"gas.checked=0", "gas.qcz=x"} << FeeBox::None;
    QTest::newRow("water end 1e39") << QStringList{"water.qmz=1000000000000000000000000000000000000000"}
                                    << FeeBox::ShuiQmz;
    QTest::newRow("gas start 1e308")
        << QStringList{"gas.qcz="
                       "10000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                       "000000000000000000000000"}
        << FeeBox::MeiQcz;
    QTest::newRow("water end with an exponent") << QStringList{"water.qmz=1e3"} << FeeBox::ShuiQmz;
    QTest::newRow("electricity end a float cannot keep") << QStringList{"elec.qmz=99999999999"} << FeeBox::DianFengQmz;
    // A reading with five decimals is refused, while the earlier cases show that units, exponents,
    // overflow and too many digits are refused as well.
    QTest::newRow("gas end to five places") << QStringList{"gas.qmz=60.00001"} << FeeBox::MeiQmz;
}

void FeeCalcTest::readingsMustBeNumbers()
{
    QFETCH(QStringList, changes);
    QFETCH(FeeBox, box);
    FeeForm f = validForm();
    for (const QString& c : changes)
        apply(f, c);
    const FeeCheck check = checkReadingsAreNumbers(f);
    QCOMPARE(check.ok, box == FeeBox::None);
    QCOMPARE(check.box, box);
    // A message is given exactly when the check fails.
    QCOMPARE(check.message.isEmpty(), check.ok);
}

void FeeCalcTest::numericText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("whole") << "1500" << true;
    QTest::newRow("decimal") << "32.5" << true;
    // Surrounding blanks, a sign and a point with no digit before it are all accepted; exponents,
    // units, thousands separators, a second point and full-width digits are not.
    QTest::newRow("blanks and sign") << " -0.5 " << true;
    QTest::newRow("leading point") << ".5" << true;
    QTest::newRow("exponent") << "1e3" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("unit after") << "32元" << false;
    QTest::newRow("thousands") << "1,500" << false;
    QTest::newRow("two points") << "1.2.3" << false;
    QTest::newRow("full-width digits") << "１２" << false;
}

void FeeCalcTest::numericText()
{
    QFETCH(QString, text);
    QTEST(isNumericText(text), "numeric");
}

void FeeCalcTest::recordsToPost()
{
    FeeForm f = emptyForm();
    f.rows[KindRent].checked = true;
    for (int i = 0; i < 3; ++i)
        stepCycle(KindRent, f.rows[KindRent], true);
    f.rows[KindWater].checked = true;
    stepCycle(KindWater, f.rows[KindWater], true);
    // Picking 2014-09-15 makes the water count 0.5, so its shared part is 0.5 × 4.
    pickRowEnd(KindWater, f.rows[KindWater], QDate(2014, 9, 15));
    f.rows[KindWater].qmz = QStringLiteral("113");
    applyReadings(KindWater, f.rows[KindWater]);
    f.rows[KindDeposit].checked = true;
    f.rows[KindDeposit].amount = QStringLiteral("2000");
    f.refund = true;
    f.invoice = QStringLiteral("  NO.123 ");
    // Records come out for checked rows only, in kind order, so there are three: rent, water and
    // deposit. Each one carries the tenancy id passed in.
    const QVector<FeeRecord> recs = feeRecordsToPost(f, 7, QDate(2014, 9, 5));
    QCOMPARE(recs.size(), 3);
    QCOMPARE(recs[0].feeType, QStringLiteral("房租"));
    QCOMPARE(recs[0].czID1, 7);
    QCOMPARE(recs[0].feeMoney, 4500.0f);
    QCOMPARE(recs[0].feeEnd, QDate(2014, 11, 30));
    QCOMPARE(recs[0].feeUnits, 3.0f);
    QCOMPARE(recs[0].feeQmz1, 0.0f);
    QCOMPARE(recs[1].feeType, QStringLiteral("水费"));
    QCOMPARE(recs[1].feeMoney, 34.5f); // 32.5 metered + 2.0 shared for half a month
    QCOMPARE(recs[1].feeUnits, 0.5f);
    QCOMPARE(recs[1].feeQcz1, 100.0f);
    QCOMPARE(recs[1].feeQmz1, 113.0f);
    QCOMPARE(recs[2].feeType, QStringLiteral("押金"));
    // A refunded deposit is posted as negative money, and its start and end are both the date
    // passed in, not the pay date.
    QCOMPARE(recs[2].feeMoney, -2000.0f);
    QCOMPARE(recs[2].feeStart, QDate(2014, 9, 5));
    QCOMPARE(recs[2].feeEnd, QDate(2014, 9, 5));
    QCOMPARE(recs[2].feeUnits, 0.0f);
    for (const FeeRecord& r : recs) {
        // Every record is dated by the form's pay date, 2014-09-03, and carries the invoice text
        // trimmed of blanks.
        QCOMPARE(r.feeDate, QDate(2014, 9, 3));
        QCOMPARE(r.feeFapiao, QStringLiteral("NO.123"));
    }
    QVERIFY(anyPeriodicChecked(f));
    const TenancyPaidTo to = paidToFromForm(f);
    // Checked rows carry their new end dates into the tenancy.
    QCOMPARE(to.paidTo[KindRent], QDate(2014, 11, 30));
    QCOMPARE(to.paidTo[KindWater], QDate(2014, 9, 15));
    QCOMPARE(to.paidTo[KindGas], QDate(2014, 8, 31)); // unchecked rows keep the tenancy's dates
    // The water reading becomes the new end reading of 113, while electricity keeps the tenancy's
    // 2000.
    QCOMPARE(to.readings[0], 113.0f);
    QCOMPARE(to.readings[1], 2000.0f);

    FeeForm depositOnly = emptyForm();
    depositOnly.rows[KindDeposit].checked = true;
    // A checked deposit alone does not count as a periodic fee.
    QVERIFY(!anyPeriodicChecked(depositOnly));
}

void FeeCalcTest::modifiedRecordAndListRow()
{
    FeeForm f = emptyForm();
    const QStringList old = {"2014-09-01", "水费", "2014-09-01", "2014-09-30", "1.00", "45", "100", "114", "A1"};
    // The old 45 splits into 35 metered ((114 − 100) × 2.5) and 10 shared.
    fillRowFromListRow(KindWater, f.rows[KindWater], f.refund, old);
    f.rows[KindWater].qmz = QStringLiteral("120");
    // Raising the end reading to 120 gives (120 − 100) × 2.5 = 50 metered; with the 10 shared
    // kept, the record's money is 60.0.
    applyReadings(KindWater, f.rows[KindWater]);
    f.payDate = QStringLiteral("2014-09-02");
    f.invoice = QStringLiteral(" B2 ");
    const FeeRecord rec = modifiedFeeRecord(KindWater, f, QDate(2014, 9, 5));
    QCOMPARE(rec.feeMoney, 60.0f);
    QCOMPARE(rec.feeQmz1, 120.0f);
    QCOMPARE(rec.feeFapiao, QStringLiteral("B2"));
    const QStringList row = modifiedListTexts(KindWater, f, old);
    // The list row keeps the old period and count, writes the money without decimals as "60", and
    // takes the new pay date, end reading and trimmed invoice.
    QCOMPARE(row, (QStringList{"2014-09-02", "水费", "2014-09-01", "2014-09-30", "1.00", "60", "100", "120", "B2"}));

    FeeForm d = emptyForm();
    const QStringList oldDeposit = {"2014-09-01", "押金", "", "", "", "2000", "", "", ""};
    fillRowFromListRow(KindDeposit, d.rows[KindDeposit], d.refund, oldDeposit);
    // Refund is set after the row is filled, so the updated list shows the deposit as −2000.
    d.refund = true;
    d.payDate = QStringLiteral("2014-09-09");
    QCOMPARE(modifiedListTexts(KindDeposit, d, oldDeposit),
             (QStringList{"2014-09-09", "押金", "", "", "", "-2000", "", "", ""}));
}

QTEST_GUILESS_MAIN(FeeCalcTest)
#include "tst_fee_calc.moc"
