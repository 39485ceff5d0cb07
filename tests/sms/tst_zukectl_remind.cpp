// zukectl sms remind on an imported database, then the queue sent through the modem simulator.
#include "core/database.h"
#include "core/peizhi.h"
#include "core/preferences.h"
#include "modem_sim_fixture.h"
#include "sms/sms_store.h"
#include "test_db.h"
#include "zukectl_run.h"

#include <QtTest>

using namespace zuke;
using zuke::test::ModemSim;
using zuke::test::TestDb;

namespace {

const QString kFile = QStringLiteral(ZUKE_TEST_DATA) + QStringLiteral("/windows_original.txt");

QStringList zukectl(const QStringList& args)
{
    return zuke::test::runZukectl(QStringLiteral(ZUKECTL), args).lines();
}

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
    void remindOnImported();
    void remindThenSend();
    void commandLine_data();
    void commandLine();
};

void ZukectlRemindTest::remindOnImported()
{
    TestDb t;
    const QString db = t.path();
    QCOMPARE(zuke::test::runZukectl(QStringLiteral(ZUKECTL), {"import", kFile, "--db", db}).code, 0);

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
    // Water is paid up to that end: with 已缴费不提醒 (on unless zuke.ini beside the database says otherwise) it
    // is left out.
    QCOMPARE(zukectl({"sms", "remind", "--db", db, "--now", "2014-10-21 09:00", "--dry-run"}),
             (QStringList{QString::number(czID) +
                              QStringLiteral("\t5\t2014-10-22\t101\t张三\t13912345678\t张三女士您好,您租住的101的房租、"
                                             "电费已到期,请于2014-10-25前缴纳,谢谢!"),
                          "would queue 1"}));
    Preferences remindPaid;
    remindPaid.skipPaidReminders = false;
    QVERIFY(writePreferences(preferencesPathFor(db), remindPaid));
    QCOMPARE(zukectl({"sms", "remind", "--db", db, "--now", "2014-10-21 09:00", "--dry-run"}),
             (QStringList{line, "would queue 1"}));
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), 0);

    QCOMPARE(zukectl({"sms", "remind", "--db", db, "--now", "2014-10-21 09:00"}), (QStringList{line, "queued 1"}));
    QCOMPARE(zukectl({"sms", "remind", "--db", db, "--now", "2014-10-21 09:01"}), QStringList{"queued 0"});
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), 1);

    // While it waits in the queue a later scan adds nothing; the next period comes in its own window.
    QCOMPARE(zukectl({"sms", "remind", "--db", db, "--now", "2014-10-22 09:00"}), QStringList{"queued 0"});
    QCOMPARE(zukectl({"sms", "remind", "--db", db, "--now", "2014-11-19 09:00", "--dry-run"}).last(),
             QStringLiteral("would queue 1"));
}

// Queued by the scan, sent by `zukectl sms run` through the simulated modem, marked in the tenancy. The sender
// keeps the real clock (an old message would expire), so the tenancy starts today: its first rent is due now.
void ZukectlRemindTest::remindThenSend()
{
    TestDb t;
    const QString db = t.path();
    QCOMPARE(zuke::test::runZukectl(QStringLiteral(ZUKECTL), {"import", kFile, "--db", db}).code, 0);
    const QDate today = QDate::currentDate();
    const qint64 czID = tenancyOf(t.db(), QStringLiteral("张三"));
    Statement st = t.db().prepare(QStringLiteral("UPDATE ChuZu SET czStart = ? WHERE czID = ?"));
    st.bind(1, today.toString(Qt::ISODate));
    st.bind(2, czID);
    QVERIFY(st.exec());
    QVERIFY(t.db().execute(QStringLiteral("UPDATE PeiZhi SET intDxCharge = 1")));

    ModemSim sim;
    QVERIFY(sim.start());
    PeiZhi settings;
    QVERIFY(LoadPeiZhi(t.db(), settings));
    QVERIFY(
        SaveDxUser(t.db(), settings, QStringLiteral("1"), QStringLiteral("SIM"), sim.portName(), QStringLiteral("0")));

    // A scan in a quiet night queues nothing.
    QCOMPARE(zukectl({"sms", "remind", "--db", db, "--now", today.toString(Qt::ISODate) + QStringLiteral(" 22:00")}),
             QStringList{QStringLiteral("quiet night until ") + today.addDays(1).toString(Qt::ISODate) +
                         QStringLiteral(" 08:00:00: nothing queued")});
    const QString now = today.toString(Qt::ISODate) + QStringLiteral(" 12:00");
    const QStringList queued = zukectl({"sms", "remind", "--db", db, "--now", now});
    QCOMPARE(queued.size(), 2);
    QCOMPARE(queued.last(), QStringLiteral("queued 1"));
    QVERIFY(queued.first().startsWith(QString::number(czID) + "\t1\t" + today.addDays(-1).toString(Qt::ISODate) +
                                      "\t101\t"));

    // The sender keeps the real clock, which may be in the night.
    Preferences daytime;
    daytime.quietNights = false;
    QVERIFY(writePreferences(preferencesPathFor(db), daytime));
    const zuke::test::ZukectlRun run =
        zuke::test::runZukectl(QStringLiteral(ZUKECTL), {"sms", "run", "--until-idle", "--timeout", "60", "--db", db},
                               {QStringLiteral("ZUKE_SMS_TIME_LAPSE=10")});
    QVERIFY2(run.code == 0, qPrintable(run.out + run.err));

    const QList<QJsonObject> pdus = sim.pdus(true);
    QCOMPARE(pdus.size(), 1);
    QCOMPARE(pdus.first().value(QStringLiteral("number")).toString(), QStringLiteral("8613912345678"));
    QVERIFY(pdus.first().value(QStringLiteral("text")).toString().endsWith(QStringLiteral("前缴纳,谢谢!")));
    QCOMPARE(lastReminded(t.db(), czID), (QStringList{today.addDays(-1).toString(Qt::ISODate), "2000-01-01",
                                                      "2000-01-01", "2000-01-01", "2000-01-01"}));
    QVector<DxHistRow> hist;
    QVERIFY(ReadDxHist(t.db(), hist));
    QCOMPARE(hist.size(), 1);
    QCOMPARE(hist.first().rec.strStatus, smsSentStatus());
    QCOMPARE(zukectl({"sms", "remind", "--db", db, "--now", now}), QStringList{"queued 0"});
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
