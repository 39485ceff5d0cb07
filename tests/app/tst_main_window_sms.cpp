// The program with a registered modem (the simulator on a pseudo-terminal): it sends the queue from the start,
// shows the engine's texts in its status panels and brings the link to rest before it closes.
#include "app/main_window.h"
#include "core/peizhi.h"
#include "core/session.h"
#include "modem_sim_fixture.h"
#include "sms/send_engine.h"
#include "sms/sms_store.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QPushButton>
#include <QtTest>

using namespace zuke;
using zuke::test::ModemSim;
using zuke::test::TestDb;

namespace {

const QString kQuestion = QStringLiteral("短信堆栈中还有短信待发送，确认退出金橘子房屋出租管理吗？");

void queue(Database& db, const QString& text)
{
    DxQueueItem item;
    item.datFeeQujian = QDate(2000, 1, 1);
    item.strType = groupSmsType();
    item.strTel = QStringLiteral("13812345678");
    item.strContent = text;
    QVERIFY(AddDxStack(db, item, QDateTime::currentDateTime()));
}

} // namespace

class MainWindowSmsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { zuke::test::resetTestState(); }
    void sendsTheQueueAndWaitsForTheLinkAtExit();
    void settingsThatRegisterADeviceStartSending();
};

void MainWindowSmsTest::sendsTheQueueAndWaitsForTheLinkAtExit()
{
    TestDb t;
    ModemSim sim;
    QVERIFY(sim.start({"--delay", "150"})); // a modem that takes its time, so the exit meets it mid-send
    PeiZhi rec = t.session().settings();
    QVERIFY(SaveDxUser(t.db(), rec, QStringLiteral("1"), QStringLiteral("SIMCOM_Ltd"), sim.portName(),
                       QStringLiteral("0")));
    t.session().setSettings(rec);
    queue(t.db(), QStringLiteral("第一条"));
    queue(t.db(), QStringLiteral("第二条"));

    frmMain w(t.session());
    w.show();
    QStringList busy;
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (!w.statusText(1).isEmpty() && !busy.contains(w.statusText(1)))
                busy << w.statusText(1);
            return sim.pdus(true).size() == 2 && GetDxStackCount(t.db()) == 0;
        },
        30000));
    QVERIFY(!busy.isEmpty() && busy.first().startsWith(QLatin1Char('>'))); // the busy indicator ran
    QCOMPARE(w.statusText(2), QStringLiteral("[卡1]群发短信发送成功"));
    QCOMPARE(w.statusText(3), QString()); // set up: no fault

    // A message still queued: the exit asks, and No keeps the program running.
    queue(t.db(), QStringLiteral("第三条"));
    Prompt::clearShown();
    Prompt::setNextAnswer(QMessageBox::No);
    zuke::test::child<QPushButton>(&w, "cmdExit")->click();
    QVERIFY(Prompt::shown().contains(kQuestion));
    QVERIFY(w.isVisible());

    // Yes while that message is being sent: the window waits for the link, then closes.
    const auto sends = [&] {
        int n = 0;
        for (const QString& c : sim.commands())
            n += c.startsWith(QLatin1String("AT+CMGS=")) ? 1 : 0;
        return n;
    };
    QVERIFY(QTest::qWaitFor([&] { return sends() == 3; }, 15000));
    Prompt::setNextAnswer(QMessageBox::Yes);
    w.close(); // the close box runs the same exit
    QVERIFY(w.isVisible());
    QCOMPARE(w.statusText(0), QStringLiteral("手机/短信猫关闭中..."));
    QVERIFY(!zuke::test::child<QPushButton>(&w, "cmdExit")->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return !w.isVisible(); }, 20000));
    QCOMPARE(sim.pdus(true).size(), 3); // the message under way was finished, not cut off
    QCOMPARE(GetDxStackCount(t.db()), 0);
}

// An import (or any new settings) that registers a device starts the machinery without a restart.
void MainWindowSmsTest::settingsThatRegisterADeviceStartSending()
{
    TestDb t;
    ModemSim sim;
    QVERIFY(sim.start());
    queue(t.db(), QStringLiteral("导入后发送"));
    frmMain w(t.session());
    w.show();
    QTest::qWait(300);
    QCOMPARE(sim.pdus().size(), 0); // no device yet
    PeiZhi rec = t.session().settings();
    QVERIFY(SaveDxUser(t.db(), rec, QStringLiteral("1"), QStringLiteral("SIMCOM_Ltd"), sim.portName(),
                       QStringLiteral("0")));
    t.session().setSettings(rec);
    QVERIFY(sim.waitForPdus(1, true));
    QVERIFY(QTest::qWaitFor([&] { return GetDxStackCount(t.db()) == 0; }, 10000));
    Prompt::setNextAnswer(QMessageBox::Yes);
    w.close();
    QVERIFY(QTest::qWaitFor([&] { return !w.isVisible(); }, 10000));
}

QTEST_MAIN(MainWindowSmsTest)
#include "tst_main_window_sms.moc"
