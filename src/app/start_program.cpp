#include "app/start_program.h"

#include "app/main_window.h"
#include "calendar/lunar.h"
#include "core/config.h"
#include "core/data_location.h"
#include "core/database.h"
#include "core/database_lock.h"
#include "core/peizhi.h"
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
    const QString key = databasePassword();
    // An installed program starts on the user's own database, made at its first start as `zukectl init` makes
    // it; in the build tree, and for a file named on the command line, a missing database stays an error.
    if (location.installed && !databaseNamedOnCommandLine(arguments)) {
        QString error;
        if (ensureDefaultDatabase(path, key, &error) == DefaultDatabase::Failed) {
            Prompt::inform(nullptr, title, QStringLiteral("建立数据库失败!\n") + error, QMessageBox::Critical);
            return nullptr;
        }
    }
    // One program at a time on a database; the hold lasts as long as the main window.
    auto lock = std::make_unique<DatabaseLock>();
    const DatabaseLock::Result held = lock->tryLock(path);
    if (held == DatabaseLock::Result::InUse) {
        Prompt::inform(nullptr, title, databaseInUseText(path), QMessageBox::Critical);
        return nullptr;
    }
    // Without a hold (a folder where no lock file can be made) the files are not compacted.
    // A failed compaction leaves the files as they were; start-up goes on.
    const CompactOutcome compacted =
        held == DatabaseLock::Result::Held ? CompactMdb(path, key) : CompactOutcome::NotCompacted;

    Database& conn = session.db();
    if (!OpenMdb(conn, path, key)) {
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
    auto window = std::make_unique<frmMain>(session);
    lock.release()->setParent(window.get());
    if (compacted == CompactOutcome::Damaged)
        window->setStatus(damagedDatabaseText(), 0);
    return window;
}

} // namespace zuke
