#pragma once

#include "fees/fee_periods.h"

#include <QChartView>

class QBarCategoryAxis;
class QValueAxis;

namespace zuke {

// The takings chart of the statistics window: one stacked bar per period of the range, a part per fee kind in
// the kinds' colours, with a legend. Hovering a bar shows its amounts.
class FeeChart : public QChartView
{
    Q_OBJECT
public:
    explicit FeeChart(QWidget* parent = nullptr);

    // Draws the periods of the range startDate..endDate (YYYY-MM-DD) as computed by sumFeesByPeriod.
    void showPeriods(const QString& startDate, const QString& endDate, const QList<PeriodTotals>& periods);
    // No bars: the range was refused.
    void clear();

    qsizetype periodCount() const { return periods_.size(); }
    // The amount of a kind in a bar and the bar's name on the axis, as drawn.
    double amount(qsizetype period, int kind) const;
    QString barLabel(qsizetype period) const;
    // What hovering a bar shows: its period, the amount of each kind taken in it and their total.
    QString barToolTip(qsizetype period) const;

    // The chart as a PNG image, written whole and readable by its owner only. False when it cannot be written.
    bool savePng(const QString& path);

private:
    void showBarToolTip(bool hovered, int index);

    QList<PeriodTotals> periods_;
    PeriodStep step_ = PeriodStep::Month;
};

} // namespace zuke
