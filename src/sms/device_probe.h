#pragma once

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
    int step() const { return step_; }

    // The texts of the two test messages, sent to the landlord's own number.
    static QString testText(int which, const QString& model);

Q_SIGNALS:
    void finished(); // result() is Failed or Passed; the port is closed

private:
    enum class Answer { None, Ok, Error, TimedOut };

    void appTick();
    void commTick();
    bool write(const QString& text, int deadlineMs);
    bool announce(int which);
    Answer answer(const QString& wanted) const;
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
    int step_ = 0;
    bool firstTestAccepted_ = false;
    Result pendingFinish_ = Running; // Running: none
    QTimer TimerComm_;
    QTimer TimerApp_;
};

} // namespace zuke
