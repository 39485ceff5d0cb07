/*
 * Completes a payment's receipt: the fee window gives the figures, then the tenancy panel, the
 * settings and today's date fill the fields the window leaves empty.
 */
#include "fees/receipt_from_fee.h"

#include "core/clock.h"
#include "core/peizhi.h"
#include "fees/fee_window.h"
#include "rooms/tenancy_panel.h"

namespace zuke {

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

} // namespace zuke
