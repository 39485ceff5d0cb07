#include "exchange/import_flow.h"

#include "core/clock.h"
#include "core/peizhi.h"
#include "core/session.h"
#include "exchange/import_backup.h"
#include "exchange/import_file.h"
#include "exchange/progress_dialogs.h"
#include "widgets/prompt.h"
#include "widgets/work_progress.h"

namespace zuke {

ImportRun ImportFromFile(QWidget* owner, Session& session, const QString& path, const ImportProgress& progress)
{
    if (Prompt::ask(owner, importTitle(), importQuestionText()) != QMessageBox::Yes)
        return {};
    if (session.settings().deviceRegistered()) {
        Prompt::inform(owner, importRefusalTitle(), importRefusalText(), QMessageBox::Warning);
        return {};
    }
    // A wrong file must never cost the landlord their books: the current data is copied first, and an import
    // whose copy cannot be written does not start.
    QString copy;
    if (session.preferences().backupBeforeImport) {
        WorkProgress work(owner, importBackupProgressTitle());
        const ImportBackup backup =
            backUpBeforeImport(session.db(), session.settings(), session.databasePath(), Clock::now(), path,
                               exportWithProgress(session.db(), work, StatusSink()));
        if (!backup.ok)
            return {false, backup.text};
        copy = backup.path;
    }
    const ImportOutcome outcome = ImportFromFile(session.db(), path, progress);
    if (!outcome.ok)
        return {false, outcome.text};
    // Only now that the data is committed does the record in memory follow the table. A file without a
    // settings line left both as they were. Starting the SMS engine for an imported device comes with it.
    if (outcome.settingsRead)
        session.setSettings(outcome.settings);
    return {true, copy.isEmpty() ? outcome.text : outcome.text + QLatin1Char(' ') + importBackupDoneText(copy)};
}

} // namespace zuke
