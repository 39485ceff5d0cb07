#pragma once

class QLabel;
class QStatusBar;

namespace zuke {

// The first panel of a window's status bar, where the window reports in its own words ("房间信息保存成功!"): a
// label named StatusPanel1 that takes the bar's whole width.
QLabel* addStatusPanel(QStatusBar* bar);

} // namespace zuke
