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
    void everyNameSharesOneHold_data();
    void everyNameSharesOneHold();
    void waitingIsBounded();
    void killedHolderLetsGo();
    void noLockFileIsMade();
    void missingDatabaseMakesNothing();
    void fileThatCannotBeHeldFails();
    void holdFollowsTheReplacement();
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

void DatabaseLockTest::everyNameSharesOneHold_data()
{
    QTest::addColumn<QString>("link"); // how the second program names data/zuke1.mdb
    QTest::newRow("the same path") << "";
    QTest::newRow("a symbolic link") << "symbolic";
    QTest::newRow("a hard link") << "hard";
    QTest::newRow("another spelling") << "spelling";
}

void DatabaseLockTest::everyNameSharesOneHold()
{
    QFETCH(QString, link);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("data")));
    const QString target = makeFile(dir, QStringLiteral("data/zuke1.mdb"));
    QString other = dir.filePath(QStringLiteral("other.mdb"));
    if (link == QLatin1String("symbolic"))
        QVERIFY(QFile::link(target, other));
    else if (link == QLatin1String("hard"))
        QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(other).constData()), 0);
    else if (link == QLatin1String("spelling"))
        other = dir.filePath(QStringLiteral("data/../data/./zuke1.mdb"));
    else
        other = target;
    DatabaseLock byTarget, byOther;
    QCOMPARE(byTarget.tryLock(target), DatabaseLock::Result::Held);
    QCOMPARE(byOther.tryLock(other), DatabaseLock::Result::InUse);
    byTarget.release();
    QCOMPARE(byOther.tryLock(other), DatabaseLock::Result::Held);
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
    const QByteArray file = QFile::encodeName(db);
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(file.constData(), O_RDONLY);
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

// The hold is on the database file itself: nothing is made beside it, and nothing stays behind.
void DatabaseLockTest::noLockFileIsMade()
{
    QTemporaryDir dir;
    const QString db = makeFile(dir, QStringLiteral("zuke1.mdb"));
    {
        DatabaseLock lock;
        QCOMPARE(lock.tryLock(db), DatabaseLock::Result::Held);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zuke1.mdb")});
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zuke1.mdb")});
}

void DatabaseLockTest::missingDatabaseMakesNothing()
{
    QTemporaryDir dir;
    for (const QString& name : {QStringLiteral("zuke1.mdb"), QStringLiteral("missing/zuke1.mdb")}) {
        DatabaseLock lock;
        QCOMPARE(lock.tryLock(dir.filePath(name)), DatabaseLock::Result::Missing);
        QVERIFY(!lock.isHeld());
        QCOMPARE(lock.lock(dir.filePath(name), 100), DatabaseLock::Result::Missing);
    }
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// What is not a file cannot be held, and the program is told why rather than running without a hold.
void DatabaseLockTest::fileThatCannotBeHeldFails()
{
    QTemporaryDir dir;
    DatabaseLock lock;
    QCOMPARE(lock.tryLock(dir.path()), DatabaseLock::Result::Failed);
    QVERIFY(!lock.isHeld());
    QVERIFY(lock.error() != 0);
    const QString fifo = dir.filePath(QStringLiteral("fifo.mdb"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(lock.tryLock(fifo), DatabaseLock::Result::Failed); // and never waits for a writer
    QVERIFY(databaseNotHeldText(fifo, lock.error()).contains(fifo));
    QVERIFY(databaseNotHeldText(fifo, EACCES).contains(QStringLiteral("(无权限)")));
}

// A complete new file renamed over the database (the conversion of an old file) is held before it takes the
// name: no other program finds the database free at any moment, and afterwards the hold is on the new file.
void DatabaseLockTest::holdFollowsTheReplacement()
{
    QTemporaryDir dir;
    const QString db = makeFile(dir, QStringLiteral("zuke1.mdb"));
    const QString copy = makeFile(dir, QStringLiteral("zuke1_tmp.mdb"));
    DatabaseLock holder, other;
    QCOMPARE(holder.tryLock(db), DatabaseLock::Result::Held);
    QVERIFY(holder.holdReplacement(copy));
    QCOMPARE(other.tryLock(db), DatabaseLock::Result::InUse);
    QVERIFY(QFile::rename(db, dir.filePath(QStringLiteral("old.mdb"))) && QFile::rename(copy, db));
    QCOMPARE(other.tryLock(db), DatabaseLock::Result::InUse);
    holder.replaced(true);
    QCOMPARE(other.tryLock(db), DatabaseLock::Result::InUse);
    // The old file is let go; the new one is held until the holder lets go.
    DatabaseLock old;
    QCOMPARE(old.tryLock(dir.filePath(QStringLiteral("old.mdb"))), DatabaseLock::Result::Held);
    holder.release();
    QCOMPARE(other.tryLock(db), DatabaseLock::Result::Held);

    // A rename that did not happen leaves the hold on the database as it was.
    DatabaseLock second;
    const QString spare = makeFile(dir, QStringLiteral("spare.mdb"));
    QCOMPARE(second.tryLock(spare), DatabaseLock::Result::Held);
    QVERIFY(second.holdReplacement(makeFile(dir, QStringLiteral("unused.mdb"))));
    second.replaced(false);
    DatabaseLock third;
    QCOMPARE(third.tryLock(dir.filePath(QStringLiteral("unused.mdb"))), DatabaseLock::Result::Held);
    QCOMPARE(DatabaseLock().tryLock(spare), DatabaseLock::Result::InUse);
}

QTEST_GUILESS_MAIN(DatabaseLockTest)
#include "tst_database_lock.moc"
