#include "core/database_lock.h"

#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zuke;

class DatabaseLockTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondHolderIsRefused();
    void linkAndTargetShareOneHold();
    void waitingIsBounded();
    void killedHolderLetsGo();
    void lockFileIsOwnerOnly();
    void unwritableFolderFails();
};

namespace {

QString makeFile(const QTemporaryDir& dir, const QString& name)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    return f.fileName();
}

} // namespace

void DatabaseLockTest::secondHolderIsRefused()
{
    QTemporaryDir dir;
    const QString db = makeFile(dir, QStringLiteral("zuke1.mdb"));
    DatabaseLock first, second;
    QCOMPARE(first.tryLock(db), DatabaseLock::Result::Held);
    QCOMPARE(second.tryLock(db), DatabaseLock::Result::InUse);
    QVERIFY(!second.isHeld());
    // Another database in the same folder is not held.
    DatabaseLock other;
    QCOMPARE(other.tryLock(makeFile(dir, QStringLiteral("other.mdb"))), DatabaseLock::Result::Held);
    first.release();
    QCOMPARE(second.tryLock(db), DatabaseLock::Result::Held);
    // Released with its owner.
    {
        DatabaseLock scoped;
        QCOMPARE(scoped.tryLock(makeFile(dir, QStringLiteral("third.mdb"))), DatabaseLock::Result::Held);
    }
    DatabaseLock after;
    QCOMPARE(after.tryLock(dir.filePath(QStringLiteral("third.mdb"))), DatabaseLock::Result::Held);
}

void DatabaseLockTest::linkAndTargetShareOneHold()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("data")));
    const QString target = makeFile(dir, QStringLiteral("data/zuke1.mdb"));
    const QString link = dir.filePath(QStringLiteral("zuke1.mdb"));
    QVERIFY(QFile::link(target, link));
    QCOMPARE(DatabaseLock::lockPathFor(link), QFileInfo(target).canonicalFilePath() + QStringLiteral(".lock"));
    DatabaseLock byLink, byTarget;
    QCOMPARE(byLink.tryLock(link), DatabaseLock::Result::Held);
    QCOMPARE(byTarget.tryLock(target), DatabaseLock::Result::InUse);
}

void DatabaseLockTest::waitingIsBounded()
{
    QTemporaryDir dir;
    const QString db = makeFile(dir, QStringLiteral("zuke1.mdb"));
    DatabaseLock holder, waiter;
    QCOMPARE(holder.tryLock(db), DatabaseLock::Result::Held);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(waiter.lock(db, 200), DatabaseLock::Result::InUse);
    QVERIFY(clock.elapsed() >= 200);
    QVERIFY(clock.elapsed() < 5000);
    // A hold let go while waiting is taken.
    holder.release();
    QCOMPARE(waiter.lock(db, 200), DatabaseLock::Result::Held);
}

// A program killed outright leaves no stale hold: the kernel lets go with its last descriptor.
void DatabaseLockTest::killedHolderLetsGo()
{
    QTemporaryDir dir;
    const QString db = makeFile(dir, QStringLiteral("zuke1.mdb"));
    const QByteArray lockFile = QFile::encodeName(DatabaseLock::lockPathFor(db));
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(lockFile.constData(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            _exit(1);
        for (;;)
            ::pause();
    }
    QVERIFY(child > 0);
    // Wait for the child's hold, letting go at once of any hold taken before it.
    DatabaseLock lock;
    bool seen = false;
    QElapsedTimer clock;
    clock.start();
    while (!seen && clock.elapsed() < 5000) {
        seen = lock.tryLock(db) == DatabaseLock::Result::InUse;
        lock.release();
        QThread::msleep(5);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY(seen);
    QCOMPARE(lock.tryLock(db), DatabaseLock::Result::Held);
}

void DatabaseLockTest::lockFileIsOwnerOnly()
{
    QTemporaryDir dir;
    const QString db = makeFile(dir, QStringLiteral("zuke1.mdb"));
    const mode_t old = ::umask(022);
    DatabaseLock lock;
    const DatabaseLock::Result r = lock.tryLock(db);
    ::umask(old);
    QCOMPARE(r, DatabaseLock::Result::Held);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(DatabaseLock::lockPathFor(db)).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
}

void DatabaseLockTest::unwritableFolderFails()
{
    QTemporaryDir dir;
    DatabaseLock lock;
    QCOMPARE(lock.tryLock(dir.filePath(QStringLiteral("missing/zuke1.mdb"))), DatabaseLock::Result::Failed);
    QVERIFY(!lock.isHeld());
}

QTEST_GUILESS_MAIN(DatabaseLockTest)
#include "tst_database_lock.moc"
