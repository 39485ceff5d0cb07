#pragma once

#include "rooms/lease_end.h"

#include <QWidget>

#include <functional>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class RoomListPanel;
}

namespace zuke {

struct RoomListing;

// The left side of the main window: the search row, the room counters and the room list ListView1.
// Each entry keeps its key ("F7", "F7C31") as item data of its first column.
class RoomListPanel : public QWidget
{
    Q_OBJECT
public:
    explicit RoomListPanel(QWidget* parent = nullptr);
    ~RoomListPanel() override;

    // Which tenants the user may check for a group message, by their mobile number. Without a rule (no
    // group messages) no box stays checked.
    using CheckRule = std::function<bool(const QString& tel)>;
    void setCheckRule(CheckRule rule) { checkRule_ = std::move(rule); }

    // The check marks of the group message. Every change of them, by the user or by these, and every reload
    // (which clears them) is signalled by checksChanged().
    int checkedCount() const;
    QList<const QTreeWidgetItem*> checkedEntries() const;
    // Checks every entry whose mobile number passes `keep` and clears the others.
    void setChecksWhere(const CheckRule& keep);
    void clearChecks();
    // The room number, the tenant column ("张三(先生)") and the mobile number of an entry.
    static QString entryRoomNo(const QTreeWidgetItem* entry);
    static QString entryTenant(const QTreeWidgetItem* entry);
    static QString entryTel(const QTreeWidgetItem* entry);

    // Locks the search row and the list (during an edit or the exit wait) or frees them.
    void setCommandsEnabled(bool enabled);

    // Replaces the entries; selects the search matches and makes the listing's current entry current.
    void showListing(const RoomListing& listing);

    // The entry the tenancy panel shows, or null; its key and the identities read from it.
    QTreeWidgetItem* currentEntry() const;
    static QString entryKey(const QTreeWidgetItem* entry);
    static bool entryIds(const QTreeWidgetItem* entry, qint64& fjID, qint64& czID);

    // The current entry after a tenancy was let, changed or ended: new key and the four tenant columns.
    void setCurrentEntryTenancy(qint64 fjID, qint64 czID, const QString& tenant, const QString& tel,
                                const QString& gdTel, const QString& company);
    // Red for a room in arrears, black otherwise.
    void setCurrentEntryArrears(bool arrears);
    static bool isArrearsEntry(const QTreeWidgetItem* entry);
    // A light blue background for a tenancy ending soon or past its end.
    void setCurrentEntryLeaseEnd(LeaseEnd state);
    static LeaseEnd entryLeaseEnd(const QTreeWidgetItem* entry);
    // Whether lease ends are marked at all: without marks their counter and legend are hidden. The legend's
    // tip tells the number of days.
    void setLeaseEndMarks(bool shown, int days);

    // Whether an entry shows this room number.
    bool blnFjNoInList(const QString& fjNo) const;

    // Recounts rooms, let rooms, rooms in arrears and leases ending into the counters line.
    void RefreshFjNum();
    // A count right-aligned in four characters.
    static QString counterText(int n);

    // The search row as set by the user: kind 0..9 and the text as typed.
    int searchKind() const;
    QString searchText() const;
    void focusSearchText();

Q_SIGNALS:
    // cmdFind or Enter in txtFind.
    void searchRequested();
    // The user made another entry current.
    void currentEntryChanged();
    void checksChanged();

private:
    void keepCheckRule(QTreeWidgetItem* entry, int column);

    std::unique_ptr<Ui::RoomListPanel> ui;
    CheckRule checkRule_;
};

} // namespace zuke
