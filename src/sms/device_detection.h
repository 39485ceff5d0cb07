#pragma once

#include "sms/device_probe.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace zuke {

class ComPort;
class Database;
class SmsClock;
struct PeiZhi;

// Finds the phone or GSM modem to send SMS through: opens every port given, talks to all of them at once
// (one DeviceProbe each), and registers the first port in port order whose device passed, with the quirk
// its test revealed, through SaveDxUser. The two test messages go to the landlord's own mobile number.
//
// It shows nothing itself: the settings window and zukectl follow its signals.
class DeviceDetection : public QObject
{
    Q_OBJECT
public:
    enum Outcome {
        Registered,   // "检测到了1个手机/短信猫设备", however many passed
        NoPortOpened, // "没检测到任何手机/短信猫设备1"
        NonePassed,   // "没检测到任何手机/短信猫设备2"
        SaveFailed,   // "已检测到手机蓝牙通道/短信猫串口,可惜保存信息到数据库失败!"
    };
    using ChannelFactory = std::function<std::unique_ptr<ComPort>()>;

    // `settings` is the record SaveDxUser brings up to date.
    DeviceDetection(Database& db, PeiZhi& settings, SmsClock& clock, QObject* parent = nullptr);
    ~DeviceDetection() override;

    // The program opens real serial ports (ComChannel); tests may give other channels.
    void setChannelFactory(ChannelFactory factory) { factory_ = std::move(factory); }
    void setTimings(const ProbeTimings& timings, int autoSenseMs = 100);

    // "1" followed by ten digits: where the test messages go.
    static bool validTestNumber(const QString& number);

    // Starts detection over `ports` (port names, see DetectionPorts), opening one port per turn of the event
    // loop so that the window keeps painting. False, doing nothing, when the test number is not a mobile
    // number or a detection is already running.
    bool start(const QStringList& ports, const QString& testNumber);
    bool isRunning() const { return running_; }

    // What was registered (after Registered).
    QString model() const { return model_; }
    QString port() const { return port_; }
    QString quirk() const { return quirk_; }
    // The ports whose device passed, in port order (the first is the one registered).
    QStringList passedPorts() const { return passed_; }

    static QString outcomeText(Outcome outcome);

Q_SIGNALS:
    void progressText(const QString& text); // for lblAutoSense: "正检测pts/7...", then the wait, then empty
    void portSkipped(const QString& port, const QString& reason); // could not be opened, or named too long
    void finished(zuke::DeviceDetection::Outcome outcome, const QString& text);

private:
    void openNext();
    void autoSenseTick();
    void conclude(Outcome outcome);

    Database& db_;
    PeiZhi& settings_;
    SmsClock& clock_;
    ChannelFactory factory_;
    ProbeTimings timings_;
    SharedDeadline deadline_;
    QStringList pending_; // ports still to open
    QString testNumber_;
    std::vector<std::unique_ptr<DeviceProbe>> probes_;
    QTimer opener_;
    QTimer TimerAutoSense_;
    bool running_ = false;
    QString model_, port_, quirk_;
    QStringList passed_;
};

} // namespace zuke
