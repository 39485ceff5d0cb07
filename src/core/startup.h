#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zuke {

class Database;
class DatabaseLock;

// True when the command line names a database: its first argument, whole.
bool databaseNamedOnCommandLine(const QStringList& arguments);

// The database file: the first command-line argument whole, or "zuke1.mdb" in `folder` (the data folder,
// core/data_location.h).
QString chooseDatabasePath(const QString& folder, const QStringList& arguments);

// The folder holding the database file, with a trailing separator; the compaction copies and the help
// document live there under fixed names.
QString databaseFolder(const QString& databasePath);

enum class CompactOutcome {
    Compacted,    // the database compacted in place, zuke1_bak.mdb a fresh copy of it
    NotCompacted, // missing, not opened with the key, or no settings row: both files left as they were
    Damaged,      // fails the quick integrity check: left as it is, and so is the backup
    Failed,       // the compaction or the backup could not be made (a full disk): the previous files stand
};

// Where a test may stop the conversion of an old file: called with the complete 4 KiB copy before it takes
// the database's place; false makes the conversion fail there.
struct CompactHooks
{
    std::function<bool(const QString& convertedCopy)> beforeReplacingDatabase;
};

// Compacts the database where it lies (VACUUM, atomic under SQLite's journal, so a link, the file's mode and
// its inode stay), then writes the new "zuke1_bak.mdb" as "zuke1_tmp.mdb", syncs it and renames it over the
// backup. Only a database that opens with the key and whose settings row loads is touched. The caller holds
// the database's lock. A stale temporary file is removed first and none is left behind.
// A file of the old 1 KiB pages is converted to 4 KiB pages first, once: a complete copy under the same key
// is written as "zuke1_tmp.mdb" beside the file (beside the file a link points to), synced, and renamed over
// it; any failure before the rename leaves the old file as it was. The indexes the program reads by are
// added to a database made before them.
// The converted file is renamed into place under the caller's `hold`, which then holds it.
// With `opened`, the compaction works on that connection and leaves it open on the compacted database when it
// gives Compacted, so the program goes on with it instead of deriving the file's key once more; on any other
// outcome it is closed.
CompactOutcome CompactMdb(const QString& databasePath, const QString& key, const CompactHooks& hooks = {},
                          DatabaseLock* hold = nullptr, Database* opened = nullptr);

// The status text for a database that failed the integrity check.
QString damagedDatabaseText();

// Opens the program's connection on `path`.
bool OpenMdb(Database& conn, const QString& path, const QString& key);

} // namespace zuke
