#pragma once

#include <QString>

namespace zuke {

class Database;

// The cause of a failed write as the system reports it, for the messages that name it beside their own words.
enum class FailureCause {
    None,         // the system named no cause we can tell the landlord
    DiskFull,     // 磁盘已满
    ReadOnly,     // 文件只读: the file, or the file system, takes no writes
    NoPermission, // 无权限: the file or its folder belongs to someone else, or its mode forbids it
};

// From the system's error number (errno).
FailureCause causeOfSystemError(int systemError);
// From a database failure: SQLite's extended result code and the system's error number behind it, if any.
FailureCause causeOfDatabaseError(int extendedCode, int systemError);

// "磁盘已满", "文件只读", "无权限", or empty.
QString causeText(FailureCause cause);
// The cause as it follows a message: "(磁盘已满)", or nothing when there is none.
QString causeSuffix(FailureCause cause);
// What the system gave as the cause of the connection's latest failure; None once a statement has succeeded
// since (a rollback after the failure included), so it is read at once.
FailureCause causeOfLastFailure(const Database& db);
// A message with that cause after it, when the system reported one.
QString withCause(const QString& text, const Database& db);

// Why changes to the open database could not be saved, found before any is tried: a read-only file, or a
// folder where its journal cannot be made. None when it takes writes.
FailureCause writesBlocked(const Database& db);
// Told at start when writesBlocked() names a cause.
QString writesBlockedText(FailureCause cause);

// A system error's description in the program's words: the cause when it is one of the above, else a short
// Chinese description of the common errors, else "系统错误" and the number.
QString systemErrorText(int systemError);
// The same for a system error given in the system's own English words (as a serial port reports it): the words
// of a known error number become its text above, any others "系统错误".
QString systemWordsText(const QString& words);

} // namespace zuke
