#pragma once

#include <QObject>
#include <QString>

namespace zuke {

// One program at a time per database: flock's exclusive hold on the database file itself, so every path that
// names the file (a symbolic or hard link, a bind mount) meets the same hold, and no lock file is made. SQLite
// locks with fcntl, which flock never meets. The kernel lets go when the holder ends in any way, killed included,
// so a hold is never left stale. Owned by whatever runs on the database: the main window for the program's whole
// run, a command for its own.
//
// Closing a descriptor of the file lets go of the fcntl locks this process's SQLite holds on it, so a hold is let
// go (and a refused attempt gives up its descriptor) only while no connection of this process is inside a
// transaction on the file.
class DatabaseLock : public QObject
{
    Q_OBJECT
public:
    enum class Result {
        Held,
        InUse,   // another program holds the database
        Missing, // there is no database file: nothing to hold, and nothing is made
        Failed,  // the file cannot be opened or held (see error())
    };

    explicit DatabaseLock(QObject* parent = nullptr);
    ~DatabaseLock() override;

    // Takes the hold at once, or says why not.
    Result tryLock(const QString& databasePath);
    // Tries for up to `waitMs` milliseconds while the database is in use, for commands that may wait their turn.
    Result lock(const QString& databasePath, int waitMs);
    bool isHeld() const { return fd_ >= 0; }
    // The system's error number of the last Failed.
    int error() const { return error_; }
    void release();

    // Before a complete new file is renamed over the held database: holds the new file as well, so that under
    // the database's name no other program ever finds it free. Then replaced() with whether the rename happened:
    // the hold keeps the file that now has the name.
    bool holdReplacement(const QString& newFile);
    void replaced(bool renamed);

private:
    int fd_ = -1;
    int replacement_ = -1;
    int error_ = 0;
};

// "数据库…正在被另一个程序使用…": told when the hold is refused.
QString databaseInUseText(const QString& databasePath);
// Told when the database file cannot be held at all (it cannot be opened, or the system refuses the lock).
QString databaseNotHeldText(const QString& databasePath, int systemError);

} // namespace zuke
