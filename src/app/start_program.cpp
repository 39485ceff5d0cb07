#include "app/start_program.h"

#include "app/main_window.h"
#include "calendar/lunar.h"
#include "core/config.h"
#include "core/database.h"
#include "core/database_lock.h"
#include "core/peizhi.h"
#include "core/startup.h"
#include "widgets/prompt.h"

namespace zuke {

std::unique_ptr<frmMain> Main(const QStringList& arguments)
{
    LoadLunarTable();
    const QString title = QStringLiteral("金橘子房屋出租管理v1.0");
    strMdbFile = chooseDatabasePath(programFolder(), arguments);
    const QString key = databasePassword();
    // One program at a time on a database; the hold lasts as long as the main window.
    auto lock = std::make_unique<DatabaseLock>();
    const DatabaseLock::Result held = lock->tryLock(strMdbFile);
    if (held == DatabaseLock::Result::InUse) {
        Prompt::inform(nullptr, title, databaseInUseText(strMdbFile), QMessageBox::Critical);
        return nullptr;
    }
    // Without a hold (a folder where no lock file can be made) the files are not compacted.
    // A failed compaction leaves the files as they were; start-up goes on.
    const CompactOutcome compacted =
        held == DatabaseLock::Result::Held ? CompactMdb(strMdbFile, key) : CompactOutcome::NotCompacted;

    Database& conn = MdbConn();
    if (!OpenMdb(conn, strMdbFile, key)) {
        Prompt::inform(nullptr, title, QStringLiteral("数据库连接失败!"), QMessageBox::Critical);
        return nullptr;
    }
    QString errorText;
    if (!LoadPeiZhi(conn, PeiZhiRec, &errorText)) {
        Prompt::inform(nullptr, title, QStringLiteral("读取本地数据库设置信息失败 ") + errorText,
                       QMessageBox::Critical);
        Prompt::inform(nullptr, title, QStringLiteral("读取系统设置信息失败!"), QMessageBox::Critical);
        conn.close();
        return nullptr;
    }
    auto window = std::make_unique<frmMain>(conn);
    lock.release()->setParent(window.get());
    if (compacted == CompactOutcome::Damaged)
        window->setStatus(damagedDatabaseText(), 0);
    return window;
}

} // namespace zuke
