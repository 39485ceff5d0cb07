// zukectl sms detect and forget: their lines, exit codes and what they store.
#include "core/database.h"
#include "core/peizhi.h"
#include "core/preferences.h"
#include "modem_sim_fixture.h"
#include "sms/device_probe.h"
#include "sms/sms_store.h"
#include "sms_test_support.h"
#include "test_db.h"

#include <QProcess>
#include <QtTest>

using namespace zuke;
using namespace zuke::test;

namespace {

// The default recipient. When detect sends, it puts "86" in front of this number, as the detect
// test checks against the simulator's last message.
const QString kTo = QStringLiteral("13912345678");

// Runs the built binary as `zukectl sms <args> --db <db>`, so each test works on its own throwaway
// database, with the --db pair always last.
ZukectlResult zukectl(const QStringList& args, const QString& db)
{
    return runZukectl(QStringLiteral(ZUKECTL), QStringList{QStringLiteral("sms")} + args + QStringList{"--db", db});
}

// Reads the configuration record back as the command left it. LoadPeiZhi's result is not checked,
// so a failed load yields a default-constructed PeiZhi.
PeiZhi stored(TestDb& t)
{
    PeiZhi rec;
    LoadPeiZhi(t.db(), rec);
    return rec;
}

} // namespace

class ZukectlSmsDeviceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void detect_data();
    void detect();
    void detectRefusedWhileADeviceIsRegistered();
    void forgetKeepsTheQueue();
    void forgetRefusedWhileAnotherProgramSends();
    void forgetWithoutADeviceRefused();
};

// Worked row: "wants one more" starts the simulator with --quirk and expects exit 0, a device line
// ending "quirk 2" and the stored quirk "2". The rows with an empty quirk expect nothing to be
// registered.
void ZukectlSmsDeviceTest::detect_data()
{
    QTest::addColumn<QStringList>("flags"); // the simulator's; empty: no simulator, a port that is not there
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("result"); // the last line but the device line
    QTest::addColumn<QString>("quirk");  // empty: nothing registered
    QTest::newRow("passes") << QStringList{"--cnmi-error"} << kTo << 0 << "检测到了1个手机/短信猫设备"
                            << "0";
    QTest::newRow("wants one more") << QStringList{"--quirk"} << kTo << 0 << "检测到了1个手机/短信猫设备"
                                    << "2";
    QTest::newRow("silent") << QStringList{"--silent"} << kTo << 1 << "没检测到任何手机/短信猫设备2"
                            << "";
    QTest::newRow("no such port") << QStringList{} << kTo << 1 << "没检测到任何手机/短信猫设备1"
                                  << "";
    // A recipient the command rejects ends with exit code 2 before any port is opened, so the
    // simulator receives no command.
    QTest::newRow("not a mobile number") << QStringList{"--cnmi-error"} << "02112345678" << 2 << ""
                                         << "";
}

void ZukectlSmsDeviceTest::detect()
{
    QFETCH(QStringList, flags);
    QFETCH(QString, to);
    QFETCH(int, code);
    QFETCH(QString, result);
    QFETCH(QString, quirk);
    TestDb t;
    ModemSim sim;
    if (!flags.isEmpty())
        QVERIFY(sim.start(flags));
    // With no flags the simulator is never started, and the port is a name no device has, so the
    // command has to skip it.
    const QString port = flags.isEmpty() ? QStringLiteral("ttyNONE7") : sim.portName();
    const ZukectlResult r = zukectl({"detect", "--to", to, "--port", port, "--only-named"}, t.path());
    QVERIFY2(r.code == code, qPrintable(r.lines.join('\n') + r.errors));
    const PeiZhi rec = stored(t);
    // Code 2 means the arguments were refused: nothing on stdout, the recipient named in the
    // errors, no modem traffic, nothing registered.
    if (code == 2) {
        QVERIFY(r.lines.isEmpty());
        QVERIFY(r.errors.contains(to));
        QVERIFY(sim.commands().isEmpty());
        QVERIFY(!rec.deviceRegistered());
        return;
    }
    // Every run that gets past its arguments first prints the port being checked and the wait
    // notice.
    QCOMPARE(r.lines.mid(0, 2), (QStringList{"正检测" + port + "...", "请耐心等候大约6-7秒的时间"}));
    // A failed detection: only the final summary line is checked, and without a simulator the
    // errors must say the port was skipped.
    if (quirk.isEmpty()) {
        QCOMPARE(r.lines.last(), result);
        QVERIFY(!rec.deviceRegistered());
        if (flags.isEmpty())
            QVERIFY(r.errors.contains(port + " skipped"));
        return;
    }
    // On success exactly two lines follow the notice: the summary and a tab-separated device line
    // giving maker, port and quirk.
    QCOMPARE(r.lines.mid(2), (QStringList{result, "device\tSIMCOM_Ltd\t" + port + "\tquirk " + quirk}));
    // The registration is stored as flag "1" with the port (compared trimmed) and the quirk that
    // detection found.
    QCOMPARE(rec.DxUserFlag.text(), QStringLiteral("1"));
    QCOMPARE(rec.DxUserCom.trimmed(), port);
    QCOMPARE(rec.DxUserSjErr.text(), quirk);
    // The last message the simulator took is the probe text; quirk "2" selects variant 2 of
    // DeviceProbe::testText and any other quirk selects variant 1.
    const QJsonObject last = sim.pdus(true).last();
    QCOMPARE(last.value("number").toString(), "86" + to);
    QCOMPARE(last.value("text").toString(), DeviceProbe::testText(quirk == "2" ? 2 : 1, "SIMCOM_Ltd"));
}

// detect refuses while a device is registered: exit 2, an error pointing to `zukectl sms forget`,
// no modem traffic, and the stored port is left as it was.
void ZukectlSmsDeviceTest::detectRefusedWhileADeviceIsRegistered()
{
    TestDb t;
    ModemSim sim;
    QVERIFY(sim.start());
    QVERIFY(registerSmsDevice(t, QStringLiteral("ttyUSB3")));
    const ZukectlResult r = zukectl({"detect", "--to", kTo, "--port", sim.portName(), "--only-named"}, t.path());
    QCOMPARE(r.code, 2);
    QVERIFY2(r.errors.contains("zukectl sms forget"), qPrintable(r.errors));
    QVERIFY(sim.commands().isEmpty());
    QCOMPARE(stored(t).DxUserCom.trimmed(), QStringLiteral("ttyUSB3"));
}

// forget clears the flag and the port but leaves queued messages, so the single group message is
// still counted afterwards.
void ZukectlSmsDeviceTest::forgetKeepsTheQueue()
{
    TestDb t;
    QVERIFY(registerSmsDevice(t, QStringLiteral("ttyUSB3")));
    QVERIFY(queueGroupMessage(t, QStringLiteral("等下一个设备")));

    const ZukectlResult r = zukectl({"forget"}, t.path());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.lines, QStringList{"ttyUSB3上的SIMCOM_Ltd已经注销!"});
    const PeiZhi rec = stored(t);
    QCOMPARE(rec.DxUserFlag.text(), QStringLiteral("0"));
    QVERIFY(rec.DxUserCom.trimmed().isEmpty());
    QCOMPARE(GetDxStackCount(t.db()), 1);
}

// While `zukectl sms run` drives the device, forgetting it is refused and nothing changes.
void ZukectlSmsDeviceTest::forgetRefusedWhileAnotherProgramSends()
{
    TestDb t;
    ModemSim sim;
    QVERIFY(sim.start());
    QVERIFY(registerSmsDevice(t, sim.portName()));
    QVERIFY(queueGroupMessage(t, QStringLiteral("正在发送")));
    Preferences daytime; // the sender must send whatever the hour the test runs at
    daytime.quietNights = false;
    QVERIFY(writePreferences(preferencesPathFor(t.path()), daytime));
    QProcess sender;
    sender.start(QStringLiteral(ZUKECTL), {"sms", "run", "--timeout", "60", "--db", t.path()});
    QVERIFY(sim.waitForPdus(1, true)); // it holds its lock from before it talks to the device

    // forget runs while the sender still holds its lock. The sender is killed only after that, so
    // the lock is held for the whole call.
    const ZukectlResult r = zukectl({"forget"}, t.path());
    sender.kill();
    sender.waitForFinished();
    QCOMPARE(r.code, 2);
    QVERIFY2(r.errors.contains("stays registered"), qPrintable(r.errors));
    QVERIFY(stored(t).deviceRegistered());
}

// With nothing registered, forget exits with 2 and prints nothing on stdout.
void ZukectlSmsDeviceTest::forgetWithoutADeviceRefused()
{
    TestDb t;
    const ZukectlResult r = zukectl({"forget"}, t.path());
    QCOMPARE(r.code, 2);
    QVERIFY(r.lines.isEmpty());
}

QTEST_GUILESS_MAIN(ZukectlSmsDeviceTest)
#include "tst_zukectl_sms_device.moc"
