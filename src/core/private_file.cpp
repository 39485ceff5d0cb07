#include "core/private_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuke {

bool createPrivateFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The umask can only take bits away; 0600 is already the least, but say it explicitly all the same.
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

bool makePrivate(const QString& path)
{
    return ::chmod(QFile::encodeName(path).constData(), 0600) == 0;
}

bool syncPath(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool replaceFile(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    return syncPath(QFileInfo(to).absolutePath());
}

bool publishFile(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0) {
        // A file system without the no-replace rename: a second name never replaces a file either.
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        if (::link(source.constData(), target.constData()) != 0)
            return false;
        ::unlink(source.constData());
    }
    // The file has its name now, whatever the folder's sync says; the caller must not undo that.
    syncPath(QFileInfo(to).absolutePath());
    return true;
}

FileHold holdFile(const QString& path, int* fd)
{
    const QByteArray name = QFile::encodeName(path);
    // A rename can only move the name on so often; a path that never settles is not held.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Not blocking on a FIFO, never becoming a terminal's: the name is only trusted once it is a plain file.
        const int f = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (f < 0)
            return errno == ENOENT ? FileHold::Missing : FileHold::Failed;
        struct stat held;
        const bool stated = ::fstat(f, &held) == 0;
        if (!stated || !S_ISREG(held.st_mode)) {
            const int error = stated ? EINVAL : errno;
            ::close(f);
            errno = error;
            return FileHold::Failed;
        }
        if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(f);
            errno = error;
            return error == EWOULDBLOCK ? FileHold::InUse : FileHold::Failed;
        }
        struct stat named;
        const bool gone = ::stat(name.constData(), &named) != 0;
        if (!gone && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            *fd = f;
            return FileHold::Held;
        }
        ::close(f); // another file has the name now, or none has
    }
    errno = EBUSY;
    return FileHold::Failed;
}

} // namespace zuke
