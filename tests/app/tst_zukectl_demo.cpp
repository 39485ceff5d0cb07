#include "core/clock.h"
#include "core/database.h"
#include "core/peizhi.h"
#include "rooms/room_listing.h"
#include "test_db.h"
#include "zukectl_run.h"

#include <QtTest>

#include <unistd.h>

using namespace zuke;

// zukectl demo: a sample database a new user can look at the program with.
class ZukectlDemoTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sampleShowsWhatTheProgramDoes();
    void neverReplacesAFile_data();
    void neverReplacesAFile();
    void defaultKeepsApartFromOwnDatabase();
};

namespace {

test::ZukectlRun demo(const QStringList& args, const QStringList& env = {})
{
    return test::runZukectl(QStringLiteral(ZUKECTL), QStringList{QStringLiteral("demo")} + args, env);
}

qint64 single(Database& db, const QString& sql, const QString& value = {})
{
    Statement st = db.prepare(sql);
    if (!value.isNull())
        st.bind(1, value);
    return st.next() ? st.integer(0) : -1;
}

} // namespace

// Rooms let and vacant, a past tenancy, payments of every kind the settings collect, and rooms in arrears today:
// the main window shows each of its states.
void ZukectlDemoTest::sampleShowsWhatTheProgramDoes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("样本.mdb"));
    const auto run = demo({path});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QVERIFY(run.out.contains(path));
    QCOMPARE(test::fileMode(path), unsigned(0600));
    // Nothing but the database is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("样本.mdb")});

    Database db;
    QVERIFY(db.open(path, test::TestDb::key()));
    PeiZhi settings;
    QVERIFY(LoadPeiZhi(db, settings));
    QVERIFY(settings.ShuiRate > 0 && settings.DianFengRate > 0);
    const RoomListing listing = loadRoomList(db, SearchNone, QString(), settings, Clock::today());
    QVERIFY(listing.ok);
    QStringList let, vacant, arrears;
    for (const RoomListEntry& e : listing.entries) {
        (e.czID > 0 ? let : vacant) << e.fjNo;
        if (e.arrears)
            arrears << e.fjNo;
    }
    QVERIFY2(let.size() >= 3, qPrintable(let.join(u' ')));
    QVERIFY2(!vacant.isEmpty(), "no vacant room");
    QVERIFY2(!arrears.isEmpty() && arrears.size() < let.size(), qPrintable(arrears.join(u' ')));
    QVERIFY(single(db, QStringLiteral("SELECT count(*) FROM ChuZu WHERE czFlag = '0'")) >= 1);
    for (const char* kind : {"房租", "水费", "电费", "押金"}) {
        QVERIFY2(single(db, QStringLiteral("SELECT count(*) FROM Fee WHERE feeType = ?"), QString::fromUtf8(kind)) > 0,
                 kind);
    }
    // A sample with payments dated in the future would look broken in the statistics and history.
    QCOMPARE(
        single(db, QStringLiteral("SELECT count(*) FROM Fee WHERE feeDate > ?"), Clock::today().toString(Qt::ISODate)),
        qint64(0));
}

void ZukectlDemoTest::neverReplacesAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::newRow("a file") << "file" << 1;
    QTest::newRow("a link to nowhere") << "dangling link" << 1;
    QTest::newRow("a missing folder") << "missing folder" << 1;
    QTest::newRow("an option") << "option" << 2;
}

// The landlord's own file, a link (which would lead the sample elsewhere) and a missing folder are refused, and
// nothing is left behind.
void ZukectlDemoTest::neverReplacesAFile()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("zuke1.mdb"));
    QStringList before;
    if (kind == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the landlord's books");
    } else if (kind == QLatin1String("dangling link")) {
        QVERIFY(::symlink("elsewhere.mdb", QFile::encodeName(path).constData()) == 0);
    } else if (kind == QLatin1String("missing folder")) {
        path = dir.filePath(QStringLiteral("no/such/folder/zuke1.mdb"));
    } else {
        path = QStringLiteral("--force");
    }
    before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const auto run = demo({path});
    QCOMPARE(run.code, code);
    QVERIFY(!run.err.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    if (kind == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the landlord's books"));
    }
}

// Without a path, an installed zukectl puts the sample in a folder of its own in the data folder: starting zuke
// on it compacts and backs up beside it, never over the landlord's zuke1_bak.mdb.
void ZukectlDemoTest::defaultKeepsApartFromOwnDatabase()
{
    QTemporaryDir home;
    const auto zukectl = test::installZukectl(QStringLiteral(ZUKECTL), home.path());
    QVERIFY(!zukectl.program.isEmpty());
    const QString sample = home.filePath(QStringLiteral("data/zuke/demo/zuke1.mdb"));
    auto run = test::runZukectl(zukectl.program, {QStringLiteral("demo")}, zukectl.env);
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QVERIFY(run.out.contains(sample));
    QCOMPARE(test::fileMode(home.filePath(QStringLiteral("data/zuke/demo"))), unsigned(0700));
    QCOMPARE(test::fileMode(sample), unsigned(0600));
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("data/zuke/zuke1.mdb"))));
    // A second run keeps the first sample.
    run = test::runZukectl(zukectl.program, {QStringLiteral("demo")}, zukectl.env);
    QCOMPARE(run.code, 1);
}

QTEST_GUILESS_MAIN(ZukectlDemoTest)
#include "tst_zukectl_demo.moc"
