// Device detection against simulated modems on pseudo-terminals, and the probe's own rules on fake ports.
#include "sms/device_detection.h"

#include "core/config.h"
#include "core/database.h"
#include "core/peizhi.h"
#include "fake_com_port.h"
#include "modem_sim_fixture.h"
#include "sms/com_channel.h"
#include "sms/detection_ports.h"
#include "sms/pdu.h"
#include "sms/send_engine.h"
#include "sms/sms_clock.h"
#include "sms/sms_store.h"
#include "sms_test_support.h"
#include "test_db.h"

#include <QtTest>

#include <memory>
#include <optional>

using namespace zuke;
using zuke::test::FakeComPort;
using zuke::test::ModemSim;
using zuke::test::TestDb;

// Lets DeviceDetection::Outcome travel through QTest data columns and QFETCH in oneModem; without
// this declaration those columns would not compile.
Q_DECLARE_METATYPE(zuke::DeviceDetection::Outcome)

namespace {

// The same number reaches the probe as its recipient and testMessages as the expected one; it is
// 11 digits starting with 1, which start accepts, while the rows in
// notStartedWithoutAMobileNumber_data are refused.
const QString kTo = QStringLiteral("13912345678"); // the landlord's own mobile

// Short answer deadlines, so that a silent port fails in a second and a half instead of 3 s; the steps only
// poll, so faster ticks change nothing but the wait.
const ProbeTimings kFast{1500, 3000, 20, 10};

// A step clock for the probe's own rules: time moves only when the test says.
class StepClock : public SmsClock
{
public:
    // Time is a fixed base plus ms, so ms = 5000 reads as 09:00:05 on that day; nothing moves
    // unless a test assigns ms.
    QDateTime now() const override { return QDateTime(QDate(2024, 5, 1), QTime(9, 0)).addMSecs(ms); }
    qint64 tickMs() const override { return ms; }
    // Shared by now() and tickMs(), so both views of time always agree.
    qint64 ms = 0;
};

// Builds one detection on a fresh test database and records every signal it emits, so a test only
// starts it and reads the fields afterwards.
struct Rig
{
    // Declared first so the database exists before the settings are loaded from it and the
    // detection is built on it.
    TestDb t;
    PeiZhi settings;
    SystemSmsClock clock;
    std::unique_ptr<DeviceDetection> detection;
    // One entry per progressText signal, in emission order.
    QStringList progress;
    QStringList skipped;
    // Empty until finished arrives; run waits on exactly this.
    std::optional<DeviceDetection::Outcome> outcome;
    QString text;

    Rig()
    {
        // Loaded before the detection is built, and the detection is handed this same record:
        // oneModem later checks that it matches the table after a run.
        LoadPeiZhi(t.db(), settings);
        detection = std::make_unique<DeviceDetection>(t.db(), settings, clock);
        // The fast answer deadlines, so a silent port costs 1.5 s instead of 3 s.
        detection->setTimings(kFast, 20);
        // The detection is the context object, so each lambda is disconnected once the detection
        // is destroyed.
        QObject::connect(detection.get(), &DeviceDetection::progressText, detection.get(),
                         [this](const QString& s) { progress << s; });
        QObject::connect(detection.get(), &DeviceDetection::portSkipped, detection.get(),
                         [this](const QString& port, const QString&) { skipped << port; });
        QObject::connect(detection.get(), &DeviceDetection::finished, detection.get(),
                         [this](DeviceDetection::Outcome o, const QString& s) {
                             outcome = o;
                             text = s;
                         });
    }
    // Returns false at once when start refuses, for example on a bad number, without waiting;
    // otherwise it spins the event loop for up to 30 s until finished has been seen.
    bool run(const QStringList& ports, const QString& to = kTo)
    {
        if (!detection->start(ports, to))
            return false;
        return QTest::qWaitFor([this] { return outcome.has_value(); }, 30000);
    }
    // Reads a fresh record from the table, so a test sees what was saved and not the detection's
    // in-memory copy.
    PeiZhi stored()
    {
        PeiZhi r;
        LoadPeiZhi(t.db(), r);
        return r;
    }
};

// The simulator's test messages as "1:ok", "2:refused", each checked for its number and announced length.
QStringList testMessages(const ModemSim& sim, const QString& model)
{
    QStringList out;
    const PduTel tel = GetPduTel(kTo);
    // Each captured PDU becomes "1:ok", "2:refused" and so on, or an "unexpected:" line carrying
    // the whole JSON, so a failing QCOMPARE shows what actually went out.
    for (const QJsonObject& p : sim.pdus()) {
        const QString text = p.value(QStringLiteral("text")).toString();
        int which = 0;
        // Both texts are compared; if both matched, the later one, 2, would win.
        for (int w : {1, 2})
            if (text == DeviceProbe::testText(w, model))
                which = w;
        // Test message 2 must announce one more than the standard length, as quirk 2 needs;
        // message 1 must announce exactly GetCmgsLength. The number and type of address must equal
        // GetPduTel(kTo).
        if (which == 0 || p.value(QStringLiteral("number")).toString() != tel.digits ||
            p.value(QStringLiteral("toa")).toString() != tel.type ||
            p.value(QStringLiteral("announced")).toInt() !=
                GetCmgsLength(tel.digits, text, QStringLiteral("0")) + (which == 2 ? 1 : 0)) {
            out << QStringLiteral("unexpected: ") + QString::fromUtf8(QJsonDocument(p).toJson(QJsonDocument::Compact));
            continue;
        }
        out << QString::number(which) +
                   (p.value(QStringLiteral("accepted")).toBool() ? QStringLiteral(":ok") : QStringLiteral(":refused"));
    }
    return out;
}

// True when a fresh channel can open the port; oneModem uses it after detection to confirm that no
// probe still holds the port.
bool portFree(const QString& port)
{
    ComChannel c;
    return c.OpenCom(port);
}

} // namespace

class DeviceDetectionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneModem_data();
    void oneModem();
    void quirkTwoMakesEverySendAnnounceOneMore();
    void twoPassingModemsRegisterTheLowestPort();
    void portsThatCannotBeProbed_data();
    void portsThatCannotBeProbed();
    void notStartedWithoutAMobileNumber_data();
    void notStartedWithoutAMobileNumber();
    void savingFailsRegistersNothing();
    void probeEndsOnlyAfterItsWriteHasGone();
    void aLaterWriteNeverShortensTheSharedDeadline();
    void portOrder_data();
    void portOrder();
    void extraPortsFromTheIniFile();
    void testNumberRememberedInTheIniFile();
};

// Each row gives the simulator's flags and then what detection must end with: outcome, stored
// model, stored quirk, the test messages the simulator saw, and whether the port still exists
// afterwards.
void DeviceDetectionTest::oneModem_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<DeviceDetection::Outcome>("outcome");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("quirk");
    QTest::addColumn<QStringList>("tests");
    QTest::addColumn<bool>("portRemains");

    const QString simcom = QStringLiteral("SIMCOM_Ltd");
    QTest::newRow("accepts at once: quirk 0")
        << QStringList{} << DeviceDetection::Registered << simcom << "0" << QStringList{"1:ok"} << true;
    QTest::newRow("ERROR to AT+CMGL: quirk 1")
        << QStringList{"--cmgl-error"} << DeviceDetection::Registered << simcom << "1" << QStringList{"1:ok"} << true;
    QTest::newRow("wants one more: quirk 2") << QStringList{"--quirk"} << DeviceDetection::Registered << simcom << "2"
                                             << QStringList{"1:refused", "2:ok"} << true;
    QTest::newRow("ERROR to AT+CNMI still tested")
        << QStringList{"--cnmi-error"} << DeviceDetection::Registered << simcom << "0" << QStringList{"1:ok"} << true;
    // Blanks are dropped and the model is cut to 16 characters: "Sony Ericsson Mobile" becomes
    // "SonyEricssonMobile" (18), then "SonyEricssonMobi".
    QTest::newRow("model without blanks, 16 characters")
        << QStringList{"--model", "Sony Ericsson Mobile"} << DeviceDetection::Registered
        << QStringLiteral("SonyEricssonMobi") << "0" << QStringList{"1:ok"} << true;
    // A standard device that refuses test message 1 once refuses test message 2 too: one more is wrong for it.
    QTest::newRow("refuses the first message only") << QStringList{"--first-cmgs-error"} << DeviceDetection::NonePassed
                                                    << simcom << "" << QStringList{"1:refused", "2:refused"} << true;
    QTest::newRow("silent") << QStringList{"--silent"} << DeviceDetection::NonePassed << simcom << "" << QStringList{}
                            << true;
    // The simulator hangs up before any PDU and stays away long after detection ends, so
    // portRemains is false and portFree is not tried.
    QTest::newRow("vanishes mid-probe") << QStringList{"--hangup-after-pdus", "0", "--return-after", "60"}
                                        << DeviceDetection::NonePassed << simcom << "" << QStringList{} << false;
}

void DeviceDetectionTest::oneModem()
{
    QFETCH(QStringList, flags);
    QFETCH(DeviceDetection::Outcome, outcome);
    QFETCH(QString, model);
    QFETCH(QString, quirk);
    QFETCH(QStringList, tests);
    QFETCH(bool, portRemains);

    ModemSim sim;
    QVERIFY(sim.start(flags));
    const QString port = sim.portName();
    Rig r;
    QVERIFY(r.run({port}));
    QCOMPARE(*r.outcome, outcome);
    QCOMPARE(r.text, DeviceDetection::outcomeText(outcome));
    QCOMPARE(testMessages(sim, model), tests);
    // Exactly three progress texts per single-port run; the last one is empty.
    QCOMPARE(r.progress, (QStringList{"正检测" + port + "...", "请耐心等候大约6-7秒的时间", ""}));

    const PeiZhi stored = r.stored();
    if (outcome == DeviceDetection::Registered) {
        QCOMPARE(stored.DxUserFlag.text(), QStringLiteral("1"));
        QCOMPARE(stored.DxUser.trimmed(), model);
        QCOMPARE(stored.DxUserCom.trimmed(), port);
        QCOMPARE(stored.DxUserSjErr.text(), quirk);
        QCOMPARE(r.detection->passedPorts(), QStringList{port});
        // The first five commands the probe sends, in this order, on a device that passed.
        const QStringList set = {"AT", "ATE0", "AT+CGMI", "AT+CMGF=0", "AT+CNMI=0,0,0,0,0"};
        QCOMPARE(sim.commands().mid(0, 5), set);
    } else {
        QVERIFY(!stored.deviceRegistered());
        QVERIFY(stored.DxUserCom.trimmed().isEmpty());
    }
    // The detection updates the record it was given as well as the table, so both must agree on
    // the flag and the port.
    QCOMPARE(r.settings.DxUserFlag.text(), stored.DxUserFlag.text()); // the record in memory follows the table
    QCOMPARE(r.settings.DxUserCom.text(), stored.DxUserCom.text());
    if (portRemains)
        QVERIFY(portFree(port)); // every probe closed its port
}

// After detection found quirk "2", the engine announces one more than the standard length on every send.
void DeviceDetectionTest::quirkTwoMakesEverySendAnnounceOneMore()
{
    // Detection first finds quirk "2"; the send engine then runs on the very settings record that
    // detection filled in.
    ModemSim sim;
    QVERIFY(sim.start({"--quirk"}));
    Rig r;
    QVERIFY(r.run({sim.portName()}));
    QCOMPARE(r.settings.DxUserSjErr.text(), QStringLiteral("2"));

    r.settings.DxDayLim = 100;
    r.settings.DxStackKeep = 3;
    ComChannel channel;
    SendEngine engine(r.t.db(), channel, r.clock);
    engine.setSettings(r.settings);
    // Short engine timings; the steps only poll, so this shortens the wait and nothing else.
    engine.setTimings({20, 20, 600});
    engine.StartDxEngine();
    engine.startQueue();
    const QString content = QStringLiteral("三号房水费");
    QVERIFY(queueGroupMessage(r.t, content, r.clock.now()));
    // Done when the queue table is empty and the engine is idle, so the message's last PDU has
    // gone out.
    QVERIFY(QTest::qWaitFor([&] { return GetDxStackCount(r.t.db()) == 0 && engine.isIdle(); }, 20000));

    const QJsonObject last = sim.pdus().last();
    QCOMPARE(last.value("text").toString(), content);
    QVERIFY(last.value("accepted").toBool());
    // The recipient here comes from queueGroupMessage, not kTo; the announced length is still the
    // standard one plus one.
    QCOMPARE(last.value("announced").toInt(), GetCmgsLength(GetPduTel("13812345678").digits, content, "0") + 1);
}

void DeviceDetectionTest::twoPassingModemsRegisterTheLowestPort()
{
    ModemSim a, b;
    QVERIFY(a.start({"--model", "Nokia"}));
    QVERIFY(b.start({"--model", "Huawei", "--cmgl-error"}));
    // Works out which simulator has the lower port under the same ordering detection uses, because
    // pseudo-terminal numbers vary from run to run.
    const bool aFirst = portNameLess(a.portName(), b.portName());
    const ModemSim& low = aFirst ? a : b;
    Rig r;
    // Given highest first, so registering the lower port shows the sort and not the order passed
    // in.
    QVERIFY(r.run({b.portName(), a.portName()})); // given in any order
    QCOMPARE(*r.outcome, DeviceDetection::Registered);
    QCOMPARE(r.text, QStringLiteral("检测到了1个手机/短信猫设备"));
    QCOMPARE(testMessages(a, "Nokia"), QStringList{"1:ok"}); // both were tested
    QCOMPARE(testMessages(b, "Huawei"), QStringList{"1:ok"});
    // Both passed, yet only the lowest is registered, and the finished text counts one device.
    QCOMPARE(r.detection->passedPorts().size(), 2);
    QCOMPARE(r.stored().DxUserCom.trimmed(), low.portName());
    QCOMPARE(r.detection->port(), low.portName());
    QCOMPARE(r.detection->model(), aFirst ? QStringLiteral("Nokia") : QStringLiteral("Huawei"));
    QCOMPARE(r.detection->quirk(), aFirst ? QStringLiteral("0") : QStringLiteral("1"));
    // Ports are probed in sorted order, whatever order they were given in.
    QCOMPARE(r.progress.mid(0, 2), (QStringList{"正检测" + (aFirst ? a : b).portName() + "...",
                                                "正检测" + (aFirst ? b : a).portName() + "..."}));
}

// Each row ends in NoPortOpened; an empty list skips nothing and still gets that outcome.
void DeviceDetectionTest::portsThatCannotBeProbed_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QStringList>("skipped");
    QTest::newRow("no ports") << QStringList{} << QStringList{};
    QTest::newRow("missing device") << QStringList{"ttyNONE9"} << QStringList{"ttyNONE9"};
    QTest::newRow("not a serial port") << QStringList{"null"} << QStringList{"null"};
    // 11 characters, one more than the 10 the settings field holds, so the port is skipped rather
    // than probed.
    QTest::newRow("name longer than the settings keep") << QStringList{"ttyUSB12345"} << QStringList{"ttyUSB12345"};
}

void DeviceDetectionTest::portsThatCannotBeProbed()
{
    QFETCH(QStringList, ports);
    QFETCH(QStringList, skipped);
    Rig r;
    QVERIFY(r.run(ports));
    QCOMPARE(*r.outcome, DeviceDetection::NoPortOpened);
    QCOMPARE(r.text, QStringLiteral("没检测到任何手机/短信猫设备1"));
    QCOMPARE(r.skipped, skipped);
    // Even with nothing probed, the progress texts end with an empty one.
    QCOMPARE(r.progress.last(), QString());
    QVERIFY(!r.stored().deviceRegistered());
}

void DeviceDetectionTest::notStartedWithoutAMobileNumber_data()
{
    QTest::addColumn<QString>("to");
    QTest::newRow("empty") << QString();
    QTest::newRow("ten digits") << QStringLiteral("1391234567");
    QTest::newRow("twelve digits") << QStringLiteral("139123456789");
    // 11 digits, but starting with 0, so it is refused like the others.
    QTest::newRow("fixed line") << QStringLiteral("02112345678");
    QTest::newRow("country code") << QStringLiteral("+8613912345678");
    QTest::newRow("blank inside") << QStringLiteral("139 12345678");
}

void DeviceDetectionTest::notStartedWithoutAMobileNumber()
{
    QFETCH(QString, to);
    ModemSim sim;
    QVERIFY(sim.start());
    Rig r;
    // start itself refuses, and nothing runs.
    QVERIFY(!r.detection->start({sim.portName()}, to));
    QVERIFY(!r.detection->isRunning());
    // Gives any stray write time to reach the simulator before checking that it saw no command.
    QTest::qWait(200);
    QVERIFY(sim.commands().isEmpty()); // nothing was sent anywhere
    QVERIFY(!r.outcome);
}

void DeviceDetectionTest::savingFailsRegistersNothing()
{
    ModemSim sim;
    QVERIFY(sim.start());
    Rig r;
    // With no PeiZhi row left, saving has nothing to update, so a device that passes still cannot
    // be registered.
    QVERIFY(r.t.db().execute(QStringLiteral("DELETE FROM PeiZhi")));
    QVERIFY(r.run({sim.portName()}));
    QCOMPARE(*r.outcome, DeviceDetection::SaveFailed);
    QCOMPARE(r.text, QStringLiteral("已检测到手机蓝牙通道/短信猫串口,可惜保存信息到数据库失败!"));
    QVERIFY(!r.settings.deviceRegistered());
    QVERIFY(r.settings.DxUserCom.trimmed().isEmpty());
    // On SaveFailed, neither the in-memory record nor the detection keeps the port.
    QVERIFY(r.detection->port().isEmpty());
}

// A probe whose dialogue is over keeps its port open until the write still going out has gone.
void DeviceDetectionTest::probeEndsOnlyAfterItsWriteHasGone()
{
    // The probe takes ownership of the port; this reference stays so the test can drive it
    // afterwards.
    auto owned = std::make_unique<FakeComPort>();
    FakeComPort& port = *owned;
    // Writes stay pending until finishWrite, so the dialogue can fail while the bytes are still
    // going out.
    port.holdWrites = true;
    // Every command is answered with ERROR, so the first step already fails.
    port.answer = [](const QString&) { return QStringLiteral("\r\nERROR\r\n"); };
    QVERIFY(port.OpenCom(QStringLiteral("ttyUSB0")));
    StepClock clock;
    SharedDeadline deadline;
    DeviceProbe probe(std::move(owned), QStringLiteral("ttyUSB0"), kTo, clock, deadline,
                      ProbeTimings{3000, 8000, 5, 5});
    QSignalSpy finished(&probe, &DeviceProbe::finished);
    probe.start();
    QTest::qWait(100); // "AT" is written (still going out), ERROR arrives: the probe has failed
    // The probe's first write is ESC and then "AT\r", as one write.
    QCOMPARE(port.written(), QStringList{"\x1b"
                                         "AT\r"});
    // Failed in the dialogue, yet still Running with the port open, because its write has not
    // gone.
    QVERIFY(port.isOpen());
    QCOMPARE(probe.result(), DeviceProbe::Running);
    // Once the write completes, the probe finishes as Failed and closes its port within the wait.
    port.finishWrite();
    QVERIFY(finished.wait(1000));
    QCOMPARE(probe.result(), DeviceProbe::Failed);
    QVERIFY(!port.isOpen());
}

// A short command written on one port does not cut short another port's wait for its test message.
void DeviceDetectionTest::aLaterWriteNeverShortensTheSharedDeadline()
{
    // Both probes share one clock and one SharedDeadline, the way probes running side by side do.
    StepClock clock;
    SharedDeadline deadline;
    const ProbeTimings timings{3000, 8000, 5, 5};
    auto ownedA = std::make_unique<FakeComPort>();
    FakeComPort& a = *ownedA;
    a.answer = [](const QString& w) {
        if (w.startsWith(QLatin1String("AT+CMGS=")))
            return QStringLiteral("\r\n> ");
        if (w.endsWith(QChar(0x1A)))
            return QString(); // the network is slow to take the test message
        if (w == QLatin1String("AT+CGMI\r"))
            return QStringLiteral("\r\nNokia\r\n\r\nOK\r\n");
        return QStringLiteral("\r\nOK\r\n");
    };
    QVERIFY(a.OpenCom(QStringLiteral("rfcomm0")));
    DeviceProbe probeA(std::move(ownedA), QStringLiteral("rfcomm0"), kTo, clock, deadline, timings);
    probeA.start();
    QVERIFY(QTest::qWaitFor([&] { return probeA.step() == DeviceProbe::Step::AwaitTest1; },
                            2000)); // test message 1 written at 0 ms
    // Test message 1 was written at 0 ms with an 8000 ms wait, so the shared deadline is 0 + 8000.
    QCOMPARE(deadline.atMs, 8000);

    // B's "AT" at 1000 ms would need only 1000 + 3000 = 4000 ms; the shared deadline must stay at
    // the later 8000.
    clock.ms = 1000;
    auto ownedB = std::make_unique<FakeComPort>();
    FakeComPort& b = *ownedB;
    QVERIFY(b.OpenCom(QStringLiteral("rfcomm1")));
    DeviceProbe probeB(std::move(ownedB), QStringLiteral("rfcomm1"), kTo, clock, deadline, timings);
    probeB.start();
    QVERIFY(QTest::qWaitFor(
        [&] {
            return b.written() == QStringList{"\x1b"
                                              "AT\r"};
        },
        2000));
    QCOMPARE(deadline.atMs, 8000);

    // At 5000 ms B's own 4000 ms has passed, but the shared 8000 has not, so A still waits and B
    // is still running.
    clock.ms = 5000; // past the 3 s of B's "AT", not past the 8 s of A's test message
    QTest::qWait(100);
    QCOMPARE(probeA.step(), DeviceProbe::Step::AwaitTest1);
    QCOMPARE(probeB.result(), DeviceProbe::Running);
    // Reaching A's deadline, with test message 1 unanswered, moves A on to announce test message
    // 2.
    clock.ms = 8000;
    QVERIFY(QTest::qWaitFor([&] { return probeA.step() == DeviceProbe::Step::AwaitPrompt2; },
                            2000)); // now test message 2 is announced
}

void DeviceDetectionTest::portOrder_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("ordered");
    // Numbers compare by value, so pts/3 comes before pts/12.
    QTest::newRow("numbers by value") << QStringList{"pts/12", "pts/3", "pts/1"}
                                      << QStringList{"pts/1", "pts/3", "pts/12"};
    // Families sort by name, then by number within a family: ttyS2 comes before ttyS10.
    QTest::newRow("families by name") << QStringList{"ttyUSB0", "rfcomm1", "ttyACM0", "ttyS10", "ttyS2"}
                                      << QStringList{"rfcomm1", "ttyACM0", "ttyS2", "ttyS10", "ttyUSB0"};
}

void DeviceDetectionTest::portOrder()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, ordered);
    std::sort(given.begin(), given.end(), portNameLess);
    QCOMPARE(given, ordered);
}

// Extra ports under [sms] in zuke.ini join the list, as the names the settings store, once each.
void DeviceDetectionTest::extraPortsFromTheIniFile()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("zuke.ini"));
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The ports value mixes a /dev path, a bare name, the same device without /dev, and a path
    // outside /dev.
    f.write("[database]\npassword=x\n[sms]\nports=/dev/ttyZK7, pts/77, ttyZK7, /tmp/gsm\n");
    f.close();
    const QStringList extra = configuredSmsPorts(ini);
    // Entries are split at commas and trimmed, and kept as written, in order, duplicates included.
    QCOMPARE(extra, (QStringList{"/dev/ttyZK7", "pts/77", "ttyZK7", "/tmp/gsm"}));
    // "/dev/ttyZK7" and "ttyZK7" end up as one bare name, while other paths such as "/tmp/gsm"
    // stay as given; the result is sorted by portNameLess.
    const QStringList ports = DetectionPorts(extra);
    QCOMPARE(ports.count(QStringLiteral("ttyZK7")), 1);
    QVERIFY(ports.contains(QStringLiteral("pts/77")));
    QVERIFY(ports.contains(QStringLiteral("/tmp/gsm")));
    QVERIFY(!ports.contains(QStringLiteral("/dev/ttyZK7")));
    QVERIFY(std::is_sorted(ports.begin(), ports.end(), portNameLess));
    // A missing file yields no extra ports rather than an error.
    QVERIFY(configuredSmsPorts(dir.filePath(QStringLiteral("missing.ini"))).isEmpty());
}

void DeviceDetectionTest::testNumberRememberedInTheIniFile()
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("zuke.ini"));
    // Empty before anything is written, even though the file does not yet exist.
    QVERIFY(rememberedTestNumber(fresh).isEmpty());
    QVERIFY(rememberTestNumber(kTo, fresh));
    QCOMPARE(rememberedTestNumber(fresh), kTo);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // A freshly created file grants neither group nor others read or write access.
    QCOMPARE(QFile::permissions(fresh) & others, QFile::Permissions());

    const QString existing = dir.filePath(QStringLiteral("existing.ini"));
    QFile f(existing);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[database]\npassword=secret\n[sms]\nports=pts/77\ntest_number=13800000000\n");
    f.close();
    // Replaces the earlier test_number and leaves the other keys, the password and the port list,
    // as they were.
    QVERIFY(rememberTestNumber(kTo, existing));
    QCOMPARE(rememberedTestNumber(existing), kTo);
    QSettings back(existing, QSettings::IniFormat);
    QCOMPARE(back.value("database/password").toString(), QStringLiteral("secret"));
    QCOMPARE(configuredSmsPorts(existing), QStringList{"pts/77"});

    // False when the file's folder does not exist.
    QVERIFY(!rememberTestNumber(kTo, dir.filePath(QStringLiteral("no/such/folder/zuke.ini"))));
}

// A main with no GUI, whose event loop serves qWaitFor and the signal waits above.
QTEST_GUILESS_MAIN(DeviceDetectionTest)
#include "tst_device_detection.moc"
