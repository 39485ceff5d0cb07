#pragma once

#include <QString>

namespace zuke {

struct PeiZhi;

struct BackupTarget
{
    bool reachable = false; // false: the backup path is unusable (see below); nothing is to be written
    QString path;
};

// The file the backup with `serial` goes to. With automatic backup on and a path stored, the base path is the
// user's file (its folder is everything before its last backslash, or slash on this platform); otherwise
// "自动备份.txt" in the database's folder. Serial 0 writes the base path itself, 1..5 insert the digit
// before its ".txt" ("data.txt" -> "data3.txt", "DATA.TXT" -> "DATA3.TXT").
// Unusable, so nothing is written: a chosen path without a folder part or whose folder does not exist, and
// any base path that does not end in ".txt" (in any case) or of which one of the six names leads (links
// followed) to the database, "zuke1_bak.mdb", "zuke1_tmp.mdb", the database's lock file, or a folder.
BackupTarget backupTarget(const PeiZhi& settings, const QString& databasePath, int serial);

// The rules above for one file, and for the six names of a base path.
bool backupFileUsable(const QString& path, const QString& databasePath);
bool backupPathUsable(const QString& base, const QString& databasePath);

QString backupUnreachableText();

} // namespace zuke
