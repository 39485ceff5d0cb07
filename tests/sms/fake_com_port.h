#pragma once

#include "sms/com_port.h"

#include <QStringList>
#include <functional>

namespace zuke::test {

// A serial link without a port, for tests of what drives one: it records every call, answers as told, and
// breaks on request.
//
//     FakeComPort port;
//     port.answer = [](const QString& written) { return written == "AT\r" ? "\r\nOK\r\n" : QString(); };
//     ... drive it ...
//     QCOMPARE(port.written(), QStringList({"AT\r", "ATE0\r"}));
class FakeComPort : public ComPort
{
    Q_OBJECT
public:
    using ComPort::ComPort;

    // Every call in order: "open pts/7", "close", "purge receive", "purge transmit", "write AT\r".
    QStringList calls;
    bool openSucceeds = true;
    bool writeSucceeds = true;
    // When set, a write stays outstanding until finishWrite().
    bool holdWrites = false;
    // The device's reply to each text written, delivered on the next turn of the event loop (empty: none).
    std::function<QString(const QString&)> answer;

    bool OpenCom(const QString& portName) override;
    void CloseCom() override;
    bool isOpen() const override { return open_; }
    void PurgeCom(bool receive, bool transmit) override;
    bool WriteCom(const QString& text) override;
    bool writePending() const override { return pending_; }

    // The texts that reached the device, in order.
    QStringList written() const;
    // The outstanding write completes.
    void finishWrite();
    // The device sends text on its own.
    void receive(const QString& text) { appendReceived(text); }
    // A read fails: the port closes and blnComError is set.
    void breakLink() { failed(); }

private:
    bool open_ = false;
    bool pending_ = false;
};

} // namespace zuke::test
