#include "widgets/status_panel.h"

#include <QPainter>
#include <QStatusBar>
#include <QStyle>

namespace zuke {

StatusLabel::StatusLabel(QWidget* parent) : QLabel(parent)
{
    // The bar gives each panel its share of a fixed width; the text's own width is not asked.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

QSize StatusLabel::minimumSizeHint() const
{
    return {minimumWidth(), QLabel::minimumSizeHint().height()};
}

void StatusLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    // Painting is the first moment the panel knows whether its text fits.
    const QString tip = shown == text() ? QString() : text();
    if (toolTip() != tip)
        setToolTip(tip);
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

StatusLabel* addStatusPanel(QStatusBar* bar)
{
    auto* panel = new StatusLabel(bar);
    panel->setObjectName(QStringLiteral("StatusPanel1"));
    bar->addWidget(panel, 1);
    return panel;
}

} // namespace zuke
