#include "core/database_lock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuke {

DatabaseLock::DatabaseLock(QObject* parent) : QObject(parent) {}

DatabaseLock::~DatabaseLock()
{
    release();
}

QString DatabaseLock::lockPathFor(const QString& databasePath)
{
    const QFileInfo info(databasePath);
    const QString target = info.canonicalFilePath();
    return (target.isEmpty() ? info.absoluteFilePath() : target) + QStringLiteral(".lock");
}

DatabaseLock::Result DatabaseLock::tryLock(const QString& databasePath)
{
    if (isHeld())
        return Result::Held;
    const QByteArray path = QFile::encodeName(lockPathFor(databasePath));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Result::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::InUse : Result::Failed;
    }
    // The file stays behind when the holder ends; it holds nothing and is taken again by the next one.
    ::fchmod(fd, 0600);
    fd_ = fd;
    return Result::Held;
}

DatabaseLock::Result DatabaseLock::lock(const QString& databasePath, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        const Result r = tryLock(databasePath);
        if (r != Result::InUse || deadline.hasExpired())
            return r;
        QThread::msleep(50);
    }
}

void DatabaseLock::release()
{
    if (fd_ >= 0) {
        ::close(fd_); // closing the only descriptor lets go of the hold
        fd_ = -1;
    }
}

QString databaseInUseText(const QString& databasePath)
{
    return QStringLiteral("数据库文件") + databasePath + QStringLiteral("正在被另一个程序使用，不能同时打开！");
}

} // namespace zuke
