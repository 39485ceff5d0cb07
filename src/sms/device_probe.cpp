#include "sms/device_probe.h"

#include "sms/com_port.h"
#include "sms/pdu.h"
#include "sms/sms_clock.h"

#include <algorithm>

namespace zuke {

namespace {

const QString kOk = QStringLiteral("\r\nOK\r\n");
const QString kError = QStringLiteral("\r\nERROR\r\n");
const QString kPrompt = QStringLiteral("\r\n> ");
const QString kCrLf = QStringLiteral("\r\n");
const QChar kCtrlZ(0x1A);
const int kModelLength = 16;
// ESC first: a device left waiting for a PDU (a detection or a sender stopped after AT+CMGS) drops it and reads
// the AT; a device in command mode ignores what comes before "AT".
const QString kFirstCommand = QStringLiteral("\x1b") + QStringLiteral("AT\r");

} // namespace

DeviceProbe::DeviceProbe(std::unique_ptr<ComPort> channel, const QString& portName, const QString& testNumber,
                         SmsClock& clock, SharedDeadline& deadline, const ProbeTimings& timings, QObject* parent)
    : QObject(parent), channel_(std::move(channel)), port_(portName), testNumber_(testNumber), clock_(clock),
      deadline_(deadline), timings_(timings)
{
    TimerComm_.setObjectName(QStringLiteral("TimerComm"));
    TimerApp_.setObjectName(QStringLiteral("TimerApp"));
    TimerComm_.setInterval(timings_.commMs);
    TimerApp_.setInterval(timings_.appMs);
    connect(&TimerComm_, &QTimer::timeout, this, &DeviceProbe::commTick);
    connect(&TimerApp_, &QTimer::timeout, this, &DeviceProbe::appTick);
    // A port that breaks (unplugged, the Bluetooth link lost) ends its probe at once.
    connect(channel_.get(), &ComPort::comError, this, [this] { finish(Failed); });
}

DeviceProbe::~DeviceProbe()
{
    channel_->disconnect(this);
    channel_->CloseCom();
}

void DeviceProbe::start()
{
    TimerComm_.start();
    TimerApp_.start();
}

QString DeviceProbe::testText(int which, const QString& model)
{
    return QStringLiteral("金橘子房屋出租管理手机/短信猫短信测试") + QString::number(which) + QLatin1Char(':') + model;
}

bool DeviceProbe::write(const QString& text, int deadlineMs)
{
    const bool ok = channel_->sendCommand(text);
    // A later write never pulls the shared deadline in: a test message another port is waiting for keeps
    // its 8 s while a third port writes its next short command.
    deadline_.atMs = std::max(deadline_.atMs, clock_.tickMs() + deadlineMs);
    if (!ok)
        finish(Failed); // the port refused the write: it is broken or gone
    return ok;
}

DeviceProbe::Answer DeviceProbe::answer(const QString& wanted) const
{
    const QString& recv = channel_->strComRecv();
    if (recv.contains(wanted))
        return Answer::Ok;
    if (recv.contains(kError))
        return Answer::Error;
    return clock_.tickMs() >= deadline_.atMs ? Answer::TimedOut : Answer::None;
}

// Test message 1 is announced at the standard length; test message 2, after a refusal, at one more, as some
// phones want.
bool DeviceProbe::announce(int which)
{
    const PduTel tel = GetPduTel(testNumber_);
    const int length = GetCmgsLength(tel.digits, testText(which, model_), QStringLiteral("0")) + (which == 2 ? 1 : 0);
    return write(QStringLiteral("AT+CMGS=") + QString::number(length) + QLatin1Char('\r'), timings_.commandMs);
}

// The answer to AT+CGMI: the first line after the first line end, without blanks.
void DeviceProbe::takeModelName()
{
    const QString& recv = channel_->strComRecv();
    const qsizetype first = recv.indexOf(kCrLf);
    const qsizetype from = first < 0 ? 0 : first + kCrLf.size();
    const qsizetype to = recv.indexOf(kCrLf, from);
    QString model = recv.mid(from, to < 0 ? -1 : to - from);
    model.removeIf([](QChar c) { return c.isSpace(); });
    model_ = model.left(kModelLength);
}

void DeviceProbe::appTick()
{
    if (result_ != Running)
        return;
    const auto pdu = [this](int which) {
        const PduTel tel = GetPduTel(testNumber_);
        return write(BuildSubmitPdu(tel.digits, tel.type, testText(which, model_)) + kCtrlZ, timings_.longMs);
    };
    const auto next = [this](bool written, int step) {
        if (written)
            step_ = step;
    };
    if (step_ == 0) {
        next(write(kFirstCommand, timings_.commandMs), 1);
        return;
    }
    const bool wantsPrompt = step_ == 6 || step_ == 8;
    const Answer a = answer(wantsPrompt ? kPrompt : kOk);
    if (a == Answer::None)
        return;
    switch (step_) {
    case 1:
    case 2:
    case 3:
    case 4: {
        if (a != Answer::Ok) {
            end(Failed);
            return;
        }
        if (step_ == 3)
            takeModelName();
        static const QString commands[] = {QStringLiteral("ATE0\r"), QStringLiteral("AT+CGMI\r"),
                                           QStringLiteral("AT+CMGF=0\r"), QStringLiteral("AT+CNMI=0,0,0,0,0\r")};
        next(write(commands[step_ - 1], timings_.commandMs), step_ + 1);
        return;
    }
    case 5: // some devices refuse AT+CNMI and send all the same
        if (a == Answer::TimedOut)
            end(Failed);
        else
            next(announce(1), 6);
        return;
    case 6:
    case 8:
        if (a != Answer::Ok)
            end(Failed);
        else
            next(pdu(step_ == 6 ? 1 : 2), step_ + 1);
        return;
    case 7:
        firstTestAccepted_ = a == Answer::Ok;
        if (firstTestAccepted_)
            next(write(QStringLiteral("AT+CMGL=0\r"), timings_.longMs), 9);
        else
            next(announce(2), 8);
        return;
    case 9:
        if (a == Answer::Ok) {
            quirk_ = firstTestAccepted_ ? QStringLiteral("0") : QStringLiteral("2");
            end(Passed);
        } else if (firstTestAccepted_) {
            quirk_ = QStringLiteral("1"); // sends, but cannot list its messages
            end(Passed);
        } else {
            end(Failed);
        }
        return;
    default:
        end(Failed);
    }
}

// The dialogue is over; the port closes once a write still going out has gone.
void DeviceProbe::end(Result result)
{
    TimerApp_.stop();
    if (channel_->writePending())
        pendingFinish_ = result;
    else
        finish(result);
}

void DeviceProbe::commTick()
{
    if (pendingFinish_ != Running && !channel_->writePending())
        finish(pendingFinish_);
}

void DeviceProbe::finish(Result result)
{
    if (result_ != Running)
        return;
    result_ = result;
    pendingFinish_ = Running;
    TimerApp_.stop();
    TimerComm_.stop();
    channel_->CloseCom();
    Q_EMIT finished();
}

} // namespace zuke
