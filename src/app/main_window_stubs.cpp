// Placeholders for the parts of the main window that their subsystems have not built yet. Each subsystem
// removes its functions from here when it defines them in its own file.
#include "app/main_window.h"

namespace zuke {

// sms/
void frmMain::openSmsHistory() {}

} // namespace zuke
