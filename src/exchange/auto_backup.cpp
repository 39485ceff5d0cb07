#include "exchange/auto_backup.h"

#include "app/main_window.h"
#include "core/database.h"
#include "core/peizhi.h"
#include "core/startup.h"
#include "exchange/backup_rotation.h"
#include "exchange/export_file.h"
#include "exchange/status_sink.h"

#include <QApplication>
#include <QStatusBar>

namespace zuke {

namespace {

frmMain* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<frmMain*>(w))
            return main;
    }
    return nullptr;
}

} // namespace

void AutoBackup()
{
    // The serial moves on every call, also when this backup then fails.
    const int serial = advanceBackupSerial();
    frmMain* main = mainWindow();
    auto show = [main](const QString& text) {
        if (main)
            main->setStatus(text, 0);
    };
    if (!MdbConn().isOpen())
        return; // no shared connection (a window tried on its own): nothing to back up, nowhere to put it
    const QString databasePath = strMdbFile.isEmpty() ? MdbConn().path() : strMdbFile;
    const BackupTarget target = backupTarget(PeiZhiRec, databasePath, serial);
    if (!target.reachable) {
        show(backupUnreachableText());
        return;
    }
    // A failed backup is told in the status bar; the change that called it is stored already.
    ExportToFile(MdbConn(), PeiZhiRec, true, target.path, throttledStatus(show, main ? main->statusBar() : nullptr));
}

} // namespace zuke
