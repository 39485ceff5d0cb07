/*
 * Builds the ReceiptData that receipt tests print, filled in the way the fee window would. The
 * kinds argument is a bitmask of SampleKind flags, and it only decides which rows are checked.
 * Every row carries its dates, prices, readings and amounts whether checked or not. The total is
 * the sum of the checked rows' amount and shared amount, plus or minus 2000 for the deposit
 * depending on refund. Room, tenant and the default company name keep their surrounding blanks.
 */
#pragma once

// Payments the receipt tests print, as the fee window would fill them in.
#include "fees/receipt_data.h"

namespace zuke::test {

// Powers of two so kinds can be ORed; for example SampleRent | SampleWater is 3 and selects rent
// and water.
enum SampleKind {
    SampleRent = 1,
    SampleWater = 2,
    SampleElectricity = 4,
    SampleGas = 8,
    SampleOther = 16,
    SampleDeposit = 32
};

inline ReceiptData sampleReceipt(int kinds, bool refund = false,
                                 const QString& company = QStringLiteral(" 金橘子物业 "))
{
    ReceiptData d;
    d.payDate = QStringLiteral("2014-09-23");
    d.roomNo = QStringLiteral(" 101 ");
    d.tenantName = QStringLiteral(" 张三 ");
    d.formOfAddress = QStringLiteral("先生");
    d.company = company;
    d.longDate = QStringLiteral("2014年9月23日");

    ReceiptPeriodicRow& rent = d.rows[ReceiptRent];
    rent = {bool(kinds & SampleRent), "2014-09-01", "2014-11-30", "月", "3", "1500", {}, {}, {}, "4500.0", {}};
    ReceiptPeriodicRow& water = d.rows[ReceiptWater];
    // Water worked through: 113 − 100 = 13 units at 2.5 gives 32.5, plus 4.0 shared for one cycle
    // at rate 4.
    water = {
        bool(kinds & SampleWater), "2014-09-01", "2014-10-31", "2月", "1", "2.5", "4", "100", "113", "32.5", "4.0"};
    ReceiptPeriodicRow& power = d.rows[ReceiptElectricity];
    power = {bool(kinds & SampleElectricity),
             "2014-09-01",
             "2014-09-30",
             "月",
             "1",
             "0.55",
             "10",
             "2000",
             "2150",
             "82.5",
             "10.0"};
    ReceiptPeriodicRow& gas = d.rows[ReceiptGas];
    gas = {bool(kinds & SampleGas), "2014-07-01", "2014-09-30", "季", "1", "3", {}, "50", "60", "30.0", {}};
    ReceiptPeriodicRow& other = d.rows[ReceiptOther];
    other = {bool(kinds & SampleOther), "2014-09-01", "2015-08-31", "年", "1", "120", {}, {}, {}, "120.0", {}};
    d.deposit = {bool(kinds & SampleDeposit), refund, "2000", "2000"};

    // With every kind checked and no refund: 4500 + 32.5 + 4.0 + 82.5 + 10.0 + 30.0 + 120.0 + 2000
    // = 6779.0; with refund the deposit subtracts, giving 2779.0. Empty shared texts convert to 0.
    double total = 0;
    for (const ReceiptPeriodicRow& row : d.rows) {
        if (row.checked)
            total += row.amount.toDouble() + row.sharedAmount.toDouble();
    }
    if (d.deposit.checked)
        total += refund ? -2000 : 2000;
    // One decimal place, matching the texts the rows carry.
    d.total = QString::number(total, 'f', 1);
    return d;
}

} // namespace zuke::test
