#include "exchange/auto_backup.h"

#include "core/database.h"
#include "core/session.h"
#include "exchange/backup_rotation.h"
#include "exchange/export_file.h"
#include "exchange/progress_dialogs.h"
#include "exchange/status_sink.h"
#include "widgets/work_progress.h"

#include <QWidget>

namespace zuke {

AutoBackup::AutoBackup(Session& session, QObject* parent) : QObject(parent), session_(session)
{
    connect(&session, &Session::dataChanged, this, &AutoBackup::run);
}

void AutoBackup::run()
{
    // The serial moves on every call, also when this backup then fails.
    const int serial = session_.advanceBackupCounter();
    if (!session_.db().isOpen())
        return;
    const BackupTarget target = backupTarget(session_.settings(), session_.databasePath(), serial);
    if (!target.reachable) {
        Q_EMIT statusText(backupUnreachableText());
        return;
    }
    // A failed backup is told in the status bar; the change that called it is stored already.
    LongWorkGuard quiet(session_);
    WorkProgress progress(progress_ ? progress_->window() : nullptr, exportProgressTitle(true), progressDelayMs_);
    ExportToFile(session_.db(), session_.settings(), true, target.path,
                 exportWithProgress(
                     session_.db(), progress,
                     throttledStatus([this](const QString& text) { Q_EMIT statusText(text); }, progress_.data())));
}

} // namespace zuke
