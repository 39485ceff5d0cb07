// The program with a registered modem (the simulator on a pseudo-terminal): it sends the queue from the start,
// shows the engine's texts in its status panels and brings the link to rest before it closes.
#include "app/main_window.h"
#include "core/peizhi.h"
#include "core/session.h"
#include "modem_sim_fixture.h"
#include "settings/device_section.h"
#include "settings/settings_window.h"
#include "sms/send_engine.h"
#include "sms/sms_store.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QLabel>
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
    void deviceDetectedAndForgottenInTheSettingsWindow();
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

// The settings window opened from the main window registers the simulator: the queue is sent at once. Forgetting
// it there stops the sending and says so in the main window too.
void MainWindowSmsTest::deviceDetectedAndForgottenInTheSettingsWindow()
{
    using zuke::test::child;
    TestDb t;
    ModemSim sim;
    QVERIFY(sim.start());
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("zuke.ini"));
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[sms]\nports=" + sim.portName().toUtf8() + "\n");
    f.close();
    queue(t.db(), QStringLiteral("注册后发送"));
    frmMain w(t.session());
    w.show();

    const auto inSettings = [&](const char* button, const std::function<void(frmPeiZhi&)>& more) {
        return zuke::test::driveModal<frmPeiZhi>(
            [&] { child<QPushButton>(&w, "cmdPeiZhi")->click(); },
            [&](frmPeiZhi& settings) {
                DeviceSectionSetup setup;
                setup.iniPath = ini;
                setup.ports = [](const QStringList& extra) { return extra; };
                settings.device().setSetup(setup);
                Prompt::setNextAnswer(QMessageBox::Yes);
                Prompt::setNextText(QStringLiteral("13912345678"));
                child<QPushButton>(&settings, button)->click();
                // Until the window's own buttons come back.
                QVERIFY(QTest::qWaitFor([&] { return child<QPushButton>(&settings, "cmdOK")->isEnabled(); }, 30000));
                more(settings);
            });
    };
    QVERIFY(inSettings("cmdSjAutoSense", [](frmPeiZhi& settings) {
        QCOMPARE(settings.statusText(), QStringLiteral("检测到了1个手机/短信猫设备"));
    }));
    QVERIFY(sim.waitForPdus(2, true)); // the test message, then the queued one
    QVERIFY(QTest::qWaitFor([&] { return GetDxStackCount(t.db()) == 0; }, 10000));
    QCOMPARE(sim.pdus(true).last().value("text").toString(), QStringLiteral("注册后发送"));

    QVERIFY(inSettings("cmdSjZhuXiao", [](frmPeiZhi&) {}));
    QCOMPARE(w.statusText(0), sim.portName() + QStringLiteral("上的SIMCOM_Ltd已经注销!"));
    queue(t.db(), QStringLiteral("注销后排队"));
    QTest::qWait(500);
    QCOMPARE(GetDxStackCount(t.db()), 1); // stays queued for the next device
    QCOMPARE(sim.pdus().size(), 2);
    w.close(); // nothing to wait for: no device
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(MainWindowSmsTest)
#include "tst_main_window_sms.moc"
