#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QTreeWidgetItem;

namespace Ui {
class frmRoom;
}

namespace zuke {

class Database;
class Session;
struct RoomEditValues;

// frmRoom: the room register: lists every room and adds, modifies and deletes rooms. After each change it says
// so by roomsChanged(), so the main window's room list is reloaded while the register stays open, and reports
// the change to the session, which runs the automatic backup.
class frmRoom : public QDialog
{
    Q_OBJECT
public:
    explicit frmRoom(Session& session, QWidget* parent = nullptr);
    ~frmRoom() override;

    QString statusText() const;
    // The room identity of a list entry, read back from its key "R" + fjID; -1 when there is none.
    static qint64 roomIdOf(const QTreeWidgetItem* entry);

Q_SIGNALS:
    void roomsChanged();

public Q_SLOTS:
    void GetandDispRoom();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDel_Click();

private:
    bool editRoom(RoomEditValues& values);
    QTreeWidgetItem* selectedEntry() const;
    void setEntry(QTreeWidgetItem* entry, qint64 fjID, const QString& no, const QString& area, const QString& about);
    void showCount();
    void setStatus(const QString& text);
    void changed();

    std::unique_ptr<Ui::frmRoom> ui;
    Session& session_;
    Database& db_;
    QLabel* status_ = nullptr;
};

} // namespace zuke
