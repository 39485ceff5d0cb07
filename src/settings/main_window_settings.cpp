#include "app/main_window.h"
#include "settings/frm_peizhi.h"

namespace zuke {

void frmMain::openSettings()
{
    frmPeiZhi window(db(), this);
    window.exec();
}

} // namespace zuke
