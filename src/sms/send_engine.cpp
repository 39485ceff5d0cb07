#include "sms/send_engine.h"

#include "core/database.h"
#include "core/session.h"
#include "sms/at_dialogue.h"
#include "sms/com_port.h"
#include "sms/delivery_reports.h"
#include "sms/pdu.h"
#include "sms/send_progress.h"
#include "sms/sms_clock.h"

#include <iterator>
#include <utility>

namespace zuke {

namespace {

const int kCommandDeadlineMs = 3000;
const int kPduDeadlineMs = 8000;
const int kQueuePauseSecs = 4;
const int kSetUpLimitSecs = 10;
const int kSendLimitSecs = 40;
const int kCard = 1;

struct SetUpCommand
{
    const char* text;
    int deadlineMs;
    bool errorSetsUp; // an ERROR answer completes this step all the same
    bool okEnds;      // an OK answer completes the whole set-up
};

// The set-up sequence, each command written and its answer awaited in turn. The first goes with ESC before it
// (at::firstCommand). Some devices refuse AT+CNMI; they are set up all the same. With delivery reports the
// device is asked to pass each report on at once (+CDS); one that refuses is asked to store them and say where
// (+CDSI), and one that refuses that too goes on without reports.
const SetUpCommand kSetUp[] = {
    {"AT", kCommandDeadlineMs, false, false},
    {"ATE0", kCommandDeadlineMs, false, false},
    {"AT+CMGF=0", kCommandDeadlineMs, false, false},
    {"AT+CNMI=0,0,0,0,0", kCommandDeadlineMs, true, false},
};
const int kSetUpSteps = int(std::size(kSetUp));
const SetUpCommand kReportsSetUp[] = {
    {"AT+CNMI=2,1,0,1,0", kCommandDeadlineMs, true, true},
    {"AT+CNMI=2,1,0,2,0", kCommandDeadlineMs, true, true},
};
const int kReportsSteps = int(std::size(kReportsSetUp));

// The two commands of each part: AT+CMGS announces it, the PDU follows the prompt.
enum SendStep { AnnouncePart = 0, WritePdu = 1 };
// The commands for each stored report: its store chosen (once), read, then deleted from the device.
enum ReadStep { SelectMemory = 0, ReadReport = 1, DeleteReport = 2 };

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
    setState(ComLink::State::Idle);
    link_.lastIdle = clock_.now().addSecs(-kQueuePauseSecs); // the queue may start at once
    TimerDx_.start();
}

void SendEngine::StopDxEngine()
{
    TimerDx_.stop();
    TimerMainApp_.stop();
    tmrSjDxStack_.stop();
    // The indicator's timer stops with the rest, perhaps before it saw the engine idle: empty it now.
    busyCounter_ = 0;
    if (!busyText_.isEmpty()) {
        busyText_.clear();
        Q_EMIT busyText(QString());
    }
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

void SendEngine::setState(ComLink::State state)
{
    if (link_.state == state)
        return;
    link_.state = state;
    Q_EMIT stateChanged(state);
}

void SendEngine::StartDxSend(const DxStackEntry& entry, const QStringList& parts, int firstPart)
{
    waitsForDayLimit_ = false;
    waitsForMorning_ = false;
    link_.current = entry;
    link_.parts = parts;
    link_.lastPart = int(parts.size()) - 1;
    link_.currentPart = qBound(0, firstPart, link_.lastPart);
    link_.step = AnnouncePart;
    link_.awaitingAnswer = false;
    link_.refusal.clear();
    link_.sendStart = clock_.now();
    link_.lastIdle = link_.sendStart;
    setState(ComLink::State::Sending);
    TimerMainApp_.start();
}

void SendEngine::engineTick()
{
    if (channel_.blnComError()) {
        ProcComInterrupt();
        return;
    }
    if (link_.state == ComLink::State::SettingUp)
        setUpStep();
    else if (link_.state == ComLink::State::Sending)
        sendStep();
    else if (link_.state == ComLink::State::Reading)
        readStep();
}

bool SendEngine::write(const QString& text, int deadlineMs)
{
    collectReports(); // writing empties what was received
    reportsSeen_ = 0;
    noticesSeen_ = 0;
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

at::Answer SendEngine::answer(const QString& wanted) const
{
    return at::recognise(channel_.strComRecv(), wanted, clock_.tickMs() >= stepDeadline_);
}

void SendEngine::noteRefusal(const at::Answer& a)
{
    // Shown once for each new reason: the engine retries a refused part until its time limit.
    if (a.refusal.isEmpty() || a.refusal == link_.refusal)
        return;
    link_.refusal = a.refusal;
    Q_EMIT messageText(cardText() + QStringLiteral("设备拒绝：") + a.refusal);
}

void SendEngine::setUpStep()
{
    // With reports the steps before the last ask for them; all refused, the last one routes nothing.
    const int steps = prefs_.deliveryReports ? kSetUpSteps + kReportsSteps : kSetUpSteps;
    const int reportsStep = prefs_.deliveryReports ? link_.step - (kSetUpSteps - 1) : -1;
    const SetUpCommand& c = reportsStep >= 0 && reportsStep < kReportsSteps
                                ? kReportsSetUp[reportsStep]
                                : kSetUp[link_.step < kSetUpSteps - 1 ? link_.step : kSetUpSteps - 1];
    if (!link_.awaitingAnswer) {
        const QString text = link_.step == 0 ? at::firstCommand() : at::command(QLatin1String(c.text));
        if (link_.step == 0 && !channel_.isOpen()) {
            if (!channel_.OpenCom(link_.portName)) {
                ProcComOverTimeOrOpenFailure(0);
                return;
            }
            if (!write(text, c.deadlineMs))
                return; // the next tick writes again through the port just opened
        } else if (!write(text, c.deadlineMs)) {
            writeFailed();
            return;
        }
        link_.awaitingAnswer = true;
        return;
    }
    const at::Answer a = answer(at::okText());
    if (a.reply == at::Reply::None)
        return;
    noteRefusal(a);
    link_.awaitingAnswer = false;
    const bool last = link_.step + 1 == steps || (c.okEnds && a.reply == at::Reply::Wanted);
    if (a.reply == at::Reply::Wanted || (a.reply == at::Reply::Error && c.errorSetsUp)) {
        if (last)
            setUpComplete();
        else
            ++link_.step;
        return;
    }
    if (last)
        Q_EMIT faultText(QString());
    ProcComOverTimeOrOpenFailure(1); // the same command is written again until the 10 s limit
}

void SendEngine::setUpComplete()
{
    link_.setUp = true;
    selectedMemory_.clear(); // perhaps another device, or the same one restarted
    link_.awaitingAnswer = false;
    if (link_.sendWaiting) {
        link_.step = AnnouncePart;
        link_.sendWaiting = false;
        link_.sendStart = clock_.now(); // the 40 s limit starts again
        setState(ComLink::State::Sending);
    } else {
        setState(ComLink::State::Idle);
        TimerMainApp_.stop();
    }
    Q_EMIT faultText(QString());
}

QString SendEngine::content() const
{
    QString text;
    for (const QString& part : link_.parts)
        text += part.trimmed();
    return text;
}

void SendEngine::sendStep()
{
    const QString content = this->content();
    const QString part = link_.parts.value(link_.currentPart).trimmed();
    const PduTel tel = GetPduTel(link_.current.strTel.trimmed());

    if (!link_.awaitingAnswer) {
        if (link_.step == AnnouncePart && (!link_.setUp || !channel_.isOpen())) {
            setState(ComLink::State::SettingUp);
            link_.step = 0;
            link_.sendWaiting = true;
            link_.setUpStart = clock_.now();
            return;
        }
        const bool written =
            link_.step == AnnouncePart
                ? write(at::cmgs(GetCmgsLength(tel.digits, part, link_.quirk)), kCommandDeadlineMs)
                : write(at::pdu(BuildSubmitPdu(tel.digits, tel.type, part, prefs_.deliveryReports)), kPduDeadlineMs);
        if (!written) {
            writeFailed();
            return;
        }
        link_.awaitingAnswer = true;
        return;
    }
    const at::Answer a = answer(link_.step == AnnouncePart ? at::promptText() : at::okText());
    if (a.reply == at::Reply::None)
        return;
    const bool wanted = a.reply == at::Reply::Wanted;
    // A part sent, or the message given up, is recorded once long work is over; the answer stays in the
    // receive text until then, as nothing is written to the port meanwhile.
    const bool records =
        (wanted && link_.step == WritePdu) || (!wanted && link_.sendStart.secsTo(clock_.now()) >= kSendLimitSecs);
    if (records && databaseHeld())
        return;
    noteRefusal(a);
    link_.awaitingAnswer = false;
    if (wanted) {
        if (link_.step == AnnouncePart)
            link_.step = WritePdu;
        else
            partSent(content);
        return;
    }
    link_.step = AnnouncePart; // the part is tried again from AT+CMGS until the 40 s limit
    ProcDxSendOverTime(content);
}

void SendEngine::partSent(const QString& content)
{
    // Each part counts once, whatever happens to the parts after it. The count and the progress are stored
    // together: after a crash the message goes on from the next part, and the counter knows of this one. A
    // refused write sends the rest all the same, uncounted, as a counter that cannot be updated always did.
    RecordDxPartAccepted(db_, link_.current.StackId, link_.currentPart, clock_.wallNow());
    // The part's reference, for its delivery report; a device that gave none leaves the part without one.
    const int reference = cmgsReference(channel_.strComRecv());
    if (prefs_.deliveryReports && reference >= 0)
        RecordDxPartReference(db_, link_.current.StackId, link_.currentPart, reference,
                              GetPduTel(link_.current.strTel.trimmed()).digits, clock_.wallNow());
    if (link_.currentPart < link_.lastPart) {
        ++link_.currentPart;
        link_.step = AnnouncePart;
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
        SaveDxHist(db_, historyOf(e, content, link_.lastPart + 1, smsSentStatus(), QString()), clock_.wallNow());
    if (!histFailure.isEmpty())
        Q_EMIT messageText(histFailure);
    else
        LinkDxReports(db_, e.StackId, db_.lastInsertId()); // a success always adds its history row
    Q_EMIT messageText(cardText() + type + QStringLiteral("发送成功"));
    const bool marked = type == reminderSmsType() && EditCzDxToMdb(db_, e.czID, e.intFeeType, e.datFeeQujian);
    const bool removed = DelDxStackFromMdb(db_, e.StackId);
    // Only a reminder marks its tenancy; every other message is done once it is recorded.
    if (!(removed && (type != reminderSmsType() || marked) && db_.commit())) {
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
    link_.step = 0;
    link_.awaitingAnswer = false;
    link_.sendWaiting = false;
    link_.refusal.clear();
    setState(ComLink::State::Idle);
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
    DropDxReports(db_, e.StackId);
    // The device's last refusal, when it gave one, tells the landlord why (no credit, a wrong number, ...).
    const QString reason = link_.refusal.isEmpty() ? QStringLiteral("短信发送异常") : link_.refusal;
    Q_EMIT messageText(cardText() + e.strType.trimmed() + QStringLiteral("发送失败，") + reason);
    const QString histFailure = SaveDxHist(db_, historyOf(e, content, 0, smsFailedStatus(), reason), clock_.wallNow());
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
    const QString failure = SaveDxHist(db_, historyOf(e, content, 0, smsCancelledStatus(), reason), clock_.wallNow());
    if (!failure.isEmpty())
        Q_EMIT messageText(failure);
    DelDxStackFromMdb(db_, e.StackId);
    DropDxReports(db_, e.StackId);
    if (!db_.commit())
        db_.rollback();
}

void SendEngine::collectReports()
{
    const QString& received = channel_.strComRecv();
    if (reportsSeen_ > received.size())
        reportsSeen_ = 0;
    int end = reportsSeen_;
    for (const QString& pdu : statusReportPdus(received, reportsSeen_, &end))
        reports_.append(DecodeStatusReport(pdu));
    reportsSeen_ = end;
    if (noticesSeen_ > received.size())
        noticesSeen_ = 0;
    stored_ += storedReportNotices(received, noticesSeen_, &end);
    noticesSeen_ = end;
}

void SendEngine::readStep()
{
    if (stored_.isEmpty()) {
        link_.step = SelectMemory;
        link_.awaitingAnswer = false;
        setState(ComLink::State::Idle);
        TimerMainApp_.stop();
        return;
    }
    const StoredReport next = stored_.first();
    if (link_.step == SelectMemory && selectedMemory_ == next.memory)
        link_.step = ReadReport;
    if (!link_.awaitingAnswer) {
        QString text;
        if (link_.step == SelectMemory)
            text = QStringLiteral("AT+CPMS=\"") + next.memory + QLatin1Char('"');
        else
            text = (link_.step == ReadReport ? QStringLiteral("AT+CMGR=") : QStringLiteral("AT+CMGD=")) +
                   QString::number(next.index);
        if (!write(at::command(text), kCommandDeadlineMs)) {
            writeFailed();
            return;
        }
        link_.awaitingAnswer = true;
        return;
    }
    const at::Answer a = answer(at::okText());
    if (a.reply == at::Reply::None)
        return;
    link_.awaitingAnswer = false;
    if (a.reply != at::Reply::Wanted) {
        // The device keeps the report; the engine does not ask again, so that one it cannot read never holds the
        // queue.
        storedReportDone(link_.step == SelectMemory ? "its store could not be chosen"
                         : link_.step == ReadReport ? "it could not be read"
                                                    : "it could not be deleted");
        return;
    }
    switch (link_.step) {
    case SelectMemory:
        selectedMemory_ = next.memory;
        link_.step = ReadReport;
        return;
    case ReadReport: {
        const StatusReport report = DecodeStatusReport(cmgrPdu(channel_.strComRecv()));
        if (!report.valid) { // not a report after all: what is there is not ours to delete
            storedReportDone("it is no status report");
            return;
        }
        reports_.append(report);
        link_.step = DeleteReport;
        return;
    }
    default:
        storedReportDone(nullptr);
        return;
    }
}

void SendEngine::storedReportDone(const char* failure)
{
    const StoredReport done = stored_.takeFirst();
    if (failure)
        qInfo("zuke: the delivery report stored at %s %d is left on the device: %s", qPrintable(done.memory),
              done.index, failure);
    link_.step = SelectMemory;
}

void SendEngine::applyReports()
{
    if (reports_.isEmpty() || databaseHeld())
        return;
    const QVector<StatusReport> reports = std::exchange(reports_, {});
    for (const StatusReport& r : reports) {
        // A report for a part of another program, or one older than we keep, is no fault: it is noted only.
        if (!r.valid)
            qInfo("zuke: a delivery report could not be read");
        else if (ApplyStatusReport(db_, r, clock_.wallNow()) != ReportMatch::Matched)
            qInfo("zuke: a delivery report (reference %d) matches no message sent", r.reference);
    }
}

void SendEngine::queueTick()
{
    // Reports arrive between sends, and during one before the device's answer; they are taken up here.
    // They are recorded once the engine is idle: a report may come before the engine has read the answer that
    // gave the part its reference.
    if (channel_.isOpen())
        collectReports();
    if (link_.state == ComLink::State::Idle)
        applyReports();
    if (blnDxClosing_ || link_.state != ComLink::State::Idle || databaseHeld())
        return;
    // Reports the device stored are read between messages, before the next one goes out.
    if (!stored_.isEmpty() && link_.setUp && channel_.isOpen()) {
        link_.step = SelectMemory;
        link_.awaitingAnswer = false;
        setState(ComLink::State::Reading);
        TimerMainApp_.start();
        return;
    }
    if (link_.lastIdle.secsTo(clock_.now()) < kQueuePauseSecs)
        return;
    // Stored times and the quota's day are the real ones (the limits above may run faster in a test).
    const QDateTime now = clock_.wallNow();
    // In quiet hours only the entries the landlord chose to send now go out, in queue order; the rest keep theirs
    // and wait for the morning.
    const QuietHours quiet = QuietHours::of(prefs_, settings_.DxSendTime.text());
    const QuietState night = quietUntil(now, quiet);
    const auto top = night.quiet ? GetDxStackTopSendNow(db_) : GetDxStackTop(db_);
    if (!top) {
        waitsForDayLimit_ = false;
        const bool waits = night.quiet && GetDxStackTop(db_).has_value();
        if (waits && !waitsForMorning_)
            Q_EMIT messageText(quietWaitText(night.morning));
        waitsForMorning_ = waits;
        return;
    }
    waitsForMorning_ = false;
    const QString head = DxHead(settings_.DxTail.text());

    // An entry may wait until 00:59 of the day DxStackKeep days after the day it was queued (or, with quiet
    // nights, until the night after that).
    const QDate queued = top->datSendTime.date();
    if (!queued.isValid() || now >= queueDeadline(queued, settings_.DxStackKeep, quiet)) {
        cancel(*top, head + top->strContent.trimmed(), QStringLiteral("手机短信发送时间过期"));
        return;
    }
    const QueueHead next = examineQueueHead(db_, *top, settings_, now.date());
    if (next.parts.isEmpty()) { // nothing to send: recorded as cancelled rather than left blocking the queue
        cancel(*top, head, QStringLiteral("短信内容为空"));
        return;
    }
    // The quota counts parts, only those not yet accepted. A message that needs more than a whole day allows
    // would hold every message behind it for ever: it leaves the queue as an expired one does.
    switch (next.verdict) {
    case QuotaVerdict::NeverFits:
        Q_EMIT messageText(cardText() + top->strType.trimmed() + QStringLiteral("取消发送，") + overDayLimitReason());
        cancel(*top, head + top->strContent.trimmed(), overDayLimitReason());
        return;
    case QuotaVerdict::WaitsToday:
        // The head waits, and so does everything behind it, until all its parts fit (the next day at the latest).
        if (!waitsForDayLimit_) {
            waitsForDayLimit_ = true;
            Q_EMIT messageText(waitsForDayLimitText(GetDxHaveSend(db_, kCard, now.date()), settings_.DxDayLim));
        }
        return;
    case QuotaVerdict::Fits:
        break;
    }
    sendHead(next);
}

void SendEngine::sendHead(const QueueHead& head)
{
    StartDxSend(head.entry, head.parts, head.accepted);
    // Every part was accepted before the sender stopped, but the message was not yet recorded: it is recorded
    // now, without sending anything again.
    if (head.partsLeft() == 0)
        recordSent(content());
}

void SendEngine::busyTick()
{
    QString text;
    if (link_.state == ComLink::State::Idle) {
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
