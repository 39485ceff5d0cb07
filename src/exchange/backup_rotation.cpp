#include "exchange/backup_rotation.h"

#include "core/peizhi.h"
#include "core/startup.h"

#include <QDir>
#include <QFileInfo>

namespace zuke {

QString backupUnreachableText()
{
    return QStringLiteral("严重警告:自动备份路径不可存取，数据自动备份失败!");
}

BackupTarget backupTarget(const PeiZhi& settings, const QString& databasePath, int serial)
{
    BackupTarget target;
    QString base;
    if (settings.intAutoBkup == 1) {
        base = settings.strAutoBkup.trimmed();
        // Paths typed on Windows use backslashes; the separator of this platform counts as well.
        const qsizetype cut = std::max(base.lastIndexOf(QLatin1Char('\\')), base.lastIndexOf(QLatin1Char('/')));
        if (cut < 0)
            return target;
        const QString folder = cut == 0 ? base.left(1) : base.left(cut);
        if (!QFileInfo(folder).isDir())
            return target;
    } else {
        base = databaseFolder(databasePath) + QStringLiteral("自动备份.txt");
    }
    target.reachable = true;
    target.path = serial == 0 ? base : base.left(base.size() - 4) + QString::number(serial) + QStringLiteral(".txt");
    return target;
}

} // namespace zuke
