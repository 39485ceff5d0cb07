/*
 * Qt Test cases for the encrypted database layer. Each slot builds its own TestDb fixture, which
 * gives an open Database at t.path() opened with TestDb::key(). The slot then changes rows through
 * prepared Statements or lookup helpers and checks what reads back. QtTest feeds each row of a
 * `_data` function into its matching slot through QFETCH. The cases cover the new file's tables,
 * open failures, identity allocation, cascading deletes, bound text, default dates, lookups of the
 * last readings and the latest fee, and write marks.
 */
#include "core/database.h"
#include "core/lookups.h"
#include "core/schema.h"
#include "test_db.h"

#include <QtTest>

using namespace zuke;
using zuke::test::TestDb;

class DatabaseTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newFileHasTablesAndRows();
    void createRefusesExistingFile();
    void openFailures_data();
    void openFailures();
    void identitiesReadBack();
    void cascadeFromRoom();
    void cascadeFromTenancy();
    void quoteInEveryText_data();
    void quoteInEveryText();
    void datesReadBackAsDates();
    void lastEndedReadings_data();
    void lastEndedReadings();
    void latestFeeTiesGoToNewest();
    void writeMarks_data();
    void writeMarks();
};

void DatabaseTest::newFileHasTablesAndRows()
{
    // A fresh fixture per slot, so no rows or settings carry over between tests.
    TestDb t;
    Statement st = t.db().prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                                 "LIKE 'sqlite_%' ORDER BY name"));
    QStringList tables;
    while (st.next())
        tables << st.text(0);
    // The list is sorted by the ORDER BY and leaves out SQLite's own tables, so any table added to
    // the schema must be added here in name order.
    QCOMPARE(tables, QStringList({"ChuZu", "Fee", "PeiZhi", "SjDxHaveSend", "SjDxReport", "SjDxStack", "SjDxStackNow",
                                  "SjDxStackPart", "dxhistory", "fangjian"}));
    Statement cols = t.db().prepare(QStringLiteral("SELECT * FROM PeiZhi"));
    QVERIFY(cols.next());
    QCOMPARE(cols.columnCount(), 32); // ID and the 31 settings
    // A second next() returning false proves PeiZhi starts with exactly one row.
    QVERIFY(!cols.next());
    QCOMPARE(t.count(QStringLiteral("SjDxHaveSend")), 1);

    // The file is encrypted: without the key it is not a database.
    QFile f(t.path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A plain SQLite file begins with the 16-byte header "SQLite format 3\0". The encrypted first
    // page must not.
    QVERIFY(!f.read(16).startsWith("SQLite format 3"));
}

void DatabaseTest::createRefusesExistingFile()
{
    TestDb t;
    QString error;
    // The path already holds the fixture's database, so creation must fail, and the check after it
    // shows the existing rows are untouched.
    QVERIFY(!createDatabaseFile(t.path(), TestDb::key(), &error));
    QVERIFY(error.contains(QStringLiteral("exists")));
    QCOMPARE(t.count(QStringLiteral("PeiZhi")), 1);
}

void DatabaseTest::openFailures_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("key");
    QTest::newRow("missing file") << "missing"
                                  << "418306";
    QTest::newRow("wrong key") << "db"
                               << "123456";
    QTest::newRow("not a database") << "text"
                                    << "418306";
}

void DatabaseTest::openFailures()
{
    QFETCH(QString, which);
    QFETCH(QString, key);
    TestDb t;
    QString path = t.path();
    // The "db" row keeps t.path(), so only the key differs from a good open.
    if (which == QLatin1String("missing")) {
        path = t.folder() + QStringLiteral("/none.mdb");
    } else if (which == QLatin1String("text")) {
        path = t.folder() + QStringLiteral("/plain.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' give a file that has content but no database header.
        f.write(QByteArray(4096, 'x'));
    }
    Database db;
    QVERIFY(!db.open(path, key));
    QVERIFY(!db.isOpen());
    QVERIFY(!db.lastError().isEmpty());
    QVERIFY(!db.lastError().contains(key)); // the key is never part of a message
    if (which == QLatin1String("missing"))
        QVERIFY(!QFile::exists(path));
}

void DatabaseTest::identitiesReadBack()
{
    TestDb t;
    const qint64 a = t.addRoom(QStringLiteral("A101"));
    const qint64 b = t.addRoom(QStringLiteral("A102"));
    QVERIFY(a > 0);
    QCOMPARE(b, a + 1);
    // Identities are never reused after a deletion.
    Statement del = t.db().prepare(QStringLiteral("DELETE FROM fangjian WHERE fjID = ?"));
    del.bind(1, b);
    QVERIFY(del.exec());
    // The new room gets b + 1, not b, so deleting the highest row does not lower the next
    // identity.
    QCOMPARE(t.addRoom(QStringLiteral("A103")), b + 1);
}

void DatabaseTest::cascadeFromRoom()
{
    TestDb t;
    const qint64 room = t.addRoom(QStringLiteral("A101"));
    const qint64 other = t.addRoom(QStringLiteral("B201"));
    // The room gets three ended tenancies and one current tenancy, each with one fee. The other
    // room gets one of each, so after the delete only its rows may remain.
    for (int i = 0; i < 3; ++i)
        QVERIFY(t.addFee(t.addTenancy(room, false, QStringLiteral("旧%1").arg(i)), QStringLiteral("房租"), 1500) > 0);
    QVERIFY(t.addFee(t.addTenancy(room, true, QStringLiteral("张三")), QStringLiteral("押金"), 500) > 0);
    QVERIFY(t.addFee(t.addTenancy(other, true, QStringLiteral("李四")), QStringLiteral("房租"), 900) > 0);

    Statement del = t.db().prepare(QStringLiteral("DELETE FROM fangjian WHERE fjID = ?"));
    del.bind(1, room);
    QVERIFY(del.exec());
    // One tenancy, one fee and one room left show that deleting the room removed its tenancies
    // and, through them, their fees.
    QCOMPARE(t.count(QStringLiteral("ChuZu")), 1);
    QCOMPARE(t.count(QStringLiteral("Fee")), 1);
    QCOMPARE(t.count(QStringLiteral("fangjian")), 1);
}

void DatabaseTest::cascadeFromTenancy()
{
    TestDb t;
    const qint64 room = t.addRoom(QStringLiteral("A101"));
    const qint64 old = t.addTenancy(room, false, QStringLiteral("旧"));
    const qint64 now = t.addTenancy(room, true, QStringLiteral("新"));
    t.addFee(old, QStringLiteral("房租"), 1);
    t.addFee(old, QStringLiteral("水费"), 2);
    t.addFee(now, QStringLiteral("房租"), 3);
    Statement del = t.db().prepare(QStringLiteral("DELETE FROM ChuZu WHERE czID = ?"));
    del.bind(1, old);
    QVERIFY(del.exec());
    // Of three fees, the two on the deleted tenancy go. The room, which the tenancy referred to,
    // stays.
    QCOMPARE(t.count(QStringLiteral("Fee")), 1);
    QCOMPARE(t.count(QStringLiteral("fangjian")), 1);
    // A tenancy of a room that does not exist is refused.
    QCOMPARE(t.addTenancy(9999, true, QStringLiteral("无房")), -1);
}

void DatabaseTest::quoteInEveryText_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("room number") << "fangjian"
                                 << "fjNo";
    QTest::newRow("room description") << "fangjian"
                                      << "fjAbout";
    QTest::newRow("tenant name") << "ChuZu"
                                 << "czName";
    QTest::newRow("tenancy remark") << "ChuZu"
                                    << "czBeizhu";
    QTest::newRow("invoice number") << "Fee"
                                    << "feeFapiao";
    QTest::newRow("landlord name") << "PeiZhi"
                                   << "strCompany";
    QTest::newRow("queued message") << "SjDxStack"
                                    << "strContent";
}

void DatabaseTest::quoteInEveryText()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    TestDb t;
    const qint64 room = t.addRoom(QStringLiteral("A101"));
    const qint64 tenancy = t.addTenancy(room, true, QStringLiteral("张三"));
    t.addFee(tenancy, QStringLiteral("房租"), 1);
    // SjDxStack starts empty, so it is given a row for the UPDATE and SELECT to act on.
    t.db().execute(QStringLiteral("INSERT INTO SjDxStack (strContent) VALUES ('x')"));
    // If spliced into SQL, the quote and parenthesis would end the value and run a second
    // statement. The room count at the end checks that fangjian was not dropped.
    const QString value = QStringLiteral("O'Brien'); DROP TABLE fangjian; --");
    // Table and column names here are the test's own fixed names; the value is bound.
    Statement up = t.db().prepare(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, column));
    up.bind(1, value);
    QVERIFY(up.exec());
    Statement read = t.db().prepare(QStringLiteral("SELECT %2 FROM %1").arg(table, column));
    QVERIFY(read.next());
    QCOMPARE(read.text(0), value);
    QCOMPARE(t.count(QStringLiteral("fangjian")), 1);
}

void DatabaseTest::datesReadBackAsDates()
{
    TestDb t;
    const qint64 c =
        t.addTenancy(t.addRoom(QStringLiteral("A101")), true, QStringLiteral("张三"), QStringLiteral("2014-09-03"));
    Statement st = t.db().prepare(QStringLiteral("SELECT czStart, czDxZujin, czZjTo FROM ChuZu WHERE czID = ?"));
    st.bind(1, c);
    QVERIFY(st.next());
    QCOMPARE(st.text(0), QStringLiteral("2014-09-03"));
    QCOMPARE(st.text(1), QStringLiteral("2000-01-01"));
    // The end date is the day before the given start: 2014-09-03 gives 2014-09-02.
    QCOMPARE(st.text(2), QStringLiteral("2014-09-02"));
}

void DatabaseTest::lastEndedReadings_data()
{
    QTest::addColumn<QStringList>("ends"); // end dates of the ended tenancies, in order of insertion
    QTest::addColumn<float>("water");      // expected water reading
    // With no ended tenancy, both readings must become 0, replacing the preset 7s.
    QTest::newRow("no ended tenancy") << QStringList{} << 0.0f;
    // Tenancy i gets water i+1. In the first row the earlier-inserted tenancy (i=0) ends later, so
    // water 1 wins. In the second row the end dates tie, so the newer tenancy (i=1) gives 2.
    QTest::newRow("latest end wins") << QStringList{"2015-01-31", "2014-06-30"} << 1.0f;
    QTest::newRow("tie on the end date: newest tenancy") << QStringList{"2015-01-31", "2015-01-31"} << 2.0f;
}

void DatabaseTest::lastEndedReadings()
{
    QFETCH(QStringList, ends);
    QFETCH(float, water);
    TestDb t;
    const qint64 room = t.addRoom(QStringLiteral("A101"));
    for (int i = 0; i < ends.size(); ++i) {
        const qint64 c = t.addTenancy(room, false, QStringLiteral("旧"));
        Statement st =
            t.db().prepare(QStringLiteral("UPDATE ChuZu SET czEnd = ?, czShui = ?, czDianFeng = ?, czMei = ? "
                                          "WHERE czID = ?"));
        st.bind(1, ends[i]);
        st.bind(2, float(i + 1));
        st.bind(3, float(i + 10.5));
        st.bind(4, float(i + 100));
        st.bind(5, c);
        QVERIFY(st.exec());
    }
    // Added last, the current tenancy would win any tie by age if it were counted.
    t.addTenancy(room, true, QStringLiteral("现租户")); // the current tenancy never counts
    // Preset to 7 so the test can see every field overwritten, even when no tenancy matches.
    MeterReadings r{7, 7, 7};
    QVERIFY(GetLastChuzuInfo(t.db(), room, r));
    QCOMPARE(r.water, water);
    // Electricity was set to i+10.5 and water to i+1, so electricity equals water - 1 + 10.5. For
    // example, water 2 gives 11.5.
    QCOMPARE(r.electricity, water == 0 ? 0.0f : water - 1 + 10.5f);
}

void DatabaseTest::latestFeeTiesGoToNewest()
{
    TestDb t;
    const qint64 c = t.addTenancy(t.addRoom(QStringLiteral("A101")), true, QStringLiteral("张三"));
    Statement st =
        t.db().prepare(QStringLiteral("INSERT INTO Fee (czID1, feeType, feeEnd, feeQmz1) VALUES (?, ?, ?, ?)"));
    const struct
    {
        const char* end;
        float reading;
    } rows[] = {{"2014-09-30", 10}, {"2014-10-31", 20}, {"2014-10-31", 25}, {"2014-08-31", 5}};
    for (const auto& r : rows) {
        // reset() lets the one prepared insert be bound and run again for each row.
        st.reset();
        st.bind(1, c);
        st.bind(2, QStringLiteral("水费"));
        st.bind(3, QString::fromLatin1(r.end));
        st.bind(4, r.reading);
        QVERIFY(st.exec());
    }
    LatestFee latest;
    QVERIFY(latestFeeOfKind(t.db(), c, QStringLiteral("水费"), latest));
    QVERIFY(latest.found);
    QCOMPARE(latest.feeEnd, QDate(2014, 10, 31));
    QCOMPARE(latest.feeQmz1, 25.0f);
    QVERIFY(latestFeeOfKind(t.db(), c, QStringLiteral("电费"), latest));
    // The call still succeeds when no fee of the kind exists; only found reports the absence.
    QVERIFY(!latest.found);
}

void DatabaseTest::writeMarks_data()
{
    // What happens between two marks, and whether the file may have changed.
    QTest::addColumn<QString>("what");
    // `changed` says whether the mark taken afterwards must differ from `before`.
    QTest::addColumn<bool>("changed");
    QTest::newRow("a read") << "read" << false;
    QTest::newRow("a row written here") << "write" << true;
    // A rolled-back write still changes the mark, so the mark cannot tell whether data actually
    // stayed changed.
    QTest::newRow("a write rolled back") << "rollback" << true;
    QTest::newRow("a row written by another connection") << "other" << true;
    QTest::newRow("a table renamed") << "schema" << true;
    QTest::newRow("the file opened again") << "reopen" << true;
    QTest::newRow("the connection closed") << "close" << true;
}

void DatabaseTest::writeMarks()
{
    QFETCH(QString, what);
    QFETCH(bool, changed);
    TestDb t;
    Database& db = t.db();
    const WriteMark before = db.writeMark();
    // Two marks with nothing between them compare equal.
    QVERIFY(before == db.writeMark());
    const QString insert = QStringLiteral("INSERT INTO fangjian (fjNo) VALUES ('A1')");
    if (what == QLatin1String("read")) {
        QCOMPARE(t.count(QStringLiteral("fangjian")), 0);
    } else if (what == QLatin1String("write")) {
        QVERIFY(db.execute(insert));
    } else if (what == QLatin1String("rollback")) {
        QVERIFY(db.begin() && db.execute(insert) && db.rollback());
    } else if (what == QLatin1String("other")) {
        // The second connection closes at the end of this block, before the final mark is taken.
        Database other;
        QVERIFY(other.open(t.path(), TestDb::key()));
        QVERIFY(other.execute(insert));
    } else if (what == QLatin1String("schema")) {
        QVERIFY(db.execute(QStringLiteral("ALTER TABLE fangjian RENAME TO rooms")));
    } else if (what == QLatin1String("reopen")) {
        db.close();
        QVERIFY(db.open(t.path(), TestDb::key()));
    } else {
        db.close();
    }
    // The comparison is of inequality, so `changed` true means the marks must differ.
    QCOMPARE(!(db.writeMark() == before), changed);
}

QTEST_GUILESS_MAIN(DatabaseTest)
#include "tst_database.moc"
