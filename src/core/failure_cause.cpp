#include "core/failure_cause.h"

#include "core/database.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zuke {

FailureCause causeOfSystemError(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // the file may grow no further: the landlord's quota or the file size limit
        return FailureCause::DiskFull;
    case EROFS:
        return FailureCause::ReadOnly;
    case EACCES:
    case EPERM:
        return FailureCause::NoPermission;
    default:
        return FailureCause::None;
    }
}

FailureCause causeOfDatabaseError(int extendedCode, int systemError)
{
    // SQLite keeps the system's number of its last failed call into the system, which may be older than this
    // failure: it is heard only for the failures SQLite reports as coming from the file itself.
    const FailureCause fromSystem = causeOfSystemError(systemError);
    switch (extendedCode & 0xff) {
    case SQLITE_FULL:
        return FailureCause::DiskFull;
    case SQLITE_READONLY:
        return FailureCause::ReadOnly;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return FailureCause::NoPermission;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return fromSystem;
    default:
        return FailureCause::None;
    }
}

QString causeText(FailureCause cause)
{
    switch (cause) {
    case FailureCause::DiskFull:
        return QStringLiteral("磁盘已满");
    case FailureCause::ReadOnly:
        return QStringLiteral("文件只读");
    case FailureCause::NoPermission:
        return QStringLiteral("无权限");
    case FailureCause::None:
        break;
    }
    return {};
}

QString causeSuffix(FailureCause cause)
{
    const QString text = causeText(cause);
    return text.isEmpty() ? QString() : QLatin1Char('(') + text + QLatin1Char(')');
}

FailureCause causeOfLastFailure(const Database& db)
{
    if (!db.isOpen())
        return FailureCause::None;
    const int code = sqlite3_extended_errcode(db.handle());
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE)
        return FailureCause::None;
    const FailureCause cause = causeOfDatabaseError(code, sqlite3_system_errno(db.handle()));
    // A journal that cannot be made says only that it cannot be opened; the file and its folder tell why.
    if (cause == FailureCause::None && (code & 0xff) == SQLITE_CANTOPEN)
        return writesBlocked(db);
    return cause;
}

QString withCause(const QString& text, const Database& db)
{
    return text + causeSuffix(causeOfLastFailure(db));
}

FailureCause writesBlocked(const Database& db)
{
    if (!db.isOpen())
        return FailureCause::None;
    if (sqlite3_db_readonly(db.handle(), "main") == 1)
        return FailureCause::ReadOnly;
    // Every change writes a journal beside the file first.
    const QByteArray folder = QFile::encodeName(QFileInfo(db.path()).absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return errno == EROFS ? FailureCause::ReadOnly : FailureCause::NoPermission;
    return FailureCause::None;
}

QString writesBlockedText(FailureCause cause)
{
    return QStringLiteral("注意:数据库不能写入") + causeSuffix(cause) + QStringLiteral(",所做的修改将不能保存!");
}

QString systemErrorText(int systemError)
{
    const QString cause = causeText(causeOfSystemError(systemError));
    if (!cause.isEmpty())
        return cause;
    switch (systemError) {
    case ENOENT:
        return QStringLiteral("文件或设备不存在");
    case EBUSY:
        return QStringLiteral("设备正被占用");
    case EIO:
        return QStringLiteral("读写错误");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("设备未连接");
    case EISDIR:
        return QStringLiteral("是文件夹");
    case EINVAL:
        return QStringLiteral("参数无效");
    default:
        return QStringLiteral("系统错误") + QString::number(systemError);
    }
}

QString systemWordsText(const QString& words)
{
    // The error numbers of Linux run from 1 to 133.
    for (int number = 1; number < 134; ++number) {
        if (words == QString::fromLocal8Bit(std::strerror(number)))
            return systemErrorText(number);
    }
    return QStringLiteral("系统错误");
}

} // namespace zuke
