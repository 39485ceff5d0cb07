// The main window's room list: which rooms are listed how, what the search selects, the entry keys.
#include "rooms/room_listing.h"

#include "../support/test_db.h"
#include "core/database.h"
#include "core/peizhi.h"

#include <QtTest>

#include <memory>

using namespace zuke;
using zuke::test::TestDb;

// Tests loadRoomList, which reads the whole room list with the entries a search selects and the
// current position, plus the entry key functions, all without a window. Read-only tests share one
// database filled once; tests that change data or close the database build and fill their own
// TestDb.
class RoomListingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void listsEveryRoomOnce();
    void search_data();
    void search();
    void invalidPatternStopsTheReading();
    void arrearsOfCurrentTenancies();
    void keys_data();
    void keys();

private:
    // 101: an ended and a current tenancy; 102: two ended; 103: never let, no description;
    // 201: current; a second "101" with one ended tenancy.
    void fill(TestDb& t);
    std::unique_ptr<TestDb> shared_; // filled once, read by the tests that do not change it
    // Loaded once from the shared database and passed to every loadRoomList call, also for the
    // other databases.
    PeiZhi settings_;
    // Ids recorded by fill; a later fill on another TestDb overwrites them with that database's
    // ids.
    qint64 room101 = 0, room102 = 0, room103 = 0, room201 = 0, second101 = 0;
    qint64 current101 = 0, current201 = 0;
};

namespace {

// The column name is pasted into the SQL while the value and id are bound; QVERIFY in a void
// helper fails the running test and returns.
void setField(Database& db, qint64 czID, const QString& column, const QString& value)
{
    Statement st = db.prepare(QStringLiteral("UPDATE ChuZu SET ") + column + QStringLiteral(" = ? WHERE czID = ?"));
    st.bind(1, value);
    st.bind(2, czID);
    QVERIFY(st.exec());
}

// The room numbers of the entries, in list order, so order and duplicates can be compared in one
// step.
QStringList numbersOf(const RoomListing& l)
{
    QStringList out;
    for (const auto& e : l.entries)
        out << e.fjNo;
    return out;
}

} // namespace

void RoomListingTest::initTestCase()
{
    shared_ = std::make_unique<TestDb>();
    // The settings are read before fill adds any rows.
    QVERIFY(LoadPeiZhi(shared_->db(), settings_));
    fill(*shared_);
}

void RoomListingTest::fill(TestDb& t)
{
    room101 = t.addRoom(QStringLiteral("101"), {}, QStringLiteral("朝南 大间"));
    room102 = t.addRoom(QStringLiteral("102"), {}, QStringLiteral("朝北"));
    // 103 is inserted with only its number, so its description column is NULL.
    Statement st = t.db().prepare(QStringLiteral("INSERT INTO fangjian (fjNo) VALUES ('103')"));
    QVERIFY(st.exec());
    room103 = t.db().lastInsertId();
    room201 = t.addRoom(QStringLiteral("201"), {}, QStringLiteral("阁楼"));
    second101 = t.addRoom(QStringLiteral("101"), {}, QStringLiteral("另一栋"));

    t.addTenancy(room101, false, QStringLiteral("老王"), QStringLiteral("2013-09-01"));
    // The blanks around the name, the trailing blank of the phone number and the leading blank of
    // the company check that the listing trims them.
    current101 = t.addTenancy(room101, true, QStringLiteral(" 张三 "), QStringLiteral("2014-09-01"));
    t.addTenancy(room102, false, QStringLiteral("老李"), QStringLiteral("2012-01-01"));
    t.addTenancy(room102, false, QStringLiteral("老赵"), QStringLiteral("2013-01-01"));
    current201 = t.addTenancy(room201, true, QStringLiteral("李四"), QStringLiteral("2014-09-01"));
    t.addTenancy(second101, false, QStringLiteral("老孙"), QStringLiteral("2013-01-01"));
    setField(t.db(), current101, QStringLiteral("czTel"), QStringLiteral("13800138000 "));
    setField(t.db(), current101, QStringLiteral("czCompany"), QStringLiteral(" 金橘子"));
    // A form of address of blanks only; the listing then adds no brackets to the tenant name.
    setField(t.db(), current201, QStringLiteral("czSex"), QStringLiteral("  "));
    setField(t.db(), current201, QStringLiteral("czBeizhu"), QStringLiteral("押一付三"));
}

void RoomListingTest::listsEveryRoomOnce()
{
    // Kind -1 with an empty text is a plain read with no search; the date is the day arrears are
    // judged on.
    const RoomListing l = loadRoomList(shared_->db(), -1, {}, settings_, QDate(2014, 8, 31));
    QVERIFY(l.ok);
    // Current tenants first; a room with only ended tenancies once and blank; a room never let last.
    QCOMPARE(numbersOf(l), QStringList({"101", "201", "102", "101", "103"}));
    QCOMPARE(roomEntryKey(l.entries[0].fjID, l.entries[0].czID), QStringLiteral("F%1C%2").arg(room101).arg(current101));
    QCOMPARE(l.entries[0].tenant, QStringLiteral("张三(先生)"));
    QCOMPARE(l.entries[0].tel, QStringLiteral("13800138000"));
    QCOMPARE(l.entries[0].company, QStringLiteral("金橘子"));
    QCOMPARE(l.entries[1].tenant, QStringLiteral("李四")); // a blank form of address adds no brackets
    QCOMPARE(l.entries[2].fjID, room102);
    // 102's tenancies have all ended, so its key has no tenancy part and its tenant is blank.
    QCOMPARE(roomEntryKey(l.entries[2].fjID, l.entries[2].czID), QStringLiteral("F%1").arg(room102));
    QVERIFY(l.entries[2].tenant.isEmpty());
    QCOMPARE(l.entries[3].fjID, second101); // sharing a number with a let room does not hide it
    QCOMPARE(l.entries[4].fjID, room103);
    // With no search the first entry is current and none is selected.
    QCOMPARE(l.current, 0);
    for (const auto& e : l.entries)
        QVERIFY(!e.selected);

    TestDb empty;
    const RoomListing none = loadRoomList(empty.db(), -1, {}, settings_, QDate(2014, 8, 31));
    QVERIFY(none.ok);
    QVERIFY(none.entries.isEmpty());
    // An empty list is still a successful read, with no current entry (-1).
    QCOMPARE(none.current, -1);
}

void RoomListingTest::search_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("selected"); // positions in the list
    QTest::addColumn<int>("current");

    // List order: 101 (张三), 201 (李四), 102, 101 (second), 103.
    QTest::newRow("room number in several rooms") << 0 << "10" << QList<int>{0, 2, 3, 4} << 0;
    // The current entry is the first selected one; with nothing selected it is position 0, as the
    // "999" row shows.
    QTest::newRow("room number, later match current") << 0 << "02" << QList<int>{2} << 2;
    QTest::newRow("nothing matches") << 0 << "999" << QList<int>{} << 0;
    // "?" stands for one character and "#" for one digit, so "2?1" only matches 201 and "#0#"
    // matches every number.
    QTest::newRow("wildcard one character") << 0 << "2?1" << QList<int>{1} << 1;
    QTest::newRow("digit wildcard") << 0 << "#0#" << QList<int>{0, 1, 2, 3, 4} << 0;
    QTest::newRow("letter case counts") << 8 << "金" << QList<int>{0} << 0;
    // "*" matches any description, but 103's NULL description matches nothing.
    QTest::newRow("description, null never matches") << 1 << "*" << QList<int>{0, 1, 2, 3} << 0;
    QTest::newRow("description of a vacant room") << 1 << "朝北" << QList<int>{2} << 2;
    QTest::newRow("current tenant") << 2 << "李" << QList<int>{1} << 1;
    // Tenant searches only look at current tenancies, so 老王, who has only an ended one, is not
    // found.
    QTest::newRow("ended tenant is not found") << 2 << "老王" << QList<int>{} << 0;
    QTest::newRow("mobile number") << 3 << "138" << QList<int>{0} << 0;
    QTest::newRow("remarks") << 9 << "付三" << QList<int>{1} << 1;
    // "[张赵]" matches one listed character: 张三 is current, while 老赵's tenancy has ended.
    QTest::newRow("character list") << 2 << "[张赵]" << QList<int>{0} << 0;
}

void RoomListingTest::search()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QList<int>, selected);
    QFETCH(int, current);
    const RoomListing l = loadRoomList(shared_->db(), kind, text, settings_, QDate(2014, 8, 31));
    QVERIFY(l.ok);
    // Whatever matches, all five rooms are returned.
    QCOMPARE(l.entries.size(), 5); // the search selects, it never filters
    QList<int> got;
    for (int i = 0; i < l.entries.size(); ++i) {
        if (l.entries[i].selected)
            got << i;
    }
    QCOMPARE(got, selected);
    QCOMPARE(l.current, current);
}

void RoomListingTest::invalidPatternStopsTheReading()
{
    TestDb t;
    fill(t);
    // "[1" is no valid pattern: reading stops with ok false, one entry already read and no current
    // entry.
    const RoomListing l = loadRoomList(t.db(), 0, QStringLiteral("[1"), settings_, QDate(2014, 8, 31));
    QVERIFY(!l.ok);
    QCOMPARE(l.entries.size(), 1);
    QCOMPARE(l.current, -1);

    // With the database closed the read fails as a whole.
    t.db().close();
    const RoomListing failed = loadRoomList(t.db(), -1, {}, settings_, QDate(2014, 8, 31));
    QVERIFY(!failed.ok);
}

void RoomListingTest::arrearsOfCurrentTenancies()
{
    TestDb t;
    fill(t);
    // 201 has paid its rent a month ahead; 101 has paid nothing since its start.
    setField(t.db(), current201, QStringLiteral("czZjTo"), QStringLiteral("2014-09-30"));
    const RoomListing before = loadRoomList(t.db(), -1, {}, settings_, QDate(2014, 8, 31));
    const RoomListing after = loadRoomList(t.db(), -1, {}, settings_, QDate(2014, 9, 1));
    // 101 started 2014-09-01 with nothing paid: not in arrears on the day before, in arrears from
    // its start date.
    QCOMPARE(before.entries[0].arrears, false);
    QCOMPARE(after.entries[0].arrears, true);
    // 201 also started 2014-09-01, but its rent is paid to 2014-09-30, so it is not in arrears on
    // that day.
    QCOMPARE(after.entries[1].arrears, false);
    QCOMPARE(after.entries[2].arrears, false); // ended tenancies are never in arrears
}

void RoomListingTest::keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("fjID");
    QTest::addColumn<qint64>("czID");
    // A vacant key parses to tenancy -1; each valid key is rebuilt unchanged by roomEntryKey.
    QTest::newRow("vacant") << "F7" << true << qint64(7) << qint64(-1);
    QTest::newRow("let") << "F7C31" << true << qint64(7) << qint64(31);
    // Keys without the leading "F", without a room number, or with "C" but no tenancy number are
    // refused.
    QTest::newRow("no letter") << "7" << false << qint64(0) << qint64(0);
    QTest::newRow("no room") << "FC31" << false << qint64(0) << qint64(0);
    QTest::newRow("no tenancy") << "F7C" << false << qint64(0) << qint64(0);
}

void RoomListingTest::keys()
{
    QFETCH(QString, key);
    QFETCH(bool, ok);
    QFETCH(qint64, fjID);
    QFETCH(qint64, czID);
    // The outputs start at 0 and are only compared when parsing succeeds.
    qint64 f = 0, c = 0;
    QCOMPARE(parseRoomEntryKey(key, f, c), ok);
    if (ok) {
        QCOMPARE(f, fjID);
        QCOMPARE(c, czID);
        QCOMPARE(roomEntryKey(f, c), key);
    }
}

QTEST_GUILESS_MAIN(RoomListingTest)
#include "tst_room_listing.moc"
