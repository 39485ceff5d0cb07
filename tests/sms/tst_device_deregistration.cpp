// Deregistering the SMS device while its engine drives a simulated modem.
#include "sms/device_deregistration.h"

#include "core/database.h"
#include "core/peizhi.h"
#include "modem_sim_fixture.h"
#include "sms/com_channel.h"
#include "sms/send_engine.h"
#include "sms/sms_clock.h"
#include "sms/sms_store.h"
#include "sms_test_support.h"
#include "test_db.h"

#include <QtTest>

#include <optional>

using namespace zuke;
using zuke::test::ModemSim;
using zuke::test::TestDb;

namespace {

// Members are destroyed in reverse order, so the deregistration goes before the engine it refers
// to, and the engine before the channel, clock and database it was built on.
struct Rig
{
    TestDb t;
    ModemSim sim;
    PeiZhi settings;
    ComChannel channel;
    SystemSmsClock clock;
    std::unique_ptr<SendEngine> engine;
    std::unique_ptr<DeviceDeregistration> deregistration;
    QStringList status;
    // Stays empty until finished is emitted, so a test can tell whether start() finished
    // synchronously.
    std::optional<DeviceDeregistration::Outcome> outcome;
    QString text;
    bool waited = false;

    // A device registered on the simulator, its engine running and the queue tick on.
    bool start(const QStringList& flags = {})
    {
        // Stops early if the simulator, the settings load or the device registration under the
        // simulator's port name fails.
        if (!sim.start(flags) || !LoadPeiZhi(t.db(), settings) ||
            !SaveDxUser(t.db(), settings, QStringLiteral("1"), QStringLiteral("SIMCOM Ltd"), sim.portName(),
                        QStringLiteral("0")))
            return false;
        // The limits are set only in memory, after saving, and reach the engine through
        // setSettings.
        settings.DxDayLim = 100;
        settings.DxStackKeep = 3;
        engine = std::make_unique<SendEngine>(t.db(), channel, clock);
        engine->setSettings(settings);
        engine->setTimings({20, 20, 600});
        engine->StartDxEngine();
        engine->startQueue();
        deregistration = std::make_unique<DeviceDeregistration>(t.db(), settings, *engine);
        // A 50 ms tick lets a waiting deregistration notice the engine going idle quickly.
        deregistration->setTickMs(50);
        // The deregistration is the context object, so these lambdas are disconnected when it is
        // destroyed.
        QObject::connect(deregistration.get(), &DeviceDeregistration::statusText, deregistration.get(),
                         [this](const QString& s) { status << s; });
        QObject::connect(deregistration.get(), &DeviceDeregistration::finished, deregistration.get(),
                         [this](DeviceDeregistration::Outcome o, const QString& s, bool w) {
                             outcome = o;
                             text = s;
                             waited = w;
                         });
        return true;
    }
    bool queue(const QString& content) { return queueGroupMessage(t, content, clock.now()); }
    // The port name is followed by the device name with its blank removed ("SIMCOM Ltd" becomes
    // "SIMCOMLtd") and a fixed ending.
    QString expectedText() const { return sim.portName() + QStringLiteral("上的SIMCOMLtd已经注销!"); }
    // Checks both the stored settings row and the in-memory settings, then that the engine closed
    // its port and cleared its closing flag.
    void verifyForgotten()
    {
        PeiZhi stored;
        QVERIFY(LoadPeiZhi(t.db(), stored));
        QCOMPARE(stored.DxUserFlag.text(), QStringLiteral("0"));
        QVERIFY(stored.DxUser.trimmed().isEmpty());
        QVERIFY(stored.DxUserCom.trimmed().isEmpty());
        QCOMPARE(stored.DxUserSjErr.text(), QStringLiteral("0"));
        QVERIFY(!settings.deviceRegistered());
        QVERIFY(!engine->portOpen());
        QVERIFY(!engine->blnDxClosing());
    }
};

} // namespace

class DeviceDeregistrationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void idleFinishesAtOnce();
    void waitsForTheMessageBeingSent();
    void savingFailsKeepsTheDevice();
};

void DeviceDeregistrationTest::idleFinishesAtOnce()
{
    Rig r;
    QVERIFY(r.start());
    QVERIFY(r.queue(QStringLiteral("第一条")));
    QVERIFY(QTest::qWaitFor([&] { return GetDxStackCount(r.t.db()) == 0 && r.engine->isIdle(); }, 20000));
    QVERIFY(r.engine->portOpen()); // kept open between messages

    r.deregistration->start();
    // With the engine idle, finished is emitted inside start() itself, with no status text and
    // waited false.
    QVERIFY(r.outcome); // before start() returned
    QCOMPARE(*r.outcome, DeviceDeregistration::Deregistered);
    QCOMPARE(r.text, r.expectedText());
    QVERIFY(!r.waited);
    QVERIFY(r.status.isEmpty());
    r.verifyForgotten();

    // The engine is stopped: a message queued now stays queued for the next device.
    QVERIFY(r.queue(QStringLiteral("第二条")));
    // 300 ms is several ticks, long enough for a running engine to have taken the message, yet the
    // queue still holds it and the simulator saw one PDU.
    QTest::qWait(300);
    QCOMPARE(GetDxStackCount(r.t.db()), 1);
    QCOMPARE(r.sim.pdus().size(), 1);
}

void DeviceDeregistrationTest::waitsForTheMessageBeingSent()
{
    Rig r;
    // Slowing every answer lets the deregistration start while a message is mid-send.
    QVERIFY(r.start({"--delay", "400"})); // every answer takes a while
    QVERIFY(r.queue(QStringLiteral("正在发送")));
    QVERIFY(r.queue(QStringLiteral("还在排队")));
    QVERIFY(QTest::qWaitFor([&] { return r.engine->link().state == ComLink::State::Sending; }, 10000));

    r.deregistration->start();
    // start() returns before finishing. It reports waiting and sets the engine's closing flag,
    // while the device stays registered until the send ends.
    QVERIFY(!r.outcome);
    QVERIFY(r.deregistration->isWaiting());
    QCOMPARE(r.status, QStringList{"注销当中,请稍候..."});
    QVERIFY(r.engine->blnDxClosing());
    QVERIFY(r.settings.deviceRegistered());

    // finished comes only after the current send completes, with waited true.
    QVERIFY(QTest::qWaitFor([&] { return r.outcome.has_value(); }, 30000));
    QCOMPARE(*r.outcome, DeviceDeregistration::Deregistered);
    QCOMPARE(r.text, r.expectedText());
    QVERIFY(r.waited);
    r.verifyForgotten();

    // The message being sent went out and is recorded; the one behind it was not taken and stays queued.
    QVector<DxHistRow> rows;
    QVERIFY(ReadDxHist(r.t.db(), rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].rec.strContent, QStringLiteral("正在发送"));
    QCOMPARE(rows[0].rec.strStatus, smsSentStatus());
    QCOMPARE(r.sim.pdus(true).size(), 1);
    QCOMPARE(GetDxStackCount(r.t.db()), 1);
    QCOMPARE(GetDxStackTop(r.t.db())->strContent.trimmed(), QStringLiteral("还在排队"));
}

void DeviceDeregistrationTest::savingFailsKeepsTheDevice()
{
    Rig r;
    QVERIFY(r.start());
    // Removing the settings row makes the save fail, which is reported synchronously and leaves
    // the in-memory registration and port unchanged.
    QVERIFY(r.t.db().execute(QStringLiteral("DELETE FROM PeiZhi")));
    r.deregistration->start();
    QVERIFY(r.outcome);
    QCOMPARE(*r.outcome, DeviceDeregistration::SaveFailed);
    QCOMPARE(r.text, QStringLiteral("手机/短信猫注销信息本地保存失败"));
    QVERIFY(r.settings.deviceRegistered());
    QCOMPARE(r.settings.DxUserCom.trimmed(), r.sim.portName());

    // The engine runs on and still sends.
    QVERIFY(r.queue(QStringLiteral("照常发送")));
    // The engine was not stopped, so the new message still reaches the simulator.
    QVERIFY(QTest::qWaitFor([&] { return r.sim.pdus(true).size() == 1; }, 20000));
}

QTEST_GUILESS_MAIN(DeviceDeregistrationTest)
#include "tst_device_deregistration.moc"
