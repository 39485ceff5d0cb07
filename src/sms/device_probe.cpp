#include "sms/device_probe.h"

#include "sms/at_dialogue.h"
#include "sms/com_port.h"
#include "sms/pdu.h"
#include "sms/sms_clock.h"

#include <algorithm>
#include <iterator>

namespace zuke {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const int kModelLength = 16;

// The set-up commands after the first "AT", each written once the answer before it was OK.
struct ProbeCommand
{
    DeviceProbe::Step after; // the step whose OK it follows
    const char* text;
    DeviceProbe::Step awaits; // the step that waits for its own answer
};
using Step = DeviceProbe::Step;
const ProbeCommand kSetUp[] = {
    {Step::AwaitAt, "ATE0", Step::AwaitEcho},
    {Step::AwaitEcho, "AT+CGMI", Step::AwaitModel},
    {Step::AwaitModel, "AT+CMGF=0", Step::AwaitPduMode},
    {Step::AwaitPduMode, "AT+CNMI=0,0,0,0,0", Step::AwaitIndications},
};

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

at::Reply DeviceProbe::answer(const QString& wanted) const
{
    return at::recognise(channel_->strComRecv(), wanted, clock_.tickMs() >= deadline_.atMs).reply;
}

// Test message 1 is announced at the standard length; test message 2, after a refusal, at one more, as some
// phones want.
bool DeviceProbe::announce(int which)
{
    const PduTel tel = GetPduTel(testNumber_);
    const int length = GetCmgsLength(tel.digits, testText(which, model_), QStringLiteral("0")) + (which == 2 ? 1 : 0);
    return write(at::cmgs(length), timings_.commandMs);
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
        return write(at::pdu(BuildSubmitPdu(tel.digits, tel.type, testText(which, model_))), timings_.longMs);
    };
    const auto next = [this](bool written, Step step) {
        if (written)
            step_ = step;
    };
    if (step_ == Step::Start) {
        next(write(at::firstCommand(), timings_.commandMs), Step::AwaitAt);
        return;
    }
    const bool wantsPrompt = step_ == Step::AwaitPrompt1 || step_ == Step::AwaitPrompt2;
    const at::Reply a = answer(wantsPrompt ? at::promptText() : at::okText());
    if (a == at::Reply::None)
        return;
    const bool ok = a == at::Reply::Wanted;
    switch (step_) {
    case Step::AwaitAt:
    case Step::AwaitEcho:
    case Step::AwaitModel:
    case Step::AwaitPduMode: {
        if (!ok) {
            end(Failed);
            return;
        }
        if (step_ == Step::AwaitModel)
            takeModelName();
        const auto* c = std::find_if(std::begin(kSetUp), std::end(kSetUp),
                                     [this](const ProbeCommand& p) { return p.after == step_; });
        next(write(at::command(QLatin1String(c->text)), timings_.commandMs), c->awaits);
        return;
    }
    case Step::AwaitIndications: // some devices refuse AT+CNMI and send all the same
        if (a == at::Reply::TimedOut)
            end(Failed);
        else
            next(announce(1), Step::AwaitPrompt1);
        return;
    case Step::AwaitPrompt1:
    case Step::AwaitPrompt2:
        if (!ok)
            end(Failed);
        else
            next(pdu(step_ == Step::AwaitPrompt1 ? 1 : 2),
                 step_ == Step::AwaitPrompt1 ? Step::AwaitTest1 : Step::AwaitLast);
        return;
    case Step::AwaitTest1:
        firstTestAccepted_ = ok;
        if (firstTestAccepted_)
            next(write(at::command(QStringLiteral("AT+CMGL=0")), timings_.longMs), Step::AwaitLast);
        else
            next(announce(2), Step::AwaitPrompt2);
        return;
    case Step::AwaitLast: // the list after test message 1, or test message 2's answer
        if (ok) {
            quirk_ = firstTestAccepted_ ? QStringLiteral("0") : QStringLiteral("2");
            end(Passed);
        } else if (firstTestAccepted_) {
            quirk_ = QStringLiteral("1"); // sends, but cannot list its messages
            end(Passed);
        } else {
            end(Failed);
        }
        return;
    case Step::Start:
        break;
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
