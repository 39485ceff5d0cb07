/*
 * The fee statistics dialog. It reads a date range from two picker boxes and sums the fee records
 * paid in that range, per kind and per period, in one call to sumFeesByPeriod. It then shows the
 * six kind figures and their grand total, and hands the periods to the chart. The boxes hold the
 * picker's own text form, so every use of the range first converts it with strPickToDate. The save
 * button is enabled only after a successful count, and it writes the chart that is currently shown
 * as a PNG.
 */
#include "fees/fee_statistics.h"

#include "calendar/date_field.h"
#include "core/clock.h"
#include "core/config.h"
#include "core/helpers.h"
#include "fees/fee_periods.h"
#include "fees/fee_totals.h"
#include "widgets/dialog_keys.h"
#include "widgets/prompt.h"
#include "widgets/status_panel.h"
#include "widgets/work_progress.h"

#include "ui_fee_statistics.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>

namespace zuke {

frmFeeQuery::frmFeeQuery(Database& db, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmFeeQuery>()), db_(db)
{
    ui->setupUi(this);
    setUpEnterKeys(this, ui->cmdOK);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
    statusPanel_ = addStatusPanel(ui->StatusBar1);

    // The range opens on the current month.
    const QDate today = Clock::today();
    // The last day of the default range is the first of the next month minus one day, so the range
    // covers the whole current month, whatever its length.
    const QDate first(today.year(), today.month(), 1);
    ui->txtStart->setText(strDateToPick(strDateText(first)));
    ui->txtEnd->setText(strDateToPick(strDateText(first.addMonths(1).addDays(-1))));

    // Wide enough for the whole date in the window's font.
    const int dateWidth = ui->txtStart->fontMetrics().horizontalAdvance(QStringLiteral("公历2000年 00月00日")) + 16;
    // The width is measured on a sample date in the box's own font, so it follows whatever font
    // the window gets. Putting the cursor at 0 keeps the start of the text in view.
    for (QLineEdit* box : {ui->txtStart, ui->txtEnd}) {
        box->setMinimumWidth(dateWidth);
        box->setCursorPosition(0);
    }

    // Both range boxes send their events here, so that a click or a picker key opens the date
    // picker instead of editing the text.
    ui->txtStart->installEventFilter(this);
    ui->txtEnd->installEventFilter(this);
    connect(ui->cmdCzTj, &QPushButton::clicked, this, &frmFeeQuery::cmdCzTj_Click);
    connect(ui->cmdSaveChart, &QPushButton::clicked, this, &frmFeeQuery::cmdSaveChart_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

frmFeeQuery::~frmFeeQuery() = default;

QString frmFeeQuery::statusText() const
{
    return statusPanel_->text();
}

void frmFeeQuery::setStatus(const QString& text)
{
    statusPanel_->setText(text);
}

bool frmFeeQuery::eventFilter(QObject* watched, QEvent* event)
{
    // Only a release of the left button counts as a click. Any other mouse button and all other
    // events go to the base filter.
    const bool click =
        event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (click || isPickerKey(event)) {
        if (watched == ui->txtStart || watched == ui->txtEnd) {
            pickRangeDate(static_cast<QLineEdit*>(watched));
            // Consuming the event keeps the box from also handling the click or key itself.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFeeQuery::pickRangeDate(QLineEdit* box)
{
    // The boxes keep the picker's own form, so the text goes to the picker and back unchanged.
    pickDate(box, DateFieldForm::PickerText);
    box->setCursorPosition(0);
}

QLabel* frmFeeQuery::valueLabel(int kind) const
{
    // The order of the labels matches the order of FeeKindTotals::byKind, so kind must lie in
    // 0..5.
    QLabel* const labels[] = {ui->lblFeeValue1, ui->lblFeeValue2, ui->lblFeeValue3,
                              ui->lblFeeValue4, ui->lblFeeValue5, ui->lblFeeValue6};
    return labels[kind];
}

void frmFeeQuery::resetResults()
{
    for (int kind = 0; kind < 6; ++kind)
        valueLabel(kind)->setText(QStringLiteral("0.0"));
    ui->lblHjValue->setText(QStringLiteral("0.0"));
}

void frmFeeQuery::cmdCzTj_Click()
{
    const QString start = strPickToDate(ui->txtStart->text());
    const QString end = strPickToDate(ui->txtEnd->text());
    const QDate startDay = dateFromText(start);
    const QDate endDay = dateFromText(end);
    // An unreadable or reversed range clears the figures and the chart and disables saving. That
    // keeps a saved chart from disagreeing with the boxes.
    if (!startDay.isValid() || !endDay.isValid() || endDay < startDay) {
        setStatus(QStringLiteral("统计截止日期不能早于起始日期！"));
        resetResults();
        ui->chtFee->clear();
        ui->cmdSaveChart->setEnabled(false);
        return;
    }

    FeeKindTotals totals;
    QList<PeriodTotals> periods;
    // Over all years of a large file the sums take a few tenths of a second: the window shows it is busy and
    // goes on painting meanwhile (a progress window comes up only if it takes much longer).
    WorkProgress progress(this, QStringLiteral("收费统计"));
    // sumFeesByPeriod calls this before its first row and then every few thousand rows. The
    // progress window appears only once progress.due() says the work has lasted long enough.
    const auto stillBusy = [&progress] {
        if (progress.due())
            progress.show(QStringLiteral("正在统计收费,请稍候..."), 0, 0);
    };
    // On a database failure the previous figures and chart stay on screen; only the status line
    // changes.
    if (!sumFeesByPeriod(db_, start, end, periods, &totals, stillBusy)) {
        setStatus(QStringLiteral("数据库访问冲突,收费统计失败!"));
        return;
    }
    // The chart gets the trimmed periods from chartedPeriods, while the figures use the totals of
    // the whole range from the same pass.
    ui->chtFee->showPeriods(start, end, chartedPeriods(periods));
    ui->cmdSaveChart->setEnabled(true);
    resetResults();
    double grandTotal = 0;
    for (int kind = 0; kind < 6; ++kind) {
        valueLabel(kind)->setText(oneDecimalText(totals.byKind[kind]));
        // The total adds the figures as shown, so it always agrees with the column above it.
        grandTotal += leadingNumber(valueLabel(kind)->text());
    }
    ui->lblHjValue->setText(oneDecimalText(grandTotal));
    setStatus(QString());
}

void frmFeeQuery::cmdSaveChart_Click()
{
    const QString title = QStringLiteral("保存收费统计图");
    // The suggested file name is built from the two range dates converted out of picker form. It
    // is placed in the data folder.
    const QString suggestion =
        QDir(dataFolder())
            .filePath(QStringLiteral("收费统计_") + strPickToDate(ui->txtStart->text()) + QLatin1Char('_') +
                      strPickToDate(ui->txtEnd->text()) + QStringLiteral(".png"));
    QString path = FileDialogs::getSaveFileName(this, title, suggestion, QStringLiteral("PNG 图片(*.png)"));
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets ".png". A name with any other suffix is left as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    setStatus(ui->chtFee->savePng(path) ? QStringLiteral("收费统计图已保存到 ") + QDir::toNativeSeparators(path)
                                        : QStringLiteral("收费统计图保存失败!"));
}

} // namespace zuke
