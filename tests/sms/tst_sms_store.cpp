/*
 * Tests the SMS store functions directly on a TestDb: the send queue table SjDxStack, the per-card
 * daily counter SjDxHaveSend, the history table dxhistory, and the reminder dates in ChuZu. Rows
 * are written through the store's own functions and read back through them or through raw SQL via
 * the one() helper. Failure paths are produced by dropping a table or adding a trigger, and each
 * checks whether the functions report the error or return an empty result.
 */
#include "sms/sms_store.h"

#include "core/database.h"
#include "test_db.h"

#include <QtTest>

using namespace zuke;
using zuke::test::TestDb;

namespace {

// Fixed time passed to the store, so written timestamps can be compared exactly.
const QDateTime kNow(QDate(2026, 3, 5), QTime(10, 20, 30));

// A reminder item with a distinct value in each of the eight fields that IsInDxStack compares, so
// changing any one of them breaks the match.
DxQueueItem reminder()
{
    DxQueueItem item;
    item.czID = 7;
    item.intFeeType = 3;
    item.datFeeQujian = QDate(2026, 3, 31);
    item.strType = reminderSmsType();
    item.strRoomNo = QStringLiteral("A101");
    item.strTitle = QStringLiteral("张三");
    item.strTel = QStringLiteral("13812345678");
    item.strContent = QStringLiteral("张三先生您好,您租住的A101的房租已到期");
    return item;
}

// A failed history record with intDxNum 0. The content parameter lets a second message for the
// same tenant differ in content alone.
DxHistRecord failure(const QString& content = QStringLiteral("【物业】房租到期"))
{
    DxHistRecord r;
    r.strType = reminderSmsType();
    r.CzID = 7;
    r.intFeeType = 1;
    r.datFeeQujian = QDate(2026, 3, 31);
    r.strRoomNo = QStringLiteral("A101");
    r.strTitle = QStringLiteral("张三");
    r.strTel = QStringLiteral("13812345678");
    r.strContent = content;
    r.intDxNum = 0;
    r.strStatus = smsFailedStatus();
    r.strFor = QStringLiteral("短信发送异常");
    return r;
}

QString one(Database& db, const QString& sql, qint64 id)
{
    Statement st = db.prepare(sql);
    st.bind(1, id);
    return st.next() ? st.text(0) : QStringLiteral("<none>");
}

} // namespace

class SmsStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void queueKeepsOrderAndValues();
    void queueEntryKeepsTheRecordWidths();
    void isInDxStack_data();
    void isInDxStack();
    void deleteClearAndCount();
    void unreadableQueue();
    void dailyCounter();
    void dailyCounterWithoutItsRow();
    void saveDxHistKeepsOneRowPerFailingMessage();
    void saveDxHistReportsWhatItCouldNotWrite();
    void editCzDx_data();
    void editCzDx();
};

// The second item is given an earlier queue time, yet the first stays at the head, because the
// head is chosen by StackId.
void SmsStoreTest::queueKeepsOrderAndValues()
{
    TestDb t;
    DxQueueItem first = reminder();
    first.strTitle = QStringLiteral("O'Brien"); // a quote is a value like any other
    DxQueueItem second = reminder();
    second.czID = -1;
    second.intFeeType = 0;
    second.datFeeQujian = QDate(2000, 1, 1);
    second.strType = groupSmsType();
    QVERIFY(AddDxStack(t.db(), first, kNow));
    // Takes the time as text rather than a QDateTime; it is read back below as a QDateTime.
    QVERIFY(AddDxStackToMdb(t.db(), second, QStringLiteral("2026-03-01 08:00:00")));

    bool failed = true;
    const auto top = GetDxStackTop(t.db(), &failed);
    QVERIFY(!failed);
    QVERIFY(top);
    QVERIFY(top->StackId > 0);
    QCOMPARE(top->datSendTime, kNow);
    QCOMPARE(top->czID, 7);
    QCOMPARE(top->intFeeType, qint16(3));
    QCOMPARE(top->datFeeQujian, QDate(2026, 3, 31));
    // Values are compared after trimming because the store keeps fixed-width fields, as the next
    // test shows.
    QCOMPARE(top->strType.trimmed(), reminderSmsType());
    QCOMPARE(top->strTitle.trimmed(), QStringLiteral("O'Brien"));
    QCOMPARE(top->strContent.trimmed(), first.strContent);

    QVector<DxStackEntry> all;
    QVERIFY(ReadDxStack(t.db(), all));
    QCOMPARE(all.size(), 2);
    QVERIFY(all[0].StackId < all[1].StackId); // arrival order, not queue time
    QCOMPARE(all[1].datSendTime, QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    QCOMPARE(all[1].czID, -1);
}

// The phone number, 13 characters with its leading spaces, comes back 14 wide and trims to the
// bare number. The 520-character content comes back cut to 500.
void SmsStoreTest::queueEntryKeepsTheRecordWidths()
{
    TestDb t;
    DxQueueItem item = reminder();
    item.strTel = QStringLiteral("  13812345678");
    item.strContent = QString(520, QChar(0x623F));
    QVERIFY(AddDxStack(t.db(), item, kNow));
    const auto top = GetDxStackTop(t.db());
    QVERIFY(top);
    QCOMPARE(top->strTel.text().size(), 14);
    QCOMPARE(top->strTel.trimmed(), QStringLiteral("13812345678"));
    QCOMPARE(top->strContent.text().size(), 500);
}

// The -1 row reaches the default case and changes nothing. Rows 0 to 7 each change exactly one of
// the eight compared fields.
void SmsStoreTest::isInDxStack_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("found");
    QTest::newRow("the same eight values") << -1 << true;
    for (int f = 0; f < 8; ++f)
        QTest::addRow("field %d differs", f) << f << false;
}

// IsInDxStack reports a match only when all eight fields equal those of a queued item.
void SmsStoreTest::isInDxStack()
{
    QFETCH(int, field);
    QFETCH(bool, found);
    TestDb t;
    QVERIFY(AddDxStack(t.db(), reminder(), kNow));
    DxQueueItem probe = reminder();
    switch (field) {
    case 0:
        probe.czID = 8;
        break;
    case 1:
        probe.intFeeType = 1;
        break;
    case 2:
        probe.datFeeQujian = probe.datFeeQujian.addDays(1);
        break;
    case 3:
        probe.strType = groupSmsType();
        break;
    case 4:
        probe.strRoomNo += QLatin1Char('X');
        break;
    case 5:
        probe.strTitle += QLatin1Char('X');
        break;
    case 6:
        probe.strTel = QStringLiteral("13812345679");
        break;
    case 7:
        probe.strContent += QLatin1Char('!');
        break;
    default:
        break;
    }
    QCOMPARE(IsInDxStack(t.db(), probe), found);
}

// An empty queue gives no head and a count of 0. Deleting by StackId removes only the oldest
// entry; clearing removes the rest.
void SmsStoreTest::deleteClearAndCount()
{
    TestDb t;
    QVERIFY(!GetDxStackTop(t.db()));
    QCOMPARE(GetDxStackCount(t.db()), 0);
    for (int i = 0; i < 3; ++i)
        QVERIFY(AddDxStack(t.db(), reminder(), kNow.addSecs(i)));
    QCOMPARE(GetDxStackCount(t.db()), 3);
    const qint64 oldest = GetDxStackTop(t.db())->StackId;
    QVERIFY(DelDxStackFromMdb(t.db(), oldest));
    QCOMPARE(GetDxStackCount(t.db()), 2);
    QVERIFY(GetDxStackTop(t.db())->StackId > oldest);
    QVERIFY(ClearDxStackFromMdb(t.db()));
    QCOMPARE(GetDxStackCount(t.db()), 0);
}

// With the table gone, the head lookup returns nothing but sets failed, which tells it apart from
// an empty queue. Count reads 0, the lookup reads false, and every write fails.
void SmsStoreTest::unreadableQueue()
{
    TestDb t;
    QVERIFY(t.db().execute(QStringLiteral("DROP TABLE SjDxStack")));
    bool failed = false;
    QVERIFY(!GetDxStackTop(t.db(), &failed));
    QVERIFY(failed);
    QCOMPARE(GetDxStackCount(t.db()), 0);
    QVERIFY(!IsInDxStack(t.db(), reminder()));
    QVERIFY(!AddDxStack(t.db(), reminder(), kNow));
    QVERIFY(!DelDxStackFromMdb(t.db(), 1));
}

// The counter holds one day per card. Counting on a new day restarts it at 1, and the previous day
// then reads 0.
void SmsStoreTest::dailyCounter()
{
    TestDb t;
    const QDate day(2026, 3, 5);
    QCOMPARE(GetDxHaveSend(t.db(), 1, day), 0); // the new database's counter belongs to another day
    QVERIFY(AddDxHaveSendToMdb(t.db(), 1, day));
    QVERIFY(AddDxHaveSendToMdb(t.db(), 1, day));
    QCOMPARE(GetDxHaveSend(t.db(), 1, day), 2);
    QCOMPARE(GetDxHaveSend(t.db(), 1, day.addDays(1)), 0); // a new day reads 0 until its first part
    QVERIFY(AddDxHaveSendToMdb(t.db(), 1, day.addDays(1)));
    QCOMPARE(GetDxHaveSend(t.db(), 1, day.addDays(1)), 1);
    QCOMPARE(GetDxHaveSend(t.db(), 1, day), 0);
}

// Adding to the counter never creates a missing row: card 2 fails, and so does card 1 once the
// table is dropped, while reading still gives 0.
void SmsStoreTest::dailyCounterWithoutItsRow()
{
    TestDb t;
    QVERIFY(!AddDxHaveSendToMdb(t.db(), 2, QDate(2026, 3, 5))); // only card 1 has a row
    QVERIFY(t.db().execute(QStringLiteral("DROP TABLE SjDxHaveSend")));
    QCOMPARE(GetDxHaveSend(t.db(), 1, QDate(2026, 3, 5)), 0);
    QVERIFY(!AddDxHaveSendToMdb(t.db(), 1, QDate(2026, 3, 5)));
}

// SaveDxHist returns an empty string on success. A failed message that matches an earlier failure
// updates that row in place.
void SmsStoreTest::saveDxHistKeepsOneRowPerFailingMessage()
{
    TestDb t;
    QCOMPARE(SaveDxHist(t.db(), failure(), kNow), QString());
    QCOMPARE(t.count(QStringLiteral("dxhistory")), 1);
    const qint64 id = *FindDxHist(t.db(), failure());

    // The same message fails again: its row is brought up to date, no second row.
    DxHistRecord expired = failure();
    expired.strStatus = smsCancelledStatus();
    expired.strFor = QStringLiteral("手机短信发送时间过期");
    // Saved an hour after kNow; the row below shows the new time, status and reason in place of
    // the old ones.
    QCOMPARE(SaveDxHist(t.db(), expired, kNow.addSecs(3600)), QString());
    QCOMPARE(t.count(QStringLiteral("dxhistory")), 1);
    const QString sql = QStringLiteral("SELECT datSdDate || '|' || strStatus || '|' || strFor FROM dxhistory "
                                       "WHERE Id = ?");
    QCOMPARE(one(t.db(), sql, id), QStringLiteral("2026-03-05 11:20:30|取消发送|手机短信发送时间过期"));

    // Another message of the same tenant is a row of its own.
    QCOMPARE(SaveDxHist(t.db(), failure(QStringLiteral("【物业】水费到期")), kNow), QString());
    QCOMPARE(t.count(QStringLiteral("dxhistory")), 2);

    // Successes are never matched: each adds a row, and a later failure does not touch them.
    DxHistRecord sent = failure();
    sent.intDxNum = 1;
    sent.strStatus = smsSentStatus();
    sent.strFor.clear();
    QCOMPARE(SaveDxHist(t.db(), sent, kNow), QString());
    QCOMPARE(SaveDxHist(t.db(), sent, kNow), QString());
    QCOMPARE(t.count(QStringLiteral("dxhistory")), 4);
    QVERIFY(!FindDxHist(t.db(), sent));

    QVector<DxHistRow> rows;
    // Rows come back in insertion order, so rows[3] is the second "sent" copy, saved with the
    // default content and kNow.
    QVERIFY(ReadDxHist(t.db(), rows));
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[3].rec.intDxNum, 1);
    QCOMPARE(rows[3].rec.strContent, QStringLiteral("【物业】房租到期"));
    QCOMPARE(rows[3].rec.datFeeQujian, QDate(2026, 3, 31));
    QCOMPARE(rows[3].datSdDate, kNow);
}

// SaveDxHist names the step that failed: the update message when a matching row is found but
// cannot be changed, the insert message when there is no table to insert into.
void SmsStoreTest::saveDxHistReportsWhatItCouldNotWrite()
{
    TestDb t;
    QVERIFY(SaveDxHist(t.db(), failure(), kNow).isEmpty());
    // A trigger refuses updates only: the earlier failure is found but cannot be brought up to date.
    QVERIFY(t.db().execute(QStringLiteral(
        "CREATE TRIGGER no_edit BEFORE UPDATE ON dxhistory BEGIN SELECT RAISE(ABORT, 'read-only'); END")));
    QCOMPARE(SaveDxHist(t.db(), failure(), kNow), QStringLiteral("短信发送记录修改失败"));
    QVERIFY(t.db().execute(QStringLiteral("DROP TABLE dxhistory")));
    QCOMPARE(SaveDxHist(t.db(), failure(), kNow), QStringLiteral("短信发送记录新增失败"));
}

// Bits 1, 2, 4, 8 and 16 select the five date columns in the order listed. For example, 2|8 = 10
// sets the second and fourth columns, and 31 sets all five. A mask of 0 is refused and leaves
// every column unchanged.
void SmsStoreTest::editCzDx_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("dates"); // czDxZujin|czDxShui|czDxDian|czDxMei|czDxOther afterwards
    const QString d = QStringLiteral("2026-03-31");
    const QString old = QStringLiteral("2000-01-01");
    QTest::newRow("rent") << 1 << true << QStringList{d, old, old, old, old}.join(QLatin1Char('|'));
    QTest::newRow("water and gas") << (2 | 8) << true << QStringList{old, d, old, d, old}.join(QLatin1Char('|'));
    QTest::newRow("all five") << 31 << true << QStringList{d, d, d, d, d}.join(QLatin1Char('|'));
    QTest::newRow("no kind: refused") << 0 << false << QStringList{old, old, old, old, old}.join(QLatin1Char('|'));
}

// A second tenancy on the same room is checked too, so the update must touch only the given czID.
void SmsStoreTest::editCzDx()
{
    QFETCH(int, bits);
    QFETCH(bool, ok);
    QFETCH(QString, dates);
    TestDb t;
    const qint64 room = t.addRoom(QStringLiteral("A101"));
    const qint64 cz = t.addTenancy(room, true, QStringLiteral("张三"));
    const qint64 other = t.addTenancy(room, false, QStringLiteral("李四"));
    QCOMPARE(EditCzDxToMdb(t.db(), cz, bits, QDate(2026, 3, 31)), ok);
    const QString sql = QStringLiteral(
        "SELECT czDxZujin || '|' || czDxShui || '|' || czDxDian || '|' || czDxMei || '|' || czDxOther FROM ChuZu "
        "WHERE czID = ?");
    QCOMPARE(one(t.db(), sql, cz), dates);
    QCOMPARE(one(t.db(), sql, other), QStringLiteral("2000-01-01|2000-01-01|2000-01-01|2000-01-01|2000-01-01"));
}

QTEST_GUILESS_MAIN(SmsStoreTest)
#include "tst_sms_store.moc"
