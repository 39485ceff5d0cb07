#pragma once

#include <QObject>
#include <QString>

namespace zuke {

// One program at a time per database: an exclusive hold on "<database>.lock" beside the database file
// (beside the file a link points to, so every path to it shares one hold). The kernel lets go when the
// holder ends in any way, killed included, so a hold is never left stale. Owned by whatever runs on the
// database: the main window for the program's whole run, a command for its own.
class DatabaseLock : public QObject
{
    Q_OBJECT
public:
    enum class Result { Held, InUse, Failed };

    explicit DatabaseLock(QObject* parent = nullptr);
    ~DatabaseLock() override;

    // The lock file for a database path.
    static QString lockPathFor(const QString& databasePath);

    // Takes the hold at once, or says the database is in use (or the lock file cannot be made).
    Result tryLock(const QString& databasePath);
    // Tries for up to `waitMs` milliseconds, for commands that may wait their turn.
    Result lock(const QString& databasePath, int waitMs);
    bool isHeld() const { return fd_ >= 0; }
    void release();

private:
    int fd_ = -1;
};

// "数据库…正在被另一个程序使用…": told when the hold is refused.
QString databaseInUseText(const QString& databasePath);

} // namespace zuke
