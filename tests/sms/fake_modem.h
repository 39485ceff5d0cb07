#pragma once

#include "fake_com_port.h"
#include "sms/sms_clock.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>

namespace zuke::test {

// A clock that moves only when told: both the date-time and the millisecond count.
class ManualClock : public SmsClock
{
public:
    explicit ManualClock(const QDateTime& at) : at_(at) {}
    QDateTime now() const override { return at_; }
    qint64 tickMs() const override { return tick_; }
    void advance(qint64 ms)
    {
        at_ = at_.addMSecs(ms);
        tick_ += ms;
    }
    void set(const QDateTime& at) { at_ = at; }

private:
    QDateTime at_;
    qint64 tick_ = 1000000;
};

// The fake port (FakeComPort) playing a modem in PDU mode: OK to commands, the prompt after AT+CMGS, +CMGS and
// OK after a PDU, each answer delivered on the next turn of the event loop as a real port's would be. `reply`
// may be replaced to misbehave; it gets the command without its line end (a PDU without its Ctrl-Z) and
// returns what the device sends back (empty: silence).
class FakeModem : public FakeComPort
{
public:
    QStringList commands; // every command that reached the device, without its line end
    int opened = 0;
    std::function<QString(const QString&)> reply = standardAnswer;

    FakeModem()
    {
        answer = [this](const QString& text) {
            QString command = text;
            command.chop(1); // the carriage return, or the Ctrl-Z after a PDU
            commands << command;
            return reply(command);
        };
    }

    static QString ok() { return QStringLiteral("\r\nOK\r\n"); }
    static QString error() { return QStringLiteral("\r\nERROR\r\n"); }
    // Anything but an AT command (the set-up's first begins with ESC) is a PDU.
    static bool isPdu(const QString& command)
    {
        return !command.startsWith(QLatin1String("AT")) && !command.startsWith(QChar(0x1b));
    }
    static QString standardAnswer(const QString& command)
    {
        if (command.startsWith(QLatin1String("AT+CMGS=")))
            return QStringLiteral("\r\n> ");
        if (isPdu(command))
            return QStringLiteral("\r\n+CMGS: 1\r\n") + ok();
        return ok();
    }

    bool OpenCom(const QString& portName) override
    {
        const bool ok = FakeComPort::OpenCom(portName);
        opened += ok ? 1 : 0;
        return ok;
    }

    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& c : commands)
            n += c.startsWith(prefix) ? 1 : 0;
        return n;
    }
};

// One step of the engine as its timer gives it: first what the event loop has to deliver (the device's answers),
// then the tick.
template <class Engine> void stepEngine(Engine& engine)
{
    QCoreApplication::processEvents();
    engine.engineTick();
}

} // namespace zuke::test
