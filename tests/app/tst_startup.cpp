#include "app/main_window.h"
#include "app/start_program.h"
#include "core/data_location.h"
#include "core/database.h"
#include "core/database_file.h"
#include "core/database_lock.h"
#include "core/failure_cause.h"
#include "core/peizhi.h"
#include "core/schema.h"
#include "core/session.h"
#include "core/startup.h"
#include "exchange/exchange_format.h"
#include "system_faults.h"
#include "test_db.h"
#include "user_data_folder.h"
#include "widgets/prompt.h"
#include "zukectl_run.h"

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zuke;
using zuke::test::TestDb;
using zuke::test::UserDataFolder;

class StartupTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void databasePath_data();
    void databasePath();
    void compaction();
    void compactionRemovesStaleTemp();
    void compactionOfMissingFileIsSilent();
    void unfitDatabaseLeavesBothFiles_data();
    void unfitDatabaseLeavesBothFiles();
    void linkedDatabaseCompactedInPlace();
    void damagedDatabaseKeepsBackup();
    void fullDiskKeepsPreviousBackup();
    void filesAreOwnerOnly();
    void secondProgramIsRefused();
    void secondProgramThroughAnotherNameIsRefused_data();
    void secondProgramThroughAnotherNameIsRefused();
    void databaseThatCannotBeHeldIsRefused();
    void writesBlockedAreToldAtStart_data();
    void writesBlockedAreToldAtStart();
    void startFailures_data();
    void startFailures();
    void startSucceeds();
    void installedFirstStart();
    void installedFirstStartFails();
    void installedFirstStartAfterAnUnfinishedOne();
    void installedSharesDatabaseWithZukectl();
};

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Rooms with long descriptions, most of them deleted again: a file with much free space.
void fillAndThinOut(Database& db, int rooms)
{
    QVERIFY(db.begin());
    for (int i = 0; i < rooms; ++i) {
        Statement st = db.prepare(QStringLiteral("INSERT INTO fangjian (fjNo, fjAbout) VALUES (?, ?)"));
        st.bind(1, QString::number(i));
        st.bind(2, QString(500, QLatin1Char('x')));
        QVERIFY(st.exec());
    }
    QVERIFY(db.commit());
    QVERIFY(db.execute(QStringLiteral("DELETE FROM fangjian WHERE fjID > 10")));
}

ino_t inodeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

} // namespace

void StartupTest::init()
{
    Prompt::setTesting(true);
    Prompt::clearShown();
    qunsetenv("ZUKE_DB_PASSWORD");
}

void StartupTest::databasePath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("path");
    QTest::newRow("no argument") << "/opt/zuke" << QStringList{"zuke"} << "/opt/zuke/zuke1.mdb";
    QTest::newRow("folder ends with a separator") << "/" << QStringList{"zuke"} << "/zuke1.mdb";
    QTest::newRow("argument taken whole")
        << "/opt/zuke" << QStringList{"zuke", "/home/房东/我的 房子.db"} << "/home/房东/我的 房子.db";
    QTest::newRow("quotes are kept") << "/opt/zuke" << QStringList{"zuke", "\"x.mdb\""} << "\"x.mdb\"";
    QTest::newRow("further arguments ignored") << "/opt/zuke" << QStringList{"zuke", "a.mdb", "b.mdb"} << "a.mdb";
}

void StartupTest::databasePath()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, args);
    QFETCH(QString, path);
    QCOMPARE(chooseDatabasePath(folder, args), path);
}

void StartupTest::compaction()
{
    TestDb t;
    // A database of another name: the copies still carry the fixed names, in its folder.
    t.db().close();
    const QString path = t.folder() + QStringLiteral("/房屋.db");
    QVERIFY(QFile::rename(t.path(), path));
    {
        Database db;
        QVERIFY(db.open(path, TestDb::key()));
        for (int i = 0; i < 200; ++i)
            QVERIFY(db.execute(QStringLiteral("INSERT INTO fangjian (fjNo, fjAbout) VALUES ('%1', '%2')")
                                   .arg(i)
                                   .arg(QString(500, QLatin1Char('x')))));
        QVERIFY(db.execute(QStringLiteral("DELETE FROM fangjian WHERE fjID > 10")));
    }
    const qint64 before = QFileInfo(path).size();
    QFile stale(t.folder() + QStringLiteral("/zuke1_bak.mdb"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("old backup");
    stale.close();

    const ino_t inode = inodeOf(path);
    Database kept;
    QCOMPARE(CompactMdb(path, TestDb::key(), {}, nullptr, &kept), CompactOutcome::Compacted);
    QVERIFY(!QFile::exists(t.folder() + QStringLiteral("/zuke1_tmp.mdb")));
    QVERIFY(QFileInfo(path).size() < before);
    QCOMPARE(inodeOf(path), inode); // compacted where it lies, not replaced
    // Both the database and its fresh backup open with the same password and hold the data.
    for (const QString& p : {path, t.folder() + QStringLiteral("/zuke1_bak.mdb")}) {
        Database db;
        QVERIFY2(db.open(p, TestDb::key()), qPrintable(p));
        Statement st = db.prepare(QStringLiteral("SELECT count(*), max(fjID) FROM fangjian"));
        QVERIFY(st.next());
        QCOMPARE(st.integer(0), 10);
        Database wrong;
        QVERIFY(!wrong.open(p, QStringLiteral("000000")));
    }
    // The program goes on with the connection that compacted, on the database itself; identities keep counting.
    QVERIFY(kept.isOpen());
    QCOMPARE(kept.path(), path);
    QVERIFY(kept.execute(QStringLiteral("INSERT INTO fangjian (fjNo) VALUES ('new')")));
    QCOMPARE(kept.lastInsertId(), 201);
    kept.close();
    Database db;
    QVERIFY(db.open(path, TestDb::key()));
    Statement added = db.prepare(QStringLiteral("SELECT fjID FROM fangjian WHERE fjNo = 'new'"));
    QVERIFY(added.next());
    QCOMPARE(added.integer(0), 201);
}

void StartupTest::compactionRemovesStaleTemp()
{
    TestDb t;
    t.db().close();
    QFile temp(t.folder() + QStringLiteral("/zuke1_tmp.mdb"));
    QVERIFY(temp.open(QIODevice::WriteOnly));
    temp.write("left over from an interrupted run");
    temp.close();
    QCOMPARE(CompactMdb(t.path(), TestDb::key()), CompactOutcome::Compacted);
    QVERIFY(!temp.exists());
    Database db;
    QVERIFY(db.open(t.path(), TestDb::key()));
}

void StartupTest::compactionOfMissingFileIsSilent()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuke1.mdb"));
    QCOMPARE(CompactMdb(path, TestDb::key()), CompactOutcome::NotCompacted);
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("zuke1_bak.mdb"))));
}

void StartupTest::startFailures_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QStringList>("messages");
    const QString connect = QStringLiteral("数据库连接失败!");
    const QString settings = QStringLiteral("读取本地数据库设置信息失败 ");
    const QString ended = QStringLiteral("读取系统设置信息失败!");
    QTest::newRow("missing file") << "missing" << QStringList{connect};
    QTest::newRow("wrong key") << "key" << QStringList{connect};
    QTest::newRow("null landlord name") << "company" << QStringList{settings, ended};
}

void StartupTest::startFailures()
{
    QFETCH(QString, problem);
    QFETCH(QStringList, messages);
    TestDb t;
    QString path = t.path();
    if (problem == QLatin1String("missing"))
        path = t.folder() + QStringLiteral("/none.mdb");
    if (problem == QLatin1String("key"))
        qputenv("ZUKE_DB_PASSWORD", "999999");
    if (problem == QLatin1String("company"))
        QVERIFY(t.db().execute(QStringLiteral("UPDATE PeiZhi SET strCompany = NULL")));
    t.db().close();
    Database conn1;
    Session session1(conn1);
    auto window = Main(session1, {QStringLiteral("zuke"), path});
    QVERIFY(!window);
    QCOMPARE(Prompt::shown(), messages);
    QVERIFY(!conn1.isOpen());
    QVERIFY(!QFile::exists(t.folder() + QStringLiteral("/none.mdb")));
}

void StartupTest::startSucceeds()
{
    TestDb t;
    QVERIFY(t.db().execute(QStringLiteral("UPDATE PeiZhi SET strCompany = '金橘子'")));
    t.db().close();
    Database conn2;
    Session session2(conn2);
    auto window = Main(session2, {QStringLiteral("zuke"), t.path()});
    QVERIFY(window);
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(window->windowTitle(), QStringLiteral("金橘子房屋出租管理v1.0"));
    QCOMPARE(session2.settings().strCompany.trimmed(), QStringLiteral("金橘子"));
    QCOMPARE(session2.databasePath(), t.path());
    QVERIFY(QFile::exists(t.folder() + QStringLiteral("/zuke1_bak.mdb")));
    window.reset(); // unloading the main window closes the connection
    QVERIFY(!conn2.isOpen());
}

// Only the landlord's database is compacted: anything else leaves the file and the backup byte for byte.
void StartupTest::unfitDatabaseLeavesBothFiles_data()
{
    QTest::addColumn<QString>("problem");
    QTest::newRow("zero-length file") << "empty";
    QTest::newRow("encrypted, no tables") << "tableless";
    QTest::newRow("another key") << "key";
    QTest::newRow("no settings row") << "nosettings";
}

void StartupTest::unfitDatabaseLeavesBothFiles()
{
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuke1.mdb"));
    if (problem == QLatin1String("empty")) {
        writeBytes(path, {});
    } else if (problem == QLatin1String("nosettings")) {
        TestDb t;
        QVERIFY(t.db().execute(QStringLiteral("DELETE FROM PeiZhi")));
        t.db().close();
        QVERIFY(QFile::copy(t.path(), path));
    } else {
        Database db;
        QVERIFY(db.create(path, problem == QLatin1String("key") ? QStringLiteral("999999") : TestDb::key()));
        QVERIFY(db.execute(QStringLiteral("CREATE TABLE unrelated (x)")));
    }
    const QString backup = dir.filePath(QStringLiteral("zuke1_bak.mdb"));
    writeBytes(backup, QByteArray("the last good copy ") + QByteArray(4096, 'b'));
    const QByteArray database = bytesOf(path);
    const QByteArray good = bytesOf(backup);

    // A connection given to the compaction is not left open on a file it did not compact.
    Database kept;
    QCOMPARE(CompactMdb(path, TestDb::key(), {}, nullptr, &kept), CompactOutcome::NotCompacted);
    QVERIFY(!kept.isOpen());
    QCOMPARE(bytesOf(backup), good);
    QCOMPARE(bytesOf(path), database);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("zuke1_tmp.mdb"))));
}

// A database reached through a link stays a link; the file it points to is the one compacted, and keeps
// its mode. The copies go beside the path the program was given.
void StartupTest::linkedDatabaseCompactedInPlace()
{
    TestDb t;
    fillAndThinOut(t.db(), 300);
    t.db().close();
    QVERIFY(::chmod(QFile::encodeName(t.path()).constData(), 0640) == 0);
    QTemporaryDir other;
    const QString link = other.filePath(QStringLiteral("zuke1.mdb"));
    QVERIFY(QFile::link(t.path(), link));
    const qint64 before = QFileInfo(t.path()).size();
    const ino_t inode = inodeOf(t.path());

    QCOMPARE(CompactMdb(link, TestDb::key()), CompactOutcome::Compacted);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), t.path());
    QCOMPARE(inodeOf(t.path()), inode);
    QVERIFY(QFileInfo(t.path()).size() < before);
    QCOMPARE(modeOf(t.path()), mode_t(0640));
    QVERIFY(QFileInfo::exists(other.filePath(QStringLiteral("zuke1_bak.mdb"))));
    Database db;
    QVERIFY(db.open(link, TestDb::key()));
    Statement rooms = db.prepare(QStringLiteral("SELECT count(*) FROM fangjian"));
    QVERIFY(rooms.next());
    QCOMPARE(rooms.integer(0), 10);
}

// A file that fails the integrity check is left alone, the backup too, and the landlord is told.
void StartupTest::damagedDatabaseKeepsBackup()
{
    TestDb t;
    QVERIFY(t.db().execute(QStringLiteral("UPDATE PeiZhi SET strCompany = '金橘子'")));
    QVERIFY(t.db().begin());
    for (int i = 0; i < 400; ++i)
        QVERIFY(t.addRoom(QString::number(i), {}, QString(300, QLatin1Char('y'))) > 0);
    QVERIFY(t.db().commit());
    t.db().close();
    // Spoil one page near the end, in the room table and far from the settings row.
    QFile f(t.path());
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(f.size() - 3 * 4096 + 100));
    f.write(QByteArray(64, '\x5a'));
    f.close();
    const QString backup = t.folder() + QStringLiteral("/zuke1_bak.mdb");
    writeBytes(backup, "the last good copy");
    const QByteArray damaged = bytesOf(t.path());

    Database kept;
    QCOMPARE(CompactMdb(t.path(), TestDb::key(), {}, nullptr, &kept), CompactOutcome::Damaged);
    QVERIFY(!kept.isOpen());
    QCOMPARE(bytesOf(backup), QByteArray("the last good copy"));
    QCOMPARE(bytesOf(t.path()), damaged);

    // The program still starts on it, with the warning in the status bar.
    Database conn3;
    Session session3(conn3);
    auto window = Main(session3, {QStringLiteral("zuke"), t.path()});
    QVERIFY(window);
    QCOMPARE(window->statusText(0), damagedDatabaseText());
    QCOMPARE(bytesOf(backup), QByteArray("the last good copy"));
}

// No room on the disk for the copies (a file size limit stands in for it): the database stays whole, the
// previous backup stays as it was, and no temporary file is left.
void StartupTest::fullDiskKeepsPreviousBackup()
{
    TestDb t;
    fillAndThinOut(t.db(), 2000);
    t.db().close();
    const QString backup = t.folder() + QStringLiteral("/zuke1_bak.mdb");
    writeBytes(backup, "the previous backup");

    struct rlimit old;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit tight = old;
    tight.rlim_cur = 8 * 1024; // less than the compacted database
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const CompactOutcome outcome = CompactMdb(t.path(), TestDb::key());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(outcome, CompactOutcome::Failed);
    QCOMPARE(bytesOf(backup), QByteArray("the previous backup"));
    QVERIFY(!QFile::exists(t.folder() + QStringLiteral("/zuke1_tmp.mdb")));
    Database db;
    QVERIFY(db.open(t.path(), TestDb::key()));
    Statement st = db.prepare(QStringLiteral("PRAGMA quick_check"));
    QVERIFY(st.next());
    QCOMPARE(st.text(0), QStringLiteral("ok"));
    Statement rooms = db.prepare(QStringLiteral("SELECT count(*) FROM fangjian"));
    QVERIFY(rooms.next());
    QCOMPARE(rooms.integer(0), 10);
}

void StartupTest::filesAreOwnerOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuke1.mdb"));
    const mode_t old = ::umask(022);
    QString error;
    const bool created = createDatabaseFile(path, TestDb::key(), &error);
    const CompactOutcome outcome = CompactMdb(path, TestDb::key());
    ::umask(old);
    QVERIFY2(created, qPrintable(error));
    QCOMPARE(outcome, CompactOutcome::Compacted);
    QCOMPARE(modeOf(path), mode_t(0600));
    QCOMPARE(modeOf(dir.filePath(QStringLiteral("zuke1_bak.mdb"))), mode_t(0600));
}

// A second program on the same database says so and touches nothing; the first keeps its hold for as long as
// its main window lives.
void StartupTest::secondProgramIsRefused()
{
    TestDb t;
    t.db().close();
    const QByteArray before = bytesOf(t.path());
    {
        DatabaseLock running;
        QCOMPARE(running.tryLock(t.path()), DatabaseLock::Result::Held);
        Database conn4;
        Session session4(conn4);
        auto window = Main(session4, {QStringLiteral("zuke"), t.path()});
        QVERIFY(!window);
        QCOMPARE(Prompt::shown(), QStringList{databaseInUseText(t.path())});
        QCOMPARE(bytesOf(t.path()), before);
        QVERIFY(!QFile::exists(t.folder() + QStringLiteral("/zuke1_bak.mdb")));
        QVERIFY(!conn4.isOpen());
    }
    Prompt::clearShown();
    Database conn5;
    Session session5(conn5);
    auto first = Main(session5, {QStringLiteral("zuke"), t.path()});
    QVERIFY(first);
    DatabaseLock probe;
    QCOMPARE(probe.tryLock(t.path()), DatabaseLock::Result::InUse);
    first.reset();
    QCOMPARE(probe.tryLock(t.path()), DatabaseLock::Result::Held);
}

// Two programs on one database file, however the second names it, never both run: the second is told the
// database is in use and the first keeps it.
void StartupTest::secondProgramThroughAnotherNameIsRefused_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("a hard link") << "hard";
    QTest::newRow("a symbolic link") << "symbolic";
    QTest::newRow("another spelling of the path") << "spelling";
}

void StartupTest::secondProgramThroughAnotherNameIsRefused()
{
    QFETCH(QString, link);
    TestDb t;
    t.db().close();
    QString other = t.folder() + QStringLiteral("/other.mdb");
    if (link == QLatin1String("hard"))
        QCOMPARE(::link(QFile::encodeName(t.path()).constData(), QFile::encodeName(other).constData()), 0);
    else if (link == QLatin1String("symbolic"))
        QVERIFY(QFile::link(t.path(), other));
    else
        other = t.folder() + QStringLiteral("/./../") + QFileInfo(t.folder()).fileName() + QStringLiteral("/zuke1.mdb");
    Database conn1;
    Session session1(conn1);
    auto first = Main(session1, {QStringLiteral("zuke"), t.path()});
    QVERIFY(first);
    Database conn2;
    Session session2(conn2);
    auto second = Main(session2, {QStringLiteral("zuke"), other});
    QVERIFY(!second);
    QCOMPARE(Prompt::shown(), QStringList{databaseInUseText(other)});
    QVERIFY(!conn2.isOpen());
    QVERIFY(conn1.execute(QStringLiteral("INSERT INTO fangjian (fjNo) VALUES ('101')")));
}

// A database file that cannot be held (here: not a plain file) is refused with the reason, not run without a hold;
// a missing one leaves nothing behind.
void StartupTest::databaseThatCannotBeHeldIsRefused()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("zuke1.mdb"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    {
        Database conn;
        Session session(conn);
        QVERIFY(!Main(session, {QStringLiteral("zuke"), fifo}));
        QCOMPARE(Prompt::shown().size(), 1);
        QVERIFY2(
            Prompt::shown().first().startsWith(QStringLiteral("数据库文件") + fifo + QStringLiteral("不能独占打开")),
            qPrintable(Prompt::shown().first()));
    }
    Prompt::clearShown();
    const QString missing = dir.filePath(QStringLiteral("missing/zuke1.mdb"));
    Database conn;
    Session session(conn);
    QVERIFY(!Main(session, {QStringLiteral("zuke"), missing}));
    QCOMPARE(Prompt::shown(), QStringList{QStringLiteral("数据库连接失败!")});
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("zuke1.mdb")});
}

// A database the program can read but not change starts, and says at once why nothing will be saved.
void StartupTest::writesBlockedAreToldAtStart_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("cause");
    QTest::newRow("read-only file system")
        << int(zuke::test::SystemFault::Kind::ReadWriteOpenFails) << EROFS << QStringLiteral("(文件只读)");
    QTest::newRow("file without write permission")
        << int(zuke::test::SystemFault::Kind::ReadWriteOpenFails) << EACCES << QStringLiteral("(文件只读)");
}

void StartupTest::writesBlockedAreToldAtStart()
{
    QFETCH(int, kind);
    QFETCH(int, error);
    QFETCH(QString, cause);
    TestDb t;
    t.db().close();
    Database conn;
    Session session(conn);
    const zuke::test::SystemFault fault(zuke::test::SystemFault::Kind(kind), error);
    auto window = Main(session, {QStringLiteral("zuke"), t.path()});
    QVERIFY(window);
    QCOMPARE(window->statusText(0), writesBlockedText(FailureCause::ReadOnly));
    QVERIFY(window->statusText(0).contains(cause));
    // Changes fail and say why.
    QVERIFY(!conn.execute(QStringLiteral("INSERT INTO fangjian (fjNo) VALUES ('101')")));
    QCOMPARE(causeOfLastFailure(conn), FailureCause::ReadOnly);
}

// The test program has no build-tree marker beside it, so it starts as an installed program: without an
// argument, on the user's own database, which the first start makes and every later start keeps.
void StartupTest::installedFirstStart()
{
    QTemporaryDir home;
    const UserDataFolder xdg(home.filePath(QStringLiteral("share")));
    const QString path = home.filePath(QStringLiteral("share/zuke/zuke1.mdb"));
    const mode_t old = ::umask(022);
    Database conn;
    Session session(conn);
    auto window = Main(session, {QStringLiteral("zuke")});
    ::umask(old);
    QVERIFY(window);
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(session.databasePath(), path);
    QCOMPARE(modeOf(home.filePath(QStringLiteral("share"))), mode_t(0700));
    QCOMPARE(modeOf(home.filePath(QStringLiteral("share/zuke"))), mode_t(0700));
    QCOMPARE(modeOf(path), mode_t(0600));
    QCOMPARE(session.settings().DxDayLim, qint16(100));
    QVERIFY(conn.execute(QStringLiteral("INSERT INTO fangjian (fjNo) VALUES ('101')")));
    window.reset();

    Database again;
    Session second(again);
    window = Main(second, {QStringLiteral("zuke")});
    QVERIFY(window);
    Statement st = again.prepare(QStringLiteral("SELECT fjNo FROM fangjian"));
    QVERIFY(st.next());
    QCOMPARE(st.text(0), QStringLiteral("101"));
    // Its companions live in the same folder.
    QVERIFY(QFile::exists(home.filePath(QStringLiteral("share/zuke/zuke1_bak.mdb"))));
}

void StartupTest::installedFirstStartFails()
{
    QTemporaryDir home;
    writeBytes(home.filePath(QStringLiteral("share")), "a file where the data folder belongs");
    const UserDataFolder xdg(home.filePath(QStringLiteral("share")));
    Database conn;
    Session session(conn);
    QVERIFY(!Main(session, {QStringLiteral("zuke")}));
    QCOMPARE(Prompt::shown().size(), 1);
    QVERIFY2(Prompt::shown().first().startsWith(QStringLiteral("建立数据库失败!\n")),
             qPrintable(Prompt::shown().first()));
    QVERIFY(!conn.isOpen());
}

// A first start killed while it made the database left an empty file: the next start sets it aside, says so,
// and starts on a new database.
void StartupTest::installedFirstStartAfterAnUnfinishedOne()
{
    QTemporaryDir home;
    const UserDataFolder xdg(home.filePath(QStringLiteral("share")));
    const QString path = home.filePath(QStringLiteral("share/zuke/zuke1.mdb"));
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("share/zuke"))));
    writeBytes(path, {});
    Database conn;
    Session session(conn);
    auto window = Main(session, {QStringLiteral("zuke")});
    QVERIFY(window);
    QCOMPARE(Prompt::shown(), QStringList{unfinishedMovedText(path, path + QStringLiteral(".unfinished"))});
    QCOMPARE(bytesOf(path + QStringLiteral(".unfinished")), QByteArray());
    QVERIFY(conn.execute(QStringLiteral("INSERT INTO fangjian (fjNo) VALUES ('101')")));
}

// zukectl without --db works on the database the program opens without an argument: a room entered in the
// window is in zukectl's export. The zukectl copied out of the build tree is an installed one.
void StartupTest::installedSharesDatabaseWithZukectl()
{
    QTemporaryDir home;
    const UserDataFolder xdg(home.filePath(QStringLiteral("share")));
    {
        Database conn;
        Session session(conn);
        auto window = Main(session, {QStringLiteral("zuke")});
        QVERIFY(window);
        QVERIFY(conn.execute(QStringLiteral("INSERT INTO fangjian (fjNo) VALUES ('金橘 1号')")));
    }
    const QString zukectl = home.filePath(QStringLiteral("bin/zukectl"));
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("bin"))));
    QVERIFY(QFile::copy(QStringLiteral(ZUKECTL), zukectl));
    const QString exported = home.filePath(QStringLiteral("out.txt"));
    const auto run =
        zuke::test::runZukectl(zukectl, {QStringLiteral("export"), exported},
                               {QStringLiteral("XDG_DATA_HOME=") + home.filePath(QStringLiteral("share"))});
    QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
    QVERIFY(bytesOf(exported).contains(encodeExchangeText(QStringLiteral("\t金橘 1号\t"))));
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
