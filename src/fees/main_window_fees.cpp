// The main window's fee commands that open their own windows.
#include "app/main_window.h"
#include "fees/fee_statistics.h"

namespace zuke {

void frmMain::openFeeStatistics()
{
    frmFeeQuery dialog(db(), this);
    dialog.adjustSize();
    // Centred over the main window.
    dialog.move(geometry().center() - dialog.rect().center());
    dialog.exec();
}

} // namespace zuke
