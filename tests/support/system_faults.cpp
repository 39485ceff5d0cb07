/*
 * Makes SQLite's default file layer fail on demand by swapping its open call, or its write, pwrite
 * and pwrite64 calls, for wrappers that return -1 with a chosen errno. The constructor saves the
 * real calls and stores the fault kind and errno in file-scope globals that the wrappers read, so
 * only one SystemFault can be in force at a time. When a wrapper does not refuse a call, it
 * forwards to the saved real call. The destructor hands every call back to the layer.
 */
#include "system_faults.h"

#include <sqlcipher/sqlite3.h>

#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace zuke::test {

namespace {

// Written only by the constructor and read by every wrapper.
SystemFault::Kind gKind;
int gError = 0;

using OpenCall = int (*)(const char*, int, int);
using WriteCall = ssize_t (*)(int, const void*, size_t);
using PwriteCall = ssize_t (*)(int, const void*, size_t, off_t);

// The layer's real open, called for each open the fault does not refuse.
OpenCall gOpen = nullptr;

bool endsWith(const char* text, const char* tail)
{
    const size_t n = std::strlen(text), m = std::strlen(tail);
    return n >= m && std::strcmp(text + n - m, tail) == 0;
}

// JournalOpenFails refuses only paths ending in "-journal", e.g. "x.db-journal" but not "x.db".
// ReadWriteOpenFails refuses any open whose access mode is not read-only, so O_RDWR fails and
// O_RDONLY passes.
int faultyOpen(const char* path, int flags, int mode)
{
    const bool refused = gKind == SystemFault::Kind::JournalOpenFails
                             ? endsWith(path, "-journal")
                             : gKind == SystemFault::Kind::ReadWriteOpenFails && (flags & O_ACCMODE) != O_RDONLY;
    if (refused) {
        errno = gError;
        return -1;
    }
    return gOpen(path, flags, mode);
}

WriteCall gWrite = nullptr;
PwriteCall gPwrite = nullptr;
PwriteCall gPwrite64 = nullptr;

// Whether this write is one the fault refuses: any, or only those into a file that is not a journal.
bool refusedWrite(int fd)
{
    if (gKind == SystemFault::Kind::WriteFails)
        return true;
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    // For DatabaseWriteFails, the file behind the descriptor is read from its /proc link. If the
    // link cannot be read, the write counts as refused.
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    if (n < 0)
        return true;
    // readlink does not add a terminator; n is at most 4095, so this byte is inside the buffer.
    target[n] = 0;
    return !endsWith(target, "-journal");
}

ssize_t faultyWrite(int fd, const void* data, size_t size)
{
    if (!refusedWrite(fd))
        return gWrite(fd, data, size);
    errno = gError;
    return -1;
}

ssize_t faultyPwrite(int fd, const void* data, size_t size, off_t at)
{
    if (!refusedWrite(fd))
        return gPwrite(fd, data, size, at);
    errno = gError;
    return -1;
}

ssize_t faultyPwrite64(int fd, const void* data, size_t size, off_t at)
{
    if (!refusedWrite(fd))
        return gPwrite64(fd, data, size, at);
    errno = gError;
    return -1;
}

// A null name returns the default file layer, the one that new connections use.
sqlite3_vfs* unixVfs()
{
    return sqlite3_vfs_find(nullptr);
}

} // namespace

SystemFault::SystemFault(Kind kind, int error)
{
    gKind = kind;
    gError = error;
    sqlite3_vfs* vfs = unixVfs();
    // Each real call is saved before it is replaced, so that refusedWrite can decide which writes
    // pass through to the saved call.
    if (kind == Kind::WriteFails || kind == Kind::DatabaseWriteFails) {
        // Whichever of the calls this build of SQLite writes with.
        gWrite = reinterpret_cast<WriteCall>(vfs->xGetSystemCall(vfs, "write"));
        gPwrite = reinterpret_cast<PwriteCall>(vfs->xGetSystemCall(vfs, "pwrite"));
        gPwrite64 = reinterpret_cast<PwriteCall>(vfs->xGetSystemCall(vfs, "pwrite64"));
        vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(&faultyWrite));
        vfs->xSetSystemCall(vfs, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&faultyPwrite));
        vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&faultyPwrite64));
    } else {
        gOpen = reinterpret_cast<OpenCall>(vfs->xGetSystemCall(vfs, "open"));
        vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&faultyOpen));
    }
}

// Only the file layer is reset here. The globals and saved pointers keep their values until the
// next SystemFault overwrites them.
SystemFault::~SystemFault()
{
    sqlite3_vfs* vfs = unixVfs();
    // A null pointer gives every call back its own.
    vfs->xSetSystemCall(vfs, nullptr, nullptr);
}

} // namespace zuke::test
