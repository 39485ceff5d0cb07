#include "fees/receipt_from_fee.h"

#include "app/main_window.h"
#include "core/clock.h"
#include "core/peizhi.h"
#include "fees/fee_window.h"

#include <QComboBox>
#include <QLineEdit>

namespace zuke {

namespace {

// A control of the tenancy panel itself, not one of an open window's of the same name.
template <typename T> T* panelControl(frmMain& main, const char* name)
{
    for (T* w : main.findChildren<T*>(QString::fromLatin1(name))) {
        if (w->window() == &main)
            return w;
    }
    return nullptr;
}

} // namespace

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

ReceiptData receiptDataForPayment(frmMain& main, const frmFeeEdit& window)
{
    ReceiptData d = receiptDataFromFeeForm(window.form(), window.fpInfo());
    if (auto* no = panelControl<QLineEdit>(main, "txtNo"))
        d.roomNo = no->text();
    if (auto* name = panelControl<QLineEdit>(main, "txtName"))
        d.tenantName = name->text();
    if (auto* sex = panelControl<QComboBox>(main, "cboSex"))
        d.formOfAddress = sex->currentText();
    d.company = PeiZhiRec.strCompany.text();
    d.longDate = receiptLongDate(Clock::today());
    return d;
}

ReceiptOutcome printFeeReceipt(frmMain& main, const frmFeeEdit& window)
{
    const ReceiptOutcome outcome = printReceipt(PeiZhiRec.intPrint, receiptDataForPayment(main, window));
    if (!outcome.ok)
        main.setStatus(outcome.statusText);
    return outcome;
}

} // namespace zuke
