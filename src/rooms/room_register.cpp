/*
 * A dialog listing every room's number, area and description, with add, edit and delete through
 * frmRoomEdit and the room store calls. Each entry keeps "R<id>" as data of its first column, and
 * roomIdOf reads it back. After a successful change the tree entry is updated in place rather than
 * reread. The count is then refreshed, and changed() emits roomsChanged and notifies the session.
 * Failures are reported in the status panel.
 */
#include "rooms/room_register.h"

#include "core/failure_cause.h"
#include "core/session.h"
#include "rooms/room_edit.h"
#include "rooms/room_store.h"
#include "widgets/prompt.h"
#include "widgets/status_panel.h"

#include "ui_room_register.h"
#include "widgets/dialog_keys.h"

#include <QLabel>
#include <QTreeWidgetItem>

namespace zuke {

frmRoom::frmRoom(Session& session, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmRoom>()), session_(session), db_(session.db())
{
    ui->setupUi(this);
    setUpEnterKeys(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    status_ = addStatusPanel(ui->StatusBar1);
    ui->ListView1->setColumnWidth(0, 110);
    ui->ListView1->setColumnWidth(1, 70);

    connect(ui->cmdAdd, &QPushButton::clicked, this, &frmRoom::cmdAdd_Click);
    connect(ui->cmdEdit, &QPushButton::clicked, this, &frmRoom::cmdEdit_Click);
    connect(ui->cmdDel, &QPushButton::clicked, this, &frmRoom::cmdDel_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    // The list is filled once, when the dialog is built.
    GetandDispRoom();
}

frmRoom::~frmRoom() = default;

QString frmRoom::statusText() const
{
    return status_->text();
}

void frmRoom::setStatus(const QString& text)
{
    status_->setText(text);
}

void frmRoom::changed()
{
    Q_EMIT roomsChanged();
    session_.notifyChanged();
}

qint64 frmRoom::roomIdOf(const QTreeWidgetItem* entry)
{
    if (!entry)
        return -1;
    bool ok = false;
    // mid(1) skips the 'R': "R12" gives 12. An entry without data gives an empty text and -1.
    const qint64 id = entry->data(0, Qt::UserRole).toString().mid(1).toLongLong(&ok);
    return ok ? id : -1;
}

void frmRoom::setEntry(QTreeWidgetItem* entry, qint64 fjID, const QString& no, const QString& area,
                       const QString& about)
{
    entry->setData(0, Qt::UserRole, QStringLiteral("R%1").arg(fjID));
    entry->setText(0, no);
    entry->setText(1, area);
    entry->setText(2, about);
}

void frmRoom::showCount()
{
    ui->lblRoomNums->setText(QString::number(ui->ListView1->topLevelItemCount()));
}

QTreeWidgetItem* frmRoom::selectedEntry() const
{
    const auto selected = ui->ListView1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void frmRoom::GetandDispRoom()
{
    QVector<RoomRow> rooms;
    // The rows that were read are shown even when reading failed, but the count then keeps its old
    // text and the error is shown instead.
    const bool ok = readRooms(db_, rooms);
    ui->ListView1->clear();
    QList<QTreeWidgetItem*> entries;
    entries.reserve(rooms.size());
    for (const RoomRow& r : rooms) {
        auto* entry = new QTreeWidgetItem;
        setEntry(entry, r.fjID, r.fjNo, r.fjArea, r.fjAbout.trimmed());
        entries << entry;
    }
    ui->ListView1->addTopLevelItems(entries);
    if (!entries.isEmpty())
        ui->ListView1->setCurrentItem(entries.first());
    if (!ok) {
        setStatus(QStringLiteral("共享冲突,读取房间信息出错!"));
        return;
    }
    showCount();
}

bool frmRoom::editRoom(RoomEditValues& values)
{
    frmRoomEdit dialog(values, this);
    dialog.exec();
    // A cancel, or closing the dialog, returns false and leaves the caller's values as they were.
    if (!dialog.RoomEditOK())
        return false;
    values = dialog.values();
    return true;
}

void frmRoom::cmdAdd_Click()
{
    RoomEditValues values;
    if (!editRoom(values))
        return;
    const qint64 id = AddRoomToMdb(db_, values.RoomEditNo, values.RoomEditArea, values.RoomEditAbout);
    // -2 from AddRoomToMdb is reported as a room number already in use; any other negative id as a
    // database failure with its cause.
    if (id == -2) {
        setStatus(QStringLiteral("房间:") + values.RoomEditNo + QStringLiteral("已存在,房间添加失败!"));
        return;
    }
    if (id < 0) {
        setStatus(withCause(QStringLiteral("数据库共享冲突,房间添加失败!"), db_));
        return;
    }
    // The new room is appended at the end of the list, whatever the order of the others.
    auto* entry = new QTreeWidgetItem(ui->ListView1);
    setEntry(entry, id, values.RoomEditNo, values.RoomEditArea, values.RoomEditAbout);
    ui->ListView1->setCurrentItem(entry);
    ui->ListView1->scrollToItem(entry);
    showCount();
    changed();
}

void frmRoom::cmdEdit_Click()
{
    QTreeWidgetItem* entry = selectedEntry();
    if (!entry) {
        setStatus(QStringLiteral("没有选中房间,不能修改!"));
        return;
    }
    // The edit starts from the shown texts; the description was trimmed when the list was loaded.
    RoomEditValues values{entry->text(0), entry->text(1), entry->text(2)};
    if (!editRoom(values))
        return;
    const qint64 id = roomIdOf(entry);
    if (!EditRoomToMdb(db_, id, values.RoomEditNo, values.RoomEditArea, values.RoomEditAbout)) {
        setStatus(withCause(QStringLiteral("数据库共享冲突,房间修改失败!"), db_));
        return;
    }
    setEntry(entry, id, values.RoomEditNo, values.RoomEditArea, values.RoomEditAbout);
    ui->ListView1->setCurrentItem(entry);
    ui->ListView1->scrollToItem(entry);
    changed();
}

void frmRoom::cmdDel_Click()
{
    QTreeWidgetItem* entry = selectedEntry();
    if (!entry) {
        setStatus(QStringLiteral("没有选中房间,不能删除!"));
        return;
    }
    const QString question =
        QStringLiteral("删除某个房间,会删除与此房间相关的所有租赁记录和交费记录!\n您确认删除房间:") + entry->text(0) +
        QStringLiteral("?");
    if (Prompt::ask(this, QStringLiteral("金橘子房屋出租管理v1.0"), question, QMessageBox::Warning) != QMessageBox::Yes)
        return;
    // Every failed delete gets the message for a room still being rented.
    if (!DelRoomFromMdb(db_, roomIdOf(entry))) {
        setStatus(QStringLiteral("房间正在出租中,删除失败!"));
        return;
    }
    // Deleting the item also removes it from the tree.
    delete entry;
    setStatus(QStringLiteral("删除成功!"));
    showCount();
    changed();
}

} // namespace zuke
