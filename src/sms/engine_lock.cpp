#include "sms/engine_lock.h"

#include "core/failure_cause.h"

#include "sms/com_channel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// A folder only this user can reach: a lock file in a shared folder could be made first, and so held, by
// another user.
bool privateFolder(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// The user's runtime folder, or else a folder of the user's own in the temporary folder; empty when neither
// is safe.
QString lockFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && privateFolder(runtime))
        return QFile::decodeName(runtime);
    const QString fallback = QDir::temp().filePath(QStringLiteral("zuke-%1").arg(::getuid()));
    const QByteArray encoded = QFile::encodeName(fallback);
    ::mkdir(encoded.constData(), 0700); // it may be there already; checked below either way
    return privateFolder(encoded) ? fallback : QString();
}

} // namespace

QString EngineLock::portLockPath(const QString& portName)
{
    // The device behind a link, so that every name of one modem shares the lock.
    const QString path = ComChannel::devicePath(portName);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    QString key = canonical.isEmpty() ? path : canonical;
    key.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString folder = lockFolder();
    return folder.isEmpty() ? QString()
                            : QDir(folder).filePath(QStringLiteral("zuke-sms") + key + QStringLiteral(".lock"));
}

bool EngineLock::acquire(const QString& portName, QString* reason)
{
    release();
    const QString path = portLockPath(portName);
    if (path.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("没有存放短信设备锁文件的私有文件夹($XDG_RUNTIME_DIR或%1下本用户的文件夹)")
                          .arg(QDir::tempPath());
        return false;
    }
    fd_ = lockFile(path);
    if (fd_ >= 0)
        return true;
    if (reason) {
        *reason = errno == EWOULDBLOCK
                      ? QStringLiteral("另一个zuke或zukectl sms run正在通过%1发送短信(锁文件%2)").arg(portName, path)
                      : QStringLiteral("不能建立锁文件%1:%2").arg(path, systemErrorText(errno));
    }
    return false;
}

void EngineLock::release()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the descriptor releases its lock
    fd_ = -1;
}

} // namespace zuke
