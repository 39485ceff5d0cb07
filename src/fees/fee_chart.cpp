#include "fees/fee_chart.h"

#include "core/fee_records.h"
#include "core/helpers.h"
#include "widgets/colors.h"

#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QCoreApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QSaveFile>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>

namespace zuke {

namespace {

QString monthText(const QDate& d)
{
    return QString::number(d.year()) + QStringLiteral("年") + QString::number(d.month()) + QStringLiteral("月");
}

// Room a label needs beside its text: the axis keeps some padding on either side of each label.
constexpr int kLabelPadding = 10;

// The steps in bars between named bars that keep them on the same days or months: days of a month; parts of a
// year, then whole years.
const QList<int>& labelSteps(PeriodStep step)
{
    static const QList<int> days{1, 2, 5, 10};
    static const QList<int> months{1, 2, 3, 4, 6, 12, 24, 60, 120, 240, 600};
    return step == PeriodStep::Day ? days : months;
}

} // namespace

FeeChart::FeeChart(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    chart()->setAnimationOptions(QChart::NoAnimation);
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    // Which labels fit depends on the width the bars get: looked at again whenever it changes, once the layout
    // that changed it is done (a change of labels within it would not make room for them).
    connect(chart(), &QChart::plotAreaChanged, this, &FeeChart::fitLabels, Qt::QueuedConnection);
    clear();
}

void FeeChart::clear()
{
    periods_.clear();
    every_ = 1;
    upright_ = false;
    axis_ = nullptr;
    chart()->removeAllSeries();
    for (QAbstractAxis* axis : chart()->axes()) {
        chart()->removeAxis(axis);
        delete axis;
    }
    chart()->setTitle(QString());
    setToolTip(QString());
}

void FeeChart::showPeriods(const QString& startDate, const QString& endDate, const QList<PeriodTotals>& periods)
{
    clear();
    if (periods.isEmpty())
        return;
    periods_ = periods;
    step_ = periodStepFor(periods.first().first, periods.last().last);
    chart()->setTitle(QStringLiteral("收费统计 ") + startDate + QStringLiteral(" 至 ") + endDate);

    auto* series = new QStackedBarSeries;
    const QStringList& kinds = feeKindCodes();
    for (int kind = 0; kind < KindCount; ++kind) {
        auto* set = new QBarSet(kinds.at(kind));
        set->setColor(feeKindColor(kind));
        set->setBorderColor(feeKindColor(kind).darker(130));
        for (const PeriodTotals& p : periods_)
            *set << p.totals.byKind[kind];
        series->append(set);
    }
    series->setBarWidth(0.7);
    chart()->addSeries(series);

    // A value axis under the bars, labelled at chosen bars: a category axis would give every bar a label and
    // cut each to "..." once the bars are narrower than their names.
    auto* categories = new QCategoryAxis;
    categories->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    categories->setRange(-0.5, double(periods_.size()) - 0.5);
    categories->setStartValue(-0.5);
    categories->setGridLineVisible(false);
    const QDate first = periods_.first().first;
    const bool oneYear = first.year() == periods_.last().last.year();
    axisTitle_ = step_ == PeriodStep::Day
                     ? monthText(first)
                     : (oneYear ? QString::number(first.year()) + QStringLiteral("年") : QString());
    categories->setTitleText(axisTitle_);
    chart()->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    axis_ = categories;
    fitLabels();

    auto* money = new QValueAxis;
    money->setTitleText(QStringLiteral("金额(元)"));
    money->setLabelFormat(QStringLiteral("%.0f"));
    chart()->addAxis(money, Qt::AlignLeft);
    series->attachAxis(money);
    // Refunds stack below zero. A range without payments still gets a scale to draw.
    double low = 0, high = 0;
    for (const PeriodTotals& p : periods_) {
        double below = 0, above = 0;
        for (double v : p.totals.byKind)
            (v < 0 ? below : above) += v;
        low = std::min(low, below);
        high = std::max(high, above);
    }
    money->setRange(low, high > low ? high : low + 100);
    money->applyNiceNumbers();

    connect(series, &QStackedBarSeries::hovered, this,
            [this](bool status, int index, QBarSet*) { showBarToolTip(status, index); });
}

double FeeChart::amount(qsizetype period, int kind) const
{
    return period >= 0 && period < periods_.size() && kind >= 0 && kind < KindCount
               ? periods_[period].totals.byKind[kind]
               : 0;
}

QString FeeChart::barLabel(qsizetype period) const
{
    if (period < 0 || period >= periods_.size())
        return {};
    const QDate first = periods_[period].first;
    if (step_ == PeriodStep::Day)
        return QString::number(first.day());
    const bool oneYear = periods_.first().first.year() == periods_.last().last.year();
    return oneYear ? QString::number(first.month()) + QStringLiteral("月") : first.toString(QStringLiteral("yyyy-MM"));
}

bool FeeChart::labelDrawn(qsizetype period) const
{
    if (period < 0 || period >= periods_.size())
        return false;
    const QDate first = periods_[period].first;
    const int index = step_ == PeriodStep::Day ? first.day() - 1 : first.year() * 12 + first.month() - 1;
    return index % every_ == 0;
}

void FeeChart::fitLabels()
{
    if (!axis_ || periods_.isEmpty())
        return;
    const qreal width = chart()->plotArea().width();
    if (width <= 0)
        return;
    const qreal perBar = width / qreal(periods_.size());
    const QFontMetricsF metrics(axis_->labelsFont());
    qreal widest = 0;
    for (qsizetype i = 0; i < periods_.size(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(barLabel(i)));
    // Level while the names fit side by side; else upright, and only every few bars named when even that is
    // too tight. Hovering any bar tells its day or month.
    bool upright = perBar < widest + kLabelPadding;
    int every = labelSteps(step_).constLast();
    for (int step : labelSteps(step_)) {
        if (perBar * step >= (upright ? metrics.height() : widest) + kLabelPadding) {
            every = step;
            break;
        }
    }
    if (upright == upright_ && every == every_ && !axis_->categoriesLabels().isEmpty())
        return;
    upright_ = upright;
    every_ = every;
    for (const QString& label : axis_->categoriesLabels())
        axis_->remove(label);
    for (qsizetype i = 0; i < periods_.size(); ++i) {
        if (labelDrawn(i))
            axis_->append(barLabel(i), qreal(i));
    }
    axis_->setLabelsAngle(upright ? -90 : 0);
    // Under upright names the axis leaves its title too little room and cuts it to "..."; the chart's own
    // title names the range then.
    axis_->setTitleText(upright ? QString() : axisTitle_);
}

QString FeeChart::barToolTip(qsizetype period) const
{
    if (period < 0 || period >= periods_.size())
        return {};
    const PeriodTotals& p = periods_[period];
    QStringList lines;
    lines << (step_ == PeriodStep::Day ? monthText(p.first) + QString::number(p.first.day()) + QStringLiteral("日")
                                       : monthText(p.first));
    double total = 0;
    for (int kind = 0; kind < KindCount; ++kind) {
        const QString shown = oneDecimalText(p.totals.byKind[kind]);
        if (shown == QLatin1String("0.0") || shown == QLatin1String("-0.0"))
            continue;
        lines << feeKindCodes().at(kind) + QStringLiteral(": ") + shown;
        // Added as shown, as the window's total is.
        total += leadingNumber(shown);
    }
    lines << QStringLiteral("合计: ") + oneDecimalText(total);
    return lines.join(QLatin1Char('\n'));
}

void FeeChart::showBarToolTip(bool hovered, int index)
{
    if (!hovered) {
        setToolTip(QString());
        QToolTip::hideText();
        return;
    }
    const QString text = barToolTip(index);
    setToolTip(text);
    QToolTip::showText(QCursor::pos(), text, this);
}

bool FeeChart::savePng(const QString& path)
{
    // A chart drawn just now lays out its axes and legend from the event queue.
    QCoreApplication::sendPostedEvents();
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !grab().save(&buffer, "PNG"))
        return false;
    // Written under a temporary name that takes the file's place only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(png) != png.size()) {
        if (file.isOpen())
            file.cancelWriting();
        file.commit(); // with the writing cancelled this only removes the temporary file
        return false;
    }
    return file.commit();
}

} // namespace zuke
