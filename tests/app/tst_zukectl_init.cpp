/*
 * Checks by running the built zukectl binary that `init` either leaves no database or a whole one,
 * and how `init` and `init-if-missing` treat files already at the path. Each run goes through a
 * helper that returns the exit code and error text, and success is judged by opening the file with
 * the key and then loading its settings row. The kill test first times a full init, then kills
 * thirty inits at random points within that time and runs `init-if-missing` after each. The
 * data-driven test puts an empty file, a database or a database made with another key at the path
 * first, and checks the exit code and whether the old file was moved aside to `.unfinished`.
 */
#include "core/database.h"
#include "core/peizhi.h"
#include "core/schema.h"
#include "file_bytes.h"
#include "test_db.h"
#include "zukectl_run.h"

#include <QtTest>

using namespace zuke;
using zuke::test::bytesOf;
using zuke::test::TestDb;
using zuke::test::writeBytes;

// `zukectl init` makes a database whole or not at all, and makes again only what an interrupted one left.
class ZukectlInitTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedInitLeavesNoneOrWhole();
    void initOverExistingFiles_data();
    void initOverExistingFiles();
};

namespace {

// Every run in this file that goes through here uses the binary named by the ZUKECTL build-time
// macro.
zuke::test::ZukectlRun zukectl(const QStringList& args)
{
    return zuke::test::runZukectl(QStringLiteral(ZUKECTL), args);
}

// Opens as the program opens it: the key, then the settings row.
bool opensAsTheProgramDoes(const QString& path)
{
    Database db;
    PeiZhi settings;
    // Both steps must succeed: a file that takes the key but has no readable settings row counts
    // as broken. LoadPeiZhi is not tried when open fails.
    return db.open(path, TestDb::key()) && LoadPeiZhi(db, settings);
}

} // namespace

// Killed at any moment, init leaves either no database or one that opens and exports; init-if-missing then
// always leaves a working database and nothing else.
void ZukectlInitTest::killedInitLeavesNoneOrWhole()
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The killed runs are started with QProcess directly, not through the helper, so they are
    // given the key here through ZUKE_DB_PASSWORD.
    env.insert(QStringLiteral("ZUKE_DB_PASSWORD"), TestDb::key());
    // How long a whole init takes here, start to end: the kills fall anywhere in it.
    QElapsedTimer clock;
    clock.start();
    const auto whole = zukectl({QStringLiteral("init"), dir.filePath(QStringLiteral("timed.mdb"))});
    // Converted to microseconds, the unit QThread::usleep takes below.
    const qint64 wholeUs = clock.nsecsElapsed() / 1000;
    QCOMPARE(whole.code, 0);

    // A fresh seed each run; it is in every failure message, so a failing kill schedule can be
    // replayed by fixing the seed.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int leftNone = 0, leftWhole = 0;
    for (int i = 0; i < 30; ++i) {
        const QString folder = dir.filePath(QString::number(i));
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/zuke1.mdb");
        // Delays fall in [0, 1.1 × whole). For example, a 200000 us init gives delays below 220000
        // us, so some kills come after init has already finished.
        const qint64 delayUs = random.bounded(wholeUs + wholeUs / 10);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZUKECTL), {QStringLiteral("init"), path});
        QVERIFY(p.waitForStarted());
        QThread::usleep(delayUs);
        // QProcess::kill ends the child at once, with SIGKILL on Unix, so no cleanup in zukectl
        // can run.
        p.kill();
        QVERIFY(p.waitForFinished());
        const QString where = QStringLiteral("seed %1, kill %2 after %3 us").arg(seed).arg(i).arg(delayUs);
        // Any file at the final path must be whole, so a half-made database must never sit there.
        if (QFileInfo::exists(path)) {
            ++leftWhole;
            QVERIFY2(opensAsTheProgramDoes(path), qPrintable(where));
            const auto exported =
                zukectl({QStringLiteral("export"), folder + QStringLiteral("/out.txt"), QStringLiteral("--db"), path});
            QVERIFY2(exported.code == 0, qPrintable(where + QLatin1Char(' ') + exported.err));
            QVERIFY(QFile::remove(folder + QStringLiteral("/out.txt")));
        } else {
            ++leftNone;
        }
        // Run whether or not the kill left a file: a missing file must be made, a whole one left
        // alone.
        const auto again = zukectl({QStringLiteral("init-if-missing"), path});
        QVERIFY2(again.code == 0, qPrintable(where + QLatin1Char(' ') + again.err));
        QVERIFY2(opensAsTheProgramDoes(path), qPrintable(where));
        // Hidden files are listed too, so no temporary or `.unfinished` file may be left beside
        // the database.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zuke1.mdb")});
    }
    // Only reported. Neither count has to be nonzero for the test to pass.
    qInfo("%d kills left no database, %d a whole one", leftNone, leftWhole);
}

void ZukectlInitTest::initOverExistingFiles_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("present");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("madeAgain"); // the file was moved aside and a new database made
    // An empty file counts as unfinished for both commands. It is moved aside and a new database
    // is made, with exit code 0.
    QTest::newRow("init, unfinished") << "init"
                                      << "empty" << 0 << true;
    QTest::newRow("init-if-missing, unfinished") << "init-if-missing"
                                                 << "empty" << 0 << true;
    // Over a real database, plain init refuses with 1 and init-if-missing succeeds with 0. Neither
    // touches the file, even one made with another key.
    QTest::newRow("init, a database") << "init"
                                      << "database" << 1 << false;
    QTest::newRow("init-if-missing, a database") << "init-if-missing"
                                                 << "database" << 0 << false;
    QTest::newRow("init, another key") << "init"
                                       << "other key" << 1 << false;
    QTest::newRow("init-if-missing, another key") << "init-if-missing"
                                                  << "other key" << 0 << false;
}

void ZukectlInitTest::initOverExistingFiles()
{
    QFETCH(QString, command);
    QFETCH(QString, present);
    QFETCH(int, code);
    QFETCH(bool, madeAgain);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuke1.mdb"));
    if (present == QLatin1String("empty"))
        QVERIFY(writeBytes(path, {}));
    else if (present == QLatin1String("database"))
        QVERIFY(createDatabaseFile(path, TestDb::key()));
    else
        QVERIFY(createDatabaseFile(path, QStringLiteral("another key")));
    // A byte snapshot, compared later against the path or against the moved-aside copy.
    const QByteArray before = bytesOf(path);
    const auto r = zukectl({command, path});
    QCOMPARE(r.code, code);
    if (!madeAgain) {
        QCOMPARE(bytesOf(path), before);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".unfinished")));
        return;
    }
    // The error text must name where the old file went, and that copy must hold exactly the old
    // bytes.
    QVERIFY2(r.err.contains(path + QStringLiteral(".unfinished")), qPrintable(r.err));
    QCOMPARE(bytesOf(path + QStringLiteral(".unfinished")), before);
    QVERIFY(opensAsTheProgramDoes(path));
}

QTEST_GUILESS_MAIN(ZukectlInitTest)
#include "tst_zukectl_init.moc"
