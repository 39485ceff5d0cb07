// zukectl sms: its commands, their lines and exit codes, and a sender killed at random moments.
#include "core/database.h"
#include "core/database_lock.h"
#include "core/peizhi.h"
#include "core/preferences.h"
#include "modem_sim_fixture.h"
#include "sms/delivery_reports.h"
#include "sms/pdu.h"
#include "sms/sms_store.h"
#include "test_db.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

using namespace zuke;
using zuke::test::ModemSim;
using zuke::test::TestDb;

namespace {

struct Result
{
    int code = -1;
    QStringList lines; // stdout
    QString errors;    // stderr
};

QProcessEnvironment environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZUKE_SMS_TIME_LAPSE"), QStringLiteral("10"));
    return env;
}

// The tests run at any hour: quiet nights stay off unless a test chose them for its database.
void daytimeUnlessChosen(const QString& db)
{
    const QString ini = preferencesPathFor(db);
    if (db.startsWith(QLatin1Char('/')) && QFileInfo(QFileInfo(db).path()).isDir() && !QFileInfo::exists(ini)) {
        Preferences prefs;
        prefs.quietNights = false;
        QVERIFY(writePreferences(ini, prefs));
    }
}

void startZukectl(QProcess& p, const QStringList& args, const QString& db)
{
    daytimeUnlessChosen(db);
    p.setProcessEnvironment(environment());
    p.start(QStringLiteral(ZUKECTL), QStringList{QStringLiteral("sms")} + args + QStringList{"--db", db});
}

Result finished(QProcess& p, int timeoutMs)
{
    Result r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

Result zukectl(const QStringList& args, const QString& db, int timeoutMs = 60000)
{
    QProcess p;
    startZukectl(p, args, db);
    return finished(p, timeoutMs);
}

void registerDevice(TestDb& t, const QString& port)
{
    PeiZhi rec;
    QVERIFY(LoadPeiZhi(t.db(), rec));
    QVERIFY(SaveDxUser(t.db(), rec, QStringLiteral("1"), QStringLiteral("SIMCOM_Ltd"), port, QStringLiteral("0")));
}

void setDayLimit(TestDb& t, int limit, const QString& tail = QString())
{
    Statement st = t.db().prepare(QStringLiteral("UPDATE PeiZhi SET DxDayLim = ?, DxTail = ?"));
    st.bind(1, limit);
    st.bind(2, tail);
    QVERIFY(st.exec());
}

// A text whose every character differs from every other message's, so that each part the modem receives
// tells which message and which part it is.
QString distinctText(int message, int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(0x4E00 + message * 400 + i);
    return text;
}

} // namespace

class ZukectlSmsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void queueRefusesWhatItCannotSend_data();
    void queueRefusesWhatItCannotSend();
    void statusListAndHistory();
    void runWithoutDeviceRefuses();
    void runSendsTheQueueUntilIdle();
    void runTimesOutLeavingTheQueue();
    void runTellsTheSystemsCauseInChinese();
    void secondSenderRefused();
    void killedSenderLosesNothing();
    void headOverTheDayLimitDoesNotStallTheQueue();
    void runStopsWhenOnlyTomorrowsMessagesRemain();
    void runStopsWhenOnlyMorningMessagesRemain();
    void killedMidMessageResumesFromThePartInFlight();
    void helpListsEverySmsCommand_data();
    void helpListsEverySmsCommand();
};

void ZukectlSmsTest::queueRefusesWhatItCannotSend_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("mobile number") << "13812345678"
                                   << "你好" << 0;
    QTest::newRow("500 characters") << "13812345678" << QString(500, QChar(u'房')) << 0;
    QTest::newRow("ten digits") << "1381234567"
                                << "你好" << 2;
    QTest::newRow("twelve digits") << "138123456789"
                                   << "你好" << 2;
    QTest::newRow("fixed line") << "02112345678"
                                << "你好" << 2;
    QTest::newRow("a letter") << "1381234567a"
                              << "你好" << 2;
    QTest::newRow("blank text") << "13812345678"
                                << "   " << 2;
    QTest::newRow("501 characters would be cut") << "13812345678" << QString(501, QChar(u'房')) << 2;
}

void ZukectlSmsTest::queueRefusesWhatItCannotSend()
{
    QFETCH(QString, number);
    QFETCH(QString, text);
    QFETCH(int, code);
    TestDb t;
    const Result r = zukectl({"queue", "--to", number, text}, t.path());
    QCOMPARE(r.code, code);
    QCOMPARE(GetDxStackCount(t.db()), code == 0 ? 1 : 0);
    if (code != 0)
        QVERIFY2(r.errors.contains(QStringLiteral("nothing queued")), qPrintable(r.errors));
}

void ZukectlSmsTest::statusListAndHistory()
{
    TestDb t;
    QCOMPARE(zukectl({"status"}, t.path()).lines,
             (QStringList{"device\tnone", "queued\t0", "sent today\t0", "daily limit\t100"}));
    QCOMPARE(zukectl({"queue", "--to", "13812345678", "第一行\n第二行\t完"}, t.path()).code, 0);
    QCOMPARE(zukectl({"queue", "--to", "13912345678", "再见"}, t.path()).code, 0);
    registerDevice(t, QStringLiteral("ttyUSB0"));
    QCOMPARE(zukectl({"status"}, t.path()).lines,
             (QStringList{"device\tSIMCOM_Ltd\tttyUSB0\tquirk 0", "queued\t2", "sent today\t0", "daily limit\t100"}));

    const QStringList list = zukectl({"list"}, t.path()).lines;
    QCOMPARE(list.size(), 2);
    const QStringList first = list[0].split(QLatin1Char('\t'));
    QCOMPARE(first.size(), 10);
    QCOMPARE(first.mid(2), (QStringList{"-1", "0", "2000-01-01", "群发短信", "", "", "13812345678",
                                        "第一行\\n第二行\\t完"})); // line breaks and tabs escaped
    QVERIFY(QDateTime::fromString(first[1], QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
    QVERIFY(first[0].toInt() < list[1].split(QLatin1Char('\t'))[0].toInt()); // oldest first

    DxHistRecord rec;
    rec.strType = reminderSmsType();
    rec.CzID = 3;
    rec.intFeeType = 1;
    rec.datFeeQujian = QDate(2026, 3, 31);
    rec.strRoomNo = QStringLiteral("A101");
    rec.strTitle = QStringLiteral("张三");
    rec.strTel = QStringLiteral("13812345678");
    rec.strContent = QStringLiteral("【物业】请缴房租");
    rec.intDxNum = 1;
    rec.strStatus = smsSentStatus();
    QVERIFY(AddDxHistToMdb(t.db(), rec, QDateTime(QDate(2026, 3, 5), QTime(9, 30))));
    QCOMPARE(zukectl({"history"}, t.path()).lines,
             QStringList{"2026-03-05 09:30:00\t欠费短信\tA101\t张三\t13812345678\t【物业】请缴房租\t1\t发送成功\t\t"});
    // The last field is the message's delivery, once its parts were sent asking for a report.
    QVERIFY(RecordDxPartReference(t.db(), 1, 0, 7, QStringLiteral("8613812345678"), QDateTime::currentDateTime()));
    QVERIFY(LinkDxReports(t.db(), 1, 1)); // the history row above, the first
    QVERIFY(zukectl({"history"}, t.path()).lines.value(0).endsWith(QStringLiteral("\t发送成功\t\t等待回执")));
}

void ZukectlSmsTest::runWithoutDeviceRefuses()
{
    TestDb t;
    QCOMPARE(zukectl({"queue", "--to", "13812345678", "你好"}, t.path()).code, 0);
    const Result r = zukectl({"run", "--until-idle"}, t.path());
    QCOMPARE(r.code, 2);
    QVERIFY(r.errors.contains(QStringLiteral("没有登记手机或短信猫")));
    QCOMPARE(GetDxStackCount(t.db()), 1);
    QCOMPARE(zukectl({"run", "--bogus"}, t.path()).code, 2);
}

void ZukectlSmsTest::runSendsTheQueueUntilIdle()
{
    TestDb t;
    ModemSim sim;
    QVERIFY(sim.start());
    registerDevice(t, sim.portName());
    for (const char* text : {"一", "二", "三"})
        QCOMPARE(zukectl({"queue", "--to", "13812345678", QString::fromUtf8(text)}, t.path()).code, 0);
    const Result r = zukectl({"run", "--until-idle", "--timeout", "30"}, t.path());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.lines, QStringList(3, QStringLiteral("[卡1]群发短信发送成功")));
    QCOMPARE(GetDxStackCount(t.db()), 0);
    QCOMPARE(sim.pdus(true).size(), 3);
    QCOMPARE(zukectl({"status"}, t.path()).lines.at(2), QStringLiteral("sent today\t3"));
}

void ZukectlSmsTest::runTimesOutLeavingTheQueue()
{
    TestDb t;
    ModemSim sim;
    QVERIFY(sim.start({"--silent"}));
    registerDevice(t, sim.portName());
    QCOMPARE(zukectl({"queue", "--to", "13812345678", "你好"}, t.path()).code, 0);
    const Result r = zukectl({"run", "--until-idle", "--timeout", "3"}, t.path());
    QCOMPARE(r.code, 3);
    // Time-lapsed, 3 s are long enough for set-ups to fail on the silent device, never to drop the message.
    QVERIFY(r.lines.contains(QStringLiteral("手机/短信猫启动失败,手机/短信猫故障")));
    QVERIFY(r.lines.contains(QStringLiteral("短信猫故障")));
    QCOMPARE(GetDxStackCount(t.db()), 1);
}

// A device that is not there: the system's reason is told in the landlord's words, with no English mixed in.
void ZukectlSmsTest::runTellsTheSystemsCauseInChinese()
{
    TestDb t;
    const QString port = QStringLiteral("ttyZUKE9"); // /dev/ttyZUKE9: no such device
    registerDevice(t, port);
    QCOMPARE(zukectl({"queue", "--to", "13812345678", "你好"}, t.path()).code, 0);
    const Result r = zukectl({"run", "--until-idle", "--timeout", "2"}, t.path());
    QCOMPARE(r.code, 3);
    QVERIFY(r.lines.contains(QStringLiteral("手机/短信猫启动失败,手机/短信猫故障")));
    const QStringList errors = r.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!errors.isEmpty());
    for (QString line : errors + r.lines) {
        line.remove(QStringLiteral("zukectl: ")).remove(port);
        QVERIFY2(!line.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))), qPrintable(line));
    }
    QVERIFY2(errors.contains(QStringLiteral("zukectl: ") + port + QStringLiteral(": 文件或设备不存在")),
             qPrintable(r.errors));
    QCOMPARE(GetDxStackCount(t.db()), 1);
}

void ZukectlSmsTest::secondSenderRefused()
{
    TestDb t;
    ModemSim sim;
    QVERIFY(sim.start());
    registerDevice(t, sim.portName());
    QCOMPARE(zukectl({"queue", "--to", "13812345678", "你好"}, t.path()).code, 0);
    QProcess first;
    startZukectl(first, {"run"}, t.path());
    QVERIFY(first.waitForStarted());
    QVERIFY2(sim.waitForPdus(1, true), // the first sender has the database and the device
             qPrintable(first.readAllStandardOutput() + first.readAllStandardError()));
    const Result second = zukectl({"run", "--until-idle", "--timeout", "5"}, t.path());
    QCOMPARE(second.code, 2);
    QVERIFY2(second.errors.contains(databaseInUseText(t.path())), qPrintable(second.errors));

    // Another database naming the same device is refused by the device's lock.
    TestDb other;
    registerDevice(other, sim.portName());
    const Result third = zukectl({"run", "--until-idle", "--timeout", "5"}, other.path());
    QCOMPARE(third.code, 2);
    QVERIFY2(third.errors.contains(QStringLiteral("另一个zuke或zukectl sms run正在通过")), qPrintable(third.errors));
    first.kill();
    first.waitForFinished();
    // Once it is gone, both locks are free again.
    QCOMPARE(zukectl({"run", "--until-idle", "--timeout", "20"}, other.path()).code, 0);
}

// The sender is killed at random moments while it works through 20 messages, then started again until the
// queue is empty: every message ends in the history as sent, exactly once, and only after the device
// accepted it. (A kill between the device's OK and the commit sends that message once more.)
void ZukectlSmsTest::killedSenderLosesNothing()
{
    TestDb t;
    ModemSim sim;
    QVERIFY(sim.start());
    registerDevice(t, sim.portName());
    QStringList texts;
    for (int i = 1; i <= 20; ++i) {
        texts << QStringLiteral("第%1条短信").arg(i);
        QCOMPARE(zukectl({"queue", "--to", "13812345678", texts.last()}, t.path()).code, 0);
    }
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("kill moments from seed %u", seed);
    QRandomGenerator random(seed);
    for (int kill = 0; kill < 5; ++kill) {
        QProcess p;
        startZukectl(p, {"run", "--until-idle", "--timeout", "30"}, t.path());
        QVERIFY(p.waitForStarted());
        if (p.waitForFinished(int(random.bounded(300, 1500))))
            break; // it finished the queue before its kill
        p.kill();
        p.waitForFinished();
    }
    const Result last = zukectl({"run", "--until-idle", "--timeout", "30"}, t.path());
    QVERIFY2(last.code == 0, qPrintable(last.errors.left(300)));

    QCOMPARE(GetDxStackCount(t.db()), 0);
    QVector<DxHistRow> rows;
    QVERIFY(ReadDxHist(t.db(), rows));
    QStringList recorded;
    for (const DxHistRow& row : rows) {
        QCOMPARE(row.rec.strStatus, smsSentStatus());
        recorded << row.rec.strContent;
    }
    recorded.sort();
    QStringList expected = texts;
    expected.sort();
    QCOMPARE(recorded, expected);
    QStringList accepted;
    for (const QJsonObject& pdu : sim.pdus(true))
        accepted << pdu.value(QStringLiteral("text")).toString();
    for (const QString& text : texts)
        QVERIFY2(accepted.contains(text), qPrintable(text + QStringLiteral(" recorded as sent, never accepted")));
    QVERIFY(accepted.size() >= 20);
    QVERIFY(GetDxHaveSend(t.db(), 1, QDate::currentDate()) <= accepted.size()); // no part counted unaccepted
}

// Limit 2, a four-part message queued before a one-part one: the short one is sent, the long one is in the
// history as cancelled with its reason, the queue is empty and the run ends.
void ZukectlSmsTest::headOverTheDayLimitDoesNotStallTheQueue()
{
    TestDb t;
    ModemSim sim;
    QVERIFY(sim.start());
    registerDevice(t, sim.portName());
    setDayLimit(t, 2, QStringLiteral("物业"));
    const QString longText(207, QChar(u'租'));
    QCOMPARE(SplitDxContent(longText, QStringLiteral("物业")).size(), 4);
    QCOMPARE(zukectl({"queue", "--to", "13812345678", longText}, t.path()).code, 0);
    QCOMPARE(zukectl({"queue", "--to", "13912345678", "明天见"}, t.path()).code, 0);
    QCOMPARE(zukectl({"status"}, t.path()).lines.last(),
             QStringLiteral("queue\tthe next message needs 4 parts, more than the daily limit; it leaves the queue "
                            "unsent (超过每日限量)"));

    const Result r = zukectl({"run", "--until-idle", "--timeout", "30"}, t.path());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.lines, (QStringList{"[卡1]群发短信取消发送，超过每日限量", "[卡1]群发短信发送成功"}));
    QCOMPARE(GetDxStackCount(t.db()), 0);
    QCOMPARE(sim.pdus(true).size(), 1);
    QCOMPARE(sim.pdus(true)[0].value(QStringLiteral("text")).toString(), QStringLiteral("【物业】明天见"));
    QVector<DxHistRow> rows;
    QVERIFY(ReadDxHist(t.db(), rows));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].rec.strStatus, smsCancelledStatus());
    QCOMPARE(rows[0].rec.strFor, QStringLiteral("超过每日限量"));
    QCOMPARE(rows[0].rec.intDxNum, 0);
    QCOMPARE(rows[0].rec.strContent, QStringLiteral("【物业】") + longText);
    QCOMPARE(rows[1].rec.strStatus, smsSentStatus());
    // The time lapse runs the engine ten times faster (the 4 s pause before the second message passed in
    // 0.4 s) but writes no future time.
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY2(rows[0].datSdDate <= now && rows[1].datSdDate <= now, qPrintable(smsDateTimeText(rows[1].datSdDate)));
}

// A head that fits tomorrow's limit but not today's waits, with everything behind it; the status says so and
// `run --until-idle` ends with its own code instead of running into its timeout.
void ZukectlSmsTest::runStopsWhenOnlyTomorrowsMessagesRemain()
{
    TestDb t;
    ModemSim sim;
    QVERIFY(sim.start());
    registerDevice(t, sim.portName());
    setDayLimit(t, 3);
    QCOMPARE(zukectl({"queue", "--to", "13812345678", "一"}, t.path()).code, 0);
    QCOMPARE(zukectl({"queue", "--to", "13812345678", QString(100, QChar(u'二'))}, t.path()).code, 0);
    QCOMPARE(zukectl({"queue", "--to", "13812345678", "三"}, t.path()).code, 0);
    QVERIFY(AddDxHaveSendToMdb(t.db(), 1, QDate::currentDate()));

    QElapsedTimer took;
    took.start();
    const Result r = zukectl({"run", "--until-idle", "--timeout", "60"}, t.path());
    QCOMPARE(r.code, 4);
    QVERIFY2(took.elapsed() < 30000, "ended by its timeout");
    QCOMPARE(r.lines, (QStringList{"[卡1]群发短信发送成功", "[卡1]今日已发2条,每日限量3条,短信队列等待明日发送"}));
    QCOMPARE(GetDxStackCount(t.db()), 2);
    QCOMPARE(sim.pdus(true).size(), 1);
    const QStringList status = zukectl({"status"}, t.path()).lines;
    QCOMPARE(status.mid(1), (QStringList{"queued\t2", "sent today\t2", "daily limit\t3",
                                         "queue\twaits for the daily limit: the next message needs 2 parts, 1 "
                                         "left today"}));
}

// In quiet hours the sender sends what the landlord chose to send now and ends with the waiting code; the
// status says the queue waits for the morning.
void ZukectlSmsTest::runStopsWhenOnlyMorningMessagesRemain()
{
    TestDb t;
    ModemSim sim;
    QVERIFY(sim.start());
    registerDevice(t, sim.portName());
    // Quiet from this hour until two hours on, whatever the hour the test runs at.
    const int hour = QTime::currentTime().hour();
    Preferences prefs;
    prefs.quietFrom = QTime(hour, 0);
    QVERIFY(writePreferences(preferencesPathFor(t.path()), prefs));
    const QTime morning((hour + 2) % 24, 0);
    Statement st = t.db().prepare(QStringLiteral("UPDATE PeiZhi SET DxSendTime = ?"));
    st.bind(1, morning.toString(QStringLiteral("HH:mm")));
    QVERIFY(st.exec());
    for (const char* text : {"一", "二", "三"})
        QCOMPARE(zukectl({"queue", "--to", "13812345678", QString::fromUtf8(text)}, t.path()).code, 0);
    QVector<DxStackEntry> queued;
    QVERIFY(ReadDxStack(t.db(), queued));
    QVERIFY(MarkDxStackSendNow(t.db(), queued.at(1).StackId)); // "二" goes now

    const QString waits = QStringLiteral("夜间免打扰,短信队列等待至明早") + morning.toString(QStringLiteral("HH:mm")) +
                          QStringLiteral("发送");
    const Result r = zukectl({"run", "--until-idle", "--timeout", "60"}, t.path());
    QVERIFY2(r.code == 4, qPrintable(r.lines.join('\n') + r.errors));
    QCOMPARE(r.lines, (QStringList{"[卡1]群发短信发送成功", waits}));
    const QList<QJsonObject> sent = sim.pdus(true);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value(QStringLiteral("text")).toString(), QStringLiteral("二"));
    QCOMPARE(GetDxStackCount(t.db()), 2);
    QCOMPARE(zukectl({"status"}, t.path()).lines.last(), QStringLiteral("queue\t") + waits);
}

// The sender is killed (SIGKILL) at 20 random moments while it sends four- and three-part messages, and started
// again each time: every part reached the modem, none more than twice (the one in flight at a kill), no
// message is recorded twice, and the day counter misses at most one accepted part per kill. Each kill waits
// until a part not seen before has reached the modem: two kills while the same part is in flight would each
// repeat it, as allowed, and the count of copies would no longer tell a repeated kill from a fault.
void ZukectlSmsTest::killedMidMessageResumesFromThePartInFlight()
{
    TestDb t;
    ModemSim sim;
    QVERIFY(sim.start());
    registerDevice(t, sim.portName());
    QStringList texts;
    QStringList partTexts;
    for (int i = 0; i < 8; ++i) {
        texts << distinctText(i, i % 2 ? 180 : 250); // three and four parts
        partTexts += SplitDxContent(texts.last(), QString());
        QCOMPARE(zukectl({"queue", "--to", "13812345678", texts.last()}, t.path()).code, 0);
    }
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("kill moments from seed %u", seed);
    QRandomGenerator random(seed);
    const auto distinctParts = [&sim] {
        QSet<QString> seen;
        for (const QJsonObject& pdu : sim.pdus(true))
            seen.insert(pdu.value(QStringLiteral("text")).toString());
        return seen.size();
    };
    int kills = 0;
    qsizetype partsBefore = 0;
    for (int round = 0; round < 20; ++round) {
        QProcess p;
        startZukectl(p, {"run", "--until-idle", "--timeout", "30"}, t.path());
        QVERIFY(p.waitForStarted());
        if (p.waitForFinished(int(random.bounded(50, 700))))
            break; // the queue was done before this kill
        QVERIFY(
            QTest::qWaitFor([&] { return distinctParts() > partsBefore || p.state() == QProcess::NotRunning; }, 20000));
        partsBefore = distinctParts();
        if (p.state() == QProcess::NotRunning)
            break;
        p.kill();
        p.waitForFinished();
        ++kills;
    }
    qInfo("%d kills", kills);
    const Result last = zukectl({"run", "--until-idle", "--timeout", "60"}, t.path());
    QVERIFY2(last.code == 0, qPrintable(last.errors.left(300)));
    QCOMPARE(GetDxStackCount(t.db()), 0);

    QMap<QString, int> received;
    for (const QJsonObject& pdu : sim.pdus(true))
        ++received[pdu.value(QStringLiteral("text")).toString()];
    for (const QString& part : std::as_const(partTexts)) {
        QVERIFY2(received.value(part) >= 1, "a part never reached the modem");
        QVERIFY2(received.value(part) <= 2, "a part sent more than twice");
    }
    int accepted = 0;
    for (int n : std::as_const(received))
        accepted += n;
    QCOMPARE(accepted - int(partTexts.size()) <= kills, true); // at most the part in flight at each kill

    QVector<DxHistRow> rows;
    QVERIFY(ReadDxHist(t.db(), rows));
    QStringList recorded;
    for (const DxHistRow& row : rows) {
        QCOMPARE(row.rec.strStatus, smsSentStatus());
        QCOMPARE(row.rec.intDxNum, int(SplitDxContent(row.rec.strContent, QString()).size()));
        recorded << row.rec.strContent;
    }
    recorded.sort();
    QStringList expected = texts;
    expected.sort();
    QCOMPARE(recorded, expected);
    const qint64 counted = GetDxHaveSend(t.db(), 1, QDate::currentDate());
    QVERIFY2(counted <= accepted && accepted - counted <= kills,
             qPrintable(QStringLiteral("counted %1, accepted %2, kills %3").arg(counted).arg(accepted).arg(kills)));
}

void ZukectlSmsTest::helpListsEverySmsCommand_data()
{
    QTest::addColumn<QString>("command");
    for (const char* c : {"status", "list", "history", "queue", "run", "remind", "detect", "forget"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

void ZukectlSmsTest::helpListsEverySmsCommand()
{
    QFETCH(QString, command);
    QProcess p;
    p.start(QStringLiteral(ZUKECTL), {QStringLiteral("--help")});
    QVERIFY(p.waitForFinished(10000));
    const QString help = QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput());
    const QRegularExpression listed(QStringLiteral("zukectl sms ([a-z]+\\|)*%1\\b").arg(command));
    QVERIFY2(listed.match(help).hasMatch(), qPrintable(help));
    // And the sms command's own usage names it too.
    const Result usage = zukectl({"bogus"}, QStringLiteral("/nonexistent"));
    QVERIFY2(listed.match(usage.errors).hasMatch(), qPrintable(usage.errors));
}

QTEST_GUILESS_MAIN(ZukectlSmsTest)
#include "tst_zukectl_sms.moc"
