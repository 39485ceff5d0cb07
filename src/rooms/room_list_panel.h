#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class RoomListPanel;
}

namespace zuke {

// The left side of the main window: the search row, the room counters and the room list ListView1.
class RoomListPanel : public QWidget {
    Q_OBJECT
public:
    explicit RoomListPanel(QWidget* parent = nullptr);
    ~RoomListPanel() override;

    // Locks the search row and the list (during an edit or the exit wait) or frees them.
    void setCommandsEnabled(bool enabled);

private:
    std::unique_ptr<Ui::RoomListPanel> ui;
};

} // namespace zuke
