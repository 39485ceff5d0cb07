#pragma once

#include "sms/com_port.h"
#include "sms/sms_clock.h"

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

// A port that answers at once, like a modem in PDU mode: OK to commands, the prompt after AT+CMGS, +CMGS and
// OK after a PDU. `answer` may be replaced to misbehave; it gets the command without its line end (a PDU
// without its Ctrl-Z) and returns what the device sends back (empty: silence).
class FakeModem : public ComPort
{
public:
    QStringList commands; // every command written, without its line end
    bool opens = true;
    bool writes = true;
    int opened = 0;
    std::function<QString(const QString&)> answer = standardAnswer;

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

    bool OpenCom(const QString&) override
    {
        if (!opens)
            return false;
        open_ = true;
        ++opened;
        return true;
    }
    void CloseCom() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void PurgeCom(bool, bool) override {}
    bool WriteCom(const QString& text) override
    {
        if (!open_ || !writes)
            return false;
        QString command = text;
        command.chop(1); // the carriage return, or the Ctrl-Z after a PDU
        commands << command;
        appendReceived(answer(command));
        return true;
    }
    bool writePending() const override { return false; }

    // The link breaks as a read failure would break it.
    void breakLink() { failed(); }

    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& c : commands)
            n += c.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    bool open_ = false;
};

} // namespace zuke::test
