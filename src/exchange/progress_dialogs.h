#pragma once

#include "exchange/export_file.h"
#include "exchange/import_file.h"

namespace zuke {

class Database;
class WorkProgress;

// Window titles of the progress dialogs.
QString exportProgressTitle(bool automatic); // "数据导出" or "数据自动备份"
QString importProgressTitle();               // "数据导入"
QString importBackupProgressTitle();         // "导入前备份数据"

// An export's texts in `progress` as well: the progress text as the dialog's label, the rows written of all
// rows of `db` as its bar. Every text still goes on to `panel`.
StatusSink exportWithProgress(Database& db, WorkProgress& progress, StatusSink panel);

// The import's progress hook for `progress`: "数据导入中...[交费信息]:N" and the lines read of all lines.
ImportProgress importWithProgress(WorkProgress& progress);

} // namespace zuke
