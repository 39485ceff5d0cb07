// The rules every serial link shares, whatever carries the bytes: the order of a command, the receive text,
// the close request and a broken link.
#include "fake_com_port.h"

#include <QSignalSpy>
#include <QTest>

using namespace zuke;
using zuke::test::FakeComPort;

class ComPortTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandPurgesEmptiesThenWrites();
    void commandOnClosedPortFails();
    void closeWhenIdle_data();
    void closeWhenIdle();
    void closeRequestEndsWithThePort();
    void brokenLinkClosesAndFlags();
};

void ComPortTest::commandPurgesEmptiesThenWrites()
{
    FakeComPort port;
    QVERIFY(port.OpenCom("ttyUSB0"));
    port.receive("\r\nRING\r\n");
    port.receive("\r\n+CMTI: \"SM\",1\r\n");
    QCOMPARE(port.strComRecv(), "\r\nRING\r\n\r\n+CMTI: \"SM\",1\r\n"); // gathered, nothing lost
    QVERIFY(port.sendCommand("AT\r"));
    QCOMPARE(port.calls, QStringList({"open ttyUSB0", "purge receive", "purge transmit", "write AT\r"}));
    QVERIFY(port.strComRecv().isEmpty());
}

void ComPortTest::commandOnClosedPortFails()
{
    FakeComPort port;
    QVERIFY(!port.sendCommand("AT\r"));
    QVERIFY(port.written().isEmpty());
}

void ComPortTest::closeWhenIdle_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("writing");
    QTest::addColumn<bool>("closedAtOnce");
    QTest::newRow("open, idle") << true << false << true;
    QTest::newRow("open, write outstanding") << true << true << false;
    QTest::newRow("closed") << false << false << true;
}

void ComPortTest::closeWhenIdle()
{
    QFETCH(bool, open);
    QFETCH(bool, writing);
    QFETCH(bool, closedAtOnce);
    FakeComPort port;
    port.holdWrites = true;
    QSignalSpy closed(&port, &ComPort::comClosed);
    if (open)
        QVERIFY(port.OpenCom("pts/3"));
    if (writing)
        QVERIFY(port.WriteCom("AT\r"));

    port.CloseComWhenIdle();
    QCOMPARE(!port.isOpen(), closedAtOnce);
    QCOMPARE(port.blnComCloseReq(), !closedAtOnce);
    if (!closedAtOnce) {
        port.receive("AT\r"); // a read finishing does not close: only the end of the write
        QVERIFY(port.isOpen());
        port.finishWrite();
        QVERIFY(!port.isOpen());
        QVERIFY(!port.blnComCloseReq());
    }
    QCOMPARE(closed.count(), open ? 1 : 0);
    QVERIFY(!port.blnComError());
}

// A request left over from a port closed by other means must not close the next one.
void ComPortTest::closeRequestEndsWithThePort()
{
    FakeComPort port;
    port.holdWrites = true;
    QVERIFY(port.OpenCom("pts/3"));
    QVERIFY(port.WriteCom("AT\r"));
    port.CloseComWhenIdle();
    port.CloseCom();
    QVERIFY(port.OpenCom("pts/3"));
    QVERIFY(!port.blnComCloseReq());
    QVERIFY(port.WriteCom("AT\r"));
    port.finishWrite();
    QVERIFY(port.isOpen());
}

void ComPortTest::brokenLinkClosesAndFlags()
{
    FakeComPort port;
    QSignalSpy errors(&port, &ComPort::comError);
    QSignalSpy closed(&port, &ComPort::comClosed);
    QVERIFY(port.OpenCom("ttyACM0"));
    port.holdWrites = true;
    QVERIFY(port.WriteCom("AT\r"));
    port.CloseComWhenIdle(); // a request pending when the link breaks is void
    port.breakLink();
    QVERIFY(!port.isOpen());
    QVERIFY(port.blnComError());
    QVERIFY(!port.blnComCloseReq());
    QCOMPARE(errors.count(), 1);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!port.sendCommand("AT\r"));
    // The flag stays until the owner has reacted, also across a new open.
    QVERIFY(port.OpenCom("ttyACM0"));
    QVERIFY(port.blnComError());
    port.clearComError();
    QVERIFY(!port.blnComError());
}

QTEST_GUILESS_MAIN(ComPortTest)
#include "tst_com_port.moc"
