#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <memory>

namespace Ui {
class frmMain;
}

namespace zuke {

class Database;
class RoomListPanel;
class TenancyPanel;
class TenancyEditor;

// The main window: composes the room list and tenancy panels, owns the commands that open the other
// windows, the status bar and the timers, and runs the exit rules.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(Database& db, QWidget* parent = nullptr);
    ~frmMain() override;

    // Status bar panels 1 to 4 (index 0 to 3).
    void setStatus(const QString& text, int panel = 0);
    QString statusText(int panel = 0) const;

    // Locks or frees the rest of the window while a tenancy is edited or the exit waits.
    void DisableMainCmds();
    void EnableMainCmds();

    // True while a tenancy is being edited (its confirm button is enabled); the close box is then refused.
    virtual bool tenancyEditInProgress() const;

    RoomListPanel* roomList() const { return roomList_; }
    TenancyPanel* tenancyPanel() const { return tenancy_; }

    // --- Room list and tenancy panel (rooms/) ---
    // The room and tenancy the panel shows; -1 when there is none.
    qint64 lngCurFjID = -1;
    qint64 lngCurCzID = -1;
    // Reloads the room list (search kind 0..9, or -1 for none) and shows the current entry.
    void GetandDispChuZu(int intWho, const QString& strFind);
    void GetFangJian();
    void DispChuZu(qint64 lngFjID, qint64 lngCzID);
    void RefreshFjNum();
    void EnableFeeCmds();
    void DisableFeeCmds();
    // After a fee change: arrears of the shown tenancy from the panel, the list entry's colour, the red text
    // and the counters.
    void refreshCurrentArrears();
    // After an import: repeats the search set in the search row when its text is not blank.
    void reloadAfterImport();

    // --- Commands that open the other windows (each subsystem defines its own) ---
    void openRoomRegister();   // cmdRoom, mnuRoom (rooms/)
    void openTenancyHistory(); // cmdCzHist (rooms/)
    void openFeeStatistics();  // cmdTongJi (fees/)
    void openSettings();       // cmdPeiZhi, mnuPeiZhi (settings/)
    void openSmsHistory();     // cmdDxHist (sms/)
    void openExport();         // mnuDataOut (exchange/)
    void openImport();         // mnuDataIn (exchange/)
    Database& db() { return db_; }

    // The exit procedure of cmdExit, mnuExit and the close box.
    void exitProcedure();

    // The help document beside the database; false (with the status text) when it cannot be opened.
    bool openHelp();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadWindow();
    // The checks of the exit procedure; false when the program keeps running (for now or while it waits).
    bool readyToExit();
    // Puts the tenancy panel beside the room list and wires both (rooms/).
    void setUpRoomPanels();
    // cmdFind and Enter in txtFind.
    void runRoomSearch();

    std::unique_ptr<Ui::frmMain> ui;
    Database& db_;
    std::array<QLabel*, 4> panels_{};
    RoomListPanel* roomList_ = nullptr;
    TenancyPanel* tenancy_ = nullptr;
    TenancyEditor* editor_ = nullptr;
    QTimer* tmrQianFeeDx = nullptr;
    QTimer* tmrSjDxStack = nullptr;
    QTimer* TimerDx = nullptr;
    QTimer* TimerMainApp = nullptr;
    QTimer* TimerMainComm = nullptr;
    QTimer* TimerExit = nullptr;
    bool unloading_ = false;
};

} // namespace zuke
