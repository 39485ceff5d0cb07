/*
 * Runs the settings window's device buttons: a detection that finds and registers a phone or SMS
 * modem, and a deregistration that forgets it. Each click is refused while busy() or when the
 * registration state does not fit, then asks for confirmation. It copies the session's settings
 * into record_ and hands record_ to a DeviceDetection or DeviceDeregistration, whose finished
 * signal comes back here. Only the device fields of record_ then reach the session, through
 * takeDevice. While a detection runs, or a deregistration waits, the window's own buttons are
 * disabled and busy() keeps the window open.
 */
#include "settings/device_section.h"

#include "core/config.h"
#include "core/session.h"
#include "sms/com_channel.h"
#include "sms/detection_ports.h"
#include "sms/engine_lock.h"
#include "sms/send_engine.h"
#include "sms/sms_machinery.h"
#include "widgets/prompt.h"

#include "ui_settings_window.h"

#include <QApplication>

namespace zuke {

namespace {

const QString kTitle = QStringLiteral("短信设置");
const QString kSenseTitle = QStringLiteral("自动检测手机蓝牙通道/短信猫串口");

} // namespace

// The section is a QObject child of the window, so the window deletes it. setup_ starts with the
// session's preferences path and DetectionPorts; setSetup replaces the whole setup, timings
// included.
SmsDeviceSection::SmsDeviceSection(Session& session, SmsMachinery* machinery, Ui::frmPeiZhi& ui, QWidget* window,
                                   std::function<void(const QString&)> setStatus)
    : QObject(window), session_(session), machinery_(machinery), ui_(ui), window_(window),
      setStatus_(std::move(setStatus))
{
    setup_.iniPath = session_.preferencesPath();
    setup_.ports = DetectionPorts;
    connect(ui_.cmdSjAutoSense, &QPushButton::clicked, this, &SmsDeviceSection::cmdSjAutoSense_Click);
    connect(ui_.cmdSjZhuXiao, &QPushButton::clicked, this, &SmsDeviceSection::cmdSjZhuXiao_Click);
}

SmsDeviceSection::~SmsDeviceSection() = default;

QString SmsDeviceSection::detectionQuestion()
{
    return QStringList{
        QStringLiteral("如果是手机,请先确保电脑上安装有蓝牙模块,并且BlueTooth设备管理器已经识别出附近的手机!"),
        QStringLiteral("如果是短信猫,请先确保短信猫已经连接到电脑上的串口或USB(USB驱动已安装好)!"),
        QStringLiteral("识别出手机/短信猫后会发送1条内容为\"金橘子房屋出租管理手机/短信猫短信测试1/2:"
                       "手机型号\"的测试短信?"),
        QStringLiteral("自动检测手机/短信猫可能要很长时间，您确认继续吗？")}
        .join(QLatin1Char('\n'));
}

// Exactly one of the two buttons is enabled: detection while no device is registered,
// deregistration while one is.
void SmsDeviceSection::showDevice()
{
    const PeiZhi& s = session_.settings();
    ui_.txtDxUser->setText(s.DxUser.trimmed());
    ui_.txtDxUserCom->setText(s.DxUserCom.trimmed());
    ui_.cmdSjAutoSense->setEnabled(!s.deviceRegistered());
    ui_.cmdSjZhuXiao->setEnabled(s.deviceRegistered());
}

// Both objects outlive their run, so existing is not enough; only a running detection or a
// deregistration still waiting for its engine counts.
bool SmsDeviceSection::busy() const
{
    return (detection_ && detection_->isRunning()) || (deregistration_ && deregistration_->isWaiting());
}

void SmsDeviceSection::setWindowButtons(bool on)
{
    ui_.cmdOK->setEnabled(on);
    ui_.cmdNo->setEnabled(on);
}

void SmsDeviceSection::takeDevice(const PeiZhi& record)
{
    // Starts from the session's current settings, not from record_, so only these four device
    // fields change; setSettings is what lets the session react to the new device.
    PeiZhi s = session_.settings();
    s.DxUserFlag = record.DxUserFlag;
    s.DxUser = record.DxUser;
    s.DxUserCom = record.DxUserCom;
    s.DxUserSjErr = record.DxUserSjErr;
    session_.setSettings(s);
}

QString SmsDeviceSection::askTestNumber()
{
    // The test messages are real: they go to the landlord's own phone, never to a stranger's.
    const QString ask = QStringLiteral("测试短信发送到您自己的手机上,请输入您的手机号码:");
    QString label = ask;
    QString offered = rememberedTestNumber(setup_.iniPath);
    for (;;) {
        const QString typed = Prompt::askText(window_, kSenseTitle, label, offered);
        // A null text ends asking with an empty result, which the caller takes as giving up; an
        // empty but confirmed answer is checked like any other.
        if (typed.isNull())
            return {};
        const QString number = typed.trimmed();
        if (DeviceDetection::validTestNumber(number))
            return number;
        QApplication::beep();
        // A refused answer is asked again, with a warning line put before the question and the
        // typed text, trimmed, offered for editing.
        label = QStringLiteral("手机号码应为1开头的11位数字,请重新输入。\n") + ask;
        offered = number;
    }
}

void SmsDeviceSection::cmdSjAutoSense_Click()
{
    if (busy() || session_.settings().deviceRegistered())
        return;
    if (Prompt::ask(window_, kSenseTitle, detectionQuestion()) != QMessageBox::Yes)
        return;
    const QString number = askTestNumber();
    if (number.isEmpty())
        return;
    // Offered next time; where the program's folder cannot be written, it is simply asked again.
    rememberTestNumber(number, setup_.iniPath);

    // From here until detectionFinished, detection and the window's own buttons stay disabled.
    ui_.cmdSjAutoSense->setEnabled(false);
    setWindowButtons(false);
    record_ = session_.settings();
    // Any earlier, finished detection is destroyed here; busy() returned false, so none is still
    // running.
    detection_ = std::make_unique<DeviceDetection>(session_.db(), record_, clock_);
    detection_->setTimings(setup_.timings, setup_.autoSenseMs);
    connect(detection_.get(), &DeviceDetection::progressText, ui_.lblAutoSense, &QLabel::setText);
    connect(detection_.get(), &DeviceDetection::finished, this, &SmsDeviceSection::detectionFinished);
    detection_->start(setup_.ports(configuredSmsPorts(setup_.iniPath)), number);
}

void SmsDeviceSection::detectionFinished(DeviceDetection::Outcome outcome, const QString& text)
{
    ui_.lblAutoSense->clear();
    switch (outcome) {
    case DeviceDetection::Registered:
        ui_.txtDxUser->setText(detection_->model());
        ui_.txtDxUserCom->setText(detection_->port());
        ui_.cmdSjZhuXiao->setEnabled(true);
        // The main window starts the engine, its queue and reminders for the new device.
        takeDevice(record_);
        break;
    case DeviceDetection::SaveFailed:
        // Detection stays off until the window is opened again.
        ui_.txtDxUser->clear();
        ui_.txtDxUserCom->clear();
        break;
    case DeviceDetection::NoPortOpened:
    case DeviceDetection::NonePassed:
        ui_.cmdSjAutoSense->setEnabled(true);
        break;
    }
    // Status, window buttons and the box follow for every outcome, so the window is never left
    // locked after a detection.
    setStatus_(text);
    setWindowButtons(true);
    Prompt::inform(window_, kTitle, text, QMessageBox::Information);
}

void SmsDeviceSection::cmdSjZhuXiao_Click()
{
    if (busy() || !session_.settings().deviceRegistered())
        return;
    if (Prompt::ask(window_, kTitle, QStringLiteral("您确认注销手机/短信猫?")) != QMessageBox::Yes)
        return;
    // When this program's engine drives the device, the deregistration goes through it and may
    // have to wait for it.
    if (machinery_ && machinery_->running()) {
        deregister(machinery_->engine());
        return;
    }
    // No engine of this program drives the device, so nothing is being sent from here; another program's
    // engine may be, and the device is not taken from under it.
    EngineLock lock;
    // If the lock is refused, nothing changes and the device stays registered.
    if (!lock.acquire(session_.settings().DxUserCom.trimmed())) {
        const QString text = QStringLiteral("手机/短信猫正被另一个程序使用,不能注销");
        setStatus_(text);
        Prompt::inform(window_, kTitle, text, QMessageBox::NoIcon);
        return;
    }
    // A local channel and an engine that is never started give DeviceDeregistration an engine with
    // nothing left to finish.
    ComChannel channel;
    SendEngine idle(session_.db(), channel, clock_);
    deregister(idle); // never started: it finishes at once
    // Dropped before idle and channel go out of scope at the end of this call.
    deregistration_.reset();
}

void SmsDeviceSection::deregister(SendEngine& engine)
{
    // A fresh snapshot for the deregistration to bring up to date; deregistrationFinished copies
    // its device fields back.
    record_ = session_.settings();
    deregistration_ = std::make_unique<DeviceDeregistration>(session_.db(), record_, engine);
    deregistration_->setTickMs(setup_.zhuXiaoMs);
    connect(deregistration_.get(), &DeviceDeregistration::statusText, this,
            [this](const QString& t) { setStatus_(t); });
    connect(deregistration_.get(), &DeviceDeregistration::finished, this, &SmsDeviceSection::deregistrationFinished);
    deregistration_->start();
    // Buttons are only locked when start leaves it waiting; the waited flag then tells
    // deregistrationFinished to unlock them.
    if (deregistration_->isWaiting()) {
        setWindowButtons(false);
        ui_.cmdSjZhuXiao->setEnabled(false); // asking again while it waits would change nothing
    }
}

void SmsDeviceSection::deregistrationFinished(DeviceDeregistration::Outcome outcome, const QString& text, bool waited)
{
    // After a wait the outcome comes unasked for: the box says so with its icon.
    const QMessageBox::Icon icon = waited ? QMessageBox::Information : QMessageBox::NoIcon;
    // Only a waiting deregistration locked the window buttons, so only then are they unlocked
    // here.
    if (waited)
        setWindowButtons(true);
    // The record could not be saved: the device stays registered, the session is left alone and
    // deregistration may be asked for again.
    if (outcome == DeviceDeregistration::SaveFailed) {
        ui_.cmdSjZhuXiao->setEnabled(true);
        setStatus_(text);
        Prompt::inform(window_, kTitle, text, icon);
        return;
    }
    // The engine is idle and its port closed: this releases the device for other programs.
    if (machinery_ && machinery_->running())
        machinery_->closeStep();
    ui_.txtDxUser->clear();
    ui_.txtDxUserCom->clear();
    ui_.cmdSjZhuXiao->setEnabled(false);
    ui_.cmdSjAutoSense->setEnabled(true);
    // The cleared device fields reach the session only after the engine has been closed.
    takeDevice(record_);
    setStatus_(text);
    Q_EMIT deregistered(text);
    Prompt::inform(window_, kTitle, text, icon);
}

} // namespace zuke
