// 到期提醒: the lease-end message is queued once per tenancy and end date, from the warning's first day up to the
// end, and is recorded in the history under its own type when sent.
#include "sms/lease_end_reminders.h"

#include "core/database.h"
#include "core/preferences.h"
#include "fake_modem.h"
#include "sms/reminder_schedule.h"
#include "sms/send_engine.h"
#include "sms/sms_store.h"
#include "test_db.h"

#include <QSignalSpy>
#include <QtTest>

using namespace zuke;
using zuke::test::FakeModem;
using zuke::test::ManualClock;
using zuke::test::TestDb;

namespace {

const QDate kEnd(2026, 6, 30);
const QString kTel = QStringLiteral("13812345678");

// A current tenancy of room A101 ending on `end`.
qint64 addEnding(TestDb& t, const QDate& end, const QString& tel = kTel)
{
    const qint64 id =
        t.addTenancy(t.addRoom(QStringLiteral("A101")), true, QStringLiteral("张三"), QStringLiteral("2025-07-01"));
    Statement st = t.db().prepare(QStringLiteral("UPDATE ChuZu SET czSex = ?, czTel = ?, czEnd = ? WHERE czID = ?"));
    st.bind(1, QStringLiteral("先生"));
    st.bind(2, tel);
    st.bind(3, end.isValid() ? end.toString(Qt::ISODate) : QString());
    st.bind(4, id);
    if (!st.exec())
        qFatal("cannot set up the tenancy");
    return id;
}

Preferences leaseEndOn(int days = 30)
{
    Preferences p;
    p.leaseEndSms = true;
    p.leaseEndDays = days;
    p.leaseEndTemplate = QStringLiteral("{房间号}{承租人}{称谓}:租约{截止日期}到期");
    return p;
}

QDateTime on(const QDate& day, int hour = 10)
{
    return QDateTime(day, QTime(hour, 0));
}

const QTime kEarliest(8, 0);

} // namespace

class LeaseEndRemindersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dueDays_data();
    void dueDays();
    void queuedOncePerEndDate();
    void nothingWhenOff();
    void dryRunWritesNothing();
    void sentMessageRecordedUnderItsType();
    void scheduleScansWithArrearsRemindersOff();
};

void LeaseEndRemindersTest::dueDays_data()
{
    QTest::addColumn<int>("daysBefore"); // how many days before the end the scan runs; negative: after it
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("tel");
    QTest::addColumn<bool>("queued");
    QTest::newRow("N+1 days before") << 31 << 10 << kTel << false;
    QTest::newRow("N days before") << 30 << 10 << kTel << true;
    QTest::newRow("N-1 days before") << 29 << 10 << kTel << true;
    QTest::newRow("on the end day") << 0 << 10 << kTel << true;
    QTest::newRow("the day after the end") << -1 << 10 << kTel << false;
    QTest::newRow("before the earliest hour") << 10 << 7 << kTel << false;
    QTest::newRow("at the earliest hour") << 10 << 8 << kTel << true;
    QTest::newRow("no mobile number") << 10 << 10 << "" << false;
}

void LeaseEndRemindersTest::dueDays()
{
    QFETCH(int, daysBefore);
    QFETCH(int, hour);
    QFETCH(QString, tel);
    QFETCH(bool, queued);
    TestDb t;
    const qint64 id = addEnding(t, kEnd, tel);
    const LeaseEndScan scan = ProcLeaseEndDx(t.db(), leaseEndOn(), kEarliest, on(kEnd.addDays(-daysBefore), hour));
    QVERIFY(scan.ok);
    QCOMPARE(scan.queued.size(), queued ? 1 : 0);
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), queued ? 1 : 0);
    if (!queued)
        return;
    const std::optional<DxStackEntry> e = GetDxStackTop(t.db());
    QVERIFY(e);
    QCOMPARE(e->czID, id);
    QCOMPARE(e->strType.trimmed(), QStringLiteral("到期提醒"));
    QCOMPARE(e->datFeeQujian, kEnd);
    QCOMPARE(e->strTel.trimmed(), kTel);
    QCOMPARE(e->strContent.trimmed(), QStringLiteral("A101张三先生:租约2026-06-30到期"));
}

void LeaseEndRemindersTest::queuedOncePerEndDate()
{
    TestDb t;
    const qint64 id = addEnding(t, kEnd);
    const Preferences p = leaseEndOn();
    QCOMPARE(ProcLeaseEndDx(t.db(), p, kEarliest, on(kEnd.addDays(-30))).queued.size(), 1);
    // Every later scan up to the end, also after the message has left the queue, queues nothing more.
    QCOMPARE(ProcLeaseEndDx(t.db(), p, kEarliest, on(kEnd.addDays(-30), 11)).queued.size(), 0);
    QVERIFY(ClearDxStackFromMdb(t.db()));
    QCOMPARE(ProcLeaseEndDx(t.db(), p, kEarliest, on(kEnd)).queued.size(), 0);

    // The lease is extended: the new end is told in its turn, once.
    Statement st = t.db().prepare(QStringLiteral("UPDATE ChuZu SET czEnd = ? WHERE czID = ?"));
    st.bind(1, QStringLiteral("2026-12-31"));
    st.bind(2, id);
    QVERIFY(st.exec());
    QCOMPARE(ProcLeaseEndDx(t.db(), p, kEarliest, on(QDate(2026, 12, 1))).queued.size(), 1);
    QCOMPARE(ProcLeaseEndDx(t.db(), p, kEarliest, on(QDate(2026, 12, 2))).queued.size(), 0);
    // What was told is kept beside the tables, not in them.
    QCOMPARE(t.count(QStringLiteral("LeaseEndSent")), 2);
}

void LeaseEndRemindersTest::nothingWhenOff()
{
    TestDb t;
    addEnding(t, kEnd);
    Preferences p = leaseEndOn();
    p.leaseEndSms = false;
    QCOMPARE(ProcLeaseEndDx(t.db(), p, kEarliest, on(kEnd.addDays(-5))).queued.size(), 0);
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), 0);
    // Turned on later within the warning: told then.
    p.leaseEndSms = true;
    QCOMPARE(ProcLeaseEndDx(t.db(), p, kEarliest, on(kEnd.addDays(-4))).queued.size(), 1);
}

void LeaseEndRemindersTest::dryRunWritesNothing()
{
    TestDb t;
    addEnding(t, kEnd);
    const Preferences p = leaseEndOn();
    QCOMPARE(ProcLeaseEndDx(t.db(), p, kEarliest, on(kEnd.addDays(-5)), true).queued.size(), 1);
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), 0);
    QCOMPARE(ProcLeaseEndDx(t.db(), p, kEarliest, on(kEnd.addDays(-5))).queued.size(), 1);
    // Told already: the preview shows nothing new.
    QCOMPARE(ProcLeaseEndDx(t.db(), p, kEarliest, on(kEnd.addDays(-4)), true).queued.size(), 0);
}

// A sent lease-end message goes to the history as 到期提醒 and leaves the tenancy's reminder dates alone.
void LeaseEndRemindersTest::sentMessageRecordedUnderItsType()
{
    TestDb t;
    const qint64 id = addEnding(t, kEnd);
    ManualClock clock(on(kEnd.addDays(-10)));
    QCOMPARE(ProcLeaseEndDx(t.db(), leaseEndOn(), kEarliest, clock.now()).queued.size(), 1);

    FakeModem modem;
    PeiZhi settings = t.session().settings();
    settings.DxUserFlag = QStringLiteral("1");
    settings.DxUser = QStringLiteral("Wavecom");
    settings.DxUserCom = QStringLiteral("ttyUSB0");
    settings.DxUserSjErr = QStringLiteral("0");
    SendEngine engine(t.db(), modem, clock);
    engine.setSettings(settings);
    engine.StartDxEngine();
    engine.queueTick();
    QVERIFY(!engine.isIdle());
    for (int i = 0; i < 1000 && !engine.isIdle(); ++i) {
        clock.advance(200);
        zuke::test::stepEngine(engine);
    }
    QCOMPARE(GetDxStackCount(t.db()), 0);
    QVector<DxHistRow> rows;
    QVERIFY(ReadDxHist(t.db(), rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().rec.strType.trimmed(), QStringLiteral("到期提醒"));
    QCOMPARE(rows.first().rec.strStatus.trimmed(), smsSentStatus());
    Statement st = t.db().prepare(QStringLiteral("SELECT czDxZujin FROM ChuZu WHERE czID = ?"));
    st.bind(1, id);
    QVERIFY(st.next());
    QVERIFY(st.text(0) != kEnd.toString(Qt::ISODate));
}

// The minute's scan queues lease-end messages by their own switch, with the arrears reminders off.
void LeaseEndRemindersTest::scheduleScansWithArrearsRemindersOff()
{
    TestDb t;
    addEnding(t, kEnd);
    ManualClock clock(on(kEnd.addDays(-3)));
    ReminderSchedule schedule(t.db(), clock);
    PeiZhi settings = t.session().settings();
    settings.intDxCharge = 0;
    settings.DxSendTime = QStringLiteral("08:00");
    schedule.setSettings(settings);
    schedule.setPreferences(leaseEndOn());
    QSignalSpy queued(&schedule, &ReminderSchedule::remindersQueued);
    schedule.tmrQianFeeDxTimer();
    QCOMPARE(queued.size(), 1);
    QCOMPARE(queued.first().first().toInt(), 1);
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), 1);
}

QTEST_MAIN(LeaseEndRemindersTest)
#include "tst_lease_end_reminders.moc"
