#pragma once

#include <QString>
#include <QStringList>

namespace zuke {

class Database;

// The database file: "zuke1.mdb" in the program's folder, or the first command-line argument whole.
QString chooseDatabasePath(const QString& programFolder, const QStringList& arguments);

// The folder holding the database file, with a trailing separator; the compaction copies and the help
// document live there under fixed names.
QString databaseFolder(const QString& databasePath);

// Compacts the database into "zuke1_tmp.mdb" (same password), copies that over the database and to
// "zuke1_bak.mdb", then removes it. A stale temporary file is deleted first. False on any failure,
// leaving the files as far as they got.
bool CompactMdb(const QString& databasePath, const QString& key);

// Opens the program's connection on `path`.
bool OpenMdb(Database& conn, const QString& path, const QString& key);

} // namespace zuke
