// Posting, modifying and deleting fee records, each with the tenancy's paid-to dates moved in one transaction.
#include "core/helpers.h"
#include "fees/fee_store.h"
#include "test_db.h"

#include <QtTest>

using namespace zuke;
using zuke::test::TestDb;

namespace {

// Builds a record whose feeDate and feeStart are both the start date, with one unit and the given
// readings in feeQcz1 and feeQmz1. czID1 and feeID are left for the caller: add and collectFees
// supply the tenancy, and the modify tests set feeID.
FeeRecord fee(const QString& kind, const QString& start, const QString& end, float money, float qcz = 0, float qmz = 0)
{
    FeeRecord r;
    r.feeDate = dateFromText(start);
    r.feeType = kind;
    r.feeMoney = money;
    r.feeStart = dateFromText(start);
    r.feeEnd = dateFromText(end);
    r.feeUnits = 1;
    r.feeQcz1 = qcz;
    r.feeQmz1 = qmz;
    return r;
}

// The tests rely on the tenancy's starting state, shown in tenancyReadBack: it starts on
// 2014-09-01, every paid-to date is 2014-08-31, and its readings are 0.
struct Fixture
{
    TestDb t;
    qint64 room = -1;
    qint64 cz = -1;
    Fixture()
    {
        room = t.addRoom(QStringLiteral("101"));
        cz = t.addTenancy(room, true, QStringLiteral("张三"));
    }
    QString field(const QString& column)
    {
        // Column names come only from this test.
        Statement st =
            t.db().prepare(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ChuZu WHERE czID = ?"));
        st.bind(1, cz);
        return st.next() ? st.text(0) : QStringLiteral("<none>");
    }
    // Keeps the leading number of the column text, so a stored reading such as 113 compares as a
    // float.
    float reading(const QString& column) { return float(leadingNumber(field(column))); }
    qint64 add(FeeRecord r)
    {
        // Binds the record to the fixture's tenancy, then returns the new feeID that the modify
        // and delete tests target.
        r.czID1 = cz;
        return AddFeeToMdb(t.db(), r);
    }
    // Counts updates of the tenancy from now on.
    void countTenancyUpdates()
    {
        // Temp objects live only on this connection; each UPDATE of a ChuZu row adds one row to
        // cz_updates.
        QVERIFY(t.db().execute(QStringLiteral(
            "CREATE TEMP TABLE cz_updates (n INTEGER); CREATE TEMP TRIGGER count_cz AFTER UPDATE ON ChuZu "
            "BEGIN INSERT INTO cz_updates VALUES (1); END;")));
    }
    qint64 tenancyUpdates() { return t.count(QStringLiteral("temp.cz_updates")); }
    QVector<FeeRecord> records()
    {
        QVector<FeeRecord> out;
        readFeeRecords(t.db(), cz, out);
        return out;
    }
};

TenancyPaidTo paidTo(const QString& rent, const QString& water, float waterReading)
{
    TenancyPaidTo to;
    // Every kind starts at the fixture's 2014-08-31, and only rent and water move. Only the first
    // reading (water) is set; the other two are 0.
    to.paidTo.fill(QDate(2014, 8, 31));
    to.paidTo[KindRent] = dateFromText(rent);
    to.paidTo[KindWater] = dateFromText(water);
    to.readings = {waterReading, 0, 0};
    return to;
}

} // namespace

class FeeStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void collectRentAndWater();
    void collectDepositOnly();
    void refundIsNegative();
    void failingStepLeavesNothing_data();
    void failingStepLeavesNothing();
    void modifyMovesPaidTo_data();
    void modifyMovesPaidTo();
    void modifyDepositLeavesTenancy();
    void modifyFailingRecomputeKeepsRecord();
    void deleteRecomputes_data();
    void deleteRecomputes();
    void deleteOnlyWaterTakesPreviousTenancysReading_data();
    void deleteOnlyWaterTakesPreviousTenancysReading();
    void deleteFailures();
    void tenancyReadBack();
};

void FeeStoreTest::collectRentAndWater()
{
    Fixture f;
    f.countTenancyUpdates();
    QVector<FeeRecord> recs = {fee(QStringLiteral("房租"), "2014-09-01", "2014-11-30", 4500),
                               fee(QStringLiteral("水费"), "2014-09-01", "2014-09-30", 36.5f, 100, 113)};
    // One posting of rent for three months and water read from 100 to 113.
    const PostOutcome out = collectFees(f.t.db(), f.cz, recs, true, paidTo("2014-11-30", "2014-09-30", 113));
    QVERIFY2(out.ok, qPrintable(out.message));
    const QVector<FeeRecord> stored = f.records();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored[0].feeType, QStringLiteral("房租"));
    QCOMPARE(stored[0].feeMoney, 4500.0f);
    QCOMPARE(stored[1].feeType, QStringLiteral("水费"));
    QCOMPARE(stored[1].feeMoney, 36.5f);
    QCOMPARE(stored[1].feeQmz1, 113.0f);
    QCOMPARE(stored[1].czID1, f.cz);
    // Both records move the tenancy in a single UPDATE, while czMeiTo keeps the unchanged date it
    // was given.
    QCOMPARE(f.tenancyUpdates(), 1);
    QCOMPARE(f.field("czZjTo"), QStringLiteral("2014-11-30"));
    QCOMPARE(f.field("czShuiTo"), QStringLiteral("2014-09-30"));
    QCOMPARE(f.reading("czShui"), 113.0f);
    QCOMPARE(f.field("czMeiTo"), QStringLiteral("2014-08-31"));
    // No transaction is left open after a successful posting.
    QVERIFY(!f.t.db().inTransaction());
}

void FeeStoreTest::collectDepositOnly()
{
    Fixture f;
    f.countTenancyUpdates();
    FeeRecord dep = fee(QStringLiteral("押金"), "2014-09-05", "2014-09-05", 500);
    dep.feeUnits = 0;
    // With the false flag and an empty paid-to, posting only inserts the record: no tenancy
    // update, and units 0 are stored as given.
    const PostOutcome out = collectFees(f.t.db(), f.cz, {dep}, false, {});
    QVERIFY(out.ok);
    QCOMPARE(f.t.count(QStringLiteral("Fee")), 1);
    QCOMPARE(f.tenancyUpdates(), 0);
    QCOMPARE(f.field("czZjTo"), QStringLiteral("2014-08-31"));
    const FeeRecord stored = f.records().first();
    QCOMPARE(stored.feeStart, QDate(2014, 9, 5));
    QCOMPARE(stored.feeEnd, QDate(2014, 9, 5));
    QCOMPARE(stored.feeUnits, 0.0f);
}

void FeeStoreTest::refundIsNegative()
{
    Fixture f;
    FeeRecord dep = fee(QStringLiteral("押金"), "2014-09-05", "2014-09-05", -2000);
    QVERIFY(collectFees(f.t.db(), f.cz, {dep}, false, {}).ok);
    QCOMPARE(f.records().first().feeMoney, -2000.0f);
}

void FeeStoreTest::failingStepLeavesNothing_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("message");
    // Each trigger refuses a different step. Refusing the water insert comes after the rent
    // insert, so rent must be rolled back too. Each message names the step that failed.
    QTest::newRow("second insert") << "BEFORE INSERT ON Fee WHEN NEW.feeType = '水费'"
                                   << "添加水费费用时出错!";
    QTest::newRow("first insert") << "BEFORE INSERT ON Fee WHEN NEW.feeType = '房租'"
                                  << "添加房租费用时出错!";
    QTest::newRow("tenancy update") << "BEFORE UPDATE ON ChuZu"
                                    << "更新租赁信息时出错!";
}

void FeeStoreTest::failingStepLeavesNothing()
{
    QFETCH(QString, trigger);
    Fixture f;
    // RAISE(ABORT) makes the guarded statement fail with the text "refused".
    QVERIFY(f.t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse ") + trigger +
                             QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
    QVector<FeeRecord> recs = {fee(QStringLiteral("房租"), "2014-09-01", "2014-11-30", 4500),
                               fee(QStringLiteral("水费"), "2014-09-01", "2014-09-30", 36.5f, 100, 113)};
    const PostOutcome out = collectFees(f.t.db(), f.cz, recs, true, paidTo("2014-11-30", "2014-09-30", 113));
    QVERIFY(!out.ok);
    QTEST(out.message, "message");
    // Nothing is left: no fee rows, czZjTo and czShui unchanged, and no open transaction.
    QCOMPARE(f.t.count(QStringLiteral("Fee")), 0);
    QCOMPARE(f.field("czZjTo"), QStringLiteral("2014-08-31"));
    QCOMPARE(f.reading("czShui"), 0.0f);
    QVERIFY(!f.t.db().inTransaction());
    // Once the cause is gone the same payment goes through.
    QVERIFY(f.t.db().execute(QStringLiteral("DROP TRIGGER temp.refuse")));
    QVERIFY(collectFees(f.t.db(), f.cz, recs, true, paidTo("2014-11-30", "2014-09-30", 113)).ok);
    QCOMPARE(f.t.count(QStringLiteral("Fee")), 2);
}

void FeeStoreTest::modifyMovesPaidTo_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("newEnd");
    QTest::addColumn<QString>("paidTo");
    // Two rent records, for September and October. The rows show the rent paid-to becoming the
    // latest end among the tenancy's rent records after the change: 12-31, then the 9-30 of the
    // other record, then 10-15.
    QTest::newRow("older record made later") << 0 << "2014-12-31"
                                             << "2014-12-31";
    QTest::newRow("latest made earlier, other wins") << 1 << "2014-09-15"
                                                     << "2014-09-30";
    QTest::newRow("latest made earlier, still latest") << 1 << "2014-10-15"
                                                       << "2014-10-15";
}

void FeeStoreTest::modifyMovesPaidTo()
{
    QFETCH(int, which);
    QFETCH(QString, newEnd);
    Fixture f;
    const qint64 ids[2] = {f.add(fee(QStringLiteral("房租"), "2014-09-01", "2014-09-30", 1500)),
                           f.add(fee(QStringLiteral("房租"), "2014-10-01", "2014-10-31", 1500))};
    // The start is kept as in the stored record, while the end and the money change; feeID selects
    // which record is rewritten.
    FeeRecord r = fee(QStringLiteral("房租"), which == 0 ? "2014-09-01" : "2014-10-01", newEnd, 1800);
    r.feeID = ids[which];
    const PostOutcome out = modifyFee(f.t.db(), f.room, f.cz, r);
    QVERIFY(out.ok);
    QCOMPARE(out.message, QStringLiteral("费用修改成功!"));
    QTEST(f.field("czZjTo"), "paidTo");
    Statement st = f.t.db().prepare(QStringLiteral("SELECT feeMoney, feeEnd FROM Fee WHERE feeID = ?"));
    st.bind(1, ids[which]);
    QVERIFY(st.next());
    QCOMPARE(st.single(0), 1800.0f);
    QCOMPARE(st.text(1), newEnd);
}

void FeeStoreTest::modifyDepositLeavesTenancy()
{
    Fixture f;
    FeeRecord dep = fee(QStringLiteral("押金"), "2014-09-01", "2014-09-01", 2000);
    dep.feeID = f.add(dep);
    // Counting starts after the add, so only updates made by modifyFee are counted.
    f.countTenancyUpdates();
    dep.feeMoney = -2000;
    const PostOutcome out = modifyFee(f.t.db(), f.room, f.cz, dep);
    QVERIFY(out.ok);
    QCOMPARE(out.message, QStringLiteral("押金修改成功!"));
    QCOMPARE(f.tenancyUpdates(), 0);
    QCOMPARE(f.records().first().feeMoney, -2000.0f);
}

void FeeStoreTest::modifyFailingRecomputeKeepsRecord()
{
    Fixture f;
    FeeRecord r = fee(QStringLiteral("水费"), "2014-09-01", "2014-09-30", 30, 100, 112);
    r.feeID = f.add(r);
    // Refusing the tenancy update makes the whole modification fail, and the record keeps its
    // reading of 112 instead of 150.
    QVERIFY(f.t.db().execute(
        QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON ChuZu BEGIN SELECT RAISE(ABORT, 'no'); END;")));
    r.feeQmz1 = 150;
    const PostOutcome out = modifyFee(f.t.db(), f.room, f.cz, r);
    QVERIFY(!out.ok);
    QCOMPARE(out.message, QStringLiteral("费用修改时出错!"));
    QCOMPARE(f.records().first().feeQmz1, 112.0f);

    FeeRecord gone = r;
    gone.feeID = r.feeID + 100;
    // A feeID with no record fails at the record step, with a message different from the one for
    // the tenancy step.
    QCOMPARE(modifyFee(f.t.db(), f.room, f.cz, gone).message, QStringLiteral("修改水费时出错!"));
}

void FeeStoreTest::deleteRecomputes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("paidTo");
    // Deleting the later of two records moves paid-to back to the other's end, 2014-09-30.
    // Deleting the only one gives 2014-08-31, the day before the tenancy's 2014-09-01 start. For
    // deposits and unknown kind texts, including 房租 with a trailing blank, czZjTo keeps the
    // 2099-01-01 marker.
    QTest::newRow("latest rent") << "房租" << 2 << "czZjTo"
                                 << "2014-09-30";
    QTest::newRow("only rent") << "房租" << 1 << "czZjTo"
                               << "2014-08-31";
    QTest::newRow("latest other") << "其它" << 2 << "czOtherTo"
                                  << "2014-09-30";
    QTest::newRow("only gas") << "煤费" << 1 << "czMeiTo"
                              << "2014-08-31";
    QTest::newRow("deposit") << "押金" << 1 << "czZjTo"
                             << "2099-01-01";
    // An imported file may hold any text as the kind: such a record goes like a deposit.
    QTest::newRow("kind none of the six") << "租金补差" << 2 << "czZjTo"
                                          << "2099-01-01";
    QTest::newRow("rent with a trailing blank") << "房租 " << 1 << "czZjTo"
                                                << "2099-01-01";
}

void FeeStoreTest::deleteRecomputes()
{
    QFETCH(QString, kind);
    QFETCH(int, records);
    QFETCH(QString, column);
    Fixture f;
    // A deposit (or a kind none of the six) changes no tenancy field, whatever it holds.
    Statement mark = f.t.db().prepare(QStringLiteral("UPDATE ChuZu SET czZjTo = '2099-01-01' WHERE czID = ?"));
    mark.bind(1, f.cz);
    QVERIFY(mark.exec());
    qint64 last = f.add(fee(kind, "2014-09-01", "2014-09-30", 100, 5, 9));
    if (records == 2)
        last = f.add(fee(kind, "2014-10-01", "2014-10-31", 100, 9, 20));
    // last is the id of the later record when there are two; the kind is passed as text, exactly
    // as stored.
    const PostOutcome out = deleteFee(f.t.db(), f.room, f.cz, last, kind);
    QVERIFY2(out.ok, qPrintable(out.message));
    QCOMPARE(out.message, QStringLiteral("缴费记录修改成功!"));
    QTEST(f.field(column), "paidTo");
    QCOMPARE(f.t.count(QStringLiteral("Fee")), records - 1);
}

void FeeStoreTest::deleteOnlyWaterTakesPreviousTenancysReading_data()
{
    QTest::addColumn<bool>("letBefore");
    QTest::addColumn<float>("reading");
    QTest::newRow("room let before") << true << 345.5f;
    QTest::newRow("never let before") << false << 0.0f;
}

void FeeStoreTest::deleteOnlyWaterTakesPreviousTenancysReading()
{
    QFETCH(bool, letBefore);
    TestDb t;
    const qint64 room = t.addRoom(QStringLiteral("102"));
    if (letBefore) {
        // An earlier, ended tenancy of the same room, with a final water reading of 345.5.
        const qint64 old = t.addTenancy(room, false, QStringLiteral("李四"), QStringLiteral("2013-09-01"));
        Statement st =
            t.db().prepare(QStringLiteral("UPDATE ChuZu SET czShui = ?, czEnd = '2014-08-20' WHERE czID = ?"));
        st.bind(1, 345.5f);
        st.bind(2, old);
        QVERIFY(st.exec());
    }
    const qint64 cz = t.addTenancy(room, true, QStringLiteral("张三"));
    // The start reading typed when renting out is not what the tenancy falls back to.
    Statement typed = t.db().prepare(QStringLiteral("UPDATE ChuZu SET czShui = 999 WHERE czID = ?"));
    typed.bind(1, cz);
    QVERIFY(typed.exec());
    FeeRecord r = fee(QStringLiteral("水费"), "2014-09-01", "2014-09-30", 30, 350, 362);
    r.czID1 = cz;
    const qint64 id = AddFeeToMdb(t.db(), r);
    // Deleting the only water record resets the reading to the earlier tenancy's 345.5, or to 0
    // when the room was never let, never to the 999 stored on this tenancy. The water paid-to
    // returns to 2014-08-31.
    QVERIFY(deleteFee(t.db(), room, cz, id, QStringLiteral("水费")).ok);
    TenancyPaidToTexts back;
    QCOMPARE(readTenancyPaidTo(t.db(), cz, back), ReadStatus::Found);
    QFETCH(float, reading);
    QCOMPARE(back.readings[0], floatText(reading));
    QCOMPARE(back.paidTo[KindWater], QStringLiteral("2014-08-31"));
}

void FeeStoreTest::deleteFailures()
{
    Fixture f;
    const qint64 id = f.add(fee(QStringLiteral("房租"), "2014-09-01", "2014-09-30", 1500));
    // A feeID with no record reports that the deletion failed.
    QCOMPARE(deleteFee(f.t.db(), f.room, f.cz, id + 1, QStringLiteral("房租")).message,
             QStringLiteral("缴费记录删除失败!"));
    QVERIFY(f.t.db().execute(
        QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON ChuZu BEGIN SELECT RAISE(ABORT, 'no'); END;")));
    const PostOutcome out = deleteFee(f.t.db(), f.room, f.cz, id, QStringLiteral("房租"));
    QVERIFY(!out.ok);
    QCOMPARE(out.message, QStringLiteral("关联修改租赁记录时出错,缴费记录删除失败!"));
    // With the tenancy update refused, the record stays and no transaction is left open.
    QCOMPARE(f.t.count(QStringLiteral("Fee")), 1);
    QVERIFY(!f.t.db().inTransaction());
}

void FeeStoreTest::tenancyReadBack()
{
    Fixture f;
    TenancyFeeView v;
    QCOMPARE(readTenancyFeeView(f.t.db(), f.cz, v), ReadStatus::Found);
    QCOMPARE(v.start, QStringLiteral("2014-09-01"));
    QCOMPARE(v.units[KindRent], QStringLiteral("月"));
    QCOMPARE(v.paidTo[KindOther], QStringLiteral("2014-08-31"));
    QCOMPARE(v.zujin, QStringLiteral("1500"));
    QCOMPARE(v.yajin, QStringLiteral("500"));
    QCOMPARE(v.readings[0], QStringLiteral("0"));
    // An id with no tenancy reads as Missing rather than Found.
    QCOMPARE(readTenancyFeeView(f.t.db(), f.cz + 50, v), ReadStatus::Missing);
}

// No widgets are involved, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(FeeStoreTest)
#include "tst_fee_store.moc"
