#include "rooms/room_list_panel.h"

#include "app/colors.h"

#include "ui_room_list_panel.h"

namespace zuke {

RoomListPanel::RoomListPanel(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::RoomListPanel>())
{
    ui->setupUi(this);
    // Search fields carry the colour of editable fields.
    setFieldBackground(ui->cboFind, true);
    setFieldBackground(ui->txtFind, true);
    ui->cboFind->setCurrentIndex(0);
}

RoomListPanel::~RoomListPanel() = default;

void RoomListPanel::setCommandsEnabled(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(ui->ListView1), static_cast<QWidget*>(ui->cboFind),
                       static_cast<QWidget*>(ui->txtFind), static_cast<QWidget*>(ui->cmdFind)})
        w->setEnabled(enabled);
}

} // namespace zuke
