#pragma once

#include <QString>

namespace zuke {

struct PeiZhi;

struct BackupTarget
{
    bool reachable = false; // false: the chosen backup folder does not exist; nothing is to be written
    QString path;
};

// The file the backup with `serial` goes to. With automatic backup on, the base path is the user's file
// (its folder is everything before its last backslash, or slash on this platform); otherwise
// "自动备份.txt" in the database's folder. Serial 0 writes the base path itself, 1..5 insert the digit
// before its last four characters ("data.txt" -> "data3.txt").
BackupTarget backupTarget(const PeiZhi& settings, const QString& databasePath, int serial);

QString backupUnreachableText();

} // namespace zuke
