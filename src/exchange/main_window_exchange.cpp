// The main window's menu items "数据导出" and "数据导入".
#include "app/main_window.h"
#include "exchange/frm_js_file_out.h"
#include "exchange/frm_js_ver_select.h"

namespace zuke {

void frmMain::openExport()
{
    frmJsFileOut dialog(this);
    dialog.exec();
}

void frmMain::openImport()
{
    frmJsVerSelect dialog(this, this);
    dialog.exec();
}

} // namespace zuke
