#include "exchange/import_flow.h"

#include "core/peizhi.h"
#include "core/session.h"
#include "exchange/import_file.h"
#include "widgets/prompt.h"

namespace zuke {

ImportRun ImportFromFile(QWidget* owner, Session& session, const QString& path, const ImportProgress& progress)
{
    if (Prompt::ask(owner, importTitle(), importQuestionText()) != QMessageBox::Yes)
        return {};
    if (session.settings().deviceRegistered()) {
        Prompt::inform(owner, importRefusalTitle(), importRefusalText(), QMessageBox::Warning);
        return {};
    }
    const ImportOutcome outcome = ImportFromFile(session.db(), path, progress);
    if (!outcome.ok)
        return {false, outcome.text};
    // Only now that the data is committed does the record in memory follow the table. A file without a
    // settings line left both as they were. Starting the SMS engine for an imported device comes with it.
    if (outcome.settingsRead)
        session.setSettings(outcome.settings);
    return {true, outcome.text};
}

} // namespace zuke
