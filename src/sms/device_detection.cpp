/*
 * Runs one device detection. start() sorts the ports and arms a zero-delay single-shot timer, and
 * openNext() opens one port per event-loop turn. Each opened port gets a DeviceProbe; all probes
 * share one SharedDeadline and the same timings. Once the ports run out, TimerAutoSense checks the
 * probes until none is Running, then saves the first that passed through SaveDxUser. conclude()
 * destroys the probes, closing their ports, and clears running_ before emitting finished, so a
 * slot may start a new detection.
 */
#include "sms/device_detection.h"

#include "core/peizhi.h"
#include "rooms/tenancy_input.h"
#include "sms/com_channel.h"
#include "sms/detection_ports.h"

#include <algorithm>

namespace zuke {

DeviceDetection::DeviceDetection(Database& db, PeiZhi& settings, SmsClock& clock, QObject* parent)
    : QObject(parent), db_(db), settings_(settings), clock_(clock),
      factory_([] { return std::make_unique<ComChannel>(); })
{
    TimerAutoSense_.setObjectName(QStringLiteral("TimerAutoSense"));
    opener_.setSingleShot(true);
    opener_.setInterval(0);
    // Default probe timings and a 100 ms check of the probes.
    setTimings(ProbeTimings{});
    connect(&opener_, &QTimer::timeout, this, &DeviceDetection::openNext);
    connect(&TimerAutoSense_, &QTimer::timeout, this, &DeviceDetection::autoSenseTick);
}

DeviceDetection::~DeviceDetection() = default;

void DeviceDetection::setTimings(const ProbeTimings& timings, int autoSenseMs)
{
    timings_ = timings;
    TimerAutoSense_.setInterval(autoSenseMs);
}

bool DeviceDetection::validTestNumber(const QString& number)
{
    return isMobileNumber(number);
}

QString DeviceDetection::outcomeText(Outcome outcome)
{
    switch (outcome) {
    case Registered:
        return QStringLiteral("检测到了1个手机/短信猫设备");
    case NoPortOpened:
        return QStringLiteral("没检测到任何手机/短信猫设备1");
    case NonePassed:
        return QStringLiteral("没检测到任何手机/短信猫设备2");
    case SaveFailed:
        break;
    }
    // SaveFailed leaves the switch and gets this text, as does any value outside the enum.
    return QStringLiteral("已检测到手机蓝牙通道/短信猫串口,可惜保存信息到数据库失败!");
}

bool DeviceDetection::start(const QStringList& ports, const QString& testNumber)
{
    if (running_ || !validTestNumber(testNumber))
        return false;
    running_ = true;
    testNumber_ = testNumber;
    pending_ = ports;
    std::sort(pending_.begin(), pending_.end(), portNameLess); // the first to pass is the lowest port
    // unique drops only adjacent equal names, which sorting brings together: {"pts/12", "pts/3",
    // "pts/3"} becomes {"pts/3", "pts/12"}.
    pending_.erase(std::unique(pending_.begin(), pending_.end()), pending_.end());
    probes_.clear();
    passed_.clear();
    model_.clear();
    port_.clear();
    quirk_.clear();
    // A fresh deadline of 0 for the first write to move forward.
    deadline_ = SharedDeadline{};
    opener_.start();
    return true;
}

// One port per turn: opening a Bluetooth channel can take the system a moment, and the window paints in
// between. The probe starts talking as soon as its port is open.
void DeviceDetection::openNext()
{
    if (pending_.isEmpty()) {
        Q_EMIT progressText(QStringLiteral("请耐心等候大约6-7秒的时间"));
        // No port opened, so there is nothing to wait for: the wait text is cleared again at once.
        if (probes_.empty()) {
            Q_EMIT progressText(QString());
            conclude(NoPortOpened);
        } else {
            TimerAutoSense_.start();
        }
        return;
    }
    const QString port = pending_.takeFirst();
    Q_EMIT progressText(QStringLiteral("正检测") + port + QStringLiteral("..."));
    // A longer name could not be stored in the settings field, so the port is not tried.
    if (port.size() > settings_.DxUserCom.width()) {
        Q_EMIT portSkipped(port, QStringLiteral("its name is longer than the %1 characters the settings keep")
                                     .arg(settings_.DxUserCom.width()));
    } else {
        std::unique_ptr<ComPort> channel = factory_();
        if (channel->OpenCom(port)) {
            probes_.push_back(
                std::make_unique<DeviceProbe>(std::move(channel), port, testNumber_, clock_, deadline_, timings_));
            probes_.back()->start();
        } else {
            // Only a real ComChannel can say why; other channels get a generic reason.
            const auto* serial = qobject_cast<ComChannel*>(channel.get());
            Q_EMIT portSkipped(port, serial ? serial->lastError() : QStringLiteral("cannot be opened"));
        }
    }
    // Re-armed after each port, skipped or not; the turn that finds the list empty ends the
    // opening.
    opener_.start();
}

void DeviceDetection::autoSenseTick()
{
    // Nothing is decided while any probe still talks.
    for (const auto& probe : probes_) {
        if (probe->result() == DeviceProbe::Running)
            return;
    }
    TimerAutoSense_.stop();
    Q_EMIT progressText(QString());
    for (const auto& probe : probes_) {
        if (probe->result() == DeviceProbe::Passed)
            passed_ << probe->portName();
    }
    // Probes were made in sorted port order, so the first that passed belongs to the lowest port.
    const auto first =
        std::find_if(probes_.begin(), probes_.end(), [](const auto& p) { return p->result() == DeviceProbe::Passed; });
    if (first == probes_.end()) {
        conclude(NonePassed);
        return;
    }
    const DeviceProbe& probe = **first;
    if (!SaveDxUser(db_, settings_, QStringLiteral("1"), probe.modelName(), probe.portName(), probe.quirk())) {
        conclude(SaveFailed);
        return;
    }
    model_ = probe.modelName();
    port_ = probe.portName();
    quirk_ = probe.quirk();
    conclude(Registered);
}

void DeviceDetection::conclude(Outcome outcome)
{
    // Destroying the probes closes every port still held.
    probes_.clear();
    running_ = false;
    Q_EMIT finished(outcome, outcomeText(outcome));
}

} // namespace zuke
