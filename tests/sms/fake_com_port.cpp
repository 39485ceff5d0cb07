/*
 * Simulates a serial port for tests, logging each open, close, purge and write as text in calls.
 * With holdWrites set, a write stays pending until finishWrite or a transmit purge, and an
 * optional answer callback supplies replies delivered asynchronously.
 */
#include "fake_com_port.h"

#include <QPointer>
#include <QTimer>

namespace zuke::test {

bool FakeComPort::OpenCom(const QString& portName)
{
    // Reopening closes first, so an already open port logs "close" and emits comClosed.
    CloseCom();
    calls << QStringLiteral("open ") + portName;
    open_ = openSucceeds;
    pending_ = false;
    return open_;
}

void FakeComPort::CloseCom()
{
    if (!open_)
        return;
    calls << QStringLiteral("close");
    open_ = false;
    pending_ = false;
    Q_EMIT comClosed();
}

void FakeComPort::PurgeCom(bool receive, bool transmit)
{
    if (!open_)
        return;
    if (receive)
        calls << QStringLiteral("purge receive");
    if (transmit) {
        calls << QStringLiteral("purge transmit");
        pending_ = false;
    }
}

bool FakeComPort::WriteCom(const QString& text)
{
    // While a write is held, later writes report success but are not logged.
    if (pending_)
        return true;
    if (!open_ || !writeSucceeds)
        return false;
    calls << QStringLiteral("write ") + text;
    pending_ = holdWrites;
    if (answer) {
        const QString reply = answer(text);
        if (!reply.isEmpty()) {
            QPointer<FakeComPort> self(this);
            // The reply arrives on a later event-loop turn; QPointer and isOpen drop it if the
            // port was destroyed or closed meanwhile.
            QTimer::singleShot(0, this, [self, reply] {
                if (self && self->isOpen())
                    self->appendReceived(reply);
            });
        }
    }
    return true;
}

QStringList FakeComPort::written() const
{
    QStringList out;
    for (const QString& call : calls)
        if (call.startsWith(QLatin1String("write ")))
            out << call.mid(6);
    return out;
}

void FakeComPort::finishWrite()
{
    // Cleared first so a write issued from writeFinished is accepted rather than silently
    // swallowed.
    pending_ = false;
    writeFinished();
}

} // namespace zuke::test
