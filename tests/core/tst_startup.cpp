/*
 * Tests program start-up through chooseDatabasePath, CompactMdb and Main. It checks which path the
 * arguments choose, and that compaction shrinks the file, leaves a backup copy and removes the
 * temporary one. It also checks that Main either returns a window or shows the expected Prompt
 * texts and leaves the connection closed. init switches Prompt to testing mode, empties its shown
 * list and unsets ZUKE_DB_PASSWORD, so a test that sets the password cannot affect the next.
 */
#include "app/main_window.h"
#include "app/start_program.h"
#include "core/database.h"
#include "core/peizhi.h"
#include "core/session.h"
#include "core/startup.h"
#include "test_db.h"
#include "widgets/prompt.h"

#include <QtTest>

using namespace zuke;
using zuke::test::TestDb;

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
    void startFailures_data();
    void startFailures();
    void startSucceeds();
};

void StartupTest::init()
{
    Prompt::setTesting(true);
    Prompt::clearShown();
    qunsetenv("ZUKE_DB_PASSWORD");
}

// With no second argument the path is the folder plus zuke1.mdb, with a single separator even when
// the folder is '/'. Otherwise the second argument is used as it stands, spaces and quotes
// included, and any later arguments are ignored.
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

// 200 rows with 500-character remarks, of which all beyond fjID 10 are then deleted, leave space
// that compaction must reclaim, so the file has to end smaller than before.
void StartupTest::compaction()
{
    TestDb t;
    // A database of another name: the copies still carry the fixed names, in its folder.
    t.db().close();
    const QString path = t.folder() + QStringLiteral("/房屋.db");
    // The TestDb connection was closed just before, so the file is renamed while nothing holds it
    // open.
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
    // A stale zuke1_bak.mdb with unrelated bytes: compaction must replace it, since afterwards it
    // has to open with the key and hold the ten rows.
    QFile stale(t.folder() + QStringLiteral("/zuke1_bak.mdb"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("old backup");
    stale.close();

    QVERIFY(CompactMdb(path, TestDb::key()));
    QVERIFY(!QFile::exists(t.folder() + QStringLiteral("/zuke1_tmp.mdb")));
    QVERIFY(QFileInfo(path).size() < before);
    // Both the database and its fresh backup open with the same password and hold the data.
    for (const QString& p : {path, t.folder() + QStringLiteral("/zuke1_bak.mdb")}) {
        Database db;
        QVERIFY2(db.open(p, TestDb::key()), qPrintable(p));
        Statement st = db.prepare(QStringLiteral("SELECT count(*), max(fjID) FROM fangjian"));
        QVERIFY(st.next());
        QCOMPARE(st.integer(0), 10);
        // A wrong password must be refused for both files, so the copy keeps the same password
        // protection as the database.
        Database wrong;
        QVERIFY(!wrong.open(p, QStringLiteral("000000")));
    }
    // Identities keep counting after the compaction.
    Database db;
    QVERIFY(db.open(path, TestDb::key()));
    QVERIFY(db.execute(QStringLiteral("INSERT INTO fangjian (fjNo) VALUES ('new')")));
    // The next fjID is 201, not 11: compaction keeps the highest identity handed out so far
    // instead of restarting after the largest remaining row.
    QCOMPARE(db.lastInsertId(), 201);
}

// A leftover zuke1_tmp.mdb must not stop compaction: it is removed and the database still opens
// afterwards.
void StartupTest::compactionRemovesStaleTemp()
{
    TestDb t;
    t.db().close();
    QFile temp(t.folder() + QStringLiteral("/zuke1_tmp.mdb"));
    QVERIFY(temp.open(QIODevice::WriteOnly));
    temp.write("left over from an interrupted run");
    temp.close();
    QVERIFY(CompactMdb(t.path(), TestDb::key()));
    QVERIFY(!temp.exists());
    Database db;
    QVERIFY(db.open(t.path(), TestDb::key()));
}

// Compacting a path that does not exist returns false and creates neither the database nor its
// backup copy.
void StartupTest::compactionOfMissingFileIsSilent()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuke1.mdb"));
    QVERIFY(!CompactMdb(path, TestDb::key()));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("zuke1_bak.mdb"))));
}

// Maps each problem to the Prompt texts Main must show, in order. A missing file and a wrong
// password stop at the connection message. A NULL strCompany fails the PeiZhi load and adds a
// second message. The settings text ends in a blank and is compared exactly.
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

// Breaks one thing, closes the TestDb connection and starts Main on the path. No window may come
// back, the connection must be left closed, and for the missing-file row no database may be
// created at that path.
void StartupTest::startFailures()
{
    QFETCH(QString, problem);
    QFETCH(QStringList, messages);
    TestDb t;
    QString path = t.path();
    if (problem == QLatin1String("missing"))
        path = t.folder() + QStringLiteral("/none.mdb");
    // The environment variable carries a password the test database was not created with.
    if (problem == QLatin1String("key"))
        qputenv("ZUKE_DB_PASSWORD", "999999");
    if (problem == QLatin1String("company"))
        QVERIFY(t.db().execute(QStringLiteral("UPDATE PeiZhi SET strCompany = NULL")));
    t.db().close();
    Database conn;
    Session session(conn);
    auto window = Main(session, {QStringLiteral("zuke"), path});
    QVERIFY(!window);
    QCOMPARE(Prompt::shown(), messages);
    QVERIFY(!conn.isOpen());
    QVERIFY(!QFile::exists(t.folder() + QStringLiteral("/none.mdb")));
}

// With a name stored in strCompany, Main must return a window titled with it. The session must
// hold the loaded settings and the path, the connection must stay open, and a zuke1_bak.mdb must
// exist, which shows the start-up compacts the database.
void StartupTest::startSucceeds()
{
    TestDb t;
    QVERIFY(t.db().execute(QStringLiteral("UPDATE PeiZhi SET strCompany = '金橘子'")));
    t.db().close();
    Database conn;
    Session session(conn);
    auto window = Main(session, {QStringLiteral("zuke"), t.path()});
    QVERIFY(window);
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(window->windowTitle(), QStringLiteral("金橘子房屋出租管理v1.0"));
    QCOMPARE(session.settings().strCompany.trimmed(), QStringLiteral("金橘子"));
    QCOMPARE(session.databasePath(), t.path());
    QVERIFY(conn.isOpen());
    QVERIFY(QFile::exists(t.folder() + QStringLiteral("/zuke1_bak.mdb")));
    window.reset(); // unloading the main window closes the connection
    QVERIFY(!conn.isOpen());
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
