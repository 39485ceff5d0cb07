#pragma once

#include <QLabel>

class QStatusBar;

namespace zuke {

// A status-bar panel that never widens its window: a text longer than the panel ends in "…" at the panel's
// edge and shows whole as the panel's tool tip. text() gives the whole text.
class StatusLabel : public QLabel
{
    Q_OBJECT
public:
    explicit StatusLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The first panel of a window's status bar, where the window reports in its own words ("房间信息保存成功!"): a
// label named StatusPanel1 that takes the bar's whole width.
StatusLabel* addStatusPanel(QStatusBar* bar);

} // namespace zuke
