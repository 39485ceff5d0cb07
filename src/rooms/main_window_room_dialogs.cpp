// The main window's commands that open the room register and the tenancy history.
#include "app/main_window.h"
#include "rooms/room_register.h"
#include "rooms/tenancy_history.h"

namespace zuke {

void frmMain::openRoomRegister()
{
    frmRoom window(db(), this);
    window.exec();
}

void frmMain::openTenancyHistory()
{
    frmCzHist window(db(), this);
    window.exec();
}

} // namespace zuke
