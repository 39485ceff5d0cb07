#include "modem_sim_fixture.h"
#include "sms/com_channel.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace zuke;
using zuke::test::ModemSim;

namespace {

const QString kOk = QStringLiteral("\r\nOK\r\n");

// Sends one command and waits for the modem's OK.
bool roundTrip(ComChannel& channel, const QString& command)
{
    if (!channel.sendCommand(command + QLatin1Char('\r')))
        return false;
    return QTest::qWaitFor([&] { return channel.strComRecv().contains(kOk); }, 5000);
}

} // namespace

class ComChannelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensAndTalks_data();
    void opensAndTalks();
    void openFails_data();
    void openFails();
    void secondOpenOfOnePortRefused_data();
    void secondOpenOfOnePortRefused();
    void staleLockOfDeadSenderIgnored();
    void receiveGathersUntilNextCommand();
    void writeWhileOutstandingDropsText();
    void closeWhenIdle_data();
    void closeWhenIdle();
    void vanishingPortSetsErrorAndReopens();
};

void ComChannelTest::opensAndTalks_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("device name under /dev") << "name";
    QTest::newRow("device path") << "path";
    QTest::newRow("link path") << "link";
    QTest::newRow("name with blanks around") << "blanks";
}

void ComChannelTest::opensAndTalks()
{
    QFETCH(QString, how);
    ModemSim sim;
    QVERIFY(sim.start());
    QString name = how == "name"   ? sim.portName()
                   : how == "path" ? sim.port()
                   : how == "link" ? sim.link()
                                   : sim.portName();
    QVERIFY(name.startsWith(how == "name" || how == "blanks" ? "pts/" : "/"));
    if (how == "blanks")
        name = "  " + name + " ";

    ComChannel channel;
    QVERIFY2(channel.OpenCom(name), qPrintable(channel.lastError()));
    QVERIFY(channel.isOpen());
    QCOMPARE(channel.portName(), name.trimmed()); // kept whole, never cut
    QVERIFY(roundTrip(channel, "AT"));
    QCOMPARE(channel.strComRecv(), "AT\r" + kOk); // the echo, then the answer
    QVERIFY(roundTrip(channel, "ATE0"));
    QCOMPARE(channel.strComRecv(), "ATE0\r" + kOk);
    QVERIFY(roundTrip(channel, "AT+CGMI"));
    QCOMPARE(channel.strComRecv(), "\r\nSIMCOM_Ltd\r\n" + kOk);
    QCOMPARE(sim.commands(), QStringList({"AT", "ATE0", "AT+CGMI"}));
    QVERIFY(!channel.blnComError());
}

void ComChannelTest::openFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no such device") << "ttyNOSUCH9";
    QTest::newRow("no such path") << "/nonexistent/modem";
    QTest::newRow("not a terminal") << "/dev/null";
    QTest::newRow("empty") << "";
}

void ComChannelTest::openFails()
{
    QFETCH(QString, name);
    ComChannel channel;
    QSignalSpy errors(&channel, &ComPort::comError);
    QVERIFY(!channel.OpenCom(name));
    QVERIFY(!channel.isOpen());
    QVERIFY(!channel.lastError().isEmpty());
    // A port that cannot be opened is the caller's to report, not a broken link.
    QVERIFY(!channel.blnComError());
    QCOMPARE(errors.count(), 0);
    QVERIFY(!channel.WriteCom("AT\r"));
}

void ComChannelTest::secondOpenOfOnePortRefused_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("name, then path") << "name"
                                     << "path";
    QTest::newRow("link, then path") << "link"
                                     << "path";
    QTest::newRow("path, then link") << "path"
                                     << "link";
}

// Never two senders on one modem, however the port is named.
void ComChannelTest::secondOpenOfOnePortRefused()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    ModemSim sim;
    QVERIFY(sim.start());
    const auto nameBy = [&](const QString& how) {
        return how == "name" ? sim.portName() : how == "link" ? sim.link() : sim.port();
    };
    ComChannel one, two;
    QVERIFY(one.OpenCom(nameBy(first)));
    QVERIFY(!two.OpenCom(nameBy(second)));
    QVERIFY(roundTrip(one, "AT"));
    one.CloseCom();
    QVERIFY(two.OpenCom(nameBy(second)));
}

// A sender killed while it had the port leaves its lock file behind; the next one must still get the port.
void ComChannelTest::staleLockOfDeadSenderIgnored()
{
    ModemSim sim;
    QVERIFY(sim.start());
    ComChannel channel;
    QVERIFY(channel.OpenCom(sim.portName()));
    // Find the lock the open made, in whichever of the usual folders the system keeps locks.
    const QString lockName = "LCK.." + sim.portName().replace('/', '_');
    QString lockPath;
    for (const char* dir :
         {"/var/lock", "/run/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp", "/var/tmp"}) {
        if (QFileInfo::exists(QString(dir) + '/' + lockName)) {
            lockPath = QString(dir) + '/' + lockName;
            break;
        }
    }
    if (lockPath.isEmpty())
        QSKIP("this system keeps no lock files for serial ports");
    QFile lock(lockPath);
    QVERIFY(lock.open(QIODevice::ReadOnly));
    QByteArrayList lines = lock.readAll().split('\n');
    lock.close();
    channel.CloseCom();
    QVERIFY(!QFileInfo::exists(lockPath));

    // The same lock, left by a process that has ended.
    QProcess gone;
    gone.start("true", {});
    QVERIFY(gone.waitForStarted(5000));
    const qint64 pid = gone.processId();
    QVERIFY(gone.waitForFinished(5000));
    lines[0] = QByteArray::number(pid);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(lines.join('\n'));
    lock.close();
    QVERIFY2(channel.OpenCom(sim.portName()), qPrintable(channel.lastError()));
    QVERIFY(roundTrip(channel, "AT"));
}

void ComChannelTest::receiveGathersUntilNextCommand()
{
    ModemSim sim;
    QVERIFY(sim.start({"--ring-every", "100"}));
    ComChannel channel;
    QSignalSpy received(&channel, &ComPort::received);
    QVERIFY(channel.OpenCom(sim.portName()));
    // Unsolicited lines collect without any command.
    QTRY_VERIFY_WITH_TIMEOUT(channel.strComRecv().count("\r\nRING\r\n") >= 2, 5000);
    QVERIFY(received.count() >= 1);
    // A write alone keeps what was there and adds the answer.
    QVERIFY(channel.WriteCom("AT\r"));
    QTRY_VERIFY_WITH_TIMEOUT(channel.strComRecv().contains("AT\r" + kOk), 5000);
    QVERIFY(channel.strComRecv().startsWith("\r\nRING\r\n"));
    // The next command starts from an empty receive text.
    QVERIFY(channel.sendCommand("ATE0\r"));
    QVERIFY(channel.strComRecv().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(channel.strComRecv().contains(kOk), 5000);
    QVERIFY(!channel.strComRecv().contains("AT\r\r\nOK"));
}

void ComChannelTest::writeWhileOutstandingDropsText()
{
    ModemSim sim;
    QVERIFY(sim.start());
    ComChannel channel;
    QVERIFY(channel.OpenCom(sim.portName()));
    QVERIFY(channel.sendCommand("AT\r"));
    QVERIFY(channel.writePending());
    QVERIFY(channel.WriteCom("ATE0\r")); // reported as done, written never
    QTRY_VERIFY_WITH_TIMEOUT(!channel.writePending(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(channel.strComRecv().contains(kOk), 5000);
    QTest::qWait(300);
    QCOMPARE(sim.commands(), QStringList{"AT"});
    // Once the write has gone out the next one goes.
    QVERIFY(roundTrip(channel, "AT+CGMI"));
    // A command's purge drops a write still waiting to go, so the command itself is written.
    QVERIFY(channel.WriteCom("AT+CMGF=0\r"));
    QVERIFY(channel.sendCommand("AT+CMGF=1\r"));
    QTRY_VERIFY_WITH_TIMEOUT(channel.strComRecv().contains(kOk), 5000);
    QTest::qWait(300);
    QCOMPARE(sim.commands(), QStringList({"AT", "AT+CGMI", "AT+CMGF=1"}));
}

void ComChannelTest::closeWhenIdle_data()
{
    QTest::addColumn<bool>("writing");
    QTest::newRow("nothing outstanding: closes at once") << false;
    QTest::newRow("write outstanding: closes when it is done") << true;
}

void ComChannelTest::closeWhenIdle()
{
    QFETCH(bool, writing);
    ModemSim sim;
    QVERIFY(sim.start());
    ComChannel channel;
    QSignalSpy closed(&channel, &ComPort::comClosed);
    QVERIFY(channel.OpenCom(sim.portName()));
    if (writing)
        QVERIFY(channel.sendCommand("AT\r"));
    channel.CloseComWhenIdle();
    QCOMPARE(channel.isOpen(), writing);
    QCOMPARE(channel.blnComCloseReq(), writing);
    QTRY_VERIFY_WITH_TIMEOUT(!channel.isOpen(), 5000);
    QVERIFY(!channel.blnComCloseReq());
    QCOMPARE(closed.count(), 1);
    QVERIFY(!channel.blnComError());
    if (writing) // the command was written whole before the port closed
        QTRY_COMPARE_WITH_TIMEOUT(sim.commands(), QStringList{"AT"}, 5000);
    channel.CloseComWhenIdle(); // closed already: nothing
    QCOMPARE(closed.count(), 1);
}

void ComChannelTest::vanishingPortSetsErrorAndReopens()
{
    ModemSim sim;
    QVERIFY(sim.start({"--hangup-after-pdus", "0", "--return-after", "1"}));
    ComChannel channel;
    QSignalSpy errors(&channel, &ComPort::comError);
    QVERIFY(channel.OpenCom(sim.link()));
    QVERIFY(roundTrip(channel, "AT"));
    // The modem goes away in the middle of a send.
    QVERIFY(channel.sendCommand("AT+CMGS=21\r"));
    QVERIFY(sim.waitForHangup());
    QTRY_VERIFY_WITH_TIMEOUT(channel.blnComError(), 5000);
    QCOMPARE(errors.count(), 1);
    QVERIFY(!channel.isOpen());
    QVERIFY(!channel.WriteCom("AT\r"));
    QVERIFY(!channel.lastError().isEmpty());
    channel.clearComError();
    // It comes back under the same name and is opened again.
    QVERIFY(sim.waitForReturn());
    QVERIFY2(channel.OpenCom(sim.link()), qPrintable(channel.lastError()));
    QVERIFY(roundTrip(channel, "AT"));
    QVERIFY(!channel.blnComError());
    QCOMPARE(errors.count(), 1);
}

QTEST_GUILESS_MAIN(ComChannelTest)
#include "tst_com_channel.moc"
