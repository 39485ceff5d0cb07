/*
 * Runs the settings window as a modal dialog over the main window.
 */
#include "app/main_window.h"
#include "settings/settings_window.h"

namespace zuke {

void frmMain::openSettings()
{
    frmPeiZhi window(db(), this);
    window.exec();
}

} // namespace zuke
