// zukectl sms remind on an imported database, then the queue sent through the modem simulator.
#include "core/database.h"
#include "core/peizhi.h"
#include "modem_sim_fixture.h"
#include "sms/com_channel.h"
#include "sms/send_engine.h"
#include "sms/sms_clock.h"
#include "test_db.h"
#include "zukectl_run.h"

#include <QtTest>

using namespace zuke;
using zuke::test::ModemSim;
using zuke::test::TestDb;

namespace {

QStringList zukectl(const QStringList& args)
{
    return zuke::test::runZukectl(QStringLiteral(ZUKECTL), args).lines();
}

// The clock of the day the reminders were queued for, running at real speed from `start`; jumps skip the
// engine's pause between messages.
class DayClock : public SmsClock
{
public:
    explicit DayClock(const QDateTime& start) : start_(start) { started_.start(); }
    QDateTime now() const override { return start_.addMSecs(tickMs()); }
    qint64 tickMs() const override { return started_.elapsed() + offset_; }
    void jump(qint64 ms) { offset_ += ms; }

private:
    QDateTime start_;
    QElapsedTimer started_;
    qint64 offset_ = 0;
};

QStringList lastReminded(Database& db, qint64 czID)
{
    Statement st = db.prepare(
        QStringLiteral("SELECT czDxZujin, czDxShui, czDxDian, czDxMei, czDxOther FROM ChuZu WHERE czID = ?"));
    st.bind(1, czID);
    QStringList out;
    if (st.next())
        for (int i = 0; i < 5; ++i)
            out << st.text(i).left(10);
    return out;
}

qint64 tenancyOf(Database& db, const QString& name)
{
    Statement st = db.prepare(QStringLiteral("SELECT czID FROM ChuZu WHERE czName = ? AND czFlag = '1'"));
    st.bind(1, name);
    return st.next() ? st.integer(0) : -1;
}

} // namespace

class ZukectlRemindTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void remindThenSend();
    void commandLine_data();
    void commandLine();
};

void ZukectlRemindTest::remindThenSend()
{
    TestDb t;
    const QString db = t.path();
    const QString file = QStringLiteral(ZUKE_TEST_DATA) + QStringLiteral("/windows_original.txt");
    QCOMPARE(zuke::test::runZukectl(QStringLiteral(ZUKECTL), {"import", file, "--db", db}).code, 0);

    // The file's settings have reminders off.
    QCOMPARE(zukectl({"sms", "remind", "--db", db, "--now", "2014-10-21 09:00"}),
             QStringList{"arrears reminders are off (intDxCharge 0): nothing queued"});

    Statement on = t.db().prepare(QStringLiteral("UPDATE PeiZhi SET intDxCharge = 1"));
    QVERIFY(on.exec());
    const qint64 czID = tenancyOf(t.db(), QStringLiteral("张三"));
    QVERIFY(czID > 0);
    // Rent, water and electricity all end on 2014-10-22 (monthly from 2014-09-23); gas and other are not
    // collected. The window is -3..3 days; the earliest hour 08:00.
    const QString line = QString::number(czID) +
                         QStringLiteral("\t7\t2014-10-22\t101\t张三\t13912345678\t张三女士您好,您租住的101的房租、"
                                        "水费、电费已到期,请于2014-10-25前缴纳,谢谢!");

    QCOMPARE(zukectl({"sms", "remind", "--db", db, "--now", "2014-10-21 07:59"}),
             QStringList{"before the earliest sending time 08:00: nothing queued"});
    QCOMPARE(zukectl({"sms", "remind", "--db", db, "--now", "2014-10-21 09:00", "--dry-run"}),
             (QStringList{line, "would queue 1"}));
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), 0);

    QCOMPARE(zukectl({"sms", "remind", "--db", db, "--now", "2014-10-21 09:00"}), (QStringList{line, "queued 1"}));
    QCOMPARE(zukectl({"sms", "remind", "--db", db, "--now", "2014-10-21 09:01"}), QStringList{"queued 0"});
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), 1);

    // Send the queue through the simulated modem as the program's engine does.
    ModemSim sim;
    QVERIFY(sim.start());
    PeiZhi settings;
    QVERIFY(LoadPeiZhi(t.db(), settings));
    QVERIFY(
        SaveDxUser(t.db(), settings, QStringLiteral("1"), QStringLiteral("SIM"), sim.portName(), QStringLiteral("0")));
    ComChannel channel;
    DayClock clock(QDateTime(QDate(2014, 10, 21), QTime(9, 2)));
    SendEngine engine(t.db(), channel, clock);
    engine.setSettings(settings);
    engine.setTimings({20, 20, 600});
    engine.StartDxEngine();
    engine.startQueue();
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (!engine.isIdle())
                return false;
            if (GetDxStackCount(t.db()) == 0)
                return true;
            // The queue waits 4 s after the engine was last idle; skip that pause.
            const qint64 wait = clock.now().msecsTo(engine.link().lastIdle.addSecs(4));
            if (wait > 0)
                clock.jump(wait);
            return false;
        },
        30000));
    engine.StopDxEngine();

    const QList<QJsonObject> pdus = sim.pdus(true);
    QCOMPARE(pdus.size(), 1);
    QCOMPARE(pdus.first().value(QStringLiteral("number")).toString(), QStringLiteral("8613912345678"));
    QVERIFY(pdus.first().value(QStringLiteral("text")).toString().endsWith(QStringLiteral("前缴纳,谢谢!")));
    QCOMPARE(lastReminded(t.db(), czID),
             (QStringList{"2014-10-22", "2014-10-22", "2014-10-22", "2000-01-01", "2000-01-01"}));
    QVector<DxHistRow> hist;
    QVERIFY(ReadDxHist(t.db(), hist));
    QCOMPARE(hist.size(), 1);
    QCOMPARE(hist.first().rec.strStatus, smsSentStatus());

    // Reminded for this period: the next scan queues nothing until the next period's window.
    QCOMPARE(zukectl({"sms", "remind", "--db", db, "--now", "2014-10-22 09:00"}), QStringList{"queued 0"});
    QCOMPARE(zukectl({"sms", "remind", "--db", db, "--now", "2014-11-19 09:00", "--dry-run"}).last(),
             QStringLiteral("would queue 1"));
}

void ZukectlRemindTest::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::newRow("--now not a date") << QStringList{"--now", "2014-13-01 09:00"} << 2;
    QTest::newRow("--now without a value") << QStringList{"--now"} << 2;
    QTest::newRow("unknown argument") << QStringList{"--soon"} << 2;
    QTest::newRow("no database") << QStringList{"--db", "/nonexistent/zuke1.mdb"} << 1;
}

void ZukectlRemindTest::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    const zuke::test::ZukectlRun r =
        zuke::test::runZukectl(QStringLiteral(ZUKECTL), QStringList{"sms", "remind"} + args);
    QCOMPARE(r.code, code);
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.isEmpty());
}

QTEST_GUILESS_MAIN(ZukectlRemindTest)
#include "tst_zukectl_remind.moc"
