/*
 * Makes a new encrypted database appear at its path whole or not at all, and moves aside an empty
 * file that a killed maker left. makeDatabaseFileWhole clears temporaries that no running program
 * holds, creates and holds its own owner-only temporary beside the path, lets `fill` write it,
 * syncs it and only then publishes it under the real name. The hold on the temporary is what marks
 * it as still in use to any other program running removeStaleCreations. setAsideUnfinishedDatabase
 * opens an existing file with the key and renames it only when it holds no tables.
 */
#include "core/database_file.h"

#include "core/database.h"
#include "core/private_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <unistd.h>

namespace zuke {

namespace {

const QString kNewSuffix = QStringLiteral(".new-");

// SQLite's rollback journal sits beside the file under "-journal", so both go together.
void removeWithJournal(const QString& path)
{
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path);
}

// Temporary files of a creation killed on the way hold no one's data; one whose maker still runs is held by it.
void removeStaleCreations(const QString& path)
{
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    // Each "?" matches one character, so only names with the six-character ending that
    // newTemporaryFile makes are found.
    const QStringList names =
        folder.entryList({info.fileName() + kNewSuffix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QString stale = folder.filePath(name);
        int fd = -1;
        // A hold is had only when no other program holds the file, so a temporary whose maker
        // still runs is skipped; removing it while held keeps a new maker from taking it
        // meanwhile.
        if (holdFile(stale, &fd) != FileHold::Held)
            continue;
        removeWithJournal(stale);
        ::close(fd);
    }
}

// A new owner-only file beside `path`, held by this program until `*fd` is closed.
QString newTemporaryFile(const QString& path, int* fd)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Six characters from 62 letters, e.g. "db" becomes "db.new-aB3xQ9"; a taken name (EEXIST) is
    // tried again up to 100 times, while any other creation error ends at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = path + kNewSuffix;
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
        if (!createPrivateFile(name)) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        // Another program's clean-up may take a file in the moment before it is held; then it is its to remove.
        if (holdFile(name, fd) == FileHold::Held)
            return name;
    }
    return {};
}

} // namespace

bool makeDatabaseFileWhole(const QString& path, const QString& key, const std::function<bool(Database&)>& fill,
                           QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // exists() follows a link and is false for a dangling one, so a link is refused on its own.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return fail(QStringLiteral("%1 already exists; it is left as it is").arg(path));
    removeStaleCreations(path);
    int hold = -1;
    const QString temp = newTemporaryFile(path, &hold);
    if (temp.isEmpty())
        return fail(
            QStringLiteral("cannot create a file beside %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
    Database db;
    // The temporary starts empty, so open() succeeds on it; the connection's reason is read before
    // close().
    bool made = db.open(temp, key) && fill(db);
    const QString dbError = db.lastError().trimmed();
    db.close();
    QString why;
    if (!made)
        why = QStringLiteral("cannot create %1: %2").arg(path, dbError);
    else if (!syncPath(temp))
        why = QStringLiteral("cannot write %1 to the disk: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
    else if (!publishFile(temp, path))
        why = errno == EEXIST
                  ? QStringLiteral("%1 already exists; it is left as it is").arg(path)
                  : QStringLiteral("cannot create %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
    // Until the hold is closed no other program's clean-up can remove the temporary, so it is
    // removed first on failure.
    if (!why.isEmpty())
        removeWithJournal(temp);
    ::close(hold);
    // True on success; otherwise the reason goes to `error` and false is returned.
    return why.isEmpty() || fail(why);
}

ExistingFileCheck setAsideUnfinishedDatabase(const QString& path, const QString& key)
{
    ExistingFileCheck check;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return check;
    // From here the file is reported Kept unless it is moved.
    check.state = ExistingFile::Kept;
    if (!info.isFile())
        return check;
    {
        Database db;
        if (!db.open(path, key))
            return check;
        Statement tables = db.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // A failed count, or any table at all, keeps the file.
        if (!tables.next() || tables.integer(0) != 0)
            return check;
        // Opening has rolled back what the killed program left in its journal.
    }
    // Names run "<path>.unfinished", "<path>.unfinished-2" up to "-999", skipping any whose file
    // or journal exists.
    for (int serial = 1; serial < 1000; ++serial) {
        const QString aside =
            path + QStringLiteral(".unfinished") + (serial == 1 ? QString() : QStringLiteral("-%1").arg(serial));
        if (QFileInfo::exists(aside) || QFileInfo::exists(aside + QStringLiteral("-journal")))
            continue;
        // EEXIST means the name was taken after the check; the next serial is tried.
        if (!publishFile(path, aside)) {
            if (errno == EEXIST)
                continue;
            break;
        }
        // A journal left beside the name would be taken for the new database's.
        const QString journal = path + QStringLiteral("-journal");
        if (QFileInfo::exists(journal) && !publishFile(journal, aside + QStringLiteral("-journal"))) {
            check.state = ExistingFile::Failed;
            check.error =
                QStringLiteral("cannot move %1 aside: %2").arg(journal, QString::fromLocal8Bit(strerror(errno)));
            return check;
        }
        check.state = ExistingFile::MovedAside;
        check.movedTo = aside;
        return check;
    }
    // Reached after a move that failed for another reason, or when every name was taken.
    check.state = ExistingFile::Failed;
    check.error = QStringLiteral("cannot move %1 aside: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
    return check;
}

QString unfinishedMovedText(const QString& path, const QString& movedTo)
{
    return QStringLiteral("数据库文件") + path + QStringLiteral("没有建成(其中没有任何数据表),已改名为") + movedTo +
           QStringLiteral("保留,并重新建立了数据库。");
}

} // namespace zuke
