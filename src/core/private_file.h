#pragma once

#include <QString>

namespace zuke {

enum class FileHold { Held, InUse, Missing, Failed };

// Files holding tenants' names, phones and ID numbers are readable by their owner only.

// Creates `path` empty with mode 0600 whatever the umask; false when it exists already or cannot be made.
bool createPrivateFile(const QString& path);
// Sets mode 0600 on an existing file.
bool makePrivate(const QString& path);
// Flushes a file's content, or a folder's entries after a rename, to the disk.
bool syncPath(const QString& path);
// Renames `from` over `to` in one step and syncs the folder holding `to`, so the new name survives a power cut.
bool replaceFile(const QString& from, const QString& to);
// Gives the finished file `from` the name `to` in one step, never replacing a file that has appeared there
// meanwhile (then false with errno EEXIST, and `from` stays), and syncs the folder holding `to` as far as it can.
bool publishFile(const QString& from, const QString& to);

// Opens `path` for reading and takes flock's exclusive hold on the file it names, without waiting. The hold then
// checks that the path still names that file: when a rename put another file there meanwhile, it lets go and tries
// again, so a hold always belongs to the file the path names now. The kernel lets go when `*fd` is closed or the
// holder ends in any way. Failed leaves the reason in errno.
FileHold holdFile(const QString& path, int* fd);

} // namespace zuke
