#pragma once

#include <QDialog>

#include <memory>

class QLabel;

namespace Ui {
class frmRoomEdit;
}

namespace zuke {

// The values of one room as the register hands them to the edit dialog and takes them back.
struct RoomEditValues
{
    QString RoomEditNo; // empty when a new room is being added
    QString RoomEditArea;
    QString RoomEditAbout;
};

// frmRoomEdit: the small dialog in which one room's number, area and description are typed.
class frmRoomEdit : public QDialog
{
    Q_OBJECT
public:
    explicit frmRoomEdit(const RoomEditValues& values, QWidget* parent = nullptr);
    ~frmRoomEdit() override;

    // True only after the user confirmed with a room number that is not blank.
    bool RoomEditOK() const { return confirmed_; }
    const RoomEditValues& values() const { return values_; }
    QString statusText() const;

public Q_SLOTS:
    void cmdOK_Click();

private:
    void limitAbout();

    std::unique_ptr<Ui::frmRoomEdit> ui;
    QLabel* status_ = nullptr;
    RoomEditValues values_;
    bool confirmed_ = false;
};

} // namespace zuke
