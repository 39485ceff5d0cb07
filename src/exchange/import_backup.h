#pragma once

#include "exchange/export_file.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zuke {

class Database;
struct PeiZhi;

// How many copies taken before an import are kept.
inline constexpr int kImportBackupsKept = 10;

// "导入前备份-YYYYMMDD-HHMMSS.txt" for a copy taken at `at`.
QString importBackupName(const QDateTime& at);

// Where the copies go: the folder of the automatic backup's file when it can be reached, else the database's.
QString importBackupFolder(const PeiZhi& settings, const QString& databasePath);

struct ImportBackup
{
    bool ok = false;
    QString path; // the copy written
    QString text; // why it failed, for the status panel
};

// An import replaces every table, so the current data is first written whole to a dated exchange file beside
// the automatic backup (readable by its owner only; whole or not at all). A copy taken in the same second as an
// earlier one takes the next free second's name rather than replacing it. After a copy is written, only the
// newest kImportBackupsKept copies stay, never counting or removing `importing` (the file about to be read).
// A copy that cannot be written (a full disk) is a failure: the import must not go on.
ImportBackup backUpBeforeImport(Database& db, const PeiZhi& settings, const QString& databasePath, const QDateTime& now,
                                const QString& importing = {}, const StatusSink& status = {});

// Removes all but the newest `keep` copies in `folder` (by the time in their names; other files are never
// touched), leaving `importing` alone. Gives the paths removed.
QStringList pruneImportBackups(const QString& folder, int keep, const QString& importing = {});

// What the import's success text says of the copy.
QString importBackupDoneText(const QString& path);

} // namespace zuke
