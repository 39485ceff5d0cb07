#pragma once

#include <QString>

namespace zuke {

// Files holding tenants' names, phones and ID numbers are readable by their owner only.

// Creates `path` empty with mode 0600 whatever the umask; false when it exists already or cannot be made.
bool createPrivateFile(const QString& path);
// Sets mode 0600 on an existing file.
bool makePrivate(const QString& path);
// Flushes a file's content, or a folder's entries after a rename, to the disk.
bool syncPath(const QString& path);
// Renames `from` over `to` in one step and syncs the folder holding `to`, so the new name survives a power cut.
bool replaceFile(const QString& from, const QString& to);

} // namespace zuke
