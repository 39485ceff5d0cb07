/*
 * Runs the zukectl command-line program as a child process against test databases and checks its
 * export and import lines, its exit codes, its progress output on a terminal, and how it shares
 * the database lock with the window program. startZukectl hands the child the test key through
 * ZUKE_DB_PASSWORD. finished waits for the child and gathers its exit code, its standard output
 * split into lines, and its standard error into one Run. zukectl chains the two for a single run.
 * Terminal stands in for a user's terminal on standard error. The lock tests either hold a
 * DatabaseLock here or probe for one while a child imports, then reopen the database to compare
 * row counts.
 */
#include "app/main_window.h"
#include "app/start_program.h"
#include "core/database.h"
#include "core/database_lock.h"
#include "core/peizhi.h"
#include "core/session.h"
#include "exchange/export_file.h"
#include "exchange/import_file.h"
#include "exchange_fixture.h"
#include "test_db.h"
#include "widgets/prompt.h"

#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace zuke;
using namespace zuke::test;

class ZukectlExchangeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exportAndImport();
    void progressOnlyOnATerminal_data();
    void progressOnlyOnATerminal();
    void failures_data();
    void failures();
    void waitsForTheWindowProgramThenGivesUp();
    void secondProgramDuringImport();
};

namespace {

struct Run
{
    // Stays -1 when the child did not finish within the time limit or did not exit normally. No
    // test expects -1, so either case fails the comparison.
    int code = -1;
    QStringList lines;
    QString errors;
};

void startZukectl(QProcess& p, const QStringList& args)
{
    // Starts from the whole system environment and adds only the key, so the child opens the file
    // with the same key TestDb uses.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZUKE_DB_PASSWORD"), TestDb::key());
    p.setProcessEnvironment(env);
    // start returns at once. Callers either wait in finished or call waitForStarted themselves.
    p.start(QStringLiteral(ZUKECTL), args);
}

Run finished(QProcess& p)
{
    // A child still running after 60 s gives a default Run: code -1 and no lines.
    if (!p.waitForFinished(60000))
        return {};
    Run r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // SkipEmptyParts drops the empty piece after the trailing newline, so lines.last() is the
    // outcome line.
    r.lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

Run zukectl(const QStringList& args)
{
    QProcess p;
    startZukectl(p, args);
    return finished(p);
}

// Opens a connection of its own, so the count is read from the file as other processes left it.
// Returns -1 when the open fails or no row comes back.
qint64 countOf(const QString& path, const QString& table)
{
    Database db;
    if (!db.open(path, TestDb::key()))
        return -1;
    Statement st = db.prepare(QStringLiteral("SELECT count(*) FROM ") + table);
    return st.next() ? st.integer(0) : -1;
}

} // namespace

void ZukectlExchangeTest::exportAndImport()
{
    TestDb source;
    fillExchangeData(source.db());
    const QString file = source.folder() + QStringLiteral("/backup.txt");
    // The file comes before --db here and after it at 671, so both orders are run.
    const Run out = zukectl({QStringLiteral("export"), file, QStringLiteral("--db"), source.path()});
    QCOMPARE(out.code, 0);
    QCOMPARE(out.lines, (QStringList{"数据导出中...[配置信息]:1", "数据导出中...[房间信息]:3",
                                     "数据导出中...[租赁信息]:3", "数据导出中...[交费信息]:8", "数据导出完毕"}));

    TestDb target;
    const Run in = zukectl({QStringLiteral("import"), QStringLiteral("--db"), target.path(), file});
    QCOMPARE(in.code, 0);
    // The copy of what the database held before is named first.
    QCOMPARE(in.lines.size(), 2);
    QVERIFY2(in.lines.first().startsWith(QStringLiteral("导入前的数据已备份到")), qPrintable(in.lines.first()));
    QCOMPARE(in.lines.last(), QStringLiteral("数据导入成功!"));
    QCOMPARE(linkedListing(target.db()).size(), linkedListing(source.db()).size());
    QCOMPARE(target.count(QStringLiteral("Fee")), qint64(8));
}

// A pseudo-terminal whose other end stands in for a user's terminal on standard error.
class Terminal
{
public:
    Terminal()
    {
        // O_NOCTTY keeps the test process from taking the new device as its controlling terminal.
        // If grantpt or unlockpt fails, the master is closed and ok() reports false.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && (grantpt(master_) != 0 || unlockpt(master_) != 0)) {
            close(master_);
            master_ = -1;
        }
    }
    ~Terminal()
    {
        if (master_ >= 0)
            close(master_);
    }
    bool ok() const { return master_ >= 0; }
    // Names the slave side, which a child can open as a file. Meaningful only when ok() is true.
    QString path() const { return QString::fromLocal8Bit(ptsname(master_)); }
    // What was written to the terminal so far.
    QByteArray written()
    {
        QByteArray bytes;
        // Non-blocking, so read returns at once when nothing is left. The loop then ends on the
        // first result that is not positive, instead of hanging.
        fcntl(master_, F_SETFL, O_NONBLOCK);
        char buffer[4096];
        ssize_t n;
        while ((n = read(master_, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        return bytes;
    }

private:
    int master_ = -1;
};

void ZukectlExchangeTest::progressOnlyOnATerminal_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QByteArray>("progress"); // the start of the first progress line
    QTest::newRow("export into a log") << "export" << false << QByteArray();
    QTest::newRow("import into a log") << "import" << false << QByteArray();
    // "\r\x1b[K" is a carriage return followed by the ANSI sequence that erases to the end of the
    // line. Each progress line is drawn over the one before it.
    QTest::newRow("export on a terminal") << "export" << true << QByteArray("\r\x1b[K数据导出中...[配置信息]:1 (0%)");
    QTest::newRow("import on a terminal") << "import" << true << QByteArray("\r\x1b[K数据导入中...");
}

// A cron job's mail holds what it held before; someone at a terminal sees the work move, and the line is wiped
// before the outcome.
void ZukectlExchangeTest::progressOnlyOnATerminal()
{
    QFETCH(QString, command);
    QFETCH(bool, terminal);
    QFETCH(QByteArray, progress);
    TestDb t;
    // A 200-room file. For an export, the file is imported first so there is data to write out,
    // and file then becomes the output path.
    QString file = largeExchangeFile(t.folder(), 200);
    if (command == QLatin1String("export")) {
        QVERIFY(ImportFromFile(t.db(), file).ok);
        file = t.folder() + QStringLiteral("/exported.txt");
    }
    const QStringList args{command, file, QStringLiteral("--db"), t.path()};

    Terminal tty;
    QVERIFY(tty.ok());
    QProcess p;
    // Only standard error goes to the terminal. Standard output stays piped, so r.lines is
    // gathered the same way in both rows.
    if (terminal)
        p.setStandardErrorFile(tty.path());
    startZukectl(p, args);
    const Run r = finished(p);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.lines.last(),
             command == QLatin1String("export") ? QStringLiteral("数据导出完毕") : QStringLiteral("数据导入成功!"));
    if (command == QLatin1String("export"))
        QCOMPARE(r.lines.size(), 5); // the count of each section once, then the outcome: as without a terminal
    // Without a terminal the child writes nothing at all on standard error.
    if (!terminal) {
        QCOMPARE(r.errors, QString());
        return;
    }
    const QByteArray written = tty.written();
    QVERIFY2(written.startsWith(progress), written.left(80).constData());
    QVERIFY(written.endsWith("\r\x1b[K")); // wiped at the end
    // Progress is redrawn only with carriage returns. A newline would leave a line behind on the
    // user's screen.
    QVERIFY(!written.contains('\n'));
}

void ZukectlExchangeTest::failures_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("last");
    QTest::newRow("export to a missing folder") << "export"
                                                << "folder" << 1 << "数据导出出错!";
    QTest::newRow("import of a malformed file") << "import"
                                                << "malformed" << 1 << "导入数据时遇到数据行[2]格式错误,导入失败!";
    QTest::newRow("import with a registered device") << "import"
                                                     << "device" << 1 << "里先注销掉此短信帐号后,再行导入!";
    QTest::newRow("import of an endless device") << "import"
                                                 << "devzero" << 1 << "导入数据时遇到数据行[0]数据错误,导入失败!";
    QTest::newRow("no database") << "export"
                                 << "nodb" << 1 << "";
    QTest::newRow("no file named") << "import"
                                   << "usage" << 2 << "";
}

void ZukectlExchangeTest::failures()
{
    QFETCH(QString, command);
    QFETCH(QString, problem);
    QFETCH(int, code);
    QFETCH(QString, last);
    TestDb t;
    t.addRoom(QStringLiteral("101"));
    QString file = t.folder() + QStringLiteral("/x.txt");
    QString db = t.path();
    // The file holds only a section header. Problems that need another file or database replace
    // the path below.
    writeBytes(file, "[PeiZhi]\r\n\r\n");
    if (problem == QLatin1String("folder"))
        file = t.folder() + QStringLiteral("/gone/x.txt");
    if (problem == QLatin1String("device")) {
        PeiZhi rec;
        QVERIFY(LoadPeiZhi(t.db(), rec));
        // Registering a device in the settings is what the import refuses, as the expected last
        // line of the "device" row shows.
        QVERIFY(SaveDxUser(t.db(), rec, "1", "Nokia", "COM3", "0"));
    }
    if (problem == QLatin1String("devzero"))
        file = QStringLiteral("/dev/zero");
    if (problem == QLatin1String("nodb"))
        db = t.folder() + QStringLiteral("/none.mdb");
    QStringList args{command, file, QStringLiteral("--db"), db};
    if (problem == QLatin1String("usage"))
        args.removeAt(1);
    const Run r = zukectl(args);
    QCOMPARE(r.code, code);
    // Runs that print nothing on standard output compare as an empty string, which the "nodb" and
    // "usage" rows expect.
    QCOMPARE(r.lines.isEmpty() ? QString() : r.lines.last(), last);
    // Every failure leaves the one room added at 791.
    QCOMPARE(t.count(QStringLiteral("fangjian")), qint64(1));
}

// While the window program has the database, zukectl waits its bounded time, says the database is in use
// and changes nothing.
void ZukectlExchangeTest::waitsForTheWindowProgramThenGivesUp()
{
    TestDb t;
    t.addRoom(QStringLiteral("101"));
    const QString file = t.folder() + QStringLiteral("/x.txt");
    QVERIFY(ExportToFile(t.db(), t.session().settings(), false, file, {}));
    DatabaseLock window;
    // This process holds the lock just as a running window program would.
    QCOMPARE(window.tryLock(t.path()), DatabaseLock::Result::Held);
    for (const QString& command : {QStringLiteral("import"), QStringLiteral("export")}) {
        QElapsedTimer clock;
        clock.start();
        const Run r = zukectl({command, file, QStringLiteral("--db"), t.path(), QStringLiteral("--wait"), "1"});
        QCOMPARE(r.code, 1);
        // With --wait 1 the child must wait at least one second before it gives up.
        QVERIFY(clock.elapsed() >= 1000);
        QVERIFY2(r.errors.contains(databaseInUseText(t.path())), qPrintable(r.errors));
        QVERIFY(!r.lines.contains(QStringLiteral("数据导入成功!")));
    }
    QCOMPARE(t.count(QStringLiteral("fangjian")), qint64(1));
    // Let go while it waits: it goes on.
    QProcess p;
    startZukectl(p, {QStringLiteral("import"), file, QStringLiteral("--db"), t.path(), QStringLiteral("--wait"), "30"});
    QVERIFY(p.waitForStarted());
    // The child is started with --wait 30. The lock is released about 300 ms later, while the
    // child is still waiting, and the import then goes through.
    QTest::qWait(300);
    window.release();
    const Run r = finished(p);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.lines.last(), QStringLiteral("数据导入成功!"));
}

// A second program started while zukectl imports: the window program is refused with its message, a second
// zukectl gives up, and afterwards the database opens and holds the new data exactly when zukectl said so.
void ZukectlExchangeTest::secondProgramDuringImport()
{
    Prompt::setTesting(true);
    // Clears the list first, so Prompt::shown() holds only the messages this test causes.
    Prompt::clearShown();
    TestDb t;
    t.addRoom(QStringLiteral("old"));
    t.db().close();
    // Large enough that the import usually runs long enough to be caught. Each room also brings
    // two fees, as the count at 893 assumes.
    const int rooms = 3000;
    const QString file = largeExchangeFile(t.folder(), rooms);

    QProcess import;
    startZukectl(import, {QStringLiteral("import"), file, QStringLiteral("--db"), t.path()});
    QVERIFY(import.waitForStarted());
    // Catch the import while it holds the database.
    DatabaseLock probe;
    bool caught = false;
    QElapsedTimer clock;
    clock.start();
    // Polls about once a millisecond for up to 30 s. Each probe releases at once, so it never
    // keeps the child out. InUse means another process holds the lock.
    while (import.state() != QProcess::NotRunning && clock.elapsed() < 30000) {
        const DatabaseLock::Result r = probe.tryLock(t.path());
        probe.release();
        if (r == DatabaseLock::Result::InUse) {
            caught = true;
            break;
        }
        QThread::msleep(1);
    }
    if (caught) {
        Database conn1;
        Session session1(conn1);
        // The window program must refuse to open the database and show exactly one message, the
        // in-use text.
        auto window = Main(session1, {QStringLiteral("zuke"), t.path()});
        QVERIFY(!window);
        QCOMPARE(Prompt::shown(), QStringList{databaseInUseText(t.path())});
        const Run second = zukectl({QStringLiteral("import"), file, QStringLiteral("--db"), t.path(),
                                    QStringLiteral("--wait"), QStringLiteral("0")});
        QCOMPARE(second.code, 1);
    } else {
        // An import that ends too quickly is not a failure; only its outcome is checked below.
        qWarning("the import ended before it could be caught; only its outcome is checked");
    }
    const Run first = finished(import);
    // Zero or above means the child exited normally within the time limit.
    QVERIFY(first.code >= 0);
    const qint64 now = countOf(t.path(), QStringLiteral("fangjian"));
    // A successful import has replaced the single old room with 3000 rooms and 6000 fees. A failed
    // import leaves the old room in place.
    if (first.code == 0) {
        QCOMPARE(first.lines.last(), QStringLiteral("数据导入成功!"));
        QCOMPARE(now, qint64(rooms));
        QCOMPARE(countOf(t.path(), QStringLiteral("Fee")), qint64(2 * rooms));
    } else {
        QCOMPARE(now, qint64(1));
    }
    // The window program now starts on it and compacts it.
    Prompt::clearShown();
    Database conn2;
    Session session2(conn2);
    auto window = Main(session2, {QStringLiteral("zuke"), t.path()});
    QVERIFY(window);
    // Destroying the window ends this second session before the count is taken again from a fresh
    // connection.
    window.reset();
    QCOMPARE(countOf(t.path(), QStringLiteral("fangjian")), now);
}

QTEST_MAIN(ZukectlExchangeTest)
#include "tst_zukectl_exchange.moc"
