#pragma once

#include <QObject>
#include <QString>

namespace zuke {

// The byte channel to a phone or GSM modem, as the send engine and device detection see it.
//
// Nothing here blocks: a write is handed over and finishes later, everything the device sends is gathered
// into strComRecv() as it arrives (received() tells), and a port that breaks closes itself, sets
// blnComError() and emits comError(). The owner polls strComRecv() on its own timer, or listens.
//
// ComChannel is the real one over a serial port; FakeComPort (tests/sms) answers as a test tells it. An
// implementation provides the six virtual operations, emits comClosed() whenever its port closes and reports
// through appendReceived(), writeFinished() and failed(); the command order, the receive text and the error
// and close-request flags below are shared.
class ComPort : public QObject
{
    Q_OBJECT
public:
    explicit ComPort(QObject* parent = nullptr);

    // Opens the port by name (see ComChannel for the names) at 9600 baud, 8 data bits, no parity, one stop
    // bit; an open port is closed first. False when the port cannot be opened.
    virtual bool OpenCom(const QString& portName) = 0;
    // Closes the port at once, dropping anything still to be written; never fails, harmless when closed.
    virtual void CloseCom() = 0;
    virtual bool isOpen() const = 0;
    // Discards what is queued in one or both directions (nothing when closed).
    virtual void PurgeCom(bool receive, bool transmit) = 0;
    // Starts writing text (ASCII; a PDU ends in the byte 0x1A). While an earlier write is still going out,
    // writes nothing and still returns true: the text is dropped. False when the port refuses the write
    // (closed or broken); the caller then closes the port and treats it as a lost link.
    virtual bool WriteCom(const QString& text) = 0;
    // True from a write that was handed over until its last byte has gone to the driver.
    virtual bool writePending() const = 0;

    // One command, always in this order: purge receive, purge transmit, empty strComRecv, WriteCom. The
    // transmit purge drops a write still waiting to go out, so the command itself is always written.
    bool sendCommand(const QString& text);

    // Everything received since it was last emptied: answers and unsolicited lines alike.
    const QString& strComRecv() const { return recv_; }
    void clearComRecv() { recv_.clear(); }

    // Set when a read or write failed and the port was closed; the engine clears it after reacting.
    bool blnComError() const { return comError_; }
    void clearComError() { comError_ = false; }

    // Closes now if no write is outstanding; otherwise sets blnComCloseReq and closes as soon as the write
    // finishes. Nothing when the port is closed. (Whether the engine is idle is the caller's to check.)
    void CloseComWhenIdle();
    bool blnComCloseReq() const { return closeReq_; }

Q_SIGNALS:
    void received();  // strComRecv() grew
    void comError();  // blnComError() was set; the port is closed
    void comClosed(); // the port was closed, for whatever reason (implementations must emit it)

protected:
    // For implementations: bytes arrived, a write finished, or the port broke.
    void appendReceived(const QString& text);
    void writeFinished();
    void failed();

private:
    QString recv_;
    bool comError_ = false;
    bool closeReq_ = false;
};

} // namespace zuke
