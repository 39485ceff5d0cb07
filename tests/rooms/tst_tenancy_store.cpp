// Storing tenancies: insert, change, end, and reading rooms and tenancies back.
#include "rooms/tenancy_store.h"

#include "../support/test_db.h"
#include "core/database.h"

#include <QtTest>

using namespace zuke;
using zuke::test::TestDb;

// Each slot builds its own TestDb, and the zero count expected in insertForMissingRoomFails shows
// that each one starts with an empty ChuZu table, so no slot depends on rows left by another or on
// the order the slots run in.
class TenancyStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void insertKeepsEveryField();
    void insertForMissingRoomFails();
    void changeKeepsRoomFlagAndReminders();
    void endChangesOnlyTheFlag();
    void readsReportMissingRows();
};

namespace {

// Fills every ChuZuRow field with a value that differs from its default, so a column that is
// dropped, swapped or left unset on the way into the database and back makes compareRows fail;
// fjID1 must name a room that exists, or the insert is refused.
ChuZuRow sampleRow(qint64 roomId)
{
    ChuZuRow r;
    r.fjID1 = roomId;
    r.czFlag = QStringLiteral("1");
    // The quote, the mixed scripts, the blanks padded around the value and the SQL-like note
    // further down check that text columns come back exactly as given, with nothing trimmed or
    // interpreted.
    r.czName = QStringLiteral("O'Brien 张");
    r.czSex = QStringLiteral(" 先生 ");
    r.czTel = QStringLiteral("13800138000");
    r.czGdTel = QStringLiteral("010-1234");
    r.czSfz = QStringLiteral("110101199001011234");
    r.czMail = QStringLiteral("HT-7");
    r.czQQ = QStringLiteral("12345");
    r.czCompany = QStringLiteral("金橘子");
    r.czStart = QDate(2014, 9, 3);
    r.czEnd = QDate(2015, 9, 2);
    r.czYajin = 1500;
    r.czZujin = 800;
    r.czZjUnit = QStringLiteral("季");
    r.czZjTo = QDate(2014, 9, 2);
    // Values such as 123.5, 0.1 and 30.25 show that the fee columns keep the part after the point
    // and not only whole numbers.
    r.czShui = 123.5f;
    r.czShuiUnit = QStringLiteral("月");
    r.czShuiTo = QDate(2014, 9, 2);
    r.czDianFeng = 0.1f;
    r.czDianUnit = QStringLiteral("2月");
    r.czDianTo = QDate(2014, 9, 2);
    r.czMei = 7;
    r.czMeiUnit = QStringLiteral("半年");
    r.czMeiTo = QDate(2014, 9, 2);
    r.czOther = 30.25f;
    r.czOtherUnit = QStringLiteral("年");
    r.czOtherTo = QDate(2014, 9, 2);
    r.czBeizhu = QStringLiteral("备注; DROP TABLE ChuZu");
    r.czDxZujin = r.czDxShui = r.czDxDian = r.czDxMei = r.czDxOther = noReminderSent();
    return r;
}

// Compares all 34 fields one at a time, so a failure names the field that differs; QCOMPARE on
// floats allows a tiny relative difference, so 0.1 still matches after the round trip.
void compareRows(const ChuZuRow& a, const ChuZuRow& b)
{
    QCOMPARE(a.fjID1, b.fjID1);
    QCOMPARE(a.czFlag, b.czFlag);
    QCOMPARE(a.czName, b.czName);
    QCOMPARE(a.czSex, b.czSex);
    QCOMPARE(a.czTel, b.czTel);
    QCOMPARE(a.czGdTel, b.czGdTel);
    QCOMPARE(a.czSfz, b.czSfz);
    QCOMPARE(a.czMail, b.czMail);
    QCOMPARE(a.czQQ, b.czQQ);
    QCOMPARE(a.czCompany, b.czCompany);
    QCOMPARE(a.czStart, b.czStart);
    QCOMPARE(a.czEnd, b.czEnd);
    QCOMPARE(a.czYajin, b.czYajin);
    QCOMPARE(a.czZujin, b.czZujin);
    QCOMPARE(a.czZjUnit, b.czZjUnit);
    QCOMPARE(a.czZjTo, b.czZjTo);
    QCOMPARE(a.czShui, b.czShui);
    QCOMPARE(a.czShuiUnit, b.czShuiUnit);
    QCOMPARE(a.czShuiTo, b.czShuiTo);
    QCOMPARE(a.czDianFeng, b.czDianFeng);
    QCOMPARE(a.czDianUnit, b.czDianUnit);
    QCOMPARE(a.czDianTo, b.czDianTo);
    QCOMPARE(a.czMei, b.czMei);
    QCOMPARE(a.czMeiUnit, b.czMeiUnit);
    QCOMPARE(a.czMeiTo, b.czMeiTo);
    QCOMPARE(a.czOther, b.czOther);
    QCOMPARE(a.czOtherUnit, b.czOtherUnit);
    QCOMPARE(a.czOtherTo, b.czOtherTo);
    QCOMPARE(a.czBeizhu, b.czBeizhu);
    QCOMPARE(a.czDxZujin, b.czDxZujin);
    QCOMPARE(a.czDxShui, b.czDxShui);
    QCOMPARE(a.czDxDian, b.czDxDian);
    QCOMPARE(a.czDxMei, b.czDxMei);
    QCOMPARE(a.czDxOther, b.czDxOther);
}

QString storedText(Database& db, const QString& column, qint64 czID)
{
    Statement st = db.prepare(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ChuZu WHERE czID = ?"));
    st.bind(1, czID);
    return st.next() ? st.text(0) : QStringLiteral("<none>");
}

} // namespace

void TenancyStoreTest::insertKeepsEveryField()
{
    TestDb t;
    const qint64 room = t.addRoom(QStringLiteral("101"));
    const ChuZuRow row = sampleRow(room);
    const qint64 first = AddChuZuToMdb(t.db(), row);
    // The same row is inserted again and must be accepted; the final count of 2 shows that both
    // rows exist, so nothing in the row acts as a unique key.
    const qint64 second = AddChuZuToMdb(t.db(), row);
    QVERIFY(first > 0);
    QCOMPARE(second, first + 1); // each insert reads back its own identity

    ChuZuRow back;
    QCOMPARE(readChuZu(t.db(), first, back), ReadStatus::Found);
    compareRows(back, row);
    // Dates are stored as plain calendar dates.
    QCOMPARE(storedText(t.db(), QStringLiteral("czStart"), first), QStringLiteral("2014-09-03"));
    // The marker from noReminderSent() is kept in the column as an ordinary date string, not as an
    // empty value.
    QCOMPARE(storedText(t.db(), QStringLiteral("czDxOther"), first), QStringLiteral("2000-01-01"));
    QCOMPARE(t.count(QStringLiteral("ChuZu")), 2);
}

void TenancyStoreTest::insertForMissingRoomFails()
{
    TestDb t;
    // Room 999 was never added to the fresh database, so the insert must return -1 and leave ChuZu
    // with no rows.
    QCOMPARE(AddChuZuToMdb(t.db(), sampleRow(999)), qint64(-1));
    QCOMPARE(t.count(QStringLiteral("ChuZu")), 0);
}

void TenancyStoreTest::changeKeepsRoomFlagAndReminders()
{
    TestDb t;
    const qint64 room = t.addRoom(QStringLiteral("101"));
    ChuZuRow row = sampleRow(room);
    row.czDxZujin = QDate(2014, 10, 2); // a reminder was sent
    const qint64 id = AddChuZuToMdb(t.db(), row);
    const qint64 other = AddChuZuToMdb(t.db(), sampleRow(room));

    // The change row points at room -5, clears the flag and carries a new reminder date; the
    // checks below expect the edit to take the tenant and fee fields but keep the stored room,
    // flag and sent-reminder date.
    ChuZuRow change = sampleRow(-5);
    change.czFlag = QStringLiteral("0");
    change.czName = QStringLiteral("李四");
    change.czZujin = 950;
    change.czShui = 200.75f;
    change.czEnd = QDate(2016, 1, 31);
    change.czDxZujin = QDate(2020, 1, 1);
    QVERIFY(EditXuZuToMdb(t.db(), id, change));

    ChuZuRow back;
    QCOMPARE(readChuZu(t.db(), id, back), ReadStatus::Found);
    QCOMPARE(back.czName, QStringLiteral("李四"));
    QCOMPARE(back.czZujin, 950);
    QCOMPARE(back.czShui, 200.75f);
    QCOMPARE(back.czEnd, QDate(2016, 1, 31));
    QCOMPARE(back.fjID1, room);
    QCOMPARE(back.czFlag, QStringLiteral("1"));
    QCOMPARE(back.czDxZujin, QDate(2014, 10, 2));

    // The second tenancy of the same room must read back unchanged, so the edit touches only the
    // row with the given id.
    ChuZuRow untouched;
    QCOMPARE(readChuZu(t.db(), other, untouched), ReadStatus::Found);
    QCOMPARE(untouched.czName, sampleRow(room).czName);
}

void TenancyStoreTest::endChangesOnlyTheFlag()
{
    TestDb t;
    const qint64 room = t.addRoom(QStringLiteral("101"));
    const ChuZuRow row = sampleRow(room);
    const qint64 id = AddChuZuToMdb(t.db(), row);
    // A fee linked to the tenancy is added before ending it, so the fee count at the end shows
    // that ending keeps its fees.
    const qint64 fee = t.addFee(id, QStringLiteral("房租"), 800);
    QVERIFY(fee > 0);
    QVERIFY(JieZuToMdb(t.db(), id));

    ChuZuRow back;
    QCOMPARE(readChuZu(t.db(), id, back), ReadStatus::Found);
    // The expected row is the original with only the flag set to "0"; comparing every field proves
    // that JieZuToMdb changes nothing else.
    ChuZuRow expected = row;
    expected.czFlag = QStringLiteral("0");
    compareRows(back, expected);
    QCOMPARE(t.count(QStringLiteral("Fee")), 1);
}

void TenancyStoreTest::readsReportMissingRows()
{
    TestDb t;
    const qint64 room = t.addRoom(QStringLiteral("1-101"), QStringLiteral("35.5"), QStringLiteral("朝南"));
    FangJianRow r;
    QCOMPARE(readFangJian(t.db(), room, r), ReadStatus::Found);
    QCOMPARE(r.fjNo, QStringLiteral("1-101"));
    QCOMPARE(r.fjArea, QStringLiteral("35.5"));
    QCOMPARE(r.fjAbout, QStringLiteral("朝南"));
    // room + 1 was never added, so the read reports Missing, which callers must tell apart from
    // Failed.
    QCOMPARE(readFangJian(t.db(), room + 1, r), ReadStatus::Missing);
    ChuZuRow c;
    QCOMPARE(readChuZu(t.db(), 77, c), ReadStatus::Missing);
    // Nothing to change or end is not a success.
    QVERIFY(!EditXuZuToMdb(t.db(), 77, sampleRow(room)));
    QCOMPARE(JieZuToMdb(t.db(), 77), false);
    // Once the database is closed, the read must report Failed rather than Missing, and ending or
    // changing a tenancy returns false.
    t.db().close();
    QCOMPARE(readChuZu(t.db(), 77, c), ReadStatus::Failed);
    QCOMPARE(JieZuToMdb(t.db(), 1), false);
    QVERIFY(!EditXuZuToMdb(t.db(), 1, sampleRow(room)));
}

QTEST_GUILESS_MAIN(TenancyStoreTest)
#include "tst_tenancy_store.moc"
