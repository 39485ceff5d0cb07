#include "exchange/import_flow.h"

#include "app/main_window.h"
#include "core/peizhi.h"
#include "core/startup.h"
#include "exchange/backup_rotation.h"
#include "exchange/import_file.h"
#include "widgets/prompt.h"

namespace zuke {

QString ImportFromFile(QWidget* owner, frmMain* main, const QString& path)
{
    if (Prompt::ask(owner, importTitle(), importQuestionText()) != QMessageBox::Yes)
        return {};
    if (PeiZhiRec.deviceRegistered()) {
        Prompt::inform(owner, importRefusalTitle(), importRefusalText(), QMessageBox::Warning);
        return {};
    }
    const ImportOutcome outcome = ImportFromFile(MdbConn(), path);
    if (!outcome.ok)
        return outcome.text;
    // Only now that the data is committed does the record in memory follow the table. A file without a
    // settings line left both as they were. Starting the SMS engine for an imported device comes with it.
    if (outcome.settingsRead)
        PeiZhiRec = outcome.settings;
    if (main) {
        main->reloadAfterImport();
        // An imported backup path that leads nowhere, or onto the database, is told at once; every backup
        // then refuses it again.
        if (!backupTarget(PeiZhiRec, strMdbFile, 0).reachable)
            main->setStatus(backupUnreachableText(), 0);
    }
    return outcome.text;
}

} // namespace zuke
