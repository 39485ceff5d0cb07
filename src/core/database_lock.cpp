/*
 * Keeps one program at a time on a database by holding the file through holdFile, with the
 * descriptor in fd_ until release(). While a complete new file replaces the database,
 * holdReplacement holds it in replacement_ and replaced() then keeps whichever descriptor belongs
 * to the file that has the name.
 */
#include "core/database_lock.h"

#include "core/failure_cause.h"
#include "core/private_file.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <unistd.h>

namespace zuke {

DatabaseLock::DatabaseLock(QObject* parent) : QObject(parent) {}

DatabaseLock::~DatabaseLock()
{
    replaced(false);
    release();
}

DatabaseLock::Result DatabaseLock::tryLock(const QString& databasePath)
{
    // A lock already held answers Held without looking at the path.
    if (isHeld())
        return Result::Held;
    switch (holdFile(databasePath, &fd_)) {
    case FileHold::Held:
        return Result::Held;
    case FileHold::InUse:
        return Result::InUse;
    case FileHold::Missing:
        return Result::Missing;
    case FileHold::Failed:
        break;
    }
    // Kept for error() and databaseNotHeldText.
    error_ = errno;
    return Result::Failed;
}

DatabaseLock::Result DatabaseLock::lock(const QString& databasePath, int waitMs)
{
    // Only InUse is retried, about every 50 ms; e.g. 1000 ms gives some twenty tries before InUse
    // is returned.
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

bool DatabaseLock::holdReplacement(const QString& newFile)
{
    // Drops a replacement hold still waiting for replaced().
    replaced(false);
    if (holdFile(newFile, &replacement_) == FileHold::Held)
        return true;
    error_ = errno;
    replacement_ = -1;
    return false;
}

void DatabaseLock::replaced(bool renamed)
{
    if (replacement_ < 0)
        return;
    // The old file has lost its name (or the new one never got it): its hold is no longer needed.
    if (renamed) {
        // The old descriptor is closed before the new one is adopted.
        release();
        fd_ = replacement_;
    } else {
        ::close(replacement_);
    }
    replacement_ = -1;
}

QString databaseInUseText(const QString& databasePath)
{
    return QStringLiteral("数据库文件") + databasePath + QStringLiteral("正在被另一个程序使用，不能同时打开！");
}

QString databaseNotHeldText(const QString& databasePath, int systemError)
{
    return QStringLiteral("数据库文件") + databasePath + QStringLiteral("不能独占打开") +
           causeSuffix(causeOfSystemError(systemError)) + QStringLiteral("，程序不能运行！");
}

} // namespace zuke
