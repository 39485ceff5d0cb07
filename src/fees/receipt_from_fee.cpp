#include "fees/receipt_from_fee.h"

#include "core/clock.h"
#include "core/peizhi.h"
#include "fees/fee_window.h"
#include "rooms/tenancy_panel.h"

namespace zuke {

ReceiptData receiptDataFromFeeForm(const FeeForm& form, const QString& fpInfo)
{
    ReceiptData d;
    d.payDate = form.payDate;
    for (int kind = KindRent; kind <= KindOther; ++kind) {
        const FeeRowForm& row = form.rows[kind];
        ReceiptPeriodicRow& out = d.rows[kind];
        out.checked = row.checked;
        out.start = row.start;
        out.end = row.end;
        out.unit = row.unit;
        out.count = row.count;
        out.price = row.price;
        out.sharedRate = row.sharedRate;
        out.startReading = row.qcz;
        out.endReading = row.qmz;
        out.amount = row.amount;
        out.sharedAmount = row.sharedAmount;
    }
    const FeeRowForm& deposit = form.rows[KindDeposit];
    d.deposit.checked = deposit.checked;
    d.deposit.refund = form.refund;
    d.deposit.price = deposit.price;
    d.deposit.amount = deposit.amount;
    d.total = form.total;
    d.invoiceText = fpInfo;
    return d;
}

ReceiptData receiptDataForPayment(const TenancyPanel& panel, const PeiZhi& settings, const frmFeeEdit& window)
{
    ReceiptData d = receiptDataFromFeeForm(window.form(), window.fpInfo());
    d.roomNo = panel.roomNo();
    d.tenantName = panel.tenantName();
    d.formOfAddress = panel.formOfAddress();
    d.company = settings.strCompany.text();
    d.longDate = receiptLongDate(Clock::today());
    return d;
}

ReceiptOutcome printFeeReceipt(const TenancyPanel& panel, const PeiZhi& settings, const frmFeeEdit& window)
{
    return printReceipt(settings.intPrint, receiptDataForPayment(panel, settings, window));
}

} // namespace zuke
