// Placeholders for the parts of the main window that their subsystems have not built yet. Each subsystem
// removes its functions from here when it defines them in its own file.
#include "app/main_window.h"

namespace zuke {

// rooms/
void frmMain::GetandDispChuZu(int, const QString&) {}
void frmMain::GetFangJian() {}
void frmMain::DispChuZu(qint64, qint64) {}
void frmMain::RefreshFjNum() {}
void frmMain::EnableFeeCmds() {}
void frmMain::DisableFeeCmds() {}
void frmMain::refreshCurrentArrears() {}
void frmMain::reloadAfterImport() {}

// rooms/ (register and history windows)
void frmMain::openRoomRegister() {}
void frmMain::openTenancyHistory() {}

// fees/
void frmMain::openFeeStatistics() {}

// settings/
void frmMain::openSettings() {}

// sms/
void frmMain::openSmsHistory() {}

} // namespace zuke
