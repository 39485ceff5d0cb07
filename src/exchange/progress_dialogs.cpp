/*
 * Gives the progress dialogs their titles and turns export status texts and import line notices
 * into WorkProgress updates. Both returned hooks keep `progress` by reference, so the WorkProgress
 * must outlive every call to them.
 */
#include "exchange/progress_dialogs.h"

#include "exchange/exchange_progress.h"
#include "widgets/work_progress.h"

#include <memory>

namespace zuke {

QString exportProgressTitle(bool automatic)
{
    return automatic ? QStringLiteral("数据自动备份") : QStringLiteral("数据导出");
}

QString importProgressTitle()
{
    return QStringLiteral("数据导入");
}

QString importBackupProgressTitle()
{
    return QStringLiteral("导入前备份数据");
}

StatusSink exportWithProgress(Database& db, WorkProgress& progress, StatusSink panel)
{
    // Rows are counted once, before the export writes anything, and their sum is the bar's
    // maximum.
    const std::array<qint64, 3> counts = exportRowCounts(db);
    const qint64 all = counts[0] + counts[1] + counts[2];
    return [&progress, panel = std::move(panel), counts, all](const QString& text) {
        if (panel)
            panel(text);
        if (!progress.due())
            return;
        // A negative count leaves the dialog as it was.
        const qint64 done = exportRowsDone(text, counts);
        if (done >= 0)
            progress.show(text, done, all);
    };
}

ImportProgress importWithProgress(WorkProgress& progress)
{
    // Held through a shared pointer so that every copy of the returned function updates the same
    // text state.
    auto words = std::make_shared<ImportProgressText>();
    return [&progress, words](int lineNo, int lines, int section) {
        words->line(lineNo, section);
        if (progress.due())
            progress.show(words->text(), lineNo - 1, lines);
    };
}

} // namespace zuke
