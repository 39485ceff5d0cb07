#include "sms/send_engine.h"

#include "core/database.h"
#include "core/session.h"
#include "sms/com_port.h"
#include "sms/pdu.h"
#include "sms/sms_clock.h"

#include <climits>

namespace zuke {

namespace {

const int kCommandDeadlineMs = 3000;
const int kPduDeadlineMs = 8000;
const int kQueuePauseSecs = 4;
const int kSetUpLimitSecs = 10;
const int kSendLimitSecs = 40;
const int kCard = 1;

const QString kOk = QStringLiteral("\r\nOK\r\n");
const QString kError = QStringLiteral("\r\nERROR\r\n");
const QString kPrompt = QStringLiteral("\r\n> ");

// The set-up sequence: each command is written on an even step and its answer looked for on the next.
// The first begins with ESC: a device still waiting for a PDU (its sender stopped after AT+CMGS, killed or
// unplugged) drops it and reads the AT; a device in command mode ignores what comes before "AT".
const QString kSetUpCommands[] = {QStringLiteral("\x1b"
                                                 "AT"),
                                  QStringLiteral("ATE0"), QStringLiteral("AT+CMGF=0"),
                                  QStringLiteral("AT+CNMI=0,0,0,0,0")};

QString cardText()
{
    return QStringLiteral("[卡1]");
}

} // namespace

SendEngine::SendEngine(Database& db, ComPort& channel, SmsClock& clock, QObject* parent)
    : QObject(parent), db_(db), channel_(channel), clock_(clock)
{
    TimerMainApp_.setObjectName(QStringLiteral("TimerMainApp"));
    tmrSjDxStack_.setObjectName(QStringLiteral("tmrSjDxStack"));
    TimerDx_.setObjectName(QStringLiteral("TimerDx"));
    setTimings(EngineTimings{});
    connect(&TimerMainApp_, &QTimer::timeout, this, &SendEngine::engineTick);
    connect(&tmrSjDxStack_, &QTimer::timeout, this, &SendEngine::queueTick);
    connect(&TimerDx_, &QTimer::timeout, this, &SendEngine::busyTick);
}

void SendEngine::setTimings(const EngineTimings& timings)
{
    TimerMainApp_.setInterval(timings.mainAppMs);
    tmrSjDxStack_.setInterval(timings.queueMs);
    TimerDx_.setInterval(timings.busyMs);
}

void SendEngine::StartDxEngine()
{
    link_.deviceName = settings_.DxUser.trimmed().left(16);
    link_.portName = settings_.DxUserCom.trimmed();
    link_.quirk = settings_.DxUserSjErr.text();
    setState(ComLink::Idle);
    link_.lastIdle = clock_.now().addSecs(-kQueuePauseSecs); // the queue may start at once
    TimerDx_.start();
}

void SendEngine::StopDxEngine()
{
    TimerDx_.stop();
    TimerMainApp_.stop();
    tmrSjDxStack_.stop();
}

void SendEngine::startQueue()
{
    tmrSjDxStack_.start();
}

void SendEngine::stopQueue()
{
    tmrSjDxStack_.stop();
}

bool SendEngine::portOpen() const
{
    return channel_.isOpen();
}

void SendEngine::CloseComWhenIdle()
{
    if (isIdle() && channel_.isOpen())
        channel_.CloseComWhenIdle();
}

void SendEngine::setState(int state)
{
    if (link_.state == state)
        return;
    link_.state = state;
    Q_EMIT stateChanged(state);
}

void SendEngine::StartDxSend(const DxStackEntry& entry, const QStringList& parts)
{
    link_.current = entry;
    link_.parts = parts;
    link_.lastPart = int(parts.size()) - 1;
    link_.currentPart = 0;
    link_.step = 0;
    link_.sendStart = clock_.now();
    link_.lastIdle = link_.sendStart;
    setState(ComLink::Sending);
    TimerMainApp_.start();
}

void SendEngine::engineTick()
{
    if (channel_.blnComError()) {
        ProcComInterrupt();
        return;
    }
    if (link_.state == ComLink::SettingUp)
        setUpStep();
    else if (link_.state == ComLink::Sending)
        sendStep();
}

bool SendEngine::write(const QString& text, int deadlineMs)
{
    const bool ok = channel_.sendCommand(text);
    stepDeadline_ = clock_.tickMs() + deadlineMs;
    return ok;
}

void SendEngine::writeFailed()
{
    channel_.CloseCom();
    ProcComInterrupt();
}

bool SendEngine::databaseHeld() const
{
    return longWork_ && longWork_->running();
}

SendEngine::Answer SendEngine::answer(const QString& wanted) const
{
    const QString& recv = channel_.strComRecv();
    if (recv.contains(wanted))
        return Answer::Ok;
    if (recv.contains(kError))
        return Answer::Error;
    return clock_.tickMs() >= stepDeadline_ ? Answer::TimedOut : Answer::None;
}

void SendEngine::setUpStep()
{
    const int step = link_.step;
    if (step % 2 == 0) {
        const QString command = kSetUpCommands[step / 2] + QLatin1Char('\r');
        if (step == 0 && !channel_.isOpen()) {
            if (!channel_.OpenCom(link_.portName)) {
                ProcComOverTimeOrOpenFailure(0);
                return;
            }
            if (!write(command, kCommandDeadlineMs))
                return; // the next tick writes again through the port just opened
        } else if (!write(command, kCommandDeadlineMs)) {
            writeFailed();
            return;
        }
        link_.step = step + 1;
        return;
    }
    const Answer a = answer(kOk);
    if (a == Answer::None)
        return;
    if (step == 7 && a == Answer::Error) { // some devices refuse AT+CNMI; they are set up all the same
        setUpComplete();
        return;
    }
    if (a == Answer::Ok) {
        if (step == 7)
            setUpComplete();
        else
            link_.step = step + 1;
        return;
    }
    if (step == 7)
        Q_EMIT faultText(QString());
    link_.step = step - 1;
    ProcComOverTimeOrOpenFailure(1);
}

void SendEngine::setUpComplete()
{
    link_.setUp = true;
    if (link_.sendWaiting) {
        link_.step = 0;
        link_.sendWaiting = false;
        link_.sendStart = clock_.now(); // the 40 s limit starts again
        setState(ComLink::Sending);
    } else {
        setState(ComLink::Idle);
        TimerMainApp_.stop();
    }
    Q_EMIT faultText(QString());
}

void SendEngine::sendStep()
{
    QString content;
    for (const QString& part : std::as_const(link_.parts))
        content += part.trimmed();
    const QString part = link_.parts.value(link_.currentPart).trimmed();
    const PduTel tel = GetPduTel(link_.current.strTel.trimmed());

    switch (link_.step) {
    case 0:
        if (!link_.setUp || !channel_.isOpen()) {
            setState(ComLink::SettingUp);
            link_.step = 0;
            link_.sendWaiting = true;
            link_.setUpStart = clock_.now();
            return;
        }
        if (!write(QStringLiteral("AT+CMGS=") + QString::number(GetCmgsLength(tel.digits, part, link_.quirk)) +
                       QLatin1Char('\r'),
                   kCommandDeadlineMs)) {
            writeFailed();
            return;
        }
        link_.step = 1;
        return;
    case 2:
        if (!write(BuildSubmitPdu(tel.digits, tel.type, part) + QChar(26), kPduDeadlineMs)) {
            writeFailed();
            return;
        }
        link_.step = 3;
        return;
    default:
        break;
    }
    const Answer a = answer(link_.step == 1 ? kPrompt : kOk);
    if (a == Answer::None)
        return;
    // A part sent, or the message given up, is recorded once long work is over; the answer stays in the
    // receive text until then, as nothing is written to the port meanwhile.
    const bool records = (a == Answer::Ok && link_.step == 3) ||
                         (a != Answer::Ok && link_.sendStart.secsTo(clock_.now()) >= kSendLimitSecs);
    if (records && databaseHeld())
        return;
    if (a == Answer::Ok) {
        if (link_.step == 1)
            link_.step = 2;
        else
            partSent(content);
        return;
    }
    link_.step = 0; // the part is tried again from AT+CMGS until the 40 s limit
    ProcDxSendOverTime(content);
}

void SendEngine::partSent(const QString& content)
{
    // Each part counts once, whatever happens to the parts after it.
    AddDxHaveSendToMdb(db_, kCard, clock_.now().date());
    if (link_.currentPart < link_.lastPart) {
        ++link_.currentPart;
        link_.step = 0;
        return;
    }
    recordSent(content);
}

void SendEngine::recordSent(const QString& content)
{
    const DxStackEntry& e = link_.current;
    const QString type = e.strType.trimmed();
    // The history row, the tenancy's reminded period and the queue row go together or not at all.
    db_.begin();
    const QString histFailure =
        SaveDxHist(db_, historyOf(e, content, link_.lastPart + 1, smsSentStatus(), QString()), clock_.now());
    if (!histFailure.isEmpty())
        Q_EMIT messageText(histFailure);
    Q_EMIT messageText(cardText() + type + QStringLiteral("发送成功"));
    const bool marked = type == reminderSmsType() && EditCzDxToMdb(db_, e.czID, e.intFeeType, e.datFeeQujian);
    const bool removed = DelDxStackFromMdb(db_, e.StackId);
    if (!(removed && (type == groupSmsType() || marked) && db_.commit())) {
        // A reminder that could not be marked is queued again by the next reminder scan; the entry goes.
        db_.rollback();
        DelDxStackFromMdb(db_, e.StackId);
    }
    resetMessage();
    TimerMainApp_.stop();
}

void SendEngine::resetMessage()
{
    link_.current = DxStackEntry{};
    link_.parts.clear();
    link_.lastPart = 0;
    link_.currentPart = 0;
    link_.sendWaiting = false;
    setState(ComLink::Idle);
}

DxHistRecord SendEngine::historyOf(const DxStackEntry& e, const QString& content, int parts, const QString& status,
                                   const QString& reason) const
{
    DxHistRecord r;
    r.strType = e.strType.trimmed();
    r.CzID = e.czID;
    r.intFeeType = e.intFeeType;
    r.datFeeQujian = e.datFeeQujian;
    r.strRoomNo = e.strRoomNo.trimmed();
    r.strTitle = e.strTitle.trimmed();
    r.strTel = e.strTel.trimmed();
    r.strContent = content;
    r.intDxNum = parts;
    r.strStatus = status;
    r.strFor = reason;
    return r;
}

void SendEngine::ProcComInterrupt()
{
    Q_EMIT messageText(interruptText());
    resetMessage();
    link_.lastIdle = clock_.now();
    channel_.clearComError();
    link_.setUp = false;
    TimerMainApp_.stop();
    Q_EMIT faultText(faultMarkText());
}

void SendEngine::ProcComOverTimeOrOpenFailure(int intMode)
{
    if (intMode == 1 && link_.setUpStart.secsTo(clock_.now()) < kSetUpLimitSecs)
        return; // the step set by the caller repeats the command
    Q_EMIT messageText(startFailureText());
    resetMessage();
    link_.lastIdle = clock_.now();
    link_.setUp = false;
    TimerMainApp_.stop();
    Q_EMIT faultText(faultMarkText());
}

void SendEngine::ProcDxSendOverTime(const QString& content)
{
    if (link_.sendStart.secsTo(clock_.now()) < kSendLimitSecs)
        return; // the caller has set step 0: the part is tried again
    const DxStackEntry& e = link_.current;
    // Removing the entry and recording the failure go together, so a crash between them loses nothing.
    db_.begin();
    DelDxStackFromMdb(db_, e.StackId);
    Q_EMIT messageText(cardText() + e.strType.trimmed() + QStringLiteral("发送失败，短信发送异常"));
    const QString histFailure =
        SaveDxHist(db_, historyOf(e, content, 0, smsFailedStatus(), QStringLiteral("短信发送异常")), clock_.now());
    if (!histFailure.isEmpty())
        Q_EMIT messageText(histFailure);
    if (!db_.commit())
        db_.rollback();
    resetMessage();
    TimerMainApp_.stop();
}

void SendEngine::cancel(const DxStackEntry& e, const QString& content, const QString& reason)
{
    // The history row and the removal go together: a crash between them neither loses the entry nor
    // records it twice, and the tick writes the file once.
    db_.begin();
    const QString failure = SaveDxHist(db_, historyOf(e, content, 0, smsCancelledStatus(), reason), clock_.now());
    if (!failure.isEmpty())
        Q_EMIT messageText(failure);
    DelDxStackFromMdb(db_, e.StackId);
    if (!db_.commit())
        db_.rollback();
}

void SendEngine::queueTick()
{
    if (blnDxClosing_ || link_.state != ComLink::Idle || databaseHeld())
        return;
    const QDateTime now = clock_.now();
    if (link_.lastIdle.secsTo(now) < kQueuePauseSecs)
        return;
    const auto top = GetDxStackTop(db_);
    if (!top)
        return;
    const QString head = DxHead(settings_.DxTail.text());

    // An entry may wait until 00:59 of the day DxStackKeep days after the day it was queued: the hours on the
    // clock since that day's midnight are counted.
    const QDate queued = top->datSendTime.date();
    const qint64 hours = queued.isValid() ? queued.daysTo(now.date()) * 24 + now.time().hour() : LLONG_MAX;
    if (hours > qint64(settings_.DxStackKeep) * 24) {
        cancel(*top, head + top->strContent.trimmed(), QStringLiteral("手机短信发送时间过期"));
        return;
    }
    const QStringList parts = SplitDxContent(top->strContent.trimmed(), settings_.DxTail.text());
    if (parts.isEmpty()) { // nothing to send: recorded as cancelled rather than left blocking the queue
        cancel(*top, head, QStringLiteral("短信内容为空"));
        return;
    }
    // The quota counts parts; the head waits (and so does everything behind it) until all its parts fit.
    if (settings_.DxDayLim - GetDxHaveSend(db_, kCard, now.date()) < parts.size())
        return;
    StartDxSend(*top, parts);
}

void SendEngine::busyTick()
{
    QString text;
    if (link_.state == ComLink::Idle) {
        busyCounter_ = 0;
    } else {
        busyCounter_ = (busyCounter_ + 1) % 8;
        text = QString(busyCounter_, QLatin1Char('>'));
    }
    if (text != busyText_) {
        busyText_ = text;
        Q_EMIT busyText(text);
    }
}

} // namespace zuke
