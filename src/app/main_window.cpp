#include "app/main_window.h"

#include "core/database.h"
#include "core/program_info.h"
#include "core/session.h"
#include "core/startup.h"
#include "exchange/auto_backup.h"
#include "exchange/backup_rotation.h"
#include "exchange/export_window.h"
#include "exchange/import_window.h"
#include "fees/fee_commands.h"
#include "fees/fee_statistics.h"
#include "rooms/room_controller.h"
#include "rooms/room_list_panel.h"
#include "rooms/room_register.h"
#include "rooms/tenancy_history.h"
#include "rooms/tenancy_panel.h"
#include "settings/device_section.h"
#include "settings/settings_window.h"
#include "sms/com_channel.h"
#include "sms/group_sms_panel.h"
#include "sms/reminder_schedule.h"
#include "sms/sms_clock.h"
#include "sms/sms_history_window.h"
#include "sms/sms_machinery.h"
#include "widgets/dialog_keys.h"
#include "widgets/prompt.h"

#include "ui_main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>

namespace zuke {

namespace {

void fillHost(QWidget* host, QWidget* panel)
{
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

} // namespace

frmMain::frmMain(Session& session, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::frmMain>()), session_(session)
{
    ui->setupUi(this);
    // The window has a fixed size: a resize grip would promise what it cannot do.
    statusBar()->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new StatusLabel(this);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        // Panel 1 carries the messages; of the three SMS panels, the device's and the queue's state get more
        // room than the busy sign. The window has a fixed width, so a long text is cut in its panel.
        static constexpr int kStretch[4] = {4, 1, 3, 2};
        static constexpr int kMinimum[4] = {120, 60, 220, 100};
        statusBar()->addWidget(panels_[i], kStretch[i]);
        panels_[i]->setMinimumWidth(kMinimum[i]);
    }

    roomList_ = new RoomListPanel(ui->roomListHost);
    fillHost(ui->roomListHost, roomList_);
    tenancy_ = new TenancyPanel(ui->tenancyHost);
    fillHost(ui->tenancyHost, tenancy_);
    groupSms_ = new GroupSmsPanel(session, *roomList_, ui->groupSmsHost);
    fillHost(ui->groupSmsHost, groupSms_);
    connect(groupSms_, &GroupSmsPanel::statusText, this, [this](const QString& text) { setStatus(text); });
    rooms_ = new RoomController(session, *roomList_, *tenancy_, this);
    new FeeCommands(*rooms_);
    connect(rooms_, &RoomController::statusText, this, [this](const QString& text) { setStatus(text); });
    connect(rooms_, &RoomController::mainCommandsLocked, this, [this](bool locked) {
        if (locked)
            DisableMainCmds();
        else
            EnableMainCmds();
    });

    backup_ = new AutoBackup(session, this);
    backup_->setProgressWidget(statusBar());
    connect(backup_, &AutoBackup::statusText, this, [this](const QString& text) { setStatus(text); });

    // The SMS machinery; status panels 2 to 4 follow its engine.
    smsChannel_ = std::make_unique<ComChannel>();
    smsClock_ = std::make_unique<SystemSmsClock>();
    sms_ = new SmsMachinery(session.db(), *smsChannel_, *smsClock_, this);
    sms_->engine().setLongWork(&session.longWork());
    connect(&sms_->engine(), &SendEngine::busyText, this, [this](const QString& text) { setStatus(text, 1); });
    connect(&sms_->engine(), &SendEngine::messageText, this, [this](const QString& text) { setStatus(text, 2); });
    connect(&sms_->engine(), &SendEngine::faultText, this, [this](const QString& text) { setStatus(text, 3); });
    // The reminder scan and the history's daily clean-up, on the same clock.
    reminders_ = new ReminderSchedule(session.db(), *smsClock_, this);
    reminders_->setSettings(session.settings());
    reminders_->setPreferences(session.preferences());
    sms_->setPreferences(session.preferences());
    reminders_->setLongWork(&session.longWork());
    connect(reminders_, &ReminderSchedule::statusText, this, [this](const QString& text) { setStatus(text); });
    smsRegistered_ = session.settings().deviceRegistered();
    connect(&session, &Session::settingsChanged, this, &frmMain::smsSettingsChanged);
    TimerExit = new QTimer(this);
    TimerExit->setObjectName(QStringLiteral("TimerExit"));
    TimerExit->setInterval(1000);
    connect(TimerExit, &QTimer::timeout, this, &frmMain::exitWhenSmsAtRest);

    connectCommands();
    loadWindow();
}

frmMain::~frmMain()
{
    delete sms_; // before the channel it drives
    sms_ = nullptr;
    // Unloading the main window closes the program's connection.
    session_.db().close();
}

void frmMain::connectCommands()
{
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmMain::exitProcedure);
    connect(ui->mnuExit, &QAction::triggered, this, &frmMain::exitProcedure);
    connect(ui->mnuContent, &QAction::triggered, this, &frmMain::openHelp);
    connect(ui->cmdRoom, &QPushButton::clicked, this, &frmMain::openRoomRegister);
    connect(ui->mnuRoom, &QAction::triggered, this, &frmMain::openRoomRegister);
    connect(ui->cmdCzHist, &QPushButton::clicked, this, &frmMain::openTenancyHistory);
    connect(ui->cmdTongJi, &QPushButton::clicked, this, &frmMain::openFeeStatistics);
    connect(ui->cmdPeiZhi, &QPushButton::clicked, this, &frmMain::openSettings);
    connect(ui->mnuPeiZhi, &QAction::triggered, this, &frmMain::openSettings);
    connect(ui->mnuDataOut, &QAction::triggered, this, &frmMain::openExport);
    connect(ui->mnuDataIn, &QAction::triggered, this, &frmMain::openImport);
    connect(ui->cmdDxHist, &QPushButton::clicked, this, [this] {
        frmDxHist window(session_, this);
        window.exec();
    });
    // A focused button is pressed by Enter, as everywhere on the desktop.
    setUpEnterKeys(this);
}

void frmMain::openRoomRegister()
{
    frmRoom window(session_, this);
    connect(&window, &frmRoom::roomsChanged, rooms_, &RoomController::reloadAll);
    window.exec();
}

void frmMain::openTenancyHistory()
{
    frmCzHist window(session_.db(), rooms_->currentRoomId(), this);
    window.exec();
}

void frmMain::openFeeStatistics()
{
    frmFeeQuery dialog(session_.db(), this);
    dialog.adjustSize();
    // Centred over the main window.
    dialog.move(geometry().center() - dialog.rect().center());
    dialog.exec();
}

void frmMain::openSettings()
{
    const Preferences before = session_.preferences();
    frmPeiZhi window(session_, sms_, this);
    connect(&window.device(), &SmsDeviceSection::deregistered, this, [this](const QString& text) {
        setStatus(text, 0);
        setStatus(QString(), 3); // no device, no fault
    });
    window.exec();
    // The room list shows the lease ends by the new rule.
    const Preferences& now = session_.preferences();
    if (now.leaseEndMarks != before.leaseEndMarks || now.leaseEndDays != before.leaseEndDays)
        rooms_->reloadAfterImport();
}

void frmMain::openExport()
{
    frmJsFileOut dialog(session_, this);
    dialog.exec();
}

void frmMain::openImport()
{
    frmJsVerSelect dialog(session_, this);
    connect(&dialog, &frmJsVerSelect::dataImported, this, [this] {
        rooms_->reloadAfterImport();
        // An imported backup path that leads nowhere, or onto the database, is told at once; every backup
        // then refuses it again.
        if (!backupTarget(session_.settings(), session_.databasePath(), 0).reachable)
            setStatus(backupUnreachableText(), 0);
    });
    dialog.exec();
}

void frmMain::loadWindow()
{
    setWindowTitle(QStringLiteral("金橘子房屋出租管理v1.0"));
    // A fixed-size frame with a minimise box and no maximise box, centred on the screen.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QSize fixed = sizeHint().expandedTo(size());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Never taller or wider than the screen less the title bar and borders (a 1366x768 laptop with its
        // task bar leaves about 1366x720): the lists give up rows first.
        const QSize frame(16, 40);
        fixed = fixed.boundedTo(screen->availableGeometry().size() - frame).expandedTo(minimumSizeHint());
        setFixedSize(fixed);
        move(screen->availableGeometry().center() - rect().center());
    } else {
        setFixedSize(fixed);
    }
    // The room list is filled without a search and its first room is shown.
    rooms_->GetandDispChuZu(-1, QString());
    rooms_->RefreshFjNum();
    startSms();
    groupSms_->ProcTelSelect();
    // The reminder scan runs from the start, also before a device is registered: its messages wait in the
    // queue. The history is cleaned up now and then once a day.
    reminders_->start();
}

void frmMain::smsSettingsChanged()
{
    const PeiZhi& settings = session_.settings();
    // New settings reach the queue; an import that registers a device starts the machinery.
    sms_->setSettings(settings);
    sms_->setPreferences(session_.preferences());
    if (!sms_->running() && !closing_)
        startSms();
    reminders_->setSettings(settings);
    reminders_->setPreferences(session_.preferences());
    // A forgotten device stops the reminder scan, a newly registered one starts it again.
    if (settings.deviceRegistered() != smsRegistered_) {
        smsRegistered_ = settings.deviceRegistered();
        if (smsRegistered_)
            reminders_->startReminders();
        else
            reminders_->stopReminders();
    }
    groupSms_->ProcTelSelect();
}

void frmMain::startSms()
{
    QString why;
    if (!sms_->start(session_.settings(), &why) && !why.isEmpty())
        setStatus(QStringLiteral("手机/短信猫正被另一个程序使用,本程序不发送短信"), 2);
}

void frmMain::setStatus(const QString& text, int panel)
{
    if (panel >= 0 && panel < 4)
        panels_[panel]->setText(text);
}

QString frmMain::statusText(int panel) const
{
    return panel >= 0 && panel < 4 ? panels_[panel]->text() : QString();
}

void frmMain::DisableMainCmds()
{
    roomList_->setCommandsEnabled(false);
    groupSms_->setLocked(true);
    for (QWidget* w : {ui->cmdExit, ui->cmdRoom, ui->cmdCzHist, ui->cmdPeiZhi, ui->cmdTongJi, ui->cmdDxHist})
        w->setEnabled(false);
    for (QAction* a : {ui->mnuExit, ui->mnuDataIn, ui->mnuDataOut, ui->mnuRoom, ui->mnuPeiZhi})
        a->setEnabled(false);
}

void frmMain::EnableMainCmds()
{
    roomList_->setCommandsEnabled(true);
    groupSms_->setLocked(false);
    for (QWidget* w : {ui->cmdExit, ui->cmdRoom, ui->cmdCzHist, ui->cmdPeiZhi, ui->cmdTongJi, ui->cmdDxHist})
        w->setEnabled(true);
    for (QAction* a : {ui->mnuExit, ui->mnuDataIn, ui->mnuDataOut, ui->mnuRoom, ui->mnuPeiZhi})
        a->setEnabled(true);
}

bool frmMain::tenancyEditInProgress() const
{
    return tenancy_ && tenancy_->confirmEnabled();
}

bool frmMain::openHelp()
{
    // The manual with its pictures, in the system's browser; the older program opened a document of its own.
    const QString doc = QDir::toNativeSeparators(manualIndexPath());
    QString failure;
    if (!QFileInfo::exists(doc))
        failure = QStringLiteral("文件不存在");
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(doc)))
        failure = QStringLiteral("没有可以打开此文件的程序");
    if (failure.isEmpty())
        return true;
    setStatus(doc + QStringLiteral("不存在，错误代码：") + failure);
    return false;
}

bool frmMain::readyToExit()
{
    if (closing_)
        return false; // TimerExit completes the exit
    if (!session_.settings().deviceRegistered())
        return true;
    if (sms_->queueHoldsMessages() &&
        Prompt::ask(this, QStringLiteral("短信设置"),
                    QStringLiteral("短信堆栈中还有短信待发送，确认退出金橘子房屋出租管理吗？")) != QMessageBox::Yes)
        return false;
    if (!sms_->running() || sms_->closeStep())
        return true;
    // A message is being sent, or the port is still closing: wait for the link without blocking the window.
    closing_ = true;
    TimerExit->start();
    DisableMainCmds();
    setStatus(QStringLiteral("手机/短信猫关闭中..."));
    return false;
}

void frmMain::exitWhenSmsAtRest()
{
    if (!sms_->closeStep())
        return;
    TimerExit->stop();
    unloading_ = true;
    close();
}

void frmMain::exitProcedure()
{
    if (!readyToExit())
        return;
    unloading_ = true;
    close();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // The program's own unload and the end of the desktop session are never refused.
    if (unloading_ || qApp->isSavingSession()) {
        event->accept();
        return;
    }
    // The close box runs the exit procedure; it does nothing while a tenancy is being edited.
    if (tenancyEditInProgress() || !readyToExit()) {
        event->ignore();
        return;
    }
    unloading_ = true;
    event->accept();
}

} // namespace zuke
