#pragma once

#include "fees/fee_calc.h"

#include <QObject>

namespace zuke {

class RoomController;
class frmFeeEdit;

// The tenancy panel's fee list ListView2 and its buttons cmdAdd (收费), cmdEdit (改费) and cmdDel (删费), on
// the tenancy the room controller shows. Every stored change is reported to the session, which runs the
// automatic backup.
class FeeCommands : public QObject
{
    Q_OBJECT
public:
    // Attaches to the controller's tenancy panel; owned by the controller.
    explicit FeeCommands(RoomController& rooms);

    // cmdAdd (mode 0) and cmdEdit (mode by the selected row's kind): opens the fee window modally.
    void openFeeWindow(bool modify);
    // cmdDel: asks, deletes the selected record and recomputes its kind of the tenancy.
    void deleteSelectedFee();
    // "打印收据" of the fee list's context menu: the selected record's receipt in the print preview.
    void previewSelectedReceipt();

    // Reloads the tenancy panel's paid-to dates and readings from the stored tenancy.
    void DispSomeChuZuForXiugaiFee(qint64 tenancyId);
    // What the fee window takes from the tenancy panel.
    TenancyFeeView tenancyViewForFees() const;

private:
    // The receipt of a payment just taken; the payment is already committed, so a printing failure only
    // shows its status text. Without a printer the receipt is offered as a PDF instead.
    void printReceiptAfterPayment(frmFeeEdit& window);

    RoomController& rooms_;
};

} // namespace zuke
