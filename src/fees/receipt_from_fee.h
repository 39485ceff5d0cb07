#pragma once

#include "fees/fee_calc.h"
#include "fees/receipt_data.h"
#include "fees/receipt_printer.h"

namespace zuke {

class frmMain;
class frmFeeEdit;

// The figures of a payment as the fee window holds them; names, landlord and date are left to the caller.
ReceiptData receiptDataFromFeeForm(const FeeForm& form, const QString& fpInfo);

// The whole receipt of the payment in `window`: its figures, the room, tenant and form of address of the main
// window's tenancy panel, the landlord from the settings and today's long date.
ReceiptData receiptDataForPayment(frmMain& main, const frmFeeEdit& window);

// Prints it in the layout the settings choose. A failure shows its text in the main window's status bar;
// the payment is already stored and stays.
ReceiptOutcome printFeeReceipt(frmMain& main, const frmFeeEdit& window);

} // namespace zuke
