// The send engine's state machine, stepped tick by tick against a fake port and a clock that moves only when told.
#include "sms/send_engine.h"

#include "core/database.h"
#include "fake_modem.h"
#include "sms/pdu.h"
#include "sms/send_progress.h"
#include "test_db.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using namespace zuke;
using zuke::test::FakeModem;
using zuke::test::ManualClock;
using zuke::test::stepEngine;
using zuke::test::TestDb;

namespace {

const QDateTime kStart(QDate(2026, 3, 5), QTime(10, 0));
const QString kTel = QStringLiteral("13812345678");

struct Rig
{
    TestDb t;
    FakeModem modem;
    ManualClock clock{kStart};
    PeiZhi settings;
    std::unique_ptr<SendEngine> engine;
    QStringList messages; // panel 3, in order
    QStringList faults;   // panel 4, in order
    QStringList busy;     // panel 2, in order

    Rig()
    {
        settings.DxUserFlag = QStringLiteral("1");
        settings.DxUser = QStringLiteral("Wavecom");
        settings.DxUserCom = QStringLiteral("ttyUSB0");
        settings.DxUserSjErr = QStringLiteral("0");
        settings.DxDayLim = 100;
        settings.DxStackKeep = 3;
        restart();
    }
    // A new engine on the same database and port, as after a restart of the program.
    void restart()
    {
        engine = std::make_unique<SendEngine>(t.db(), modem, clock);
        engine->setSettings(settings);
        QObject::connect(engine.get(), &SendEngine::messageText, [this](const QString& s) { messages << s; });
        QObject::connect(engine.get(), &SendEngine::faultText, [this](const QString& s) { faults << s; });
        QObject::connect(engine.get(), &SendEngine::busyText, [this](const QString& s) { busy << s; });
        engine->StartDxEngine();
    }
    void queue(const QString& content, const QString& type = groupSmsType(), qint64 czID = -1, int bits = 0,
               const QDateTime& when = {})
    {
        DxQueueItem item;
        item.czID = czID;
        item.intFeeType = bits;
        item.datFeeQujian = czID < 0 ? QDate(2000, 1, 1) : QDate(2026, 3, 31);
        item.strType = type;
        item.strRoomNo = QStringLiteral("A101");
        item.strTitle = QStringLiteral("张三");
        item.strTel = kTel;
        item.strContent = content;
        QVERIFY(AddDxStack(t.db(), item, when.isValid() ? when : clock.now()));
    }
    // One queue tick; if it handed a message out, engine ticks every 200 ms until the engine is idle again.
    // False when the queue handed nothing out.
    bool sendNext(int maxTicks = 1000)
    {
        engine->queueTick();
        if (engine->isIdle())
            return false;
        for (int i = 0; i < maxTicks && !engine->isIdle(); ++i) {
            clock.advance(200);
            stepEngine(*engine);
        }
        return true;
    }
    qint64 sentToday() { return GetDxHaveSend(t.db(), 1, clock.now().date()); }
    QVector<DxHistRow> history()
    {
        QVector<DxHistRow> rows;
        ReadDxHist(t.db(), rows);
        return rows;
    }
};

QStringList setUpCommands()
{
    return {QStringLiteral("\x1b"
                           "AT"),
            QStringLiteral("ATE0"), QStringLiteral("AT+CMGF=0"), QStringLiteral("AT+CNMI=2,1,0,1,0")};
}

// The two commands of one part, as the device must receive them.
QStringList partCommands(const QString& part)
{
    const PduTel tel = GetPduTel(kTel);
    return {QStringLiteral("AT+CMGS=") + QString::number(GetCmgsLength(tel.digits, part, QStringLiteral("0"))),
            BuildSubmitPdu(tel.digits, tel.type, part)};
}

} // namespace

class SendEngineTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstSendSetsUpLaterSendsTwoCommands();
    void setUpFailures_data();
    void setUpFailures();
    void sendFailureAfterFortySecondsRecordedOnce();
    void refusalSeenAtOnceAndGivenAsTheReason_data();
    void refusalSeenAtOnceAndGivenAsTheReason();
    void partsCountedAndRecordedOnce_data();
    void partsCountedAndRecordedOnce();
    void laterPartFailingLeavesEarlierPartsCounted();
    void quotaHoldsTheHeadAndEverythingBehind_data();
    void quotaHoldsTheHeadAndEverythingBehind();
    void expiry_data();
    void expiry();
    void headOverTheDayLimitLeavesTheQueue_data();
    void headOverTheDayLimitLeavesTheQueue();
    void waitingForTheDayLimitIsToldOnce();
    void lostLinkResumesFromThePartInFlight_data();
    void lostLinkResumesFromThePartInFlight();
    void restartResumesFromTheFirstPartNotAccepted_data();
    void restartResumesFromTheFirstPartNotAccepted();
    void reminderRecording_data();
    void reminderRecording();
    void queuePausesAndClosingHoldsIt();
    void busyIndicator();
    void stoppingClearsTheBusyIndicator();
    void quietNights_data();
    void quietNights();
    void waitingThroughTheNightKeepsTheEntry();
};

void SendEngineTest::firstSendSetsUpLaterSendsTwoCommands()
{
    Rig r;
    r.queue(QStringLiteral("第一条"));
    r.queue(QStringLiteral("第二条"));
    QVERIFY(r.sendNext());
    QCOMPARE(r.modem.commands, setUpCommands() + partCommands(QStringLiteral("第一条")));
    QCOMPARE(r.messages, QStringList{QStringLiteral("[卡1]群发短信发送成功")});
    QCOMPARE(r.faults, QStringList{QString()}); // the set-up empties the fault panel

    r.modem.commands.clear();
    QVERIFY(!r.sendNext()); // within 4 s of the last start the queue waits
    r.clock.advance(4000);
    QVERIFY(r.sendNext());
    QCOMPARE(r.modem.commands, partCommands(QStringLiteral("第二条")));

    QCOMPARE(GetDxStackCount(r.t.db()), 0);
    QCOMPARE(r.sentToday(), 2);
    const auto rows = r.history();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].rec.strContent, QStringLiteral("第一条"));
    QCOMPARE(rows[0].rec.strStatus, smsSentStatus());
    QCOMPARE(rows[0].rec.intDxNum, 1);
    QCOMPARE(rows[1].rec.strFor, QString());
}

void SendEngineTest::setUpFailures_data()
{
    QTest::addColumn<QString>("refused"); // the set-up command answered ERROR ("" for a silent device)
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("setsUp");
    QTest::newRow("ERROR to AT+CNMI still sets up") << "AT+CNMI" << true << true;
    QTest::newRow("ERROR to the reports form still sets up") << "AT+CNMI=2" << true << true;
    QTest::newRow("ERROR to ATE0") << "ATE0" << true << false;
    QTest::newRow("ERROR to AT+CMGF") << "AT+CMGF" << true << false;
    QTest::newRow("silent device") << "" << true << false;
    QTest::newRow("port does not open") << "-" << false << false;
}

void SendEngineTest::setUpFailures()
{
    QFETCH(QString, refused);
    QFETCH(bool, opens);
    QFETCH(bool, setsUp);
    Rig r;
    r.modem.openSucceeds = opens;
    r.modem.reply = [refused](const QString& c) {
        if (refused.isEmpty())
            return QString();
        return c.startsWith(refused) ? FakeModem::error() : FakeModem::standardAnswer(c);
    };
    r.queue(QStringLiteral("你好"));
    QVERIFY(r.sendNext());
    QCOMPARE(r.engine->link().setUp, setsUp);
    if (setsUp) {
        QCOMPARE(GetDxStackCount(r.t.db()), 0);
        return;
    }
    // Given up 10 s after the set-up began (at once when the port does not open); the message stays queued.
    QCOMPARE(r.messages, QStringList{SendEngine::startFailureText()});
    QCOMPARE(r.faults.last(), SendEngine::faultMarkText());
    QCOMPARE(r.engine->link().setUpStart.secsTo(r.clock.now()) >= 10, opens);
    QVERIFY(r.clock.now() < kStart.addSecs(14));
    QCOMPARE(GetDxStackCount(r.t.db()), 1);
    QCOMPARE(r.history().size(), 0);
    if (opens) // the command is repeated until the limit
        QVERIFY(r.modem.count(refused.isEmpty() ? QStringLiteral("\x1b"
                                                                 "AT")
                                                : refused) > 1);

    // Retried 4 s later, with a new set-up.
    r.modem.openSucceeds = true;
    r.modem.reply = FakeModem::standardAnswer;
    QVERIFY(!r.sendNext());
    r.clock.advance(4000);
    QVERIFY(r.sendNext());
    QCOMPARE(GetDxStackCount(r.t.db()), 0);
    QCOMPARE(r.faults.last(), QString());
}

void SendEngineTest::sendFailureAfterFortySecondsRecordedOnce()
{
    Rig r;
    r.modem.reply = [](const QString& c) {
        return FakeModem::isPdu(c) ? FakeModem::error() : FakeModem::standardAnswer(c);
    };
    r.queue(QStringLiteral("你好"));
    QVERIFY(r.sendNext());
    // The part was tried again from AT+CMGS until 40 s after the send began, then given up.
    QVERIFY(r.modem.count(QStringLiteral("AT+CMGS=")) > 10);
    QVERIFY(r.clock.now() >= kStart.addSecs(40) && r.clock.now() < kStart.addSecs(44));
    QCOMPARE(r.messages, QStringList{QStringLiteral("[卡1]群发短信发送失败，短信发送异常")});
    QCOMPARE(GetDxStackCount(r.t.db()), 0);
    QCOMPARE(r.sentToday(), 0);
    auto rows = r.history();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].rec.strStatus, smsFailedStatus());
    QCOMPARE(rows[0].rec.strFor, QStringLiteral("短信发送异常"));
    QCOMPARE(rows[0].rec.intDxNum, 0);
    const QDateTime firstFailure = rows[0].datSdDate;

    // The same message queued again and failing again updates that row.
    r.clock.advance(60000);
    r.queue(QStringLiteral("你好"));
    QVERIFY(r.sendNext());
    rows = r.history();
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows[0].datSdDate > firstFailure);
    QVERIFY(r.engine->link().setUp); // a send failure leaves the device set up
    QCOMPARE(r.modem.count(QStringLiteral("ATE0")), 1);
}

void SendEngineTest::refusalSeenAtOnceAndGivenAsTheReason_data()
{
    QTest::addColumn<bool>("toPdu"); // else to AT+CMGS
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("reason");
    QTest::newRow("+CMS ERROR to the PDU") << true << "\r\n+CMS ERROR: 500\r\n"
                                           << "+CMS ERROR: 500 未知错误";
    QTest::newRow("no credit") << true << "\r\n+CMS ERROR: 21\r\n"
                               << "+CMS ERROR: 21 短信被拒收(欠费或停机)";
    QTest::newRow("+CME ERROR to AT+CMGS") << false << "\r\n+CME ERROR: 10\r\n"
                                           << "+CME ERROR: 10 未插SIM卡";
    QTest::newRow("a code without a reason") << true << "\r\n+CMS ERROR: 777\r\n"
                                             << "+CMS ERROR: 777";
}

// A refusal with its code counts as soon as it arrives, not after the answer's 3 s or 8 s; it is shown once, the
// part is tried again until the 40 s limit, and the failure is recorded with the device's reason.
void SendEngineTest::refusalSeenAtOnceAndGivenAsTheReason()
{
    QFETCH(bool, toPdu);
    QFETCH(QString, answer);
    QFETCH(QString, reason);
    Rig r;
    r.modem.reply = [&](const QString& c) {
        const bool refused = toPdu ? FakeModem::isPdu(c) : c.startsWith(QLatin1String("AT+CMGS="));
        return refused ? answer : FakeModem::standardAnswer(c);
    };
    r.queue(QStringLiteral("你好"));
    r.engine->queueTick();
    const auto refusedWritten = [&] {
        return std::any_of(r.modem.commands.begin(), r.modem.commands.end(), [&](const QString& c) {
            return toPdu ? FakeModem::isPdu(c) : c.startsWith(QLatin1String("AT+CMGS="));
        });
    };
    while (!refusedWritten()) {
        r.clock.advance(200);
        stepEngine(*r.engine);
    }
    // One tick after the refused write: seen, shown, and the part starts again from AT+CMGS on the next.
    const int announcements = r.modem.count(QStringLiteral("AT+CMGS="));
    r.clock.advance(200);
    stepEngine(*r.engine);
    QCOMPARE(r.messages, QStringList{QStringLiteral("[卡1]设备拒绝：") + reason});
    r.clock.advance(200);
    stepEngine(*r.engine);
    QCOMPARE(r.modem.count(QStringLiteral("AT+CMGS=")), announcements + 1);

    while (!r.engine->isIdle()) {
        r.clock.advance(200);
        stepEngine(*r.engine);
    }
    // Given up 40 s after the send began (the set-up took its first seconds); every try was answered at once,
    // where waiting for each answer's deadline would have allowed a handful.
    QVERIFY(r.clock.now() >= kStart.addSecs(40) && r.clock.now() < kStart.addSecs(43));
    QVERIFY(r.modem.count(QStringLiteral("AT+CMGS=")) > 30);
    QCOMPARE(r.messages, (QStringList{QStringLiteral("[卡1]设备拒绝：") + reason,
                                      QStringLiteral("[卡1]群发短信发送失败，") + reason}));
    const auto rows = r.history();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].rec.strStatus, smsFailedStatus());
    QCOMPARE(rows[0].rec.strFor, reason);
}

void SendEngineTest::partsCountedAndRecordedOnce_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<int>("parts");
    QTest::newRow("70 characters: one part") << 70 << "" << 1;
    QTest::newRow("71 characters: two") << 71 << "" << 2;
    QTest::newRow("three parts") << 200 << "" << 3;
    QTest::newRow("five parts, more than the original's three slots") << 330 << "" << 5;
    QTest::newRow("five parts with a head") << 300 << "物业" << 5;
}

void SendEngineTest::partsCountedAndRecordedOnce()
{
    QFETCH(int, length);
    QFETCH(QString, tail);
    QFETCH(int, parts);
    Rig r;
    r.settings.DxTail = tail;
    r.engine->setSettings(r.settings);
    QString content;
    for (int i = 0; i < length; ++i)
        content += QChar(u'一' + i);
    r.queue(content);
    QVERIFY(r.sendNext());
    const QStringList expectedParts = SplitDxContent(content, tail);
    QCOMPARE(expectedParts.size(), parts);
    QStringList expected = setUpCommands();
    for (const QString& p : expectedParts)
        expected += partCommands(p);
    QCOMPARE(r.modem.commands, expected);
    QCOMPARE(r.sentToday(), parts);
    const auto rows = r.history();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].rec.intDxNum, parts);
    QCOMPARE(rows[0].rec.strContent, expectedParts.join(QString())); // the whole text, each part with its head
}

void SendEngineTest::laterPartFailingLeavesEarlierPartsCounted()
{
    Rig r;
    int pdus = 0;
    r.modem.reply = [&pdus](const QString& c) {
        if (FakeModem::isPdu(c) && ++pdus > 1)
            return FakeModem::error();
        return FakeModem::standardAnswer(c);
    };
    r.queue(QString(150, QChar(u'房')));
    QVERIFY(r.sendNext());
    QCOMPARE(r.sentToday(), 1);
    const auto rows = r.history();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].rec.strStatus, smsFailedStatus());
    QCOMPARE(rows[0].rec.intDxNum, 0);
    QCOMPARE(rows[0].rec.strContent, QString(150, QChar(u'房')));
}

void SendEngineTest::quotaHoldsTheHeadAndEverythingBehind_data()
{
    QTest::addColumn<int>("headLength");
    QTest::addColumn<int>("sentBefore");
    QTest::addColumn<bool>("goesToday");
    QTest::newRow("two parts, one left: waits") << 100 << 9 << false;
    QTest::newRow("one part, one left: goes") << 10 << 9 << true;
    QTest::newRow("two parts, two left: goes") << 100 << 8 << true;
    QTest::newRow("limit reached") << 10 << 10 << false;
}

void SendEngineTest::quotaHoldsTheHeadAndEverythingBehind()
{
    QFETCH(int, headLength);
    QFETCH(int, sentBefore);
    QFETCH(bool, goesToday);
    Rig r;
    r.settings.DxDayLim = 10;
    r.engine->setSettings(r.settings);
    for (int i = 0; i < sentBefore; ++i)
        QVERIFY(AddDxHaveSendToMdb(r.t.db(), 1, r.clock.now().date()));
    r.queue(QString(headLength, QChar(u'租')));
    r.queue(QStringLiteral("短")); // would fit, but waits behind the head
    QCOMPARE(r.sendNext(), goesToday);
    QCOMPARE(GetDxStackCount(r.t.db()), goesToday ? 1 : 2);
    if (goesToday)
        return;
    r.clock.advance(60000);
    QVERIFY(!r.sendNext());
    QCOMPARE(r.modem.commands, QStringList());
    // The count starts again the next day.
    r.clock.set(QDateTime(kStart.date().addDays(1), QTime(0, 0, 5)));
    QVERIFY(r.sendNext());
    r.clock.advance(4000);
    QVERIFY(r.sendNext());
    QCOMPARE(GetDxStackCount(r.t.db()), 0);
}

void SendEngineTest::expiry_data()
{
    QTest::addColumn<int>("keep");
    QTest::addColumn<QDateTime>("queued");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<bool>("expired");
    const QDate d(2026, 3, 5);
    QTest::newRow("keep 1, 23:59, sent at 00:59 next day")
        << 1 << QDateTime(d, QTime(23, 59)) << QDateTime(d.addDays(1), QTime(0, 59, 59)) << "" << false;
    QTest::newRow("keep 1, 23:59, expired at 01:00 next day")
        << 1 << QDateTime(d, QTime(23, 59)) << QDateTime(d.addDays(1), QTime(1, 0)) << "" << true;
    QTest::newRow("keep 1, 00:01 waits nearly 25 hours")
        << 1 << QDateTime(d, QTime(0, 1)) << QDateTime(d.addDays(1), QTime(0, 59)) << "" << false;
    QTest::newRow("keep 3, 01:00 three days on, with head")
        << 3 << QDateTime(d, QTime(12, 0)) << QDateTime(d.addDays(3), QTime(1, 0)) << "物业" << true;
    QTest::newRow("keep 15, across a month end") << 15 << QDateTime(QDate(2026, 1, 20), QTime(8, 0))
                                                 << QDateTime(QDate(2026, 2, 4), QTime(0, 30)) << "" << false;
}

void SendEngineTest::expiry()
{
    QFETCH(int, keep);
    QFETCH(QDateTime, queued);
    QFETCH(QDateTime, now);
    QFETCH(QString, tail);
    QFETCH(bool, expired);
    Rig r;
    r.settings.DxStackKeep = quint8(keep);
    r.settings.DxTail = tail;
    r.engine->setSettings(r.settings);
    r.queue(QStringLiteral("请缴房租"), groupSmsType(), -1, 0, queued);
    r.clock.set(now);
    r.restart();
    r.sendNext();
    QCOMPARE(GetDxStackCount(r.t.db()), 0);
    const auto rows = r.history();
    QCOMPARE(rows.size(), 1);
    const QString head = tail.isEmpty() ? QString() : QStringLiteral("【") + tail + QStringLiteral("】");
    QCOMPARE(rows[0].rec.strContent, head + QStringLiteral("请缴房租"));
    QCOMPARE(rows[0].rec.strStatus, expired ? smsCancelledStatus() : smsSentStatus());
    QCOMPARE(rows[0].rec.strFor, expired ? QStringLiteral("手机短信发送时间过期") : QString());
    QCOMPARE(r.modem.commands.isEmpty(), expired); // an expired entry never reaches the device
}

void SendEngineTest::headOverTheDayLimitLeavesTheQueue_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<int>("headLength");
    QTest::addColumn<int>("acceptedBefore"); // parts of the head the device accepted before a restart
    QTest::addColumn<bool>("cancelled");
    // 207 characters with a signature make four parts.
    QTest::newRow("four parts, limit 2") << 2 << "物业" << 207 << 0 << true;
    QTest::newRow("two parts, limit 1") << 1 << "" << 100 << 0 << true;
    QTest::newRow("three parts, limit 3: sent") << 3 << "" << 180 << 0 << false;
    QTest::newRow("three parts, one accepted, limit 2: the rest is sent") << 2 << "" << 180 << 1 << false;
    QTest::newRow("three parts, one accepted, limit 1") << 1 << "" << 180 << 1 << true;
}

// A head needing more parts than a whole day allows would hold every message behind it for ever: it leaves the
// queue into the history as an expired message does, and the next message goes.
void SendEngineTest::headOverTheDayLimitLeavesTheQueue()
{
    QFETCH(int, limit);
    QFETCH(QString, tail);
    QFETCH(int, headLength);
    QFETCH(int, acceptedBefore);
    QFETCH(bool, cancelled);
    Rig r;
    r.settings.DxDayLim = qint16(limit);
    r.settings.DxTail = tail;
    r.engine->setSettings(r.settings);
    const QString content(headLength, QChar(u'租'));
    r.queue(content);
    r.queue(QStringLiteral("短"));
    const qint64 headId = GetDxStackTop(r.t.db())->StackId;
    for (int part = 0; part < acceptedBefore; ++part)
        QVERIFY(RecordDxPartAccepted(r.t.db(), headId, part, QDateTime(kStart.date().addDays(-1), QTime(9, 0))));

    QVERIFY(r.sendNext() != cancelled); // a cancelled head hands nothing to the engine
    if (!cancelled) {
        QCOMPARE(r.history().size(), 1);
        QCOMPARE(r.history()[0].rec.strStatus, smsSentStatus());
        QCOMPARE(r.modem.count(QStringLiteral("AT+CMGS=")), int(SplitDxContent(content, tail).size()) - acceptedBefore);
        return;
    }
    QCOMPARE(r.modem.commands, QStringList());
    QCOMPARE(r.messages, QStringList{QStringLiteral("[卡1]群发短信取消发送，超过每日限量")});
    const QVector<DxHistRow> rows = r.history();
    QCOMPARE(rows.size(), 1);
    const DxHistRecord& rec = rows[0].rec;
    QCOMPARE(rec.strStatus, smsCancelledStatus());
    QCOMPARE(rec.strFor, QStringLiteral("超过每日限量"));
    QCOMPARE(rec.intDxNum, 0);
    QCOMPARE(rec.strContent, DxHead(tail) + content);
    QCOMPARE(GetDxPartsAccepted(r.t.db(), headId), 0); // its progress went with it

    // The next message goes at once, within the limit.
    QVERIFY(r.sendNext());
    QCOMPARE(GetDxStackCount(r.t.db()), 0);
    QCOMPARE(r.history().size(), 2);
    QCOMPARE(r.history()[1].rec.strStatus, smsSentStatus());
    QCOMPARE(r.sentToday(), 1);
}

void SendEngineTest::waitingForTheDayLimitIsToldOnce()
{
    Rig r;
    r.settings.DxDayLim = 3;
    r.engine->setSettings(r.settings);
    QVERIFY(AddDxHaveSendToMdb(r.t.db(), 1, r.clock.now().date()));
    QVERIFY(AddDxHaveSendToMdb(r.t.db(), 1, r.clock.now().date()));
    r.queue(QString(100, QChar(u'租'))); // two parts, one left today
    QVERIFY(!r.engine->waitsForDayLimit());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!r.sendNext());
        r.clock.advance(20);
    }
    QVERIFY(r.engine->waitsForDayLimit());
    QCOMPARE(r.messages, QStringList{QStringLiteral("[卡1]今日已发2条,每日限量3条,短信队列等待明日发送")});
    QCOMPARE(GetDxStackCount(r.t.db()), 1);

    r.clock.set(QDateTime(kStart.date().addDays(1), QTime(0, 0, 5)));
    QVERIFY(r.sendNext());
    QVERIFY(!r.engine->waitsForDayLimit());
    QCOMPARE(GetDxStackCount(r.t.db()), 0);
}

void SendEngineTest::lostLinkResumesFromThePartInFlight_data()
{
    QTest::addColumn<bool>("readFails"); // else the write fails
    QTest::newRow("read failure") << true;
    QTest::newRow("write failure") << false;
}

// The device goes away during the second of three parts: once it is back the message goes on from that part,
// and the tenant never gets the first part twice.
void SendEngineTest::lostLinkResumesFromThePartInFlight()
{
    QFETCH(bool, readFails);
    Rig r;
    const QString content(180, QChar(u'电'));
    int pdus = 0;
    r.modem.reply = [&](const QString& c) {
        if (FakeModem::isPdu(c) && ++pdus == 2) {
            if (readFails)
                r.modem.breakLink();
            else
                r.modem.writeSucceeds = false;
            return QString();
        }
        return FakeModem::standardAnswer(c);
    };
    r.queue(content);
    QVERIFY(r.sendNext());
    QCOMPARE(r.messages, QStringList{SendEngine::interruptText()});
    QCOMPARE(r.faults.last(), SendEngine::faultMarkText());
    QVERIFY(!r.modem.isOpen());
    QCOMPARE(GetDxStackCount(r.t.db()), 1);
    QCOMPARE(r.sentToday(), 1);

    r.modem.writeSucceeds = true;
    r.modem.commands.clear();
    r.clock.advance(4000);
    QVERIFY(r.sendNext());
    const QStringList parts = SplitDxContent(content, QString());
    QCOMPARE(r.modem.commands, setUpCommands() + partCommands(parts[1]) + partCommands(parts[2]));
    QCOMPARE(r.modem.opened, 2);
    QCOMPARE(r.sentToday(), 3);
    QCOMPARE(r.history().size(), 1);
    QCOMPARE(r.history()[0].rec.intDxNum, 3);
    QCOMPARE(r.history()[0].rec.strContent, parts.join(QString()));
}

void SendEngineTest::restartResumesFromTheFirstPartNotAccepted_data()
{
    QTest::addColumn<int>("accepted"); // of three parts, before the program stopped
    QTest::newRow("none") << 0;
    QTest::newRow("the first") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("all, not yet recorded") << 3;
}

void SendEngineTest::restartResumesFromTheFirstPartNotAccepted()
{
    QFETCH(int, accepted);
    Rig r;
    r.settings.DxDayLim = 4; // only the parts not yet accepted count against what is left
    r.engine->setSettings(r.settings);
    const QString content(180, QChar(u'水'));
    r.queue(content);
    const qint64 id = GetDxStackTop(r.t.db())->StackId;
    for (int part = 0; part < accepted; ++part)
        QVERIFY(RecordDxPartAccepted(r.t.db(), id, part, r.clock.now()));
    QCOMPARE(GetDxPartsAccepted(r.t.db(), id), accepted);
    QCOMPARE(r.sentToday(), accepted);

    r.restart();
    r.sendNext();
    const QStringList parts = SplitDxContent(content, QString());
    QStringList expected;
    for (int part = accepted; part < parts.size(); ++part)
        expected += partCommands(parts[part]);
    if (!expected.isEmpty())
        expected = setUpCommands() + expected;
    QCOMPARE(r.modem.commands, expected);
    QCOMPARE(r.sentToday(), 3);
    QCOMPARE(GetDxStackCount(r.t.db()), 0);
    QCOMPARE(r.history().size(), 1);
    QCOMPARE(r.history()[0].rec.strStatus, smsSentStatus());
    QCOMPARE(r.history()[0].rec.intDxNum, 3);
    QCOMPARE(r.history()[0].rec.strContent, parts.join(QString()));
    QCOMPARE(GetDxPartsAccepted(r.t.db(), id), 0);
}

void SendEngineTest::reminderRecording_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("recorded"); // history row and reminded date, or neither
    QTest::newRow("rent and water marked") << 3 << true;
    QTest::newRow("no fee kind: rolled back") << 0 << false;
}

void SendEngineTest::reminderRecording()
{
    QFETCH(int, bits);
    QFETCH(bool, recorded);
    Rig r;
    const qint64 cz = r.t.addTenancy(r.t.addRoom(QStringLiteral("A101")), true, QStringLiteral("张三"));
    r.queue(QStringLiteral("请缴房租"), reminderSmsType(), cz, bits);
    QVERIFY(r.sendNext());
    QCOMPARE(r.messages.last(), QStringLiteral("[卡1]欠费短信发送成功"));
    QCOMPARE(GetDxStackCount(r.t.db()), 0); // removed either way: the next reminder scan queues it again
    QCOMPARE(r.history().size(), recorded ? 1 : 0);
    Statement st = r.t.db().prepare(QStringLiteral("SELECT czDxZujin, czDxShui, czDxDian FROM ChuZu WHERE czID = ?"));
    st.bind(1, cz);
    QVERIFY(st.next());
    QCOMPARE(st.text(0), recorded ? QStringLiteral("2026-03-31") : QStringLiteral("2000-01-01"));
    QCOMPARE(st.text(1), recorded ? QStringLiteral("2026-03-31") : QStringLiteral("2000-01-01"));
    QCOMPARE(st.text(2), QStringLiteral("2000-01-01"));
    QVERIFY(!r.t.db().inTransaction());
}

void SendEngineTest::queuePausesAndClosingHoldsIt()
{
    Rig r;
    r.queue(QStringLiteral("一"));
    r.queue(QStringLiteral("二"));
    r.engine->setClosing(true);
    QVERIFY(!r.sendNext());
    r.engine->setClosing(false);
    QVERIFY(r.sendNext());
    QVERIFY(r.engine->portOpen());                         // the port stays open between messages
    r.clock.set(r.engine->link().lastIdle.addMSecs(3999)); // the pause counts from the start of the last send
    QVERIFY(!r.sendNext());
    r.clock.advance(1);
    r.engine->setClosing(true);
    QVERIFY(!r.sendNext());
    r.engine->CloseComWhenIdle();
    QVERIFY(!r.engine->portOpen());
    QCOMPARE(GetDxStackCount(r.t.db()), 1);
}

void SendEngineTest::busyIndicator()
{
    Rig r;
    r.queue(QStringLiteral("一"));
    r.engine->queueTick();
    for (int i = 0; i < 9; ++i)
        r.engine->busyTick();
    QCOMPARE(r.busy, (QStringList{">", ">>", ">>>", ">>>>", ">>>>>", ">>>>>>", ">>>>>>>", "", ">"}));
    while (!r.engine->isIdle()) {
        r.clock.advance(200);
        stepEngine(*r.engine);
    }
    r.engine->busyTick();
    QCOMPARE(r.busy.last(), QString());
}

// A deregistration that waited for a send stops the engine as soon as it is idle, often before the indicator's
// next tick: stopping empties the indicator, or it would show ">>>" for good.
void SendEngineTest::stoppingClearsTheBusyIndicator()
{
    Rig r;
    r.queue(QStringLiteral("一"));
    r.engine->queueTick();
    r.engine->busyTick();
    r.engine->busyTick();
    QCOMPARE(r.busy.last(), QStringLiteral(">>"));
    while (!r.engine->isIdle()) {
        r.clock.advance(200);
        stepEngine(*r.engine);
    }
    r.engine->StopDxEngine();
    QCOMPARE(r.busy.last(), QString());
    r.engine->StartDxEngine(); // started again, the indicator counts from the start
    r.queue(QStringLiteral("二"));
    r.clock.advance(4000);
    r.engine->queueTick();
    r.engine->busyTick();
    QCOMPARE(r.busy.last(), QStringLiteral(">"));
}

void SendEngineTest::quietNights_data()
{
    QTest::addColumn<bool>("quietOn");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QList<bool>>("marked"); // per entry queued, in order: chosen to go now
    QTest::addColumn<QStringList>("sentAtNow");

    using Marks = QList<bool>;
    QTest::newRow("queued at 20:59, sent at once")
        << true << QTime(20, 59) << Marks{false, false} << QStringList{"1", "2"};
    QTest::newRow("queued at 21:00, waits") << true << QTime(21, 0) << Marks{false, false} << QStringList{};
    QTest::newRow("midnight") << true << QTime(0, 0) << Marks{false} << QStringList{};
    QTest::newRow("a minute before the earliest hour") << true << QTime(7, 59) << Marks{false} << QStringList{};
    QTest::newRow("on the earliest hour") << true << QTime(8, 0) << Marks{false} << QStringList{"1"};
    QTest::newRow("marked ones go, the rest keep their order")
        << true << QTime(23, 0) << Marks{false, true, false, true} << QStringList{"2", "4"};
    QTest::newRow("quiet nights off") << false << QTime(23, 0) << Marks{false, false} << QStringList{"1", "2"};
}

// In quiet hours the queue sends only what the landlord chose to send now; the rest goes in the morning, in
// queue order.
void SendEngineTest::quietNights()
{
    QFETCH(bool, quietOn);
    QFETCH(QTime, now);
    QFETCH(QList<bool>, marked);
    QFETCH(QStringList, sentAtNow);

    Rig r;
    r.settings.DxSendTime = QStringLiteral("08:00");
    r.engine->setSettings(r.settings);
    Preferences prefs;
    prefs.quietNights = quietOn;
    r.engine->setPreferences(prefs);
    const QDate day = kStart.date().addDays(1); // the clock only moves on
    r.clock.set(QDateTime(day, now));
    QStringList all;
    for (int i = 0; i < marked.size(); ++i) {
        all << QString::number(i + 1);
        r.queue(all.last());
        if (marked.at(i))
            QVERIFY(MarkDxStackSendNow(r.t.db(), r.t.db().lastInsertId()));
    }
    const auto drain = [&r] {
        for (int i = 0; i < 20; ++i) {
            r.clock.advance(4000);
            if (!r.sendNext())
                break;
        }
    };
    const auto sent = [&r] {
        QStringList contents;
        for (const DxHistRow& row : r.history())
            contents << row.rec.strContent;
        return contents;
    };
    drain();
    QCOMPARE(sent(), sentAtNow);
    const bool waits = sentAtNow.size() < all.size();
    QCOMPARE(r.engine->waitsForMorning(), waits);
    QCOMPARE(r.messages.count(QStringLiteral("夜间免打扰,短信队列等待至明早08:00发送")), waits ? 1 : 0);

    // The morning sends the rest in queue order.
    QDateTime morning(day, QTime(8, 0));
    if (now >= QTime(8, 0))
        morning = morning.addDays(1);
    r.clock.set(morning);
    drain();
    QStringList expected = sentAtNow;
    for (const QString& c : all)
        if (!expected.contains(c))
            expected << c;
    QCOMPARE(sent(), expected);
    QVERIFY(!r.engine->waitsForMorning());
}

// An entry that may wait one day would expire at 01:00, in the night it may not be sent in: it waits for the
// morning and goes then.
void SendEngineTest::waitingThroughTheNightKeepsTheEntry()
{
    Rig r;
    r.settings.DxStackKeep = 1;
    r.settings.DxSendTime = QStringLiteral("08:00");
    r.engine->setSettings(r.settings);
    r.engine->setPreferences(Preferences{});
    r.clock.set(QDateTime(kStart.date(), QTime(21, 30)));
    r.queue(QStringLiteral("晚上"));
    QVERIFY(!r.sendNext());
    r.clock.set(QDateTime(kStart.date().addDays(1), QTime(8, 0)));
    QVERIFY(r.sendNext());
    QCOMPARE(r.history().size(), 1);
    QCOMPARE(r.history().first().rec.strStatus, smsSentStatus());
}

QTEST_GUILESS_MAIN(SendEngineTest)
#include "tst_send_engine.moc"
