#pragma once

#include "sms/at_dialogue.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace zuke {

class ComPort;
class SmsClock;

// How long a probe waits for each answer, and how often its timers fire; the program uses the defaults.
struct ProbeTimings
{
    int commandMs = 3000; // answer to a command
    int longMs = 8000;    // answer to a test message or AT+CMGL, which the network or the SIM may delay
    int appMs = 80;       // dialogue step (TimerApp)
    int commMs = 20;      // the end of an outstanding write (TimerComm)
};

// The answer deadline that all probes of one detection share: any probe's write moves it on.
struct SharedDeadline
{
    qint64 atMs = 0;
};

// One port under test: a dialogue with the device on it, on its own channel and timers, side by side with
// the other ports' probes on the one thread. It passes when the device takes the AT set-up, names its
// maker or model and accepts a real test message; the way it took the test is its quirk ("0", "1", "2").
class DeviceProbe : public QObject
{
    Q_OBJECT
public:
    enum Result { Running = 0, Failed = 1, Passed = 2 };
    // The dialogue, in order: each step but the first waits for the answer to what the one before wrote.
    enum class Step {
        Start,            // writes "AT" (with ESC before it)
        AwaitAt,          // then ATE0
        AwaitEcho,        // then AT+CGMI
        AwaitModel,       // takes the model name, then AT+CMGF=0
        AwaitPduMode,     // then AT+CNMI=0,0,0,0,0
        AwaitIndications, // an ERROR still goes on: AT+CMGS for test message 1
        AwaitPrompt1,     // then its PDU
        AwaitTest1,       // accepted: AT+CMGL=0; refused: AT+CMGS one octet longer for test message 2
        AwaitPrompt2,     // then its PDU
        AwaitLast,        // the list, or test message 2's answer, decides the quirk
    };

    // `channel` is open on `portName`; the probe owns it from now on and closes it when it ends.
    DeviceProbe(std::unique_ptr<ComPort> channel, const QString& portName, const QString& testNumber, SmsClock& clock,
                SharedDeadline& deadline, const ProbeTimings& timings, QObject* parent = nullptr);
    ~DeviceProbe() override;

    // Starts both timers; the first dialogue step writes "AT".
    void start();

    QString portName() const { return port_; }
    QString modelName() const { return model_; } // up to 16 characters, no blanks
    QString quirk() const { return quirk_; }
    Result result() const { return result_; }
    Step step() const { return step_; }

    // The texts of the two test messages, sent to the landlord's own number.
    static QString testText(int which, const QString& model);

Q_SIGNALS:
    void finished(); // result() is Failed or Passed; the port is closed

private:
    void appTick();
    void commTick();
    bool write(const QString& text, int deadlineMs);
    bool announce(int which);
    at::Reply answer(const QString& wanted) const;
    void takeModelName();
    void end(Result result);
    void finish(Result result);

    std::unique_ptr<ComPort> channel_;
    QString port_;
    QString testNumber_;
    SmsClock& clock_;
    SharedDeadline& deadline_;
    ProbeTimings timings_;
    QString model_;
    QString quirk_;
    Result result_ = Running;
    Step step_ = Step::Start;
    bool firstTestAccepted_ = false;
    Result pendingFinish_ = Running; // Running: none
    QTimer TimerComm_;
    QTimer TimerApp_;
};

} // namespace zuke
