/*
 * Rebuilds the receipt of one stored fee as the fee window would fill it: it reads the fee, its
 * tenancy, the tenancy's fee view and the room, fills the single form row of the fee's kind from
 * the record's list texts, and converts the form to ReceiptData before adding room, tenant,
 * landlord and print day.
 */
#include "fees/stored_receipt.h"

#include "core/fee_records.h"
#include "core/helpers.h"
#include "core/peizhi.h"
#include "fees/fee_store.h"
#include "rooms/tenancy_store.h"

namespace zuke {

ReadStatus storedFeeReceipt(Database& db, const PeiZhi& settings, qint64 feeId, const QDate& printDay, ReceiptData& out)
{
    FeeRecord fee;
    ReadStatus status = readFeeRecord(db, feeId, fee);
    // Missing or Failed is passed on unchanged and `out` is left untouched.
    if (status != ReadStatus::Found)
        return status;
    const int kind = feeKindOf(fee.feeType.trimmed());
    // A fee type that feeKindOf does not know is reported as Missing.
    if (kind < 0)
        return ReadStatus::Missing;
    ChuZuRow tenancy;
    TenancyFeeView view;
    FangJianRow room;
    // Each read assigns status and the first one that is not Found ends the chain, leaving `out`
    // untouched.
    if ((status = readChuZu(db, fee.czID1, tenancy)) != ReadStatus::Found ||
        (status = readTenancyFeeView(db, fee.czID1, view)) != ReadStatus::Found ||
        (status = readFangJian(db, tenancy.fjID1, room)) != ReadStatus::Found)
        return status;

    // The same figures the fee window shows when it opens to modify this record.
    FeeForm form;
    // Only the row of this fee's kind is filled; the other rows keep their defaults.
    FeeRowForm& row = form.rows[kind];
    row = emptyFeeRow(kind, view, settings);
    fillRowFromListRow(kind, row, form.refund, feeListTexts(fee));
    form.payDate = strDateText(fee.feeDate);
    form.invoice = fee.feeFapiao.trimmed();
    // The total is taken after the row is filled, since it sums the form.
    form.total = totalText(form);

    // `out` is replaced whole, then the tenancy, room and settings fields are set over it.
    out = receiptDataFromFeeForm(form, BuildFpInfo(form));
    out.roomNo = room.fjNo;
    out.tenantName = tenancy.czName;
    out.formOfAddress = tenancy.czSex;
    out.company = settings.strCompany.text();
    out.longDate = receiptLongDate(printDay);
    return ReadStatus::Found;
}

} // namespace zuke
