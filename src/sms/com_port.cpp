/*
 * Holds the state every port implementation shares: the gathered receive text, the error flag and
 * the close-when-idle request. It also holds the steps built on that state. A close asked for
 * during a write is carried out when writeFinished finds nothing left to write, and a failure
 * drops any such request before closing.
 */
#include "sms/com_port.h"

namespace zuke {

ComPort::ComPort(QObject* parent) : QObject(parent)
{
    // A close request belongs to the port it was made for, however that port closed.
    connect(this, &ComPort::comClosed, this, [this] { closeReq_ = false; });
}

bool ComPort::sendCommand(const QString& text)
{
    // Both purges run before recv_ is emptied, so bytes left from an earlier exchange cannot mix
    // into the new command's answer.
    PurgeCom(true, false);
    PurgeCom(false, true);
    recv_.clear();
    return WriteCom(text);
}

void ComPort::CloseComWhenIdle()
{
    if (!isOpen())
        return;
    if (!writePending()) {
        closeReq_ = false;
        CloseCom();
        return;
    }
    closeReq_ = true;
}

void ComPort::appendReceived(const QString& text)
{
    if (text.isEmpty())
        return;
    recv_ += text;
    Q_EMIT received();
}

void ComPort::writeFinished()
{
    if (closeReq_ && !writePending()) {
        closeReq_ = false;
        CloseCom();
    }
}

void ComPort::failed()
{
    closeReq_ = false;
    CloseCom();
    comError_ = true;
    Q_EMIT comError();
}

} // namespace zuke
