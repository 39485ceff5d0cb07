// The settings window's device controls offscreen, against simulated modems on pseudo-terminals named in a
// test zuke.ini: detection with the landlord's own number, deregistration idle and while a message is sent.
#include "core/config.h"
#include "core/peizhi.h"
#include "modem_sim_fixture.h"
#include "settings/device_section.h"
#include "settings/settings_window.h"
#include "sms/com_channel.h"
#include "sms/engine_lock.h"
#include "sms/pdu.h"
#include "sms/sms_machinery.h"
#include "sms/sms_store.h"
#include "sms_test_support.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace zuke;
using zuke::test::child;
using zuke::test::ModemSim;

namespace {

const QString kTo = QStringLiteral("13912345678"); // the landlord's own mobile
const QString kCancel = QStringLiteral("<cancel>");

// A window on a fresh database whose detection probes only the ports of its own zuke.ini.
struct Rig
{
    test::TestDb t;
    QTemporaryDir dir;
    std::unique_ptr<frmPeiZhi> w;

    QString ini() const { return dir.filePath(QStringLiteral("zuke.ini")); }
    void writeIni(const QStringList& ports, const QString& number = {})
    {
        QFile f(ini());
        if (!f.open(QIODevice::WriteOnly))
            qWarning("cannot write the test zuke.ini");
        f.write("[sms]\nports=" + ports.join(QLatin1Char(',')).toUtf8() + "\n");
        if (!number.isEmpty())
            f.write("test_number=" + number.toUtf8() + "\n");
    }
    frmPeiZhi& open(SmsMachinery* machinery = nullptr)
    {
        w = std::make_unique<frmPeiZhi>(t.session(), machinery);
        DeviceSectionSetup setup;
        setup.iniPath = ini();
        setup.ports = [](const QStringList& extra) { return extra; };
        setup.timings = ProbeTimings{1500, 3000, 20, 10}; // a silent port fails in 1.5 s instead of 3
        setup.autoSenseMs = 20;
        setup.zhuXiaoMs = 50;
        w->device().setSetup(setup);
        w->show();
        return *w;
    }
    // The four buttons of the device and the window that are enabled, in this order.
    QStringList enabled() const
    {
        QStringList on;
        for (const char* name : {"cmdSjAutoSense", "cmdSjZhuXiao", "cmdOK", "cmdNo"})
            if (child<QPushButton>(w.get(), name)->isEnabled())
                on << QString::fromLatin1(name);
        return on;
    }
    QString box(const char* name) const { return child<QLineEdit>(w.get(), name)->text(); }
    QString progress() const { return child<QLabel>(w.get(), "lblAutoSense")->text(); }
    void click(const char* name) const { child<QPushButton>(w.get(), name)->click(); }
    // Yes to the question, the landlord's number to the prompt.
    void detect() const
    {
        Prompt::setNextAnswer(QMessageBox::Yes);
        Prompt::setNextText(kTo);
        click("cmdSjAutoSense");
    }
    // Waits until the window's buttons come back.
    bool waitForEnd() const
    {
        return QTest::qWaitFor([&] { return child<QPushButton>(w.get(), "cmdOK")->isEnabled(); }, 30000);
    }
    PeiZhi stored()
    {
        PeiZhi rec;
        LoadPeiZhi(t.db(), rec);
        return rec;
    }
    // A device registered on `port` in the table and the session, with a quota that lets the queue send.
    bool registerDevice(const QString& port)
    {
        PeiZhi rec = t.session().settings();
        rec.DxDayLim = 100;
        rec.DxStackKeep = 3;
        const bool ok =
            SaveDxUser(t.db(), rec, QStringLiteral("1"), QStringLiteral("SIMCOM Ltd"), port, QStringLiteral("0"));
        t.session().setSettings(rec);
        return ok;
    }
};

const QStringList kNotRegistered{"cmdSjAutoSense", "cmdOK", "cmdNo"};
const QStringList kRegistered{"cmdSjZhuXiao", "cmdOK", "cmdNo"};

} // namespace

class SettingsDeviceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { test::resetTestState(); }

    void detectionRegistersAPassingModem();
    void detectionFindsNothing_data();
    void detectionFindsNothing();
    void detectionSaveFails();
    void numberPrompt_data();
    void numberPrompt();
    void deregistration_data();
    void deregistration();
    void deregistrationWithoutTheProgramsEngine_data();
    void deregistrationWithoutTheProgramsEngine();
};

void SettingsDeviceTest::detectionRegistersAPassingModem()
{
    ModemSim sim;
    QVERIFY(sim.start());
    Rig r;
    r.writeIni({sim.portName()});
    frmPeiZhi& w = r.open();
    const QSize size = w.size();
    QCOMPARE(r.enabled(), kNotRegistered);
    QSignalSpy changed(&r.t.session(), &Session::settingsChanged);

    r.detect();
    const QStringList question = Prompt::shown().value(0).split(QLatin1Char('\n'));
    QCOMPARE(question.size(), 4);
    QCOMPARE(question.last(), QStringLiteral("自动检测手机/短信猫可能要很长时间，您确认继续吗？"));

    // While the probes run, every button is off and the window stays open.
    QCOMPARE(r.enabled(), QStringList());
    w.reject();
    QVERIFY(w.isVisible());
    QVERIFY(QTest::qWaitFor([&] { return r.progress() == QStringLiteral("请耐心等候大约6-7秒的时间"); }, 10000));
    // The progress shows whole, and the fixed-size window does not change its size for it.
    const auto* label = child<QLabel>(&w, "lblAutoSense");
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
    QCOMPARE(w.size(), size);
    if (!qEnvironmentVariableIsEmpty("ZUKE_SCREENSHOT_DIR"))
        w.grab().save(qEnvironmentVariable("ZUKE_SCREENSHOT_DIR") + QStringLiteral("/settings_detecting.png"));
    QVERIFY(r.waitForEnd());

    QCOMPARE(r.progress(), QString());
    QCOMPARE(r.enabled(), kRegistered);
    QCOMPARE(r.box("txtDxUser"), QStringLiteral("SIMCOM_Ltd"));
    QCOMPARE(r.box("txtDxUserCom"), sim.portName());
    const QString found = QStringLiteral("检测到了1个手机/短信猫设备");
    QCOMPARE(w.statusText(), found);
    QCOMPARE(Prompt::shown().last(), found);

    // For a look at the window: a device registered.
    if (!qEnvironmentVariableIsEmpty("ZUKE_SCREENSHOT_DIR"))
        w.grab().save(qEnvironmentVariable("ZUKE_SCREENSHOT_DIR") + QStringLiteral("/settings_device.png"));

    // Saved at once, in the table and in the session whose change starts the main window's engine.
    const PeiZhi stored = r.stored();
    QCOMPARE(stored.DxUserFlag.text(), QStringLiteral("1"));
    QCOMPARE(stored.DxUserCom.trimmed(), sim.portName());
    QCOMPARE(stored.DxUserSjErr.text(), QStringLiteral("0"));
    QVERIFY(r.t.session().settings().deviceRegistered());
    QCOMPARE(r.t.session().settings().DxUserCom.trimmed(), sim.portName());
    QVERIFY(changed.count() >= 1);

    // The test message went to the number asked for, which is remembered for next time.
    const QList<QJsonObject> pdus = sim.pdus();
    QCOMPARE(pdus.size(), 1);
    QCOMPARE(pdus[0].value("number").toString(), GetPduTel(kTo).digits);
    QCOMPARE(pdus[0].value("text").toString(), QStringLiteral("金橘子房屋出租管理手机/短信猫短信测试1:SIMCOM_Ltd"));
    QCOMPARE(rememberedTestNumber(r.ini()), kTo);

    // Confirming the window afterwards keeps the device.
    r.click("cmdOK");
    QVERIFY(!w.isVisible());
    QVERIFY(r.t.session().settings().deviceRegistered());
    QVERIFY(r.stored().deviceRegistered());
}

void SettingsDeviceTest::detectionFindsNothing_data()
{
    QTest::addColumn<QStringList>("simFlags"); // empty: no simulator, the ini names a missing device
    QTest::addColumn<QString>("message");
    QTest::newRow("no port opens") << QStringList{} << QStringLiteral("没检测到任何手机/短信猫设备1");
    QTest::newRow("a silent port") << QStringList{"--silent"} << QStringLiteral("没检测到任何手机/短信猫设备2");
}

void SettingsDeviceTest::detectionFindsNothing()
{
    QFETCH(QStringList, simFlags);
    QFETCH(QString, message);
    ModemSim sim;
    Rig r;
    if (simFlags.isEmpty()) {
        r.writeIni({QStringLiteral("ttyNONE9")});
    } else {
        QVERIFY(sim.start(simFlags));
        r.writeIni({sim.portName()});
    }
    frmPeiZhi& w = r.open();
    r.detect();
    QVERIFY(r.waitForEnd());

    QCOMPARE(r.enabled(), kNotRegistered); // detection may be tried again
    QCOMPARE(r.progress(), QString());
    QCOMPARE(w.statusText(), message);
    QCOMPARE(Prompt::shown().last(), message);
    QCOMPARE(r.box("txtDxUser"), QString());
    QCOMPARE(r.box("txtDxUserCom"), QString());
    QVERIFY(!r.t.session().settings().deviceRegistered());
    QVERIFY(!r.stored().deviceRegistered());
}

// A device that passed but cannot be stored is not registered; detection waits for the window to open again.
void SettingsDeviceTest::detectionSaveFails()
{
    ModemSim sim;
    QVERIFY(sim.start());
    Rig r;
    r.writeIni({sim.portName()});
    frmPeiZhi& w = r.open();
    QVERIFY(r.t.db().execute(QStringLiteral("DELETE FROM PeiZhi")));
    r.detect();
    QVERIFY(r.waitForEnd());

    QCOMPARE(r.enabled(), (QStringList{"cmdOK", "cmdNo"}));
    QCOMPARE(w.statusText(), QStringLiteral("已检测到手机蓝牙通道/短信猫串口,可惜保存信息到数据库失败!"));
    QCOMPARE(r.box("txtDxUser"), QString());
    QCOMPARE(r.box("txtDxUserCom"), QString());
    QVERIFY(!r.t.session().settings().deviceRegistered());
}

void SettingsDeviceTest::numberPrompt_data()
{
    QTest::addColumn<bool>("confirmed");          // the answer to the detection question
    QTest::addColumn<QString>("remembered");      // test_number= before
    QTest::addColumn<QStringList>("typed");       // one entry per number prompt answered
    QTest::addColumn<QStringList>("offered");     // what each prompt showed typed in
    QTest::addColumn<bool>("started");            // detection ran
    QTest::addColumn<QString>("rememberedAfter"); // test_number= after

    QTest::newRow("question declined: nothing asked")
        << false << QString() << QStringList{} << QStringList{} << false << QString();
    QTest::newRow("number prompt cancelled")
        << true << QString() << QStringList{kCancel} << QStringList{""} << false << QString();
    QTest::newRow("invalid numbers asked again, then cancelled")
        << true << QString() << QStringList{"1391234567", "23912345678", "+8613912345678", kCancel}
        << QStringList{"", "1391234567", "23912345678", "+8613912345678"} << false << QString();
    QTest::newRow("remembered number offered and taken")
        << true << "13800000000" << QStringList{"13800000000"} << QStringList{"13800000000"} << true << "13800000000";
    QTest::newRow("another number replaces the remembered one, blanks dropped")
        << true << "13800000000" << QStringList{" 13912345678 "} << QStringList{"13800000000"} << true << "13912345678";
    QTest::newRow("invalid, then valid") << true << QString() << QStringList{"139-1234-5678", "13912345678"}
                                         << QStringList{"", "139-1234-5678"} << true << "13912345678";
}

void SettingsDeviceTest::numberPrompt()
{
    QFETCH(bool, confirmed);
    QFETCH(QString, remembered);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, offered);
    QFETCH(bool, started);
    QFETCH(QString, rememberedAfter);
    Rig r;
    r.writeIni({QStringLiteral("ttyNONE9")}, remembered); // a detection that runs ends at once: no port opens
    frmPeiZhi& w = r.open();
    Prompt::setNextAnswer(confirmed ? QMessageBox::Yes : QMessageBox::No);
    for (const QString& text : typed)
        Prompt::setNextText(text == kCancel ? QString() : text);
    r.click("cmdSjAutoSense");

    QCOMPARE(Prompt::offered(), offered);
    if (offered.size() > 1) // asked again with what is wrong
        QVERIFY(Prompt::shown().value(2).startsWith(QStringLiteral("手机号码应为1开头的11位数字")));
    if (started) {
        QVERIFY(r.waitForEnd());
        QCOMPARE(w.statusText(), QStringLiteral("没检测到任何手机/短信猫设备1"));
    } else {
        QCOMPARE(r.enabled(), kNotRegistered);
        QCOMPARE(w.statusText(), QString());
        QCOMPARE(r.progress(), QString());
    }
    QCOMPARE(rememberedTestNumber(r.ini()), rememberedAfter);
}

void SettingsDeviceTest::deregistration_data()
{
    QTest::addColumn<QStringList>("simFlags");
    QTest::addColumn<bool>("waits");
    QTest::newRow("idle: at once") << QStringList{} << false;
    QTest::newRow("while a message is sent: waits") << QStringList{"--delay", "400"} << true;
}

void SettingsDeviceTest::deregistration()
{
    QFETCH(QStringList, simFlags);
    QFETCH(bool, waits);
    ModemSim sim;
    QVERIFY(sim.start(simFlags));
    Rig r;
    QVERIFY(r.registerDevice(sim.portName()));
    ComChannel channel;
    SystemSmsClock clock;
    SmsMachinery machinery(r.t.db(), channel, clock);
    machinery.engine().setTimings({20, 20, 600});
    QVERIFY(machinery.start(r.t.session().settings()));
    QVERIFY(test::queueGroupMessage(r.t, QStringLiteral("第一条")));
    if (waits) {
        QVERIFY(test::queueGroupMessage(r.t, QStringLiteral("还在排队")));
        QVERIFY(QTest::qWaitFor([&] { return machinery.engine().link().state == ComLink::State::Sending; }, 10000));
    } else {
        QVERIFY(QTest::qWaitFor([&] { return GetDxStackCount(r.t.db()) == 0 && machinery.engine().isIdle(); }, 20000));
    }

    frmPeiZhi& w = r.open(&machinery);
    QCOMPARE(r.enabled(), kRegistered);
    QCOMPARE(r.box("txtDxUser"), QStringLiteral("SIMCOM Ltd"));
    QSignalSpy deregistered(&w.device(), &SmsDeviceSection::deregistered);

    // No to the question changes nothing.
    Prompt::setNextAnswer(QMessageBox::No);
    r.click("cmdSjZhuXiao");
    QCOMPARE(Prompt::shown(), QStringList{"您确认注销手机/短信猫?"});
    QCOMPARE(r.enabled(), kRegistered);
    QVERIFY(machinery.running());

    Prompt::setNextAnswer(QMessageBox::Yes);
    r.click("cmdSjZhuXiao");
    if (waits) {
        QCOMPARE(w.statusText(), QStringLiteral("注销当中,请稍候..."));
        QCOMPARE(r.enabled(), QStringList());
        QVERIFY(r.t.session().settings().deviceRegistered());
        w.reject();
        QVERIFY(w.isVisible());
        QVERIFY(r.waitForEnd());
    }

    const QString text = sim.portName() + QStringLiteral("上的SIMCOMLtd已经注销!");
    QCOMPARE(w.statusText(), text);
    QCOMPARE(Prompt::shown().last(), text);
    QCOMPARE(deregistered.count(), 1);
    QCOMPARE(deregistered.at(0).at(0).toString(), text);
    QCOMPARE(r.enabled(), kNotRegistered);
    QCOMPARE(r.box("txtDxUser"), QString());
    QCOMPARE(r.box("txtDxUserCom"), QString());
    const PeiZhi stored = r.stored();
    QCOMPARE(stored.DxUserFlag.text(), QStringLiteral("0"));
    QVERIFY(stored.DxUserCom.trimmed().isEmpty());
    QCOMPARE(stored.DxUserSjErr.text(), QStringLiteral("0"));
    QVERIFY(!r.t.session().settings().deviceRegistered());
    QVERIFY(!machinery.running());
    QVERIFY(!machinery.engine().portOpen());
    EngineLock lock; // the device is free for another program
    QVERIFY(lock.acquire(sim.portName()));

    // The message under way went out and is recorded; the one behind it stays queued, and nothing more is sent.
    QVector<DxHistRow> rows;
    QVERIFY(ReadDxHist(r.t.db(), rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].rec.strContent, QStringLiteral("第一条"));
    QCOMPARE(rows[0].rec.strStatus, smsSentStatus());
    QTest::qWait(300);
    QCOMPARE(GetDxStackCount(r.t.db()), waits ? 1 : 0);
    QCOMPARE(sim.pdus(true).size(), 1);
}

void SettingsDeviceTest::deregistrationWithoutTheProgramsEngine_data()
{
    QTest::addColumn<bool>("otherProgramSends"); // another program holds the device's lock
    QTest::addColumn<bool>("tableBroken");       // the settings row cannot be written
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("forgotten");
    QTest::newRow("nothing sends: at once")
        << false << false << QStringLiteral("ttyZK91上的SIMCOMLtd已经注销!") << true;
    QTest::newRow("another program sends through it: refused")
        << true << false << QStringLiteral("手机/短信猫正被另一个程序使用,不能注销") << false;
    QTest::newRow("cannot be saved: stays registered")
        << false << true << QStringLiteral("手机/短信猫注销信息本地保存失败") << false;
}

void SettingsDeviceTest::deregistrationWithoutTheProgramsEngine()
{
    QFETCH(bool, otherProgramSends);
    QFETCH(bool, tableBroken);
    QFETCH(QString, message);
    QFETCH(bool, forgotten);
    Rig r;
    QVERIFY(r.registerDevice(QStringLiteral("ttyZK91")));
    EngineLock other;
    if (otherProgramSends)
        QVERIFY(other.acquire(QStringLiteral("ttyZK91")));
    if (tableBroken)
        QVERIFY(r.t.db().execute(QStringLiteral("DELETE FROM PeiZhi")));
    frmPeiZhi& w = r.open();
    Prompt::setNextAnswer(QMessageBox::Yes);
    r.click("cmdSjZhuXiao");

    QCOMPARE(w.statusText(), message);
    QCOMPARE(Prompt::shown().last(), message);
    QCOMPARE(r.enabled(), forgotten ? kNotRegistered : kRegistered);
    QCOMPARE(r.t.session().settings().deviceRegistered(), !forgotten);
    QCOMPARE(r.box("txtDxUserCom"), forgotten ? QString() : QStringLiteral("ttyZK91"));
    if (!tableBroken)
        QCOMPARE(r.stored().deviceRegistered(), !forgotten);
}

QTEST_MAIN(SettingsDeviceTest)
#include "tst_settings_device.moc"
