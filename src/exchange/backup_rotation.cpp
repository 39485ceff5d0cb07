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

namespace {

// Where a path leads once links are followed, also for a file not there yet (its folder's real path and
// its name) and for a link that points nowhere yet (where it points).
QString realPath(const QString& path)
{
    const QFileInfo info(path);
    const QString existing = info.canonicalFilePath();
    if (!existing.isEmpty())
        return existing;
    const QFileInfo target(info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath());
    const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? target.absolutePath() : folder) + QLatin1Char('/') + target.fileName();
}

bool endsInTxt(const QString& path)
{
    return path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

// The numbered name of a rotation: the digit goes before the ".txt", which keeps its own spelling.
QString numberedName(const QString& base, int serial)
{
    if (serial == 0)
        return base;
    return base.left(base.size() - 4) + QString::number(serial) + base.right(4);
}

} // namespace

bool backupFileUsable(const QString& path, const QString& databasePath)
{
    if (!endsInTxt(path))
        return false;
    // The exchange file must never land on the database or its compaction copies.
    const QString folder = databaseFolder(databasePath);
    const QString target = realPath(path);
    for (const QString& own :
         {databasePath, folder + QStringLiteral("zuke1_bak.mdb"), folder + QStringLiteral("zuke1_tmp.mdb")}) {
        if (realPath(own) == target)
            return false;
    }
    return !QFileInfo(target).isDir();
}

bool backupPathUsable(const QString& base, const QString& databasePath)
{
    for (int serial = 0; serial < 6; ++serial) {
        if (!backupFileUsable(numberedName(base, serial), databasePath))
            return false;
    }
    return true;
}

BackupTarget backupTarget(const PeiZhi& settings, const QString& databasePath, int serial)
{
    BackupTarget target;
    QString base = settings.intAutoBkup == 1 ? settings.strAutoBkup.trimmed() : QString();
    if (!base.isEmpty()) {
        // Paths typed on Windows use backslashes; the separator of this platform counts as well.
        const qsizetype cut = std::max(base.lastIndexOf(QLatin1Char('\\')), base.lastIndexOf(QLatin1Char('/')));
        if (cut < 0)
            return target;
        const QString folder = cut == 0 ? base.left(1) : base.left(cut);
        if (!QFileInfo(folder).isDir())
            return target;
    } else {
        // Backup beside the database, also when it is on without a path (the default was too long to keep).
        base = databaseFolder(databasePath) + QStringLiteral("自动备份.txt");
    }
    if (!backupPathUsable(base, databasePath))
        return target;
    target.reachable = true;
    target.path = numberedName(base, serial);
    return target;
}

} // namespace zuke
