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
class frmMain;
struct RoomEditValues;

// frmRoom: the room register: lists every room and adds, modifies and deletes rooms. After each change the main
// window's room list is reloaded while the register stays open.
class frmRoom : public QDialog
{
    Q_OBJECT
public:
    frmRoom(Database& db, frmMain* owner);
    ~frmRoom() override;

    QString statusText() const;
    // The room identity of a list entry, read back from its key "R" + fjID; -1 when there is none.
    static qint64 roomIdOf(const QTreeWidgetItem* entry);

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

    std::unique_ptr<Ui::frmRoom> ui;
    Database& db_;
    frmMain* main_;
    QLabel* status_ = nullptr;
};

} // namespace zuke
