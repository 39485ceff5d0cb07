#pragma once

#include <QString>

#include <functional>

namespace zuke {

class Database;

// Makes a new encrypted database file at `path` whole or not at all: `fill` writes it under a temporary name in
// the same folder, the file is synced, and only then does it take the name, never replacing a file that appeared
// there meanwhile. A program killed on the way leaves no file at `path`; its temporary file is removed by the next
// one. Refuses an existing file. `error` gets a short English reason on failure.
bool makeDatabaseFileWhole(const QString& path, const QString& key, const std::function<bool(Database&)>& fill,
                           QString* error = nullptr);

// What lies at a database path before one is made there.
enum class ExistingFile {
    None,       // no file: a database may be made
    Kept,       // a file that is not an unfinished database: left as it is (a database, a damaged or foreign file)
    MovedAside, // an unfinished database, now under `movedTo`: a database may be made
    Failed,     // an unfinished database that could not be moved aside (see `error`)
};
struct ExistingFileCheck
{
    ExistingFile state = ExistingFile::None;
    QString movedTo;
    QString error;
};

// An older program killed while it made a database left a file that opens with our key and holds no tables at
// all. Such a file is moved aside (never deleted) under "<name>.unfinished" (then "-2", "-3"...), with its
// journal; every other file stays. A database under another key shows no tables either, but it does not open
// with ours, so it stays.
ExistingFileCheck setAsideUnfinishedDatabase(const QString& path, const QString& key);

// The note told when an unfinished database was moved aside.
QString unfinishedMovedText(const QString& path, const QString& movedTo);

} // namespace zuke
