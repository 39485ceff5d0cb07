#include "app/start_program.h"

#include "app/main_window.h"
#include "calendar/lunar.h"
#include "core/config.h"
#include "core/data_location.h"
#include "core/database.h"
#include "core/database_lock.h"
#include "core/failure_cause.h"
#include "core/peizhi.h"
#include "core/preferences.h"
#include "core/session.h"
#include "core/startup.h"
#include "widgets/prompt.h"

namespace zuke {

std::unique_ptr<frmMain> Main(Session& session, const QStringList& arguments)
{
    LoadLunarTable();
    const QString title = QStringLiteral("金橘子房屋出租管理v1.0");
    const DataLocation location = dataLocation();
    const QString path = chooseDatabasePath(location.folder, arguments);
    session.setDatabasePath(path);
    // The settings file beside the database, named or not, holds its password.
    const QString key = databasePassword(preferencesPathFor(path));
    // An installed program starts on the user's own database, made at its first start as `zukectl init` makes
    // it; in the build tree, and for a file named on the command line, a missing database stays an error.
    if (location.installed && !databaseNamedOnCommandLine(arguments)) {
        QString error;
        QString note;
        if (ensureDefaultDatabase(path, key, &error, &note) == DefaultDatabase::Failed) {
            Prompt::inform(nullptr, title, QStringLiteral("建立数据库失败!\n") + error, QMessageBox::Critical);
            return nullptr;
        }
        if (!note.isEmpty())
            Prompt::inform(nullptr, title, note, QMessageBox::Information);
    }
    // One program at a time on a database; the hold lasts as long as the main window. A program that cannot
    // take it does not run at all: two on one file would both send the SMS queue.
    auto lock = std::make_unique<DatabaseLock>();
    switch (lock->tryLock(path)) {
    case DatabaseLock::Result::Held:
        break;
    case DatabaseLock::Result::InUse:
        Prompt::inform(nullptr, title, databaseInUseText(path), QMessageBox::Critical);
        return nullptr;
    case DatabaseLock::Result::Missing:
        Prompt::inform(nullptr, title, QStringLiteral("数据库连接失败!"), QMessageBox::Critical);
        return nullptr;
    case DatabaseLock::Result::Failed:
        Prompt::inform(nullptr, title, databaseNotHeldText(path, lock->error()), QMessageBox::Critical);
        return nullptr;
    }
    // A failed compaction leaves the files as they were; start-up goes on. A compacted database stays open on
    // the connection that compacted it.
    Database& conn = session.db();
    const CompactOutcome compacted = CompactMdb(path, key, {}, lock.get(), &conn);
    if (!conn.isOpen() && !OpenMdb(conn, path, key)) {
        Prompt::inform(nullptr, title, QStringLiteral("数据库连接失败!"), QMessageBox::Critical);
        return nullptr;
    }
    QString errorText;
    if (!session.loadSettings(&errorText)) {
        Prompt::inform(nullptr, title, QStringLiteral("读取本地数据库设置信息失败 ") + errorText,
                       QMessageBox::Critical);
        Prompt::inform(nullptr, title, QStringLiteral("读取系统设置信息失败!"), QMessageBox::Critical);
        conn.close();
        return nullptr;
    }
    session.loadPreferences();
    auto window = std::make_unique<frmMain>(session);
    lock.release()->setParent(window.get());
    const FailureCause blocked = writesBlocked(conn);
    if (compacted == CompactOutcome::Damaged)
        window->setStatus(damagedDatabaseText(), 0);
    else if (blocked != FailureCause::None)
        window->setStatus(writesBlockedText(blocked), 0);
    return window;
}

} // namespace zuke
