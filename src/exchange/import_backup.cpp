/*
 * Takes a dated copy of the whole database before an import and keeps only the newest such copies.
 * backUpBeforeImport chooses the folder with importBackupFolder and moves the name's time forward
 * until no file has that name. It writes the copy with ExportToFile, and only after that succeeds
 * does it call pruneImportBackups. The pruning sorts the matching names newest first and removes
 * those past `keep`, never touching the file being imported.
 */
#include "exchange/import_backup.h"

#include "core/peizhi.h"
#include "exchange/backup_rotation.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace zuke {

namespace {

const QString kPrefix = QStringLiteral("导入前备份-");

bool sameFile(const QString& a, const QString& b)
{
    // An empty path never matches, so an empty `importing` shields nothing from pruning.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // Paths match by absolute form, or, when both exist, by canonical form, which also catches a
    // link to the same file.
    return fa.absoluteFilePath() == fb.absoluteFilePath() ||
           (fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath());
}

} // namespace

QString importBackupName(const QDateTime& at)
{
    return kPrefix + at.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".txt");
}

QString importBackupFolder(const PeiZhi& settings, const QString& databasePath)
{
    const BackupTarget target = backupTarget(settings, databasePath, 0);
    // The automatic backup's folder is used only when its target is reachable and that folder
    // exists. Otherwise the database's folder is used.
    if (target.reachable) {
        const QFileInfo file(target.path);
        if (file.absoluteDir().exists())
            return file.absolutePath();
    }
    return QFileInfo(databasePath).absolutePath();
}

QStringList pruneImportBackups(const QString& folder, int keep, const QString& importing)
{
    // The wildcard alone would also list names such as "导入前备份-old.txt". This pattern keeps only
    // 8-then-6-digit names, so such files are never removed.
    static const QRegularExpression name(QStringLiteral("^导入前备份-\\d{8}-\\d{6}\\.txt$"));
    const QDir dir(folder);
    QStringList copies;
    for (const QString& entry : dir.entryList({kPrefix + QStringLiteral("*.txt")}, QDir::Files)) {
        if (name.match(entry).hasMatch() && !sameFile(dir.filePath(entry), importing))
            copies << entry;
    }
    // The time in the name sorts as text.
    std::sort(copies.begin(), copies.end(), std::greater<>());
    QStringList removed;
    // A negative `keep` counts as 0 and removes every copy. With keep 10 and 12 copies, indices 10
    // and 11, the two oldest, go.
    for (qsizetype i = std::max(keep, 0); i < copies.size(); ++i) {
        const QString path = dir.filePath(copies.at(i));
        // A copy that cannot be removed stays and is left out of the returned list.
        if (QFile::remove(path))
            removed << path;
    }
    return removed;
}

ImportBackup backUpBeforeImport(Database& db, const PeiZhi& settings, const QString& databasePath, const QDateTime& now,
                                const QString& importing, const StatusSink& status)
{
    ImportBackup result;
    const QDir folder(importBackupFolder(settings, databasePath));
    QDateTime at = now;
    // When a copy named for 120000 already exists, 120001 is tried, and so on until a name is
    // free.
    while (QFileInfo::exists(folder.filePath(importBackupName(at))))
        at = at.addSecs(1);
    const QString path = folder.filePath(importBackupName(at));
    if (!ExportToFile(db, settings, false, path, status)) {
        result.text = QStringLiteral("导入前备份现有数据到%1失败,数据未导入!").arg(QDir::toNativeSeparators(path));
        return result;
    }
    // Pruning runs after the write, so the new copy counts among those kept. Its list of removed
    // paths is not used.
    pruneImportBackups(folder.path(), kImportBackupsKept, importing);
    result.ok = true;
    result.path = path;
    return result;
}

QString importBackupDoneText(const QString& path)
{
    return QStringLiteral("导入前的数据已备份到%1").arg(QDir::toNativeSeparators(path));
}

} // namespace zuke
