// The main window's reminder scan (tmrQianFeeDx) and the history's clean-up, driven by a frozen clock: what
// the timer queues, when it runs, and that old history goes at start-up.
#include "core/clock.h"
#include "core/peizhi.h"
#include "sms/sms_store.h"
#include "sms_test_support.h"
#include "window_fixture.h"

#include <QTimer>
#include <QtTest>

using namespace zuke;
using zuke::test::MainWindowFixture;
using zuke::test::queueRows;
using zuke::test::withTestDevice;

namespace {

// Rent and water by the month from 2014-01-15, reminded from three days before each period end to five days
// after.
qint64 addTenant(MainWindowFixture& f)
{
    const qint64 cz =
        f.t.addTenancy(f.t.addRoom(QStringLiteral("A101")), true, QStringLiteral("张三"), QStringLiteral("2014-01-15"));
    f.setColumn(cz, QStringLiteral("czTel"), QStringLiteral("13812345678"));
    f.setColumn(cz, QStringLiteral("czZjUnit"), QStringLiteral("月"));
    f.setColumn(cz, QStringLiteral("czShuiUnit"), QStringLiteral("月"));
    return cz;
}

void remindersOn(MainWindowFixture& f, bool on)
{
    f.t.changeSettings([on](PeiZhi& s) { zuke::test::setReminderSettings(s, on); });
}

QTimer* reminderTimer(MainWindowFixture& f)
{
    return f.get<QTimer>("tmrQianFeeDx");
}

// Lets the timer tick soon instead of in a minute; gives the queue's size after a few ticks.
qint64 queuedAfterTicks(MainWindowFixture& f)
{
    QTimer* timer = reminderTimer(f);
    timer->setInterval(5);
    QTest::qWait(100);
    return GetDxStackCount(f.t.db());
}

} // namespace

class MainWindowRemindersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { zuke::test::resetTestState(); }
    void timerQueuesDueReminder_data();
    void timerQueuesDueReminder();
    void timerFollowsTheDevice();
    void historyCleanedAtStart();
};

void MainWindowRemindersTest::timerQueuesDueReminder_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("queued");
    const QString rent = QStringLiteral("%1|3|2014-03-14|欠费短信|A101|张三|13812345678|A101张三:房租、水费");
    QTest::newRow("due, no device: queued and waiting")
        << true << QDateTime(QDate(2014, 3, 12), QTime(9, 0)) << QStringList{rent};
    QTest::newRow("reminders off") << false << QDateTime(QDate(2014, 3, 12), QTime(9, 0)) << QStringList{};
    QTest::newRow("before the send hour") << true << QDateTime(QDate(2014, 3, 12), QTime(7, 59)) << QStringList{};
    QTest::newRow("outside the window") << true << QDateTime(QDate(2014, 3, 10), QTime(9, 0)) << QStringList{};
}

void MainWindowRemindersTest::timerQueuesDueReminder()
{
    QFETCH(bool, on);
    QFETCH(QDateTime, now);
    QFETCH(QStringList, queued);
    MainWindowFixture f;
    const qint64 cz = addTenant(f);
    remindersOn(f, on);
    Clock::setNow(now);
    f.open();
    QTimer* timer = reminderTimer(f);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 60 * 1000);
    QCOMPARE(GetDxStackCount(f.t.db()), 0); // the first scan comes after a minute
    QCOMPARE(queuedAfterTicks(f), qint64(queued.size()));
    for (QString& q : queued)
        q = q.arg(cz);
    QCOMPARE(queueRows(f.t), queued);
}

// Forgetting the device stops the scan; registering one starts it again. Other settings leave it running.
void MainWindowRemindersTest::timerFollowsTheDevice()
{
    MainWindowFixture f;
    addTenant(f);
    remindersOn(f, true);
    Clock::setNow(QDateTime(QDate(2014, 3, 12), QTime(9, 0)));
    f.t.session().setSettings(withTestDevice(f.t.session().settings(), true));
    f.open();
    QTimer* timer = reminderTimer(f);
    QVERIFY(timer->isActive());

    f.t.session().setSettings(withTestDevice(f.t.session().settings(), false));
    QVERIFY(!timer->isActive());
    QCOMPARE(queuedAfterTicks(f), 0);
    PeiZhi other = f.t.session().settings();
    other.DxTail = QStringLiteral("【房东】");
    f.t.session().setSettings(other);
    QVERIFY(!timer->isActive());

    f.t.session().setSettings(withTestDevice(f.t.session().settings(), true));
    QVERIFY(timer->isActive());
    other = f.t.session().settings();
    other.DxTail = QStringLiteral("【房东】");
    f.t.session().setSettings(other);
    QVERIFY(timer->isActive());
}

void MainWindowRemindersTest::historyCleanedAtStart()
{
    MainWindowFixture f;
    f.t.changeSettings([](PeiZhi& s) { s.DxHistKeep = 4; }); // 保留1月
    const QDateTime now(QDate(2014, 9, 1), QTime(9, 0));
    Clock::setNow(now);
    for (const QDateTime& at : {now.addMonths(-1).addSecs(-1), now.addDays(-3)}) {
        DxHistRecord r;
        r.strType = groupSmsType();
        r.strContent = smsDateTimeText(at);
        r.strStatus = smsSentStatus();
        QVERIFY(AddDxHistToMdb(f.t.db(), r, at));
    }
    f.open();
    QVector<DxHistRow> rows;
    QVERIFY(ReadDxHist(f.t.db(), rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().rec.strContent.trimmed(), smsDateTimeText(now.addDays(-3)));
}

QTEST_MAIN(MainWindowRemindersTest)
#include "tst_main_window_reminders.moc"
