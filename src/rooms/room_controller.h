#pragma once

#include <QObject>
#include <QString>

namespace zuke {

class Session;
class RoomListPanel;
class TenancyPanel;
class TenancyEditor;

// Keeps the room list and the tenancy panel of the main window together: which room and tenancy are shown,
// reloading the list, the arrears text and the counters. Windows that change rooms, tenancies or fees say so
// by their signals, and the main window connects them to the reloads here.
class RoomController : public QObject
{
    Q_OBJECT
public:
    RoomController(Session& session, RoomListPanel& list, TenancyPanel& panel, QObject* parent = nullptr);

    Session& session() { return session_; }
    RoomListPanel& list() { return list_; }
    TenancyPanel& panel() { return panel_; }

    // The room and tenancy the panel shows; -1 when there is none.
    qint64 currentRoomId() const { return lngCurFjID; }
    qint64 currentTenancyId() const { return lngCurCzID; }
    // A tenancy was let or ended in the panel.
    void setCurrentTenancyId(qint64 czID) { lngCurCzID = czID; }

    // Reloads the room list (search kind 0..9, or -1 for none) and shows the current entry.
    void GetandDispChuZu(int intWho, const QString& strFind);
    // Shows the current entry of the room list.
    void GetFangJian();
    // Shows a room and, unless lngCzID is -1, its tenancy and fee records.
    void DispChuZu(qint64 lngFjID, qint64 lngCzID);
    void RefreshFjNum();
    void EnableFeeCmds();
    void DisableFeeCmds();
    // After a fee change: arrears of the shown tenancy from the panel, the list entry's colour, the red text
    // and the counters.
    void refreshCurrentArrears();

    // Shows a text in the first panel of the main window's status bar.
    void showStatus(const QString& text) { Q_EMIT statusText(text); }
    // Locks or frees the main window's other commands while a tenancy is edited.
    void lockMainCommands(bool locked) { Q_EMIT mainCommandsLocked(locked); }

public Q_SLOTS:
    // cmdFind and Enter in txtFind.
    void runRoomSearch();
    // After the room register changed a room: the whole list again and the counters.
    void reloadAll();
    // After an import: repeats the search set in the search row when its text is not blank.
    void reloadAfterImport();

Q_SIGNALS:
    void statusText(const QString& text);
    void mainCommandsLocked(bool locked);

private:
    bool showRoomAndTenancy(qint64 fjID, qint64 czID);

    Session& session_;
    RoomListPanel& list_;
    TenancyPanel& panel_;
    TenancyEditor* editor_ = nullptr;
    qint64 lngCurFjID = -1;
    qint64 lngCurCzID = -1;
};

} // namespace zuke
