// The main window's menu items "数据导出" and "数据导入".
#include "app/main_window.h"
#include "exchange/export_window.h"
#include "exchange/import_window.h"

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
