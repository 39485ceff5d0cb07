#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace zuke::test {

// The modem simulator (modem_sim.py) in a child process, for tests that talk to a modem on a pseudo-terminal.
//
//     ModemSim sim;
//     QVERIFY(sim.start({"--cnmi-error"}));
//     channel.OpenCom(sim.link());          // or sim.portName(): "pts/7"
//     ...
//     QCOMPARE(sim.pdus().size(), 3);       // every PDU it received, decoded
//
// Its port is always reachable through link(), a symbolic link in a folder of its own that follows the port
// when the simulator hangs up and comes back (--hangup-after-pdus, --return-after). The flags are those of
// modem_sim.py; --port-file, --link and --log are the fixture's.
class ModemSim
{
public:
    ModemSim();
    ~ModemSim(); // stops the simulator

    // Starts it and waits (up to timeoutMs) until its port is there. False, with a warning, when it is not.
    bool start(const QStringList& flags = {}, int timeoutMs = 15000);
    // SIGTERM, and a wait until it has gone; its link is removed. Harmless when it is not running.
    void stop();
    bool isRunning() const;

    // The port's current device path ("/dev/pts/7"), its name as a port name ("pts/7") and the stable link.
    QString port() const;
    QString portName() const;
    QString link() const { return dir_.filePath(QStringLiteral("modem")); }

    // Waits (processing events) until the simulator has hung up, or until its port is back.
    bool waitForHangup(int timeoutMs = 10000) const;
    bool waitForReturn(int timeoutMs = 10000) const;

    // What it received so far, one entry per line of its log (see modem_sim.py).
    QList<QJsonObject> log() const;
    QStringList commands() const;                             // "AT", "ATE0", "AT+CMGS=21", ...
    QList<QJsonObject> pdus(bool acceptedOnly = false) const; // {"pdu", "number", "text", "accepted", ...}
    // Waits (processing events) until the log holds at least count PDUs (accepted ones, if asked).
    bool waitForPdus(int count, bool acceptedOnly = false, int timeoutMs = 20000) const;
    // The reports it holds in its store (--stored-reports), by index, as its log last told.
    QList<int> storedReports() const;

    static QString script();
    static QString python();

private:
    QList<QJsonObject> entries(const QString& kind) const;

    QTemporaryDir dir_;
    QProcess process_;
};

} // namespace zuke::test
