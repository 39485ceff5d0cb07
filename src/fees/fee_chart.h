#pragma once

#include "fees/fee_periods.h"

#include <QChartView>

class QCategoryAxis;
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
    // The amount of a kind in a bar and the bar's name.
    double amount(qsizetype period, int kind) const;
    QString barLabel(qsizetype period) const;
    // Whether the axis names the bar: when the bars are too narrow for all names, only every few days or
    // months are named, and the bars between are told by hovering them.
    bool labelDrawn(qsizetype period) const;
    // Whether the names stand upright because they do not fit side by side.
    bool labelsUpright() const { return upright_; }
    // What hovering a bar shows: its period, the amount of each kind taken in it and their total.
    QString barToolTip(qsizetype period) const;

    // The chart as a PNG image, written whole and readable by its owner only. False when it cannot be written.
    bool savePng(const QString& path);

private:
    void showBarToolTip(bool hovered, int index);
    // Chooses level or upright names and every how many bars one is drawn, for the width the bars have now.
    void fitLabels();

    QList<PeriodTotals> periods_;
    PeriodStep step_ = PeriodStep::Month;
    QCategoryAxis* axis_ = nullptr;
    QString axisTitle_;
    int every_ = 1;
    bool upright_ = false;
};

} // namespace zuke
