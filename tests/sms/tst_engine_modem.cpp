// The send engine on the real serial channel, against the modem simulator on a pseudo-terminal.
#include "sms/send_engine.h"

#include "core/clock.h"
#include "core/database.h"
#include "modem_sim_fixture.h"
#include "sms/com_channel.h"
#include "sms/delivery_reports.h"
#include "sms/pdu.h"
#include "sms/sms_clock.h"
#include "test_db.h"

#include <QtTest>

#include <memory>
#include <unistd.h>

using namespace zuke;
using zuke::test::ModemSim;
using zuke::test::TestDb;

namespace {

const QString kTel = QStringLiteral("13812345678");

// The real clock, with jumps: a test skips the 4 s pause between messages, or the 40 s limit, at once.
class JumpClock : public SmsClock
{
public:
    JumpClock() { started_.start(); }
    QDateTime now() const override { return Clock::now().addMSecs(offset_); }
    qint64 tickMs() const override { return started_.elapsed() + offset_; }
    void jump(qint64 ms) { offset_ += ms; }

private:
    QElapsedTimer started_;
    qint64 offset_ = 0;
};

// The simulator's port under a name short enough for the 10 characters of the settings ("/tmp/zk123"); it
// points at the simulator's own link, so it follows the port when the simulator hangs up and comes back.
class ShortLink
{
public:
    explicit ShortLink(const QString& target)
    {
        for (int i = 0; i < 1000 && name_.isEmpty(); ++i) {
            const QString name = QStringLiteral("/tmp/zk%1").arg((getpid() + i) % 1000, 3, 10, QLatin1Char('0'));
            if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()) == 0)
                name_ = name;
        }
    }
    ~ShortLink()
    {
        if (!name_.isEmpty())
            ::unlink(QFile::encodeName(name_).constData());
    }
    QString name() const { return name_; }

private:
    QString name_;
};

struct Rig
{
    TestDb t;
    ModemSim sim;
    ComChannel channel;
    JumpClock clock;
    PeiZhi settings;
    std::unique_ptr<SendEngine> engine;
    QStringList messages;

    bool start(const QStringList& flags, const QString& port = {})
    {
        if (!sim.start(flags))
            return false;
        settings.DxUserFlag = QStringLiteral("1");
        settings.DxUserCom = port.isEmpty() ? sim.portName() : port;
        settings.DxUserSjErr = QStringLiteral("0");
        settings.DxDayLim = 100;
        settings.DxStackKeep = 3;
        engine = std::make_unique<SendEngine>(t.db(), channel, clock);
        engine->setSettings(settings);
        engine->setTimings({20, 20, 600}); // the steps only poll, so a faster tick changes nothing but the wait
        QObject::connect(engine.get(), &SendEngine::messageText, [this](const QString& s) { messages << s; });
        engine->StartDxEngine();
        engine->startQueue();
        return true;
    }
    void queue(const QString& content)
    {
        DxQueueItem item;
        item.datFeeQujian = QDate(2000, 1, 1);
        item.strType = groupSmsType();
        item.strTel = kTel;
        item.strContent = content;
        QVERIFY(AddDxStack(t.db(), item, clock.now()));
    }
    // Runs the engine until the queue is empty and the engine idle, skipping the pause between messages.
    bool drain(int timeoutMs = 20000)
    {
        return QTest::qWaitFor(
            [&] {
                if (!engine->isIdle())
                    return false;
                if (GetDxStackCount(t.db()) == 0)
                    return true;
                const qint64 wait = clock.now().msecsTo(engine->link().lastIdle.addSecs(4));
                if (wait > 0)
                    clock.jump(wait);
                return false;
            },
            timeoutMs);
    }
    QStringList pduTexts(bool acceptedOnly = true)
    {
        QStringList out;
        for (const QJsonObject& p : sim.pdus(acceptedOnly))
            out << p.value(QStringLiteral("text")).toString();
        return out;
    }
    QVector<DxHistRow> history()
    {
        QVector<DxHistRow> rows;
        ReadDxHist(t.db(), rows);
        return rows;
    }
    // Each recorded message's delivery state, in the order sent.
    QStringList deliveryStates()
    {
        QStringList out;
        for (const DxHistRow& row : history())
            out << deliveryStateText(DxDeliveryState(t.db(), row.Id));
        return out;
    }
};

QString longText(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'甲' + i % 500);
    return s;
}

QString cmgs(const QString& part)
{
    return QStringLiteral("AT+CMGS=") + QString::number(GetCmgsLength(GetPduTel(kTel).digits, part, "0"));
}

} // namespace

class EngineModemTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstSendSixCommandsLaterTwo();
    void cnmiErrorStillSetsUp();
    void deliveryReports_data();
    void deliveryReports();
    void storedDeliveryReports_data();
    void storedDeliveryReports();
    void longMessagesGoOutWholeAndAreRecordedOnce_data();
    void longMessagesGoOutWholeAndAreRecordedOnce();
    void failureAfterFortySecondsRecordedOnceThenUpdated();
    void hangUpMidSendResumesFromThePartInFlight();
    void refusalWithItsCodeSeenAtOnce();
    void awkwardButValidAnswers_data();
    void awkwardButValidAnswers();
};

void EngineModemTest::firstSendSixCommandsLaterTwo()
{
    Rig r;
    QVERIFY(r.start({}));
    r.queue(QStringLiteral("第一条 abc"));
    r.queue(QStringLiteral("第二条"));
    QVERIFY(r.drain());
    QCOMPARE(r.sim.commands(), (QStringList{"AT", "ATE0", "AT+CMGF=0", "AT+CNMI=2,1,0,1,0",
                                            cmgs(QStringLiteral("第一条 abc")), cmgs(QStringLiteral("第二条"))}));
    QCOMPARE(r.pduTexts(), (QStringList{"第一条 abc", "第二条"}));
    const auto pdus = r.sim.pdus();
    QCOMPARE(pdus[0].value("number").toString(), QStringLiteral("8613812345678"));
    QCOMPARE(pdus[0].value("toa").toString(), QStringLiteral("91"));
    QCOMPARE(r.messages, (QStringList{"[卡1]群发短信发送成功", "[卡1]群发短信发送成功"}));
    QCOMPARE(GetDxHaveSend(r.t.db(), 1, r.clock.now().date()), 2);
    QVERIFY(r.engine->portOpen()); // kept open between messages
}

void EngineModemTest::cnmiErrorStillSetsUp()
{
    Rig r;
    QVERIFY(r.start({"--cnmi-error"}));
    r.queue(QStringLiteral("你好"));
    QVERIFY(r.drain());
    // Refused the routing of reports, passed on or stored, the device is set up without them.
    QCOMPARE(r.sim.commands().mid(3, 3), (QStringList{"AT+CNMI=2,1,0,1,0", "AT+CNMI=2,1,0,2,0", "AT+CNMI=0,0,0,0,0"}));
    QCOMPARE(r.pduTexts(), QStringList{"你好"});
    QCOMPARE(r.history().size(), 1);
    QCOMPARE(r.history()[0].rec.strStatus, smsSentStatus());
}

void EngineModemTest::deliveryReports_data()
{
    QTest::addColumn<QString>("mode"); // what the network reports
    QTest::addColumn<bool>("asked");   // the landlord's setting
    QTest::addColumn<QStringList>("states");

    const QString delivered = QStringLiteral("已送达");
    const QString failed = QStringLiteral("未送达");
    const QString waiting = QStringLiteral("等待回执");
    QTest::newRow("delivered") << "delivered" << true << QStringList{delivered, delivered};
    QTest::newRow("failed") << "failed" << true << QStringList{failed, failed};
    QTest::newRow("no report") << "none" << true << QStringList{waiting, waiting};
    // The first report arrives during the second send; the second's would come with a third.
    QTest::newRow("late") << "late" << true << QStringList{delivered, waiting};
    QTest::newRow("unknown reference") << "unknown" << true << QStringList{waiting, waiting};
    QTest::newRow("reports off") << "delivered" << false << QStringList{QString(), QString()};
}

// Each message's delivery as the network reports it, matched by reference and recipient; a report for
// nothing sent is no fault.
void EngineModemTest::deliveryReports()
{
    QFETCH(QString, mode);
    QFETCH(bool, asked);
    QFETCH(QStringList, states);
    Rig r;
    QVERIFY(r.start({"--reports", mode}));
    Preferences prefs;
    prefs.quietNights = false;
    prefs.deliveryReports = asked;
    r.engine->setPreferences(prefs);
    r.queue(QStringLiteral("一"));
    r.queue(QStringLiteral("二"));
    QVERIFY(r.drain());
    QTest::qWait(500); // what the device sends after its last answer
    QCOMPARE(r.deliveryStates(), states);
    QCOMPARE(r.sim.commands().at(3), asked ? QStringLiteral("AT+CNMI=2,1,0,1,0") : QStringLiteral("AT+CNMI=0,0,0,0,0"));
    QCOMPARE(r.messages, QStringList(2, QStringLiteral("[卡1]群发短信发送成功")));
}

void EngineModemTest::storedDeliveryReports_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QStringList>("dialogue"); // what the engine wrote after the set-up
    QTest::addColumn<QList<int>>("left");      // the reports still stored on the device

    const QString delivered = QStringLiteral("已送达");
    const QString one = cmgs(QStringLiteral("一"));
    const QString two = cmgs(QStringLiteral("二"));
    const QString select = QStringLiteral("AT+CPMS=\"SR\"");
    QTest::newRow("delivered") << QStringList{"--reports", "delivered"} << QStringList{delivered, delivered}
                               << QStringList{one, select, "AT+CMGR=1", "AT+CMGD=1", two, "AT+CMGR=1", "AT+CMGD=1"}
                               << QList<int>{};
    QTest::newRow("failed") << QStringList{"--reports", "failed"}
                            << QStringList{QStringLiteral("未送达"), QStringLiteral("未送达")}
                            << QStringList{one, select, "AT+CMGR=1", "AT+CMGD=1", two, "AT+CMGR=1", "AT+CMGD=1"}
                            << QList<int>{};
    // A report the device will not give up stays there; the next message and its report go on all the same.
    QTest::newRow("read refused") << QStringList{"--reports", "delivered", "--cmgr-error"}
                                  << QStringList{QStringLiteral("等待回执"), delivered}
                                  << QStringList{one, select, "AT+CMGR=1", two, "AT+CMGR=2", "AT+CMGD=2"}
                                  << QList<int>{1};
}

// A device that will not pass reports on at once stores them and says where: each is read between messages,
// recorded as one passed on would be, and deleted from the device.
void EngineModemTest::storedDeliveryReports()
{
    QFETCH(QStringList, flags);
    QFETCH(QStringList, states);
    QFETCH(QStringList, dialogue);
    QFETCH(QList<int>, left);
    Rig r;
    QVERIFY(r.start(QStringList{"--stored-reports"} + flags));
    Preferences prefs;
    prefs.quietNights = false;
    prefs.deliveryReports = true;
    r.engine->setPreferences(prefs);
    r.queue(QStringLiteral("一"));
    r.queue(QStringLiteral("二"));
    QVERIFY(r.drain());
    // The last report is read once the last message is recorded.
    QTRY_COMPARE_WITH_TIMEOUT(r.sim.commands().size(), 5 + dialogue.size(), 5000);
    QTRY_VERIFY(r.engine->isIdle());
    QCOMPARE(r.sim.commands().mid(3, 2), (QStringList{"AT+CNMI=2,1,0,1,0", "AT+CNMI=2,1,0,2,0"}));
    QCOMPARE(r.sim.commands().mid(5), dialogue);
    QTRY_COMPARE(r.deliveryStates(), states); // recorded on the engine's next tick
    QCOMPARE(r.sim.storedReports(), left);
    QCOMPARE(r.messages, QStringList(2, QStringLiteral("[卡1]群发短信发送成功")));
}

void EngineModemTest::longMessagesGoOutWholeAndAreRecordedOnce_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("parts");
    QTest::newRow("three parts") << 150 << 3;
    QTest::newRow("five parts") << 330 << 5;
}

void EngineModemTest::longMessagesGoOutWholeAndAreRecordedOnce()
{
    QFETCH(int, length);
    QFETCH(int, parts);
    Rig r;
    QVERIFY(r.start({}));
    const QString content = longText(length);
    r.queue(content);
    QVERIFY(r.drain());
    const QStringList expected = SplitDxContent(content, QString());
    QCOMPARE(expected.size(), parts);
    QCOMPARE(r.pduTexts(), expected);
    QCOMPARE(r.pduTexts().join(QString()), content); // nothing cut
    const auto rows = r.history();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].rec.intDxNum, parts);
    QCOMPARE(rows[0].rec.strContent, content);
    QCOMPARE(GetDxHaveSend(r.t.db(), 1, r.clock.now().date()), parts);
}

void EngineModemTest::failureAfterFortySecondsRecordedOnceThenUpdated()
{
    Rig r;
    QVERIFY(r.start({"--error-every", "1"}));
    r.queue(QStringLiteral("你好"));
    QVERIFY(r.sim.waitForPdus(2));
    QCOMPARE(GetDxStackCount(r.t.db()), 1); // refused parts are tried again within the limit
    r.clock.jump(40000);
    QVERIFY(r.drain());
    QCOMPARE(r.messages.last(), QStringLiteral("[卡1]群发短信发送失败，短信发送异常"));
    auto rows = r.history();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].rec.strStatus, smsFailedStatus());
    QCOMPARE(rows[0].rec.intDxNum, 0);
    const QDateTime first = rows[0].datSdDate;
    QCOMPARE(GetDxHaveSend(r.t.db(), 1, r.clock.now().date()), 0);

    r.clock.jump(60000);
    r.queue(QStringLiteral("你好"));
    const int before = int(r.sim.pdus().size());
    QVERIFY(r.sim.waitForPdus(before + 1));
    r.clock.jump(40000);
    QVERIFY(r.drain());
    rows = r.history();
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows[0].datSdDate > first);
    QCOMPARE(r.sim.pdus(true).size(), 0);
}

void EngineModemTest::hangUpMidSendResumesFromThePartInFlight()
{
    Rig r;
    ModemSim& sim = r.sim;
    ShortLink link(sim.link());
    QVERIFY(!link.name().isEmpty());
    QVERIFY(r.start({"--hangup-after-pdus", "1", "--return-after", "1"}, link.name()));
    QCOMPARE(r.engine->link().portName, link.name());
    const QString content = longText(200);
    r.queue(content);

    QVERIFY(sim.waitForHangup());
    QVERIFY(QTest::qWaitFor([&] { return r.messages.contains(SendEngine::interruptText()); }, 10000));
    QCOMPARE(GetDxStackCount(r.t.db()), 1); // still queued
    QVERIFY(sim.waitForReturn());
    QVERIFY(r.drain());

    const QStringList parts = SplitDxContent(content, QString());
    QCOMPARE(r.pduTexts(), parts); // the line went at the second part's AT+CMGS: it goes on from there
    const auto rows = r.history();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].rec.intDxNum, 3);
    QCOMPARE(rows[0].rec.strContent, content);
    QCOMPARE(GetDxHaveSend(r.t.db(), 1, r.clock.now().date()), 3);
    QCOMPARE(r.messages.last(), QStringLiteral("[卡1]群发短信发送成功"));
}

// A modem refusing the PDU with its reason: seen as soon as it arrives, well before the answer's 8 s deadline,
// shown with the code and its reason, and kept as the reason of the message given up after 40 s.
void EngineModemTest::refusalWithItsCodeSeenAtOnce()
{
    Rig r;
    QVERIFY(r.start({"--error-every", "1", "--refusal", "+CMS ERROR: 500"}));
    r.queue(QStringLiteral("你好"));
    QVERIFY(r.sim.waitForPdus(1));
    const QString shown = QStringLiteral("[卡1]设备拒绝：+CMS ERROR: 500 未知错误");
    QVERIFY(QTest::qWaitFor([&] { return r.messages.contains(shown); }, 1000));
    QVERIFY(r.sim.waitForPdus(2, false, 3000)); // tried again at once
    r.clock.jump(40000);
    QVERIFY(r.drain());
    QCOMPARE(r.messages.last(), QStringLiteral("[卡1]群发短信发送失败，+CMS ERROR: 500 未知错误"));
    QCOMPARE(r.messages.count(shown), 1);
    const auto rows = r.history();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].rec.strStatus, smsFailedStatus());
    QCOMPARE(rows[0].rec.strFor, QStringLiteral("+CMS ERROR: 500 未知错误"));
}

void EngineModemTest::awkwardButValidAnswers_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::newRow("answers split over reads") << QStringList{"--split-answers"};
    QTest::newRow("RING, +CMTI and +CDS during a send") << QStringList{"--unsolicited"};
    QTest::newRow("both") << QStringList{"--unsolicited", "--split-answers"};
    QTest::newRow("rings all the time") << QStringList{"--ring-every", "30"};
}

// Answers that arrive in pieces, and lines nobody asked for, change nothing: every part goes once and the
// message is recorded once as sent.
void EngineModemTest::awkwardButValidAnswers()
{
    QFETCH(QStringList, flags);
    Rig r;
    QVERIFY(r.start(flags));
    const QString content = longText(150);
    r.queue(content);
    r.queue(QStringLiteral("第二条"));
    QVERIFY(r.drain());
    QCOMPARE(r.pduTexts(), SplitDxContent(content, QString()) + QStringList{QStringLiteral("第二条")});
    QCOMPARE(r.sim.pdus(false).size(), 4); // none refused or repeated
    QCOMPARE(r.messages, (QStringList{"[卡1]群发短信发送成功", "[卡1]群发短信发送成功"}));
    QCOMPARE(r.history().size(), 2);
    QCOMPARE(GetDxHaveSend(r.t.db(), 1, r.clock.now().date()), 4);
}

QTEST_GUILESS_MAIN(EngineModemTest)
#include "tst_engine_modem.moc"
