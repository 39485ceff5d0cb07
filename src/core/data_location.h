#pragma once

#include <QString>

namespace zuke {

// The build writes this file beside the programs it makes (build/src, build/tools); an installation never
// carries it. Its `data=` names the folder holding the build's database, so that zuke and zukectl of one build
// tree share theirs.
QString buildTreeMarkerName();

// Where a program keeps zuke1.mdb, zuke.ini, the lock, the compaction copies and the automatic backups.
struct DataLocation
{
    bool installed = false; // false: run from its build tree
    QString folder;         // absolute, without a trailing separator
};

// The rule: a program with the build-tree marker in its folder keeps its data where the marker says (its own
// folder when the marker names none); any other program is installed and uses `userFolder`.
DataLocation locateData(const QString& programFolder, const QString& userFolder);

// "zuke" in the user's data folder: $XDG_DATA_HOME/zuke, or ~/.local/share/zuke.
QString userDataFolder();

// The running program's location, by the rule above.
DataLocation dataLocation();

// zuke1.mdb in the running program's data folder: the database of zuke without an argument, and of zukectl
// without --db.
QString defaultDatabasePath();

// Creates `folder` and any missing folder above it, each readable by its owner only (0700) whatever the umask,
// as the XDG rules ask. A folder that exists already keeps its mode. False, with the reason, when it cannot be
// made.
bool makePrivateFolder(const QString& folder, QString* error = nullptr);

enum class DefaultDatabase {
    Present, // the file was there already and is left as it is
    Created, // the folder and a new database, as `zukectl init` makes it
    Failed,  // see the error text
};

// The first start of an installed program: makes the data folder and the database at `path` with the key when
// the file is missing, or when a start killed while it made the database left it unfinished: empty, or with the
// journal of its creation beside it, and no tables (moved aside then, and `note` says so). Any other existing
// file, even a damaged or foreign one, is never replaced.
DefaultDatabase ensureDefaultDatabase(const QString& path, const QString& key, QString* error = nullptr,
                                      QString* note = nullptr);

} // namespace zuke
