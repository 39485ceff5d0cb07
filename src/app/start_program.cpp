#include "app/start_program.h"

#include "app/main_window.h"
#include "calendar/lunar.h"
#include "core/config.h"
#include "core/database.h"
#include "core/session.h"
#include "core/startup.h"
#include "widgets/prompt.h"

namespace zuke {

std::unique_ptr<frmMain> Main(Session& session, const QStringList& arguments)
{
    LoadLunarTable();
    const QString title = QStringLiteral("金橘子房屋出租管理v1.0");
    const QString path = chooseDatabasePath(programFolder(), arguments);
    session.setDatabasePath(path);
    const QString key = databasePassword();
    CompactMdb(path, key); // a failed compaction leaves the file as it was; start-up goes on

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
    return std::make_unique<frmMain>(session);
}

} // namespace zuke
