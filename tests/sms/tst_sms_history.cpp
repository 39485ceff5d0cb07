/*
 * Tests the SMS history layer without a window: the date, type and status filter behind
 * queryDxHistIds, the cut text shown for long messages, the paged DxHistModel and what its refresh
 * reports, the row runs PagedListModel::changeBetween returns, copying and resending picked rows,
 * deleting and clearing, and the send-queue view. Each test builds a fresh TestDb, writes rows
 * through addHistoryRow or the queue calls, and passes kToday explicitly, so date edges never
 * depend on the real clock. Picks are made the way the window makes them: a row is queried into a
 * DxHistModel and taken back with pickAt, so its shown text is already cut. Several tests rename a
 * table partway through, so every later read of it fails, and then check the failure values and
 * status texts.
 */
#include "sms/sms_history.h"

#include "core/database.h"
#include "core/peizhi.h"
#include "sms/pdu.h"
#include "sms/sms_history_model.h"
#include "sms_test_support.h"
#include "test_db.h"

#include <QtTest>

using namespace zuke;
using zuke::test::TestDb;

Q_DECLARE_METATYPE(zuke::DxHistFilter)

namespace {

// The fixed day every query treats as today; rows stamped on the following day stay out unless a
// later day is passed, as refreshReadsWhatWasWritten does with kToday.addDays(1).
const QDate kToday(2014, 9, 30);

// Defaults to a sent group message, so only rows given another type or status count for the type
// and status filters; returns the new row's identity.
qint64 addHist(TestDb& t, const QString& when, const QString& content, const QString& type = groupSmsType(),
               const QString& status = smsSentStatus())
{
    return zuke::test::addHistoryRow(t, when, content, type, status);
}

// Reads each identity's text in the order given, so comparing the result checks both which rows a
// query returned and their order; GetDxContent's return value is not checked here.
QStringList contentsOf(TestDb& t, const QVector<qint64>& ids)
{
    QStringList out;
    for (qint64 id : ids) {
        QString text;
        GetDxContent(t.db(), id, text);
        out << text;
    }
    return out;
}

// Builds n characters counting up from first and wrapping every 300, so chars(130) is exactly the
// first 130 characters of chars(200) and a cut text can be written as chars(130) + "...". For
// example, chars(3) is first, first+1, first+2.
QString chars(int n, QChar first = u'甲')
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(first.unicode() + i % 300);
    return s;
}

// DxUserFlag "0" makes resendDxHist refuse with its no-account text and "1" lets it queue; the
// tail is the head signature that SplitDxContent and copiedDxText work with.
PeiZhi deviceSettings(bool registered)
{
    PeiZhi p;
    p.DxUserFlag = QString::fromLatin1(registered ? "1" : "0");
    p.DxTail = QStringLiteral("物业");
    p.DxDayLim = 100;
    return p;
}

// A history row of `type` whose whole text is `text` sent as its parts, each with the head, as the engine
// records it; picked from the model as the window picks a selected row.
DxHistPick pickOf(TestDb& t, const QString& text, const QString& type = groupSmsType())
{
    // Stored as each part with its head, joined, so a 200-character text grows past 130 and the
    // pick's shown text is cut; the failed status is only data, and every call adds a row, so
    // picks made in one database are distinct rows.
    const qint64 id = addHist(t, QStringLiteral("2014-09-29 10:00:00"), SplitDxContent(text, "物业").join(QString()),
                              type, smsFailedStatus());
    DxHistModel model(t.db());
    // An empty filter with kToday includes a row written the day before; if the identity is not
    // found, a default pick is returned.
    model.query({}, kToday);
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.idAt(row) == id)
            return model.pickAt(row);
    return {};
}

} // namespace

// Each slot with a _data twin runs once for every row the twin adds and reads that row's columns
// with QFETCH.
class SmsHistoryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void filter_data();
    void filter();
    void shownContent_data();
    void shownContent();
    void modelPages();
    void listChanges_data();
    void listChanges();
    void refreshReadsWhatWasWritten();
    void copyAndResendUseWholeText();
    void resendSkipsRemindersAndNeedsDevice();
    void readFailures();
    void deleteAndClear();
    void queueView();
};

void SmsHistoryTest::filter_data()
{
    QTest::addColumn<DxHistFilter>("filter");
    QTest::addColumn<QStringList>("contents");
    const QString group = groupSmsType();
    const QString reminder = reminderSmsType();
    // With no filter set, the row labelled 2010 is left out and the one labelled 2011 kept, so the
    // default start falls between them; the default end keeps the last second of kToday and drops
    // the row labelled tomorrow.
    QTest::newRow("everything since 2011, today included")
        << DxHistFilter{} << QStringList{"2011", "21 late", "22", "22 late", "23", "reminder failed", "today"};
    QTest::newRow("chosen end day itself excluded")
        << DxHistFilter{{}, QDate(2014, 9, 23), {}, {}} << QStringList{"2011", "21 late", "22", "22 late"};
    // The start is inclusive and the end exclusive: "21 late" is one second before the start and
    // "23" is at the end day's first second, so only the two rows labelled 22 remain.
    QTest::newRow("chosen start day included")
        << DxHistFilter{QDate(2014, 9, 22), QDate(2014, 9, 23), {}, {}} << QStringList{"22", "22 late"};
    QTest::newRow("type") << DxHistFilter{{}, {}, reminder, {}} << QStringList{"reminder failed"};
    // Only the reminder row carries the failed status, so a group-type filter with that status
    // finds nothing.
    QTest::newRow("status") << DxHistFilter{{}, {}, {}, smsFailedStatus()} << QStringList{"reminder failed"};
    QTest::newRow("type and status, nothing") << DxHistFilter{{}, {}, group, smsFailedStatus()} << QStringList{};
    // 所有 for type or status lifts that restriction, as an empty value does; the start date alone
    // still applies.
    QTest::newRow("所有 takes every one")
        << DxHistFilter{QDate(2014, 9, 24), {}, "所有", "所有"} << QStringList{"reminder failed", "today"};
}

void SmsHistoryTest::filter()
{
    QFETCH(DxHistFilter, filter);
    QFETCH(QStringList, contents);
    // The rows sit one second on either side of each date edge that the data rows test.
    TestDb t;
    addHist(t, "2010-12-31 23:59:59", "2010");
    addHist(t, "2011-01-01 00:00:00", "2011");
    addHist(t, "2014-09-21 23:59:59", "21 late");
    addHist(t, "2014-09-22 00:00:00", "22");
    addHist(t, "2014-09-22 23:59:59", "22 late");
    addHist(t, "2014-09-23 00:00:00", "23");
    addHist(t, "2014-09-25 08:00:00", "reminder failed", reminderSmsType(), smsFailedStatus());
    addHist(t, "2014-09-30 23:59:59", "today");
    addHist(t, "2014-10-01 00:00:00", "tomorrow");
    QVector<qint64> ids;
    // Success is checked separately from the contents; the failing case is in readFailures.
    QVERIFY(queryDxHistIds(t.db(), filter, kToday, ids));
    QCOMPARE(contentsOf(t, ids), contents);
}

void SmsHistoryTest::shownContent_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // 130 is the longest text shown whole; anything longer becomes its first 130 characters
    // followed by "...", 133 in all.
    QTest::newRow("130 characters whole") << chars(130) << chars(130);
    QTest::newRow("131 cut") << chars(131) << chars(130) + "...";
    QTest::newRow("200 cut") << chars(200) << chars(130) + "...";
    // Blanks are trimmed before the length is measured: 134 characters with blanks are shown
    // whole, not cut.
    QTest::newRow("blanks around removed first") << "  " + chars(130) + "  " << chars(130);
}

void SmsHistoryTest::shownContent()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(shownDxContent(stored), shown);
}

void SmsHistoryTest::modelPages()
{
    TestDb t;
    // All 600 inserts run inside one transaction, which is committed before the model queries.
    QVERIFY(t.db().begin());
    // Row i is stamped i minutes past midnight, so row 61 reads 01:01:00 below; odd rows are
    // failed, so SentRole is true only for even rows.
    for (int i = 0; i < 600; ++i)
        addHist(t, QDateTime(QDate(2014, 9, 1), QTime(0, 0)).addSecs(i * 60).toString("yyyy-MM-dd HH:mm:ss"),
                QString::number(i), groupSmsType(), i % 2 ? smsFailedStatus() : smsSentStatus());
    QVERIFY(t.db().commit());

    DxHistModel model(t.db());
    QVERIFY(model.query({}, kToday));
    // The row count covers all 600 identities at once, while texts are read a page at a time when
    // a row is asked for.
    QCOMPARE(model.rowCount(), 600);
    QCOMPARE(model.columnCount(), 10); // the last one, 回执, shows the delivery report
    QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("短信内容"));
    // Rows on both sides of the page edges, read out of order.
    for (int row : {599, 0, 255, 256, 511, 512, 300}) {
        QCOMPARE(model.index(row, DxHistModel::Content).data().toString(), QString::number(row));
        QCOMPARE(model.index(row, DxHistModel::Status).data(DxHistModel::SentRole).toBool(), row % 2 == 0);
    }
    QCOMPARE(model.index(61, DxHistModel::Time).data().toString(), QStringLiteral("2014-09-01 01:01:00"));
    // Row 1 is failed: its part count reads "0" and its reason column holds the failure text,
    // while sent row 2 has an empty reason.
    QCOMPARE(model.index(1, DxHistModel::Parts).data().toString(), QStringLiteral("0"));
    QCOMPARE(model.index(1, DxHistModel::Reason).data().toString(), QStringLiteral("短信发送异常"));
    QCOMPARE(model.index(2, DxHistModel::Reason).data().toString(), QString());

    // A row deleted after the query, before its page is read, leaves its place empty; the others stay where
    // they were.
    DxHistModel lazy(t.db());
    QVERIFY(lazy.query({}, kToday));
    // The lazy model has read no page yet, so the page holding row 400 is fetched after the delete
    // and finds nothing for that identity.
    QVERIFY(DelDxHistFromMdb(t.db(), {lazy.idAt(400)}));
    QCOMPARE(lazy.index(400, DxHistModel::Content).data().toString(), QString());
    QCOMPARE(lazy.index(401, DxHistModel::Content).data().toString(), QStringLiteral("401"));
    // A new query reads the identities again, so the deleted row drops out of the count.
    QVERIFY(lazy.query({}, kToday));
    QCOMPARE(lazy.rowCount(), 599);
}

using Ids = QVector<qint64>;
using Runs = QVector<PagedListModel::RowRun>;
// These metatypes let QVector<qint64> and QVector<RowRun> serve as QTest data columns.
Q_DECLARE_METATYPE(Ids)
Q_DECLARE_METATYPE(Runs)

void SmsHistoryTest::listChanges_data()
{
    // Each RowRun is a first row and a count: removed runs are positions in the old list, inserted
    // runs are positions in the new one.
    QTest::addColumn<Ids>("from");
    QTest::addColumn<Ids>("to");
    QTest::addColumn<Runs>("removed");
    QTest::addColumn<Runs>("inserted");
    const Ids five{1, 2, 3, 4, 5};
    QTest::newRow("same") << five << five << Runs{} << Runs{};
    QTest::newRow("new outcomes at the end") << five << Ids{1, 2, 3, 4, 5, 8, 9} << Runs{} << Runs{{5, 2}};
    QTest::newRow("an earlier outcome at the start") << five << Ids{7, 1, 2, 3, 4, 5} << Runs{} << Runs{{0, 1}};
    // Going from 1..5 to 2..6, row 0 (identity 1) is removed, leaving 2..5, and one row is
    // inserted at position 4 for identity 6.
    QTest::newRow("queue's head sent, one queued") << five << Ids{2, 3, 4, 5, 6} << Runs{{0, 1}} << Runs{{4, 1}};
    QTest::newRow("a failure sent again moves to the end")
        << five << Ids{1, 3, 4, 5, 2} << Runs{{1, 1}} << Runs{{4, 1}};
    QTest::newRow("rows deleted apart") << five << Ids{1, 3, 5} << Runs{{1, 1}, {3, 1}} << Runs{};
    QTest::newRow("first list") << Ids{} << five << Runs{} << Runs{{0, 5}};
    QTest::newRow("list emptied") << five << Ids{} << Runs{{0, 5}} << Runs{};
    QTest::newRow("another list") << five << Ids{6, 7} << Runs{{0, 5}} << Runs{{0, 2}};
    // Reversing three keeps identity 3 where it is: rows 0 and 1 (identities 1 and 2) are removed,
    // then rows 1 and 2 of the new list (2 and 1) are inserted after it.
    QTest::newRow("order turned round") << Ids{1, 2, 3} << Ids{3, 2, 1} << Runs{{0, 2}} << Runs{{1, 2}};
}

void SmsHistoryTest::listChanges()
{
    QFETCH(Ids, from);
    QFETCH(Ids, to);
    QFETCH(Runs, removed);
    QFETCH(Runs, inserted);
    const PagedListModel::IdsChange change = PagedListModel::changeBetween(from, to);
    QCOMPARE(change.removed, removed);
    QCOMPARE(change.inserted, inserted);
    // Removing the runs (from the last) and then inserting them (from the first) makes the new list.
    Ids made = from;
    // Removing the last run first keeps the earlier runs' positions valid: from 1..5 to 1,3,5, run
    // {3,1} drops 4 before {1,1} drops 2; in the other order, the second removal would drop 5.
    for (auto run = change.removed.crbegin(); run != change.removed.crend(); ++run)
        made.remove(run->first, run->count);
    // Inserted positions are final positions in the new list, so the runs are applied in ascending
    // order and each row takes its value from to.
    for (const PagedListModel::RowRun& run : change.inserted)
        for (int row = run.first; row < run.first + run.count; ++row)
            made.insert(row, to.at(row));
    QCOMPARE(made, to);
}

void SmsHistoryTest::refreshReadsWhatWasWritten()
{
    TestDb t;
    for (int i = 0; i < 3; ++i)
        addHist(t, QStringLiteral("2014-09-29 10:0%1:00").arg(i), QString::number(i));
    DxHistModel model(t.db());
    // The first refresh of a model that has never been filled reports Reset.
    QCOMPARE(model.refresh({}, kToday), PagedListModel::Update::Reset);
    QCOMPARE(model.index(2, DxHistModel::Status).data().toString(), smsSentStatus());

    // Nothing written: nothing read, not even the identities.
    QCOMPARE(model.refresh({}, kToday), PagedListModel::Update::Unchanged);

    // The last row's status changed where it stands: the same identities, but the row is read again.
    Statement failed = t.db().prepare(QStringLiteral("UPDATE dxhistory SET strStatus = ? WHERE Id = ?"));
    failed.bind(1, smsFailedStatus());
    failed.bind(2, model.idAt(2));
    QVERIFY(failed.exec());
    // The status update keeps every identity, so the row is read again in place.
    QCOMPARE(model.refresh({}, kToday), PagedListModel::Update::InPlace);
    QCOMPARE(model.index(2, DxHistModel::Status).data().toString(), smsFailedStatus());

    // A new day takes in what was sent after midnight; another filter makes another list.
    addHist(t, QStringLiteral("2014-10-01 00:30:00"), QStringLiteral("after midnight"));
    // The row written after midnight lies outside a range ending with kToday, so the list stays at
    // three rows, yet the refresh reports InPlace rather than Unchanged.
    QCOMPARE(model.refresh({}, kToday), PagedListModel::Update::InPlace);
    QCOMPARE(model.rowCount(), 3);
    // Moving today on by one day takes in the new row without a reset: four rows, InPlace.
    QCOMPARE(model.refresh({}, kToday.addDays(1)), PagedListModel::Update::InPlace);
    QCOMPARE(model.rowCount(), 4);
    DxHistFilter failures;
    failures.status = smsFailedStatus();
    // A different filter replaces the list as a whole and leaves only the one failed row.
    QCOMPARE(model.refresh(failures, kToday.addDays(1)), PagedListModel::Update::Reset);
    QCOMPARE(model.rowCount(), 1);

    // A change to the tables themselves is a change too: the list cannot be read and says so.
    QVERIFY(t.db().execute(QStringLiteral("ALTER TABLE dxhistory RENAME TO gone")));
    // When the table cannot be read, refresh reports Failed and empties the model.
    QCOMPARE(model.refresh(failures, kToday.addDays(1)), PagedListModel::Update::Failed);
    QCOMPARE(model.rowCount(), 0);
}

void SmsHistoryTest::copyAndResendUseWholeText()
{
    TestDb t;
    const PeiZhi p = deviceSettings(true);
    const QString text = chars(200);
    const DxHistPick pick = pickOf(t, text);
    QCOMPARE(pick.shownContent.size(), 133); // the head of each part counts too; cut to 130 + "..."

    QString status;
    // The long pick's shown text is cut, so copiedDxText reads the stored row and strips each
    // part's head using the tail, giving back all 200 characters; the status string stays empty on
    // success.
    QCOMPARE(copiedDxText(t.db(), pick, p.DxTail.text(), &status), text);
    QVERIFY(status.isEmpty());

    // The given moment stamps the queue entry; the entry takes czID -1, fee type 0 and the history
    // row's telephone.
    const DxResend r = resendDxHist(t.db(), p, {pick}, QDateTime(kToday, QTime(9, 0)));
    QCOMPARE(r.queued, 1);
    QCOMPARE(r.statusText, QStringLiteral("1条历史记录短信已重新投放到手机短信发送队列"));
    const std::optional<DxStackEntry> e = GetDxStackTop(t.db());
    QVERIFY(e);
    QCOMPARE(e->strContent.trimmed(), text);
    QCOMPARE(e->czID, -1);
    QCOMPARE(e->intFeeType, 0);
    QCOMPARE(e->datFeeQujian, QDate(2000, 1, 1));
    QCOMPARE(e->strType.trimmed(), groupSmsType());
    QCOMPARE(e->strTel.trimmed(), QStringLiteral("13812345678"));

    // A short message is taken from the list as it stands, its head removed.
    const DxHistPick shortPick = pickOf(t, QStringLiteral("停水通知"));
    QCOMPARE(shortPick.shownContent, QStringLiteral("【物业】停水通知"));
    // The short text is taken from the pick with no database read; readFailures depends on this.
    QCOMPARE(copiedDxText(t.db(), shortPick, p.DxTail.text(), &status), QStringLiteral("停水通知"));
}

void SmsHistoryTest::resendSkipsRemindersAndNeedsDevice()
{
    TestDb t;
    const DxHistPick reminder = pickOf(t, QStringLiteral("房租到期"), reminderSmsType());
    const DxHistPick group = pickOf(t, QStringLiteral("停水通知"));
    const QDateTime now(kToday, QTime(9, 0));

    // Without a registered device nothing is queued, not even the group row, and the queue table
    // stays empty.
    DxResend r = resendDxHist(t.db(), deviceSettings(false), {reminder, group}, now);
    QCOMPARE(r.queued, 0);
    QCOMPARE(r.statusText, QStringLiteral("没有设置好短信帐号,不能重发!"));
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), 0);

    // The reminder is skipped and the group pick given twice is queued twice, so 2 of 3 are
    // queued, and the first entry in the queue is the group text.
    r = resendDxHist(t.db(), deviceSettings(true), {reminder, group, group}, now);
    QCOMPARE(r.queued, 2);
    QCOMPARE(r.statusText, QStringLiteral("2条历史记录短信已重新投放到手机短信发送队列"));
    QVector<DxStackEntry> queued;
    QVERIFY(ReadDxStack(t.db(), queued));
    QCOMPARE(queued.size(), 2);
    QCOMPARE(queued.at(0).strContent.trimmed(), QStringLiteral("停水通知"));
}

void SmsHistoryTest::readFailures()
{
    TestDb t;
    const DxHistPick shortPick = pickOf(t, QStringLiteral("停水通知"));
    const DxHistPick longPick = pickOf(t, chars(200));
    // Renaming the history table after the picks are made makes every later read of it fail, while
    // the queue table can still be written.
    QVERIFY(t.db().execute(QStringLiteral("ALTER TABLE dxhistory RENAME TO gone")));

    QString status;
    // The long pick has to be read to get its whole text, so copying returns empty and the status
    // carries the conflict text.
    QCOMPARE(copiedDxText(t.db(), longPick, QStringLiteral("物业"), &status), QString());
    QCOMPARE(status, QStringLiteral("数据库访问共享冲突,读取短信内容失败！"));
    // The short one needs no read and is queued; the long one stops the loop.
    const DxResend r =
        resendDxHist(t.db(), deviceSettings(true), {shortPick, longPick, shortPick}, QDateTime(kToday, QTime(9, 0)));
    QCOMPARE(r.queued, 1);
    // Only the first short pick is queued; the third is never reached, and the status text gives
    // the count queued before the stop.
    QCOMPARE(r.statusText, QStringLiteral("数据库访问共享冲突,只有1条历史记录短信已投放到手机/短信猫短信堆栈"));

    QVector<qint64> ids;
    // Each read reports the failure: false from queryDxHistIds and query, an empty model, and -1
    // from GetDxContent.
    QVERIFY(!queryDxHistIds(t.db(), {}, kToday, ids));
    DxHistModel model(t.db());
    QVERIFY(!model.query({}, kToday));
    QCOMPARE(model.rowCount(), 0);
    QString text;
    QCOMPARE(GetDxContent(t.db(), 1, text), -1);
}

void SmsHistoryTest::deleteAndClear()
{
    TestDb t;
    QVector<qint64> ids;
    QVERIFY(t.db().begin());
    for (int i = 0; i < 1200; ++i)
        ids << addHist(t, "2014-09-01 10:00:00", QString::number(i));
    QVERIFY(t.db().commit());

    QString text;
    QVERIFY(DelDxHistFromMdb(t.db(), {ids.at(5)}));
    // GetDxContent returns 0 for an identity no longer stored, and 1 with the text for one that
    // is.
    QCOMPARE(GetDxContent(t.db(), ids.at(5), text), 0);
    QCOMPARE(GetDxContent(t.db(), ids.at(6), text), 1);
    QCOMPARE(text, QStringLiteral("6"));

    // More than one statement's worth of identities at once.
    QVERIFY(DelDxHistFromMdb(t.db(), ids.mid(10, 1100)));
    // ids.mid(10, 1100) takes indices 10 to 1109, which leaves out index 5, already deleted: 1200
    // - 1 - 1100 = 99 rows remain.
    QCOMPARE(t.count(QStringLiteral("dxhistory")), qint64(1200 - 1 - 1100));
    // Clearing removes every remaining row, whatever its identity.
    QVERIFY(ClearDxHistFromMdb(t.db()));
    QCOMPARE(t.count(QStringLiteral("dxhistory")), 0);
}

void SmsHistoryTest::queueView()
{
    TestDb t;
    PeiZhi p = deviceSettings(true);
    // A day limit other than deviceSettings' 100 shows that the view takes it from the settings.
    p.DxDayLim = 50;
    // Fields not set here keep DxQueueItem's defaults.
    DxQueueItem item;
    item.datFeeQujian = QDate(2000, 1, 1);
    item.strType = groupSmsType();
    item.strTel = QStringLiteral("13812345678");
    for (const QString& text : {QStringLiteral("一"), QStringLiteral("二")}) {
        item.strContent = text;
        QVERIFY(AddDxStack(t.db(), item, QDateTime(kToday, QTime(8, 0))));
    }
    // Each call adds its count to that day's sent total, so two calls give sentToday 2 for kToday
    // and 0 for the day after.
    QVERIFY(AddDxHaveSendToMdb(t.db(), 1, kToday));
    QVERIFY(AddDxHaveSendToMdb(t.db(), 1, kToday));

    DxQueueView v = readDxQueueView(t.db(), p, kToday);
    QVERIFY(v.ok);
    QVector<DxStackEntry> stack;
    QVERIFY(ReadDxStack(t.db(), stack));
    // stackIds follow ReadDxStack's order, which puts the first entry added first.
    QCOMPARE(v.stackIds, (QVector<qint64>{stack.at(0).StackId, stack.at(1).StackId}));
    QCOMPARE(stack.at(0).strContent.trimmed(), QStringLiteral("一"));
    QCOMPARE(v.dayLimit, 50);
    QCOMPARE(v.sentToday, 2);
    QCOMPARE(readDxQueueView(t.db(), p, kToday.addDays(1)).sentToday, 0);
    QCOMPARE(v.statusText, QStringLiteral("获取手机/短信猫短信发送堆栈成功!"));

    QVERIFY(ClearDxStackFromMdb(t.db()));
    QCOMPARE(readDxQueueView(t.db(), p, kToday).stackIds.size(), 0);
    // With the queue table gone, the view reports ok as false with the conflict text.
    QVERIFY(t.db().execute(QStringLiteral("ALTER TABLE SjDxStack RENAME TO gone")));
    v = readDxQueueView(t.db(), p, kToday);
    QVERIFY(!v.ok);
    QCOMPARE(v.statusText, QStringLiteral("共享冲突,从站获取手机短信发送堆栈失败!"));
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(SmsHistoryTest)
#include "tst_sms_history.moc"
