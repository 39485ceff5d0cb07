// Starting the SMS machinery for a registered device, one sender at a time, and bringing it to rest on exit.
#include "sms/sms_machinery.h"

#include "core/database.h"
#include "fake_modem.h"
#include "test_db.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace zuke;
using zuke::test::FakeModem;
using zuke::test::ManualClock;
using zuke::test::stepEngine;
using zuke::test::TestDb;

namespace {

// Fixed start time for every ManualClock, so no test depends on the wall clock.
const QDateTime kStart(QDate(2026, 3, 5), QTime(10, 0));

// Settings the machinery accepts. A DxUserFlag of "1" plus a port marks a registered device; the
// first test shows that "0" makes start() refuse.
PeiZhi registered(const QString& port = QStringLiteral("ttyUSB0"))
{
    PeiZhi s;
    s.DxUserFlag = QStringLiteral("1");
    s.DxUserCom = port;
    s.DxDayLim = 100;
    s.DxStackKeep = 3;
    return s;
}

// QVERIFY in this void helper only returns from the helper, so a failed enqueue also shows later
// as a wrong queue count.
void queueOne(Database& db)
{
    DxQueueItem item;
    item.datFeeQujian = QDate(2000, 1, 1);
    item.strType = groupSmsType();
    item.strTel = QStringLiteral("13812345678");
    item.strContent = QStringLiteral("你好");
    QVERIFY(AddDxStack(db, item, kStart));
}

} // namespace

class SmsMachineryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsOnlyForARegisteredDevice();
    void oneSenderPerDevice();
    void exitWaitsForTheMessageBeingSent();
    void deviceLockLivesInAPrivateFolder_data();
    void deviceLockLivesInAPrivateFolder();
};

// A refused start leaves running() false. The accepted one can be closed at once because no
// message was ever handed to the engine.
void SmsMachineryTest::startsOnlyForARegisteredDevice()
{
    TestDb t;
    FakeModem modem;
    ManualClock clock(kStart);
    SmsMachinery m(t.db(), modem, clock);
    PeiZhi none = registered();
    none.DxUserFlag = QStringLiteral("0");
    QVERIFY(!m.start(none));
    QVERIFY(!m.running());
    QVERIFY(m.start(registered()));
    QVERIFY(m.running());
    QVERIFY(m.closeStep()); // idle, port never opened: at rest at once
    QVERIFY(!m.running());
}

// Two machineries over different databases but one modem and one port name prove the lock is keyed
// by port, not by database. The refusal text names the port.
void SmsMachineryTest::oneSenderPerDevice()
{
    TestDb t;
    TestDb other;
    FakeModem modem;
    ManualClock clock(kStart);
    SmsMachinery first(t.db(), modem, clock);
    QVERIFY(first.start(registered()));

    QString why;
    SmsMachinery sameDevice(other.db(), modem, clock);
    QVERIFY(!sameDevice.start(registered(), &why));
    QVERIFY(why.contains(QStringLiteral("另一个zuke或zukectl sms run正在通过ttyUSB0发送短信")));
    QVERIFY(!sameDevice.running());
    SmsMachinery otherDevice(other.db(), modem, clock);
    QVERIFY(otherDevice.start(registered(QStringLiteral("ttyACM0"))));

    QVERIFY(first.closeStep()); // the lock goes with the rest
    QVERIFY(sameDevice.start(registered()));
}

// Two messages are queued but only one is handed out, so the surviving queue count shows that
// closing stops further hand-outs.
void SmsMachineryTest::exitWaitsForTheMessageBeingSent()
{
    TestDb t;
    FakeModem modem;
    ManualClock clock(kStart);
    SmsMachinery m(t.db(), modem, clock);
    QVERIFY(!m.queueHoldsMessages());
    queueOne(t.db());
    queueOne(t.db());
    QVERIFY(m.queueHoldsMessages());
    QVERIFY(m.start(registered()));
    SendEngine& e = m.engine();
    // Hands the first message to the engine. The four 200 ms steps that follow leave it mid
    // set-up, so the engine is not idle.
    e.queueTick();
    for (int i = 0; i < 4; ++i) { // part-way through the set-up
        clock.advance(200);
        stepEngine(e);
    }
    QVERIFY(!m.closeStep()); // busy: the exit waits
    // Steps until the engine has finished that one message. After the refused closeStep above, a
    // later queueTick hands out nothing.
    while (!e.isIdle()) {
        clock.advance(200);
        stepEngine(e);
    }
    clock.advance(5000);
    e.queueTick(); // closing: nothing new is handed out
    QVERIFY(e.isIdle());
    QVERIFY(m.closeStep());
    QVERIFY(!modem.isOpen());
    QCOMPARE(GetDxStackCount(t.db()), 1); // the second message waits for the next start
}

// The runtime folder is used only when XDG_RUNTIME_DIR is set and its mode is exactly 0700.
// Otherwise the lock falls back to a per-user folder under the temp directory.
void SmsMachineryTest::deviceLockLivesInAPrivateFolder_data()
{
    QTest::addColumn<bool>("runtimeSet");
    QTest::addColumn<int>("runtimeMode");
    QTest::addColumn<bool>("inRuntime");
    QTest::newRow("runtime folder") << true << 0700 << true;
    QTest::newRow("runtime folder others can enter") << true << 0755 << false;
    QTest::newRow("runtime folder others can write") << true << 0777 << false;
    QTest::newRow("no runtime folder") << false << 0700 << false;
}

// A lock file in a folder others can write to could be made, and held, by another user.
void SmsMachineryTest::deviceLockLivesInAPrivateFolder()
{
    // The environment is put back before any check, so a failing QVERIFY cannot leave
    // XDG_RUNTIME_DIR changed for the tests that follow.
    QFETCH(bool, runtimeSet);
    QFETCH(int, runtimeMode);
    QFETCH(bool, inRuntime);
    QTemporaryDir runtime;
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), mode_t(runtimeMode)) == 0);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    if (runtimeSet)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    else
        qunsetenv("XDG_RUNTIME_DIR");
    // The path is read while the test's environment is still in place; acquire() below uses the
    // same setting.
    const QString path = EngineLock::portLockPath(QStringLiteral("ttyUSB0"));
    EngineLock lock;
    const bool acquired = lock.acquire(QStringLiteral("ttyUSB0"));
    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");

    QVERIFY(acquired);
    const QString folder = QFileInfo(path).absolutePath();
    if (inRuntime) {
        QCOMPARE(folder, runtime.path());
        return;
    }
    // In the fallback case the folder is named after the uid, and it must be created 0700 and
    // owned by the current user.
    QCOMPARE(folder, QDir::temp().filePath(QStringLiteral("zuke-%1").arg(::getuid())));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(folder).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);
    QCOMPARE(st.st_uid, ::getuid());
}

QTEST_GUILESS_MAIN(SmsMachineryTest)
#include "tst_sms_machinery.moc"
