#pragma once

#include "core/peizhi.h"
#include "sms/device_deregistration.h"
#include "sms/device_detection.h"
#include "sms/sms_clock.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class frmPeiZhi;
}

class QWidget;

namespace zuke {

class Session;
class SendEngine;
class SmsMachinery;

// Where detection looks and how long it waits; the program uses the defaults, tests name their own ports.
struct DeviceSectionSetup
{
    QString iniPath;                                            // zuke.ini: [sms] ports= and test_number=
    std::function<QStringList(const QStringList& extra)> ports; // every port to probe, given the ini's ones
    ProbeTimings timings;
    int autoSenseMs = 100; // TimerAutoSense
    int zhuXiaoMs = 1000;  // TimerZhuXiao
};

// The device controls of the settings window: registers a phone or GSM modem by detection (cmdSjAutoSense)
// and forgets it (cmdSjZhuXiao). The device is saved at once, whatever the window's own buttons do later, and
// put into the session, whose settingsChanged starts or stops the main window's SMS machinery.
class SmsDeviceSection : public QObject
{
    Q_OBJECT
public:
    // `machinery` drives the registered device; null when the window is used without the main window.
    SmsDeviceSection(Session& session, SmsMachinery* machinery, Ui::frmPeiZhi& ui, QWidget* window,
                     std::function<void(const QString&)> setStatus);
    ~SmsDeviceSection() override;

    void setSetup(const DeviceSectionSetup& setup) { setup_ = setup; }

    // The boxes and buttons from the settings in memory.
    void showDevice();
    // A detection or a deregistration is under way: the window stays open until it ends.
    bool busy() const;

    void cmdSjAutoSense_Click();
    void cmdSjZhuXiao_Click();

    static QString detectionQuestion();

Q_SIGNALS:
    // The device was forgotten: the text for the main window's first status panel.
    void deregistered(const QString& text);

private:
    // The landlord's own mobile number, asked (the remembered one offered) until valid; empty when cancelled.
    QString askTestNumber();
    void detectionFinished(DeviceDetection::Outcome outcome, const QString& text);
    void deregister(SendEngine& engine);
    void deregistrationFinished(DeviceDeregistration::Outcome outcome, const QString& text, bool waited);
    // The device fields of `record` into the session's settings.
    void takeDevice(const PeiZhi& record);
    void setWindowButtons(bool on);

    Session& session_;
    SmsMachinery* machinery_;
    Ui::frmPeiZhi& ui_;
    QWidget* window_;
    std::function<void(const QString&)> setStatus_;
    DeviceSectionSetup setup_;
    SystemSmsClock clock_;
    PeiZhi record_; // what SaveDxUser brings up to date while a detection or deregistration runs
    std::unique_ptr<DeviceDetection> detection_;
    std::unique_ptr<DeviceDeregistration> deregistration_;
};

} // namespace zuke
