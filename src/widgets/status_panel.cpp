#include "widgets/status_panel.h"

#include <QLabel>
#include <QStatusBar>

namespace zuke {

QLabel* addStatusPanel(QStatusBar* bar)
{
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusPanel1"));
    bar->addWidget(panel, 1);
    return panel;
}

} // namespace zuke
