#pragma once

#include "sms/com_port.h"

#include <QSerialPort>

namespace zuke {

// The link to a phone or GSM modem over a serial port (a cable, a USB modem, a Bluetooth serial channel or
// a pseudo-terminal), event-driven on the thread that owns it.
//
// Port names are device names under /dev, kept whole: "ttyUSB0", "ttyACM0", "rfcomm0", "pts/7". A name that
// begins with "/" is a path used as it stands, such as a udev link "/dev/gsm0"; blanks around a name are
// ignored. Line settings are 9600 8N1 without flow control. DTR and RTS are left as the system raises them
// on open; a pin-signal operation the port does not support (pseudo-terminals and some USB adapters have
// none) is not an error. The port is opened exclusively, so a
// second channel (in this or another process) cannot open a port that one already has, whether it names
// the device or a link to it.
//
// Bytes are taken as Latin-1 both ways: everything written and every answer looked for is ASCII, and a byte
// never depends on the bytes of the next read.
class ComChannel : public ComPort
{
    Q_OBJECT
public:
    explicit ComChannel(QObject* parent = nullptr);
    ~ComChannel() override;

    bool OpenCom(const QString& portName) override;
    void CloseCom() override;
    bool isOpen() const override;
    void PurgeCom(bool receive, bool transmit) override;
    bool WriteCom(const QString& text) override;
    bool writePending() const override;

    // The name given to the last OpenCom, whole; "/dev/..." is what was opened for a bare name.
    QString portName() const { return name_; }
    // The system's words for the last failure to open or the last break, for a status text or a log.
    QString lastError() const { return lastError_; }

    // "ttyUSB0" -> "/dev/ttyUSB0"; "/dev/gsm0" stays as it is.
    static QString devicePath(const QString& portName);

private:
    void onReadyRead();
    void onBytesWritten();
    void onError(QSerialPort::SerialPortError error);

    QSerialPort port_;
    QString name_;
    QString lastError_;
    bool opening_ = false;
    bool closing_ = false;
};

} // namespace zuke
