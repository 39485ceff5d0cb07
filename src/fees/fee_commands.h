#pragma once

#include "fees/fee_calc.h"

#include <QtGlobal>

namespace zuke {

class frmMain;
class frmFeeEdit;

// Connects the main window's fee list ListView2 and its buttons cmdAdd (收费), cmdEdit (改费) and cmdDel (删费).
// False when the main window has no fee list yet.
bool connectFeeCommands(frmMain& main);

// cmdAdd (mode 0) and cmdEdit (mode by the selected row's kind): opens the fee window modally.
void openFeeWindow(frmMain& main, bool modify);
// cmdDel: asks, deletes the selected record and recomputes its kind of the tenancy.
void deleteSelectedFee(frmMain& main);

// Reloads the tenancy panel's paid-to dates and readings from the stored tenancy.
void DispSomeChuZuForXiugaiFee(frmMain& main, qint64 tenancyId);

// What the fee window takes from the tenancy panel; the stored tenancy when the panel cannot be read.
bool tenancyViewForFees(frmMain& main, TenancyFeeView& view);

// The receipt of a payment just taken, on the receipt form or an A4 sheet by the settings' intPrint.
void printReceiptAfterPayment(frmFeeEdit& window);

} // namespace zuke
