/*
 * Carries the ComPort operations over a QSerialPort. OpenCom sets the line and opens the port.
 * Three port signals feed the shared ComPort base: read data goes to appendReceived, a drained
 * write to writeFinished, and a real failure to failed. The opening_ and closing_ flags mark the
 * spans where port errors are expected. During them onError stays silent, and OpenCom or CloseCom
 * deal with the outcome instead.
 */
#include "sms/com_channel.h"

#include <QFileInfo>

namespace zuke {

ComChannel::ComChannel(QObject* parent) : ComPort(parent)
{
    connect(&port_, &QSerialPort::readyRead, this, &ComChannel::onReadyRead);
    connect(&port_, &QSerialPort::bytesWritten, this, &ComChannel::onBytesWritten);
    connect(&port_, &QSerialPort::errorOccurred, this, &ComChannel::onError);
}

ComChannel::~ComChannel()
{
    // Disconnecting first keeps the close from calling back into handlers of a channel that is
    // being destroyed.
    port_.disconnect(this);
    port_.close();
}

QString ComChannel::devicePath(const QString& portName)
{
    const QString name = portName.trimmed();
    // Blanks are trimmed first, so " ttyUSB0 " becomes "/dev/ttyUSB0".
    if (name.startsWith(QLatin1Char('/')))
        return name;
    return QStringLiteral("/dev/") + name;
}

bool ComChannel::OpenCom(const QString& portName)
{
    // Closing an open port emits comClosed, which also clears the base's pending close request.
    CloseCom();
    name_ = portName.trimmed();
    lastError_.clear();
    if (name_.isEmpty()) {
        lastError_ = QStringLiteral("no port name");
        return false;
    }
    // The device behind a link, so that the port's lock is the same whichever name opened it.
    const QString path = devicePath(name_);
    // canonicalFilePath is empty when the path does not exist. The path as given is then opened,
    // so the open itself reports the failure.
    const QString device = QFileInfo(path).canonicalFilePath();
    port_.setPortName(device.isEmpty() ? path : device);
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    // While opening_ is set, onError ignores port errors, so a failed open is reported only
    // through lastError_ and the false return.
    opening_ = true;
    const bool ok = port_.open(QIODevice::ReadWrite);
    opening_ = false;
    if (!ok) {
        lastError_ = port_.errorString();
        port_.clearError();
        return false;
    }
    port_.clearError(); // a refused setting or pin signal while opening is no fault
    return true;
}

void ComChannel::CloseCom()
{
    // closing_ stops a nested call from closing again while a close is already under way.
    if (!port_.isOpen() || closing_)
        return;
    closing_ = true; // a port that is gone may also fail to close: that is no second fault
    port_.close();
    port_.clearError();
    closing_ = false;
    Q_EMIT comClosed();
}

bool ComChannel::isOpen() const
{
    return port_.isOpen();
}

void ComChannel::PurgeCom(bool receive, bool transmit)
{
    if (!port_.isOpen())
        return;
    if (receive && transmit)
        port_.clear(QSerialPort::AllDirections);
    else if (receive)
        port_.clear(QSerialPort::Input);
    else if (transmit)
        port_.clear(QSerialPort::Output);
}

bool ComChannel::WriteCom(const QString& text)
{
    // This is checked before isOpen because writePending is false on a closed port, so a closed
    // port still reaches the false return.
    if (writePending())
        return true;
    if (!port_.isOpen())
        return false;
    const QByteArray bytes = text.toLatin1();
    // toLatin1 gives one byte per character. A short count from write is treated as a refused
    // write.
    if (port_.write(bytes) != bytes.size()) {
        lastError_ = port_.errorString();
        port_.clearError();
        return false;
    }
    return true;
}

bool ComChannel::writePending() const
{
    return port_.isOpen() && port_.bytesToWrite() > 0;
}

void ComChannel::onReadyRead()
{
    appendReceived(QString::fromLatin1(port_.readAll()));
}

void ComChannel::onBytesWritten()
{
    // bytesWritten can fire once per chunk. The base is told only when nothing is left to write.
    if (!writePending())
        writeFinished();
}

void ComChannel::onError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
    case QSerialPort::UnsupportedOperationError: // pin signals on a pseudo-terminal, and the like
        return;
    default:
        break;
    }
    // An error on a port that is closed, or is opening or closing, is expected. Only an error on a
    // port that is open and settled counts as a break.
    if (opening_ || closing_ || !port_.isOpen())
        return; // OpenCom reports its own failure
    lastError_ = port_.errorString();
    // failed closes the port, sets the base's error flag and emits comError.
    failed();
}

} // namespace zuke
