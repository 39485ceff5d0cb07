#pragma once

#include <QObject>
#include <QString>

namespace zuke {

class frmMain;
class RoomListPanel;
class TenancyPanel;

// Renting out, changing and ending the tenancy shown in the main window's tenancy panel. While an edit is
// open the rest of the window is locked, so the room shown cannot change under it.
class TenancyEditor : public QObject
{
    Q_OBJECT
public:
    TenancyEditor(frmMain& main, RoomListPanel& list, TenancyPanel& panel);

    bool isChange() const { return blnGaiZu; }

    void cmdChuZu();
    void cmdGaiZu();
    void cmdYes();
    void cmdNo();
    void cmdJieZu();

private:
    void refuse(const QString& message);

    frmMain& main_;
    RoomListPanel& list_;
    TenancyPanel& panel_;
    // The open edit is a change (true) or a rent-out (false).
    bool blnGaiZu = false;
    // The arrears text shown when a change began, shown again if it is cancelled.
    QString strOldQfStatus;
};

} // namespace zuke
