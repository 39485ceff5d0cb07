#include "sms/engine_lock.h"

#include "sms/com_channel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zuke {

namespace {

// An open descriptor holding an exclusive lock on `path`, or -1 (errno tells why).
int lockFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

} // namespace

QString EngineLock::databaseLockPath(const QString& databasePath)
{
    const QFileInfo info(databasePath);
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical) + QStringLiteral(".sms.lock");
}

QString EngineLock::portLockPath(const QString& portName)
{
    // The device behind a link, so that every name of one modem shares the lock.
    const QString path = ComChannel::devicePath(portName);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    QString key = canonical.isEmpty() ? path : canonical;
    key.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir::temp().filePath(QStringLiteral("zuke-sms") + key + QStringLiteral(".lock"));
}

bool EngineLock::acquire(const QString& databasePath, const QString& portName, QString* reason)
{
    release();
    const auto refuse = [&](const QString& path) {
        if (reason) {
            *reason = errno == EWOULDBLOCK
                          ? QStringLiteral("another zuke or zukectl sms run is sending (lock %1)").arg(path)
                          : QStringLiteral("cannot make the lock file %1: %2")
                                .arg(path, QString::fromLocal8Bit(strerror(errno)));
        }
        return false;
    };
    const QString dbLock = databaseLockPath(databasePath);
    databaseFd_ = lockFile(dbLock);
    if (databaseFd_ < 0)
        return refuse(dbLock);
    const QString portLock = portLockPath(portName);
    portFd_ = lockFile(portLock);
    if (portFd_ < 0) {
        const bool ok = refuse(portLock);
        release();
        return ok;
    }
    return true;
}

void EngineLock::release()
{
    for (int* fd : {&databaseFd_, &portFd_}) {
        if (*fd >= 0)
            ::close(*fd); // closing the descriptor releases its lock
        *fd = -1;
    }
}

} // namespace zuke
