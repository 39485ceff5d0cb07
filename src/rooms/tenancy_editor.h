#pragma once

#include <QObject>
#include <QString>

namespace zuke {

class RoomController;
class RoomListPanel;
class TenancyPanel;

// Renting out, changing and ending the tenancy shown in the main window's tenancy panel. While an edit is
// open the rest of the window is locked, so the room shown cannot change under it. Every stored change is
// reported to the session, which runs the automatic backup.
class TenancyEditor : public QObject
{
    Q_OBJECT
public:
    // Works on the controller's panels; owned by it.
    explicit TenancyEditor(RoomController& rooms);

    bool isChange() const { return blnGaiZu; }

    void cmdChuZu();
    void cmdGaiZu();
    void cmdYes();
    void cmdNo();
    void cmdJieZu();

private:
    void refuse(const QString& message);

    RoomController& rooms_;
    RoomListPanel& list_;
    TenancyPanel& panel_;
    // The open edit is a change (true) or a rent-out (false).
    bool blnGaiZu = false;
    // The arrears text shown when a change began, shown again if it is cancelled.
    QString strOldQfStatus;
};

} // namespace zuke
