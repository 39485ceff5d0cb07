#pragma once

#include "fees/fee_calc.h"
#include "fees/receipt_data.h"
#include "fees/receipt_printer.h"

namespace zuke {

class frmFeeEdit;
class TenancyPanel;
struct PeiZhi;

// The whole receipt of the payment in `window`: its figures, the room, tenant and form of address of the main
// window's tenancy panel, the landlord from the settings and today's long date.
ReceiptData receiptDataForPayment(const TenancyPanel& panel, const PeiZhi& settings, const frmFeeEdit& window);

} // namespace zuke
