#pragma once

#include "widgets/status_panel.h"

#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <memory>

namespace Ui {
class frmMain;
}

namespace zuke {

class AutoBackup;
class ComChannel;
class GroupSmsPanel;
class ReminderSchedule;
class SmsClock;
class SmsMachinery;
class Session;
class RoomController;
class RoomListPanel;
class TenancyPanel;

// The main window (form frmMain), the program's composition root: builds the room list and tenancy panels
// and their controller, opens the other windows from its buttons and menus, owns the status bar, runs the
// automatic backup after every change and the exit rules. No other folder includes it.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(Session& session, QWidget* parent = nullptr);
    ~frmMain() override;

    // Status bar panels 1 to 4 (index 0 to 3).
    void setStatus(const QString& text, int panel = 0);
    QString statusText(int panel = 0) const;

    // Locks or frees the rest of the window while a tenancy is edited or the exit waits.
    void DisableMainCmds();
    void EnableMainCmds();

    // True while a tenancy is being edited (its confirm button is enabled); the close box is then refused.
    bool tenancyEditInProgress() const;

    RoomController& rooms() const { return *rooms_; }

    // The exit procedure of cmdExit, mnuExit and the close box.
    void exitProcedure();

    // The help document beside the database; false (with the status text) when it cannot be opened.
    bool openHelp();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadWindow();
    void connectCommands();
    // The checks of the exit procedure; false when the program keeps running (for now or while it waits).
    bool readyToExit();
    // Starts the SMS machinery when the settings register a device (at load, after an import).
    void startSms();
    // New settings: the queue, the reminder scan and the group-SMS panel follow them; a device registered or
    // forgotten starts or stops the reminder scan.
    void smsSettingsChanged();
    // TimerExit: the exit waits once a second for the SMS link to come to rest.
    void exitWhenSmsAtRest();

    // The windows the buttons and menus open.
    void openRoomRegister();
    void openTenancyHistory();
    void openFeeStatistics();
    void openSettings();
    void openExport();
    void openImport();

    std::unique_ptr<Ui::frmMain> ui;
    Session& session_;
    std::array<StatusLabel*, 4> panels_{};
    RoomListPanel* roomList_ = nullptr;
    TenancyPanel* tenancy_ = nullptr;
    RoomController* rooms_ = nullptr;
    AutoBackup* backup_ = nullptr;
    bool unloading_ = false;
    std::unique_ptr<ComChannel> smsChannel_;
    std::unique_ptr<SmsClock> smsClock_;
    SmsMachinery* sms_ = nullptr;
    GroupSmsPanel* groupSms_ = nullptr;
    ReminderSchedule* reminders_ = nullptr;
    bool smsRegistered_ = false; // the registration the SMS parts last followed
    QTimer* TimerExit = nullptr;
    bool closing_ = false; // the exit waits for the SMS link
};

} // namespace zuke
