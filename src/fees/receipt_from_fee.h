#pragma once

#include "fees/fee_calc.h"
#include "fees/receipt_data.h"
#include "fees/receipt_printer.h"

namespace zuke {

class frmFeeEdit;
class TenancyPanel;
struct PeiZhi;

// The figures of a payment as the fee window holds them; names, landlord and date are left to the caller.
ReceiptData receiptDataFromFeeForm(const FeeForm& form, const QString& fpInfo);

// The whole receipt of the payment in `window`: its figures, the room, tenant and form of address of the main
// window's tenancy panel, the landlord from the settings and today's long date.
ReceiptData receiptDataForPayment(const TenancyPanel& panel, const PeiZhi& settings, const frmFeeEdit& window);

// Prints it in the layout the settings choose. A failure gives the text for the main window's status bar;
// the payment is already stored and stays.
ReceiptOutcome printFeeReceipt(const TenancyPanel& panel, const PeiZhi& settings, const frmFeeEdit& window);

} // namespace zuke
