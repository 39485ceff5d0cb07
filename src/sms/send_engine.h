#pragma once

#include "core/peizhi.h"
#include "core/preferences.h"
#include "sms/at_dialogue.h"
#include "sms/daily_quota.h"
#include "sms/delivery_reports.h"
#include "sms/pdu.h"
#include "sms/quiet_hours.h"
#include "sms/sms_store.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVector>

namespace zuke {

class ComPort;
class Database;
class LongWork;
class SmsClock;

// The link to the registered device and the state of the message being sent.
struct ComLink
{
    // Reading: between messages, the reports the device stored are read from it and deleted.
    enum class State { Idle = 0, SettingUp = 1, Sending = 2, Reading = 3 };

    QString deviceName; // DxUser, up to 16 characters
    QString portName;   // DxUserCom, whole ("ttyUSB0", "pts/7", "/dev/gsm0")
    QString quirk;      // DxUserSjErr
    State state = State::Idle;
    int step = 0;                // the command within the set-up, or within a part (AT+CMGS, then the PDU)
    bool awaitingAnswer = false; // the step's command is written; its answer is awaited
    QString refusal;             // the device's last refusal with its code, for the message being sent
    DxStackEntry current;        // StackId 0 when there is none
    QStringList parts;           // as many as the message needs
    int lastPart = 0;
    int currentPart = 0;
    bool sendWaiting = false; // a send waits for the set-up to finish
    bool setUp = false;       // the set-up sequence completed since the last failure
    QDateTime lastIdle;       // the queue takes nothing within 4 s of it
    QDateTime sendStart;      // the 40 s limit counts from here
    QDateTime setUpStart;     // the 10 s limit counts from here
};

// How often each of the engine's timers fires; the program uses the defaults.
struct EngineTimings
{
    int mainAppMs = 200; // engine step (TimerMainApp)
    int queueMs = 20;    // queue tick (tmrSjDxStack)
    int busyMs = 600;    // busy indicator (TimerDx)
};

// Delivers queued messages one at a time to the registered phone or GSM modem: sets the device up with AT
// commands, sends each part with AT+CMGS and a PDU, and records the outcome. A state machine stepped by its
// timers on the owner's thread; it never waits. It shows nothing itself: the window's status panels 2 to 4
// (and zukectl) follow its signals.
class SendEngine : public QObject
{
    Q_OBJECT
public:
    SendEngine(Database& db, ComPort& channel, SmsClock& clock, QObject* parent = nullptr);

    // The settings the queue reads on every tick (DxTail, DxDayLim, DxStackKeep) and the device fields that
    // StartDxEngine takes.
    void setSettings(const PeiZhi& settings) { settings_ = settings; }
    // Our own settings: quiet nights (with DxSendTime as their morning). An engine never told of them sends at
    // any hour.
    void setPreferences(const Preferences& prefs) { prefs_ = prefs; }
    void setTimings(const EngineTimings& timings);
    // While this work runs, the queue hands out nothing and an outcome waits to be recorded (the serial
    // dialogue goes on): the engine writes to the database only at those two points.
    void setLongWork(const LongWork* work) { longWork_ = work; }

    // Takes the registered device from the settings and starts the busy indicator.
    void StartDxEngine();
    // Stops every timer of the engine. A message being sent stays queued.
    void StopDxEngine();
    // The queue tick runs while a device is registered.
    void startQueue();
    void stopQueue();

    // Hands one queued message with its parts to the engine, to be sent from part `firstPart` on (the parts
    // before it were accepted by the device before a restart).
    void StartDxSend(const DxStackEntry& entry, const QStringList& parts, int firstPart = 0);

    // While set, the queue hands out nothing new (the program is closing, or the device being deregistered).
    void setClosing(bool closing) { blnDxClosing_ = closing; }
    bool blnDxClosing() const { return blnDxClosing_; }

    // Closes the port once the engine is idle: at once, or when the last write has gone out.
    void CloseComWhenIdle();
    bool isIdle() const { return link_.state == ComLink::State::Idle; }
    // The message at the head of the queue fits into a day's limit but not into what is left of today's: the
    // queue waits for the next day.
    bool waitsForDayLimit() const { return waitsForDayLimit_; }
    // It is a quiet night and nothing queued was chosen to go now: the queue waits for the morning.
    bool waitsForMorning() const { return waitsForMorning_; }
    bool portOpen() const;
    const ComLink& link() const { return link_; }

    // One step each of the three timers; public so that a test can step the engine itself.
    void engineTick();
    void queueTick();
    void busyTick();

    // The texts of the status panels.
    static QString interruptText() { return QStringLiteral("通讯中断,手机/短信猫故障"); }
    static QString startFailureText() { return QStringLiteral("手机/短信猫启动失败,手机/短信猫故障"); }
    static QString faultMarkText() { return QStringLiteral("短信猫故障"); }

Q_SIGNALS:
    void busyText(const QString& text);    // panel 2: zero to seven ">" while setting up or sending
    void messageText(const QString& text); // panel 3: what happened to the message or the device
    void faultText(const QString& text);   // panel 4: "短信猫故障", or empty once the device is set up
    void stateChanged(zuke::ComLink::State state);

private:
    void setUpStep();
    void sendStep();
    void partSent(const QString& content);
    void sendHead(const QueueHead& head);
    QString content() const;
    void recordSent(const QString& content);
    bool write(const QString& text, int deadlineMs);
    void writeFailed();
    at::Answer answer(const QString& wanted) const;
    void noteRefusal(const at::Answer& a);
    bool databaseHeld() const;
    void collectReports();
    void applyReports();
    void readStep();
    void storedReportDone(const char* failure);
    void setState(ComLink::State state);
    void resetMessage();
    void setUpComplete();
    void cancel(const DxStackEntry& entry, const QString& content, const QString& reason);
    void ProcComInterrupt();
    void ProcComOverTimeOrOpenFailure(int intMode);
    void ProcDxSendOverTime(const QString& content);
    DxHistRecord historyOf(const DxStackEntry& e, const QString& content, int parts, const QString& status,
                           const QString& reason) const;

    Database& db_;
    ComPort& channel_;
    SmsClock& clock_;
    PeiZhi settings_;
    Preferences prefs_ = preferencesWithoutQuietNights();
    const LongWork* longWork_ = nullptr;
    ComLink link_;
    qint64 stepDeadline_ = 0;
    int busyCounter_ = 0;
    QString busyText_;
    bool blnDxClosing_ = false;
    bool waitsForDayLimit_ = false;
    bool waitsForMorning_ = false;
    int reportsSeen_ = 0;           // how far the received text was looked through for reports
    QVector<StatusReport> reports_; // read, not yet recorded
    int noticesSeen_ = 0;           // likewise for the device's notices of reports it stored
    QVector<StoredReport> stored_;  // announced, not yet read from the device
    QString selectedMemory_;        // the store AT+CMGR reads, once this engine chose it
    QTimer TimerMainApp_;
    QTimer tmrSjDxStack_;
    QTimer TimerDx_;
};

} // namespace zuke
