// The statistics window: its opening range, the range check, the figures and the messages.
#include "calendar/frm_in_date.h"
#include "core/clock.h"
#include "core/helpers.h"
#include "fee_fixture.h"
#include "fees/fee_chart.h"
#include "fees/fee_statistics.h"
#include "fees/fee_totals.h"
#include "keys.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QtTest>

#include <QBarSet>
#include <QChart>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlcipher/sqlite3.h>

#include <optional>

using namespace zuke;
using namespace zuke::test;

namespace {

// Returns the seven shown figures in a fixed order: the labels lblFeeValue1 to lblFeeValue6, then
// lblHjValue last, matching the data rows, where the total is the seventh entry.
QStringList figures(const frmFeeQuery& w)
{
    QStringList out;
    for (int i = 1; i <= 6; ++i)
        out << w.findChild<QLabel*>(QStringLiteral("lblFeeValue%1").arg(i))->text();
    out << w.findChild<QLabel*>(QStringLiteral("lblHjValue"))->text();
    return out;
}

// Writes straight into the two date boxes without going through the picker, so a row can feed any
// box text, such as the form without the blank after 年.
void setRange(frmFeeQuery& w, const QString& start, const QString& end)
{
    w.findChild<QLineEdit*>(QStringLiteral("txtStart"))->setText(start);
    w.findChild<QLineEdit*>(QStringLiteral("txtEnd"))->setText(end);
}

// Clicking cmdCzTj runs the statistics; its results are then read back from the labels and from
// statusText.
void compute(frmFeeQuery& w)
{
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdCzTj")), Qt::LeftButton);
}

// Seven "0.0" entries: what the figures show before any computation and after a refused range.
const QStringList zeros{"0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0"};

// Turns a QDate into box text by chaining strDateText and strDateToPick, so the chart tests can
// state their ranges as QDates.
QString pickText(const QDate& d)
{
    return strDateToPick(strDateText(d));
}

FeeChart* chartOf(const frmFeeQuery& w)
{
    return w.findChild<FeeChart*>(QStringLiteral("chtFee"));
}

// What the chart draws: per bar its label and its six amounts as the window shows amounts.
QStringList drawnBars(FeeChart* chart)
{
    QStringList bars;
    // A chart with no series still has to be read, for example after a refused range, so the
    // series pointer may be null.
    auto* series = chart->chart()->series().isEmpty()
                       ? nullptr
                       : qobject_cast<QStackedBarSeries*>(chart->chart()->series().constFirst());
    for (qsizetype i = 0; i < chart->periodCount(); ++i) {
        QStringList amounts{chart->barLabel(i)};
        for (int kind = 0; kind < 6; ++kind) {
            // Without a series every amount is read as -1 instead of from the bar sets. Otherwise
            // bar set kind holds kind number kind, and chartLegendAndColours checks that there are
            // six of them.
            const double value = series ? series->barSets().at(kind)->at(int(i)) : -1;
            amounts << oneDecimalText(value);
        }
        // One line per bar: the label, then six amounts in bar-set order. For the 2014 year, June
        // reads "6月 2700.0 26.5 0.0 0.0 0.0 -1000.0", and the hover row shows the same amounts.
        bars << amounts.join(QLatin1Char(' '));
    }
    return bars;
}

// Counts the statements run on a connection that read the fee records, while it lives.
class FeeReads
{
public:
    explicit FeeReads(Database& db) : db_(db)
    {
        // SQLite calls seen as each statement starts running on this connection, with this object
        // passed as the context pointer.
        sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_STMT, &FeeReads::seen, this);
    }
    // A zero mask removes the callback, so it can never run with a pointer to a destroyed
    // FeeReads.
    ~FeeReads() { sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr); }
    int count() const { return count_; }

private:
    // With SQLITE_TRACE_STMT, the last argument is the statement's SQL text. Only texts containing
    // "FROM Fee " with the trailing blank are counted, so a table named FeeGone, or a text ending
    // right after Fee, is not counted.
    static int seen(unsigned, void* self, void*, void* sql)
    {
        if (QByteArray(static_cast<const char*>(sql)).contains("FROM Fee "))
            ++static_cast<FeeReads*>(self)->count_;
        return 0;
    }
    // Held by reference, so the Database must outlive this object.
    Database& db_;
    int count_ = 0;
};

} // namespace

class FeeQueryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Puts the clock back after each test, so a day set with Clock::setToday does not carry into
    // later tests.
    void cleanup() { Clock::reset(); }
    void opensOnCurrentMonth_data();
    void opensOnCurrentMonth();
    void figures_data();
    void figures();
    void startAfterEndClearsFigures();
    void databaseErrorKeepsFigures();
    void clickingDateBoxPicks_data();
    void clickingDateBoxPicks();
    void closes();
    void keys_data();
    void keys();
    void opensFromMainWindow();
    void onePassOverTheFees_data();
    void onePassOverTheFees();
    void chartBarsEqualTheFigures_data();
    void chartBarsEqualTheFigures();
    void chartLegendAndColours();
    void axisLabelsReadable_data();
    void axisLabelsReadable();
    void hoveringABarShowsItsAmounts_data();
    void hoveringABarShowsItsAmounts();
    void refusedRangeClearsTheChart();
    void savesTheChart_data();
    void savesTheChart();
};

// The rows cover a 30-day month, a leap February ending on the 29th, and December, where the range
// must end on the 31st without rolling into the next year.
void FeeQueryTest::opensOnCurrentMonth_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("September") << QDate(2014, 9, 23) << "公历2014年 09月01日"
                               << "公历2014年 09月30日";
    QTest::newRow("leap February") << QDate(2016, 2, 1) << "公历2016年 02月01日"
                                   << "公历2016年 02月29日";
    QTest::newRow("December") << QDate(2014, 12, 31) << "公历2014年 12月01日"
                              << "公历2014年 12月31日";
}

// The opening range comes from the faked today. On 2014-09-23 the boxes show the 1st to the 30th
// of September, and the figures stay zero because opening does not compute.
void FeeQueryTest::opensOnCurrentMonth()
{
    QFETCH(QDate, today);
    QFETCH(QString, start);
    QFETCH(QString, end);
    Clock::setToday(today);
    TestDb t;
    frmFeeQuery w(t.db());
    QCOMPARE(w.windowTitle(), QStringLiteral("收费统计"));
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("txtStart"))->text(), start);
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("txtEnd"))->text(), end);
    QCOMPARE(::figures(w), zeros);
}

// All rows use the September fees from addSeptemberFees. The first total is 1500 + 40.5 + 30 + 120
// = 1690.5. The refund row gives 1500 − 2000 = −500. The last row shows that box text without the
// blank is read: 40.5 + 92.5 = 133.0.
void FeeQueryTest::figures_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("expected"); // six kinds and the total
    QTest::newRow("September, deposit taken and refunded")
        << "公历2014年 09月01日"
        << "公历2014年 09月30日" << QStringList{"1500.0", "40.5", "0.0", "30.0", "120.0", "0.0", "1690.5"};
    QTest::newRow("empty range") << "公历2013年 01月01日"
                                 << "公历2013年 12月31日" << zeros;
    QTest::newRow("one day: the last day is counted")
        << "公历2014年 09月30日"
        << "公历2014年 09月30日" << QStringList{"0.0", "40.5", "0.0", "0.0", "0.0", "0.0", "40.5"};
    QTest::newRow("a lone refund lowers the total")
        << "公历2014年 09月02日"
        << "公历2014年 09月10日" << QStringList{"1500.0", "0.0", "0.0", "0.0", "0.0", "-2000.0", "-500.0"};
    QTest::newRow("boxes without the blank")
        << "公历2014年09月30日"
        << "公历2014年10月01日" << QStringList{"0.0", "40.5", "92.5", "0.0", "0.0", "0.0", "133.0"};
}

void FeeQueryTest::figures()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, expected);
    TestDb t;
    addSeptemberFees(t);
    frmFeeQuery w(t.db());
    setRange(w, start, end);
    compute(w);
    // An empty statusText means a successful computation leaves no message.
    QCOMPARE(::figures(w), expected);
    QCOMPARE(w.statusText(), QString());
}

void FeeQueryTest::startAfterEndClearsFigures()
{
    TestDb t;
    addSeptemberFees(t);
    frmFeeQuery w(t.db());
    // The window is shown so that the visibility check later proves a refused range does not close
    // it.
    w.show();
    setRange(w, QStringLiteral("公历2014年 09月01日"), QStringLiteral("公历2014年 09月30日"));
    compute(w);
    // Nonzero figures first, so clearing them to zeros is really observed.
    QVERIFY(::figures(w) != zeros);

    setRange(w, QStringLiteral("公历2014年 10月01日"), QStringLiteral("公历2014年 09月30日"));
    compute(w);
    QCOMPARE(w.statusText(), QStringLiteral("统计截止日期不能早于起始日期！"));
    QCOMPARE(::figures(w), zeros);
    QVERIFY(w.isVisible()); // the window stays

    // A valid range afterwards clears the message.
    setRange(w, QStringLiteral("公历2014年 09月30日"), QStringLiteral("公历2014年 09月30日"));
    compute(w);
    QCOMPARE(w.statusText(), QString());
    // 40.5 is the one-day total for September 30th, as in the matching figures row.
    QCOMPARE(::figures(w).last(), QStringLiteral("40.5"));
}

void FeeQueryTest::databaseErrorKeepsFigures()
{
    TestDb t;
    addSeptemberFees(t);
    frmFeeQuery w(t.db());
    setRange(w, QStringLiteral("公历2014年 09月01日"), QStringLiteral("公历2014年 09月30日"));
    compute(w);
    const QStringList before = ::figures(w);
    // With the Fee table gone the next reading fails. Unlike a start after the end, a failed
    // reading keeps the earlier figures instead of zeroing them.
    QVERIFY(t.db().execute(QStringLiteral("DROP TABLE Fee")));
    compute(w);
    QCOMPARE(w.statusText(), QStringLiteral("数据库访问冲突,收费统计失败!"));
    QCOMPARE(::figures(w), before);
}

void FeeQueryTest::clickingDateBoxPicks_data()
{
    QTest::addColumn<QString>("box");
    // The after column is the box text expected once the picker is done. rentFigure is the first
    // figure after computing: with the 1st to 4th it is 0.0, with the 5th to 30th it is 1500.0.
    QTest::addColumn<int>("day"); // 0: close the picker without choosing
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("rentFigure");
    QTest::newRow("end moved to the 4th") << "txtEnd" << 4 << "公历2014年 09月04日"
                                          << "0.0";
    QTest::newRow("start moved to the 5th") << "txtStart" << 5 << "公历2014年 09月05日"
                                            << "1500.0";
    QTest::newRow("picker closed") << "txtEnd" << 0 << "公历2014年 09月30日"
                                   << "1500.0";
}

void FeeQueryTest::clickingDateBoxPicks()
{
    QFETCH(QString, box);
    QFETCH(int, day);
    QFETCH(QString, after);
    QFETCH(QString, rentFigure);
    Clock::setToday(QDate(2014, 9, 23));
    TestDb t;
    addSeptemberFees(t);
    frmFeeQuery w(t.db());
    w.show();
    QLineEdit* field = w.findChild<QLineEdit*>(box);
    bool pickerOpened = false;
    // mouseClick blocks inside the picker's modal loop, so the zero timer fires only once the
    // picker is running. It chooses the first cell whose day matches, or rejects the picker when
    // day is 0 or no cell matches.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<frmInDate*>(QApplication::activeModalWidget());
        if (!picker)
            return;
        pickerOpened = true;
        for (int cell = 0; cell < frmInDate::kCells; ++cell) {
            if (day != 0 && picker->dayOfCell(cell) == day) {
                picker->chooseCell(cell);
                return;
            }
        }
        picker->reject();
    });
    QTest::mouseClick(field, Qt::LeftButton);
    // Fails when the click did not open the picker at all, in which case the timer found no
    // frmInDate and returned.
    QVERIFY(pickerOpened);
    QCOMPARE(field->text(), after);
    compute(w);
    QCOMPARE(::figures(w).first(), rentFigure);
}

void FeeQueryTest::closes()
{
    TestDb t;
    frmFeeQuery w(t.db());
    w.show();
    // Waits until the window is on screen, so the click reaches a mapped widget.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QPushButton* ok = w.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    // cmdOK is the default button, which is why Enter in a date box closes the window in keys.
    QVERIFY(ok->isDefault());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    // Clicking cmdOK accepts the dialog, which hides it and sets the result to Accepted.
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

void FeeQueryTest::opensFromMainWindow()
{
    TestDb t;
    frmMain main(t.session());
    main.show();
    QString shownTitle;
    // The window is modal: look at it and close it from the event loop it runs.
    QTimer::singleShot(0, [&shownTitle] {
        // If no frmFeeQuery is the active modal widget, shownTitle stays empty and the comparison
        // below fails.
        if (auto* w = qobject_cast<frmFeeQuery*>(QApplication::activeModalWidget())) {
            shownTitle = w->windowTitle();
            w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        }
    });
    // The click returns only after cmdOK has ended the window's modal loop.
    QTest::mouseClick(main.findChild<QPushButton*>(QStringLiteral("cmdTongJi")), Qt::LeftButton);
    QCOMPARE(shownTitle, QStringLiteral("收费统计"));
}

void FeeQueryTest::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("pickerOpened");
    QTest::addColumn<QString>("rentFigure");
    QTest::addColumn<bool>("open");
    const int enter = Qt::Key_Return, none = Qt::NoModifier;
    // Only the row that presses Enter on cmdCzTj computes, so only it expects the 1500.0 rent; in
    // every other row nothing was computed and the rent figure stays 0.0. open is false where the
    // key ends the dialog: Enter reaching the default cmdOK, or Escape.
    QTest::newRow("Enter in a date box closes") << "txtStart" << enter << none << false << "0.0" << false;
    QTest::newRow("Space in a date box picks") << "txtStart" << int(Qt::Key_Space) << none << true << "0.0" << true;
    QTest::newRow("F4 in a date box picks") << "txtEnd" << int(Qt::Key_F4) << none << true << "0.0" << true;
    QTest::newRow("Alt+Down in a date box picks")
        << "txtEnd" << int(Qt::Key_Down) << int(Qt::AltModifier) << true << "0.0" << true;
    QTest::newRow("Down alone does not pick") << "txtEnd" << int(Qt::Key_Down) << none << false << "0.0" << true;
    QTest::newRow("Enter on 统计 computes") << "cmdCzTj" << enter << none << false << "1500.0" << true;
    QTest::newRow("Enter on 关闭") << "cmdOK" << enter << none << false << "0.0" << false;
    QTest::newRow("Escape on 统计") << "cmdCzTj" << int(Qt::Key_Escape) << none << false << "0.0" << false;
}

void FeeQueryTest::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, pickerOpened);
    QFETCH(QString, rentFigure);
    QFETCH(bool, open);
    Clock::setToday(QDate(2014, 9, 23));
    TestDb t;
    addSeptemberFees(t);
    frmFeeQuery w(t.db());
    zuke::test::ModalCloser picker;
    zuke::test::pressOn(w.findChild<QWidget*>(focus), key, Qt::KeyboardModifiers(modifiers));
    // The name reported by picker.opened() is compared with zuke::frmInDate, so a row expecting
    // the picker passes only when that dialog opened.
    QCOMPARE(picker.opened() == QLatin1String("zuke::frmInDate"), pickerOpened);
    QCOMPARE(::figures(w).first(), rentFigure);
    QCOMPARE(w.isVisible(), open);
}

void FeeQueryTest::chartBarsEqualTheFigures_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QStringList>("labels");
    // Label forms shown by the rows: month names like "1月" within one year, "YYYY-MM" across a new
    // year, and day numbers within one month. Partial months and days outside the range get no
    // special treatment: 2014-11-20 to 2015-01-10 still gives three bars, and June 28th to 30th
    // gives three.
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << QString::number(m) + QStringLiteral("月");
    QTest::newRow("twelve months") << QDate(2014, 1, 1) << QDate(2014, 12, 31) << months;
    QTest::newRow("across the new year") << QDate(2014, 11, 20) << QDate(2015, 1, 10)
                                         << QStringList{"2014-11", "2014-12", "2015-01"};
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << QString::number(d);
    QTest::newRow("within July, by day") << QDate(2014, 7, 1) << QDate(2014, 7, 31) << days;
    QTest::newRow("part of June, by day") << QDate(2014, 6, 28) << QDate(2014, 6, 30) << QStringList{"28", "29", "30"};
}

void FeeQueryTest::onePassOverTheFees_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::newRow("one month, by day") << QDate(2014, 7, 1) << QDate(2014, 7, 31);
    QTest::newRow("a year, by month") << QDate(2014, 1, 1) << QDate(2014, 12, 31);
    // A two-century range and a range with no fees check that the single-read rule holds at both
    // extremes.
    QTest::newRow("all years") << QDate(1900, 1, 1) << QDate(2099, 12, 31);
    QTest::newRow("nothing taken") << QDate(2030, 1, 1) << QDate(2030, 3, 31);
}

// The figures and the chart come from one reading of the fee records, and the figures are the sums by kind over
// the whole range.
void FeeQueryTest::onePassOverTheFees()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    TestDb t;
    addYearOfFees(t);
    frmFeeQuery w(t.db());
    setRange(w, pickText(start), pickText(end));
    {
        // Scoped so the trace is removed before sumFeesByKind below reads the Fee table again,
        // which would otherwise be counted.
        FeeReads reads(t.db());
        // While it sums, the window lets events through (it goes on painting) under the busy cursor.
        std::optional<Qt::CursorShape> during;
        QTimer::singleShot(0, &w, [&during] {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            // A missing override cursor is recorded as ArrowCursor, so the failure shows a real
            // shape.
            during = cursor ? cursor->shape() : Qt::ArrowCursor;
        });
        compute(w);
        // Exactly one statement reading Fee, so the figures and the chart come from the same rows.
        QCOMPARE(reads.count(), 1);
        QCOMPARE(during, std::optional<Qt::CursorShape>(Qt::WaitCursor));
        // The busy cursor is removed again once computing ends.
        QVERIFY(!QGuiApplication::overrideCursor());
    }
    FeeKindTotals sums;
    QVERIFY(sumFeesByKind(t.db(), strDateText(start), strDateText(end), sums));
    QStringList expected;
    for (double v : sums.byKind)
        expected << oneDecimalText(v);
    // Only the first six figures are compared; the total has no counterpart in
    // FeeKindTotals::byKind.
    QCOMPARE(::figures(w).mid(0, 6), expected);
}

// Each bar holds what the figures show when the range is just that bar's days.
void FeeQueryTest::chartBarsEqualTheFigures()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QStringList, labels);
    TestDb t;
    addYearOfFees(t);
    frmFeeQuery w(t.db());
    setRange(w, pickText(start), pickText(end));
    compute(w);
    FeeChart* chart = chartOf(w);
    // The bars are captured as text first, because every compute below redraws the chart.
    const QStringList bars = drawnBars(chart);
    QCOMPARE(bars.size(), labels.size());

    // When the range lies in one calendar month, bar i is the day start + i; otherwise bar i is
    // the calendar month i months after start's month.
    const bool byDay = start.month() == end.month() && start.year() == end.year();
    for (qsizetype i = 0; i < bars.size(); ++i) {
        QDate first = byDay ? start.addDays(i) : QDate(start.year(), start.month(), 1).addMonths(int(i));
        QDate last = byDay ? first : first.addMonths(1).addDays(-1);
        // Clipped to the range. For 2014-11-20 to 2015-01-10, bar 0 covers the 20th to 30th of
        // November and bar 2 covers January 1st to 10th.
        first = std::max(first, start);
        last = std::min(last, end);
        setRange(w, pickText(first), pickText(last));
        // Recomputing with just this bar's days must give exactly the amounts drawn in the bar.
        compute(w);
        QStringList expected = ::figures(w).mid(0, 6);
        expected.prepend(labels.at(i));
        QCOMPARE(bars.at(i), expected.join(QLatin1Char(' ')));
    }
}

void FeeQueryTest::axisLabelsReadable_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    // The upright column is what labelsUpright must report for the range.
    QTest::addColumn<int>("atLeast"); // names drawn in the window at the size it opens with
    QTest::addColumn<bool>("upright");
    QTest::newRow("a month, by day") << QDate(2014, 7, 1) << QDate(2014, 7, 31) << 16 << true;
    QTest::newRow("a year, level") << QDate(2014, 1, 1) << QDate(2014, 12, 31) << 12 << false;
    QTest::newRow("three years") << QDate(2013, 1, 1) << QDate(2015, 12, 31) << 12 << true;
    QTest::newRow("twenty years") << QDate(2000, 1, 1) << QDate(2019, 12, 31) << 10 << true;
}

// Each name under the bars can be read whole in the window as it opens: none is cut to "...", the named bars
// keep a regular step that starts on the first day or a January.
void FeeQueryTest::axisLabelsReadable()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(int, atLeast);
    QFETCH(bool, upright);
    TestDb t;
    addYearOfFees(t);
    // Payments on the range's first and last day, so the chart spans all of it.
    const qint64 tenancy = t.addTenancy(t.addRoom(QStringLiteral("301")), true, QStringLiteral("孙七"));
    t.addFee(tenancy, QStringLiteral("房租"), 100, start.toString(Qt::ISODate));
    t.addFee(tenancy, QStringLiteral("房租"), 100, end.toString(Qt::ISODate));
    frmFeeQuery w(t.db());
    // Shown and exposed, so the chart is laid out at the size the window opens with, which decides
    // how many names fit.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    setRange(w, pickText(start), pickText(end));
    compute(w);
    FeeChart* chart = chartOf(w);
    // Flushes pending layout events, so the grab below sees the final geometry.
    QCoreApplication::sendPostedEvents();
    chart->grab(); // lays the axis out as it is painted

    QStringList named;
    QList<qsizetype> at;
    // Collects the indexes of the bars whose name is drawn. With 31 days and at least 16 names at
    // a regular step from 0, the step can be at most 2, for example 0, 2, …, 30.
    for (qsizetype i = 0; i < chart->periodCount(); ++i) {
        if (chart->labelDrawn(i)) {
            named << chart->barLabel(i);
            at << i;
        }
    }
    QVERIFY2(named.size() >= atLeast, qPrintable(named.join(u' ')));
    // at.first() is safe to read here, because the check above needs at least 10 names.
    QCOMPARE(at.first(), 0);
    // Each gap must equal the first gap; with fewer than three named bars there is nothing to
    // compare.
    for (qsizetype k = 2; k < at.size(); ++k)
        QCOMPARE(at[k] - at[k - 1], at[1] - at[0]);
    QCOMPARE(chart->labelsUpright(), upright);
    QStringList shown;
    // A name counts as readable only if some text item in the scene holds exactly that text, so a
    // shortened name fails.
    for (QGraphicsItem* item : chart->scene()->items()) {
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            shown << text->toPlainText();
    }
    for (const QString& label : named)
        QVERIFY2(shown.contains(label), qPrintable(label + QStringLiteral(" is not drawn whole: ") + shown.join(u'|')));
    QVERIFY2(!shown.contains(QStringLiteral("...")), qPrintable(shown.join(u'|')));
}

void FeeQueryTest::chartLegendAndColours()
{
    TestDb t;
    addYearOfFees(t);
    frmFeeQuery w(t.db());
    setRange(w, pickText(QDate(2014, 1, 1)), pickText(QDate(2014, 12, 31)));
    compute(w);
    QChart* chart = chartOf(w)->chart();
    QVERIFY(chart->legend()->isVisible());
    // Taking the first series relies on the 2014 fees producing a chart.
    auto* series = qobject_cast<QStackedBarSeries*>(chart->series().constFirst());
    QVERIFY(series);
    QStringList names;
    // A set, so equal colours merge, and the size check below fails if two kinds share a colour.
    QSet<QRgb> colours;
    for (QBarSet* set : series->barSets()) {
        names << set->label();
        colours << set->color().rgb();
    }
    QCOMPARE(names, (QStringList{"房租", "水费", "电费", "煤费", "其它", "押金"}));
    QCOMPARE(colours.size(), 6); // every kind told apart
}

void FeeQueryTest::hoveringABarShowsItsAmounts_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("tip");
    // Bar 5 of 2014 is June, bar 30 of July is the 31st, and bar 1 is the 2nd. Kinds with zero
    // amounts are left out of the tip: June lists three kinds and a total of 2700 + 26.5 − 1000 =
    // 1726.5, and an empty day lists only its total.
    QTest::newRow("June: rents, water, the refund")
        << QDate(2014, 1, 1) << QDate(2014, 12, 31) << 5
        << QStringLiteral("2014年6月\n房租: 2700.0\n水费: 26.5\n押金: -1000.0\n合计: 1726.5");
    QTest::newRow("the last of July by day") << QDate(2014, 7, 1) << QDate(2014, 7, 31) << 30
                                             << QStringLiteral("2014年7月31日\n电费: 81.3\n其它: 50.0\n合计: 131.3");
    QTest::newRow("a day without payments")
        << QDate(2014, 7, 1) << QDate(2014, 7, 31) << 1 << QStringLiteral("2014年7月2日\n合计: 0.0");
}

void FeeQueryTest::hoveringABarShowsItsAmounts()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(int, bar);
    QFETCH(QString, tip);
    TestDb t;
    addYearOfFees(t);
    frmFeeQuery w(t.db());
    w.show();
    setRange(w, pickText(start), pickText(end));
    compute(w);
    FeeChart* chart = chartOf(w);
    auto* series = qobject_cast<QStackedBarSeries*>(chart->chart()->series().constFirst());
    // The signal is emitted directly instead of moving the mouse, so no pixel positions are
    // needed. Even though the first bar set is passed, the tip lists all kinds of that bar.
    Q_EMIT series->hovered(true, bar, series->barSets().constFirst());
    QCOMPARE(chart->toolTip(), tip);
    Q_EMIT series->hovered(false, bar, series->barSets().constFirst());
    // Leaving the bar clears the tip.
    QCOMPARE(chart->toolTip(), QString());
}

void FeeQueryTest::refusedRangeClearsTheChart()
{
    TestDb t;
    addYearOfFees(t);
    frmFeeQuery w(t.db());
    auto* save = w.findChild<QPushButton*>(QStringLiteral("cmdSaveChart"));
    QVERIFY(!save->isEnabled()); // nothing to save before the first computation
    setRange(w, pickText(QDate(2014, 1, 1)), pickText(QDate(2014, 12, 31)));
    compute(w);
    QCOMPARE(chartOf(w)->periodCount(), 12);
    QVERIFY(save->isEnabled());

    // A database failure keeps the chart as it keeps the figures.
    const QStringList before = drawnBars(chartOf(w));
    // Renamed instead of dropped, so the table can be put back below for the refused-range step.
    QVERIFY(t.db().execute(QStringLiteral("ALTER TABLE Fee RENAME TO FeeGone")));
    compute(w);
    QCOMPARE(w.statusText(), QStringLiteral("数据库访问冲突,收费统计失败!"));
    QCOMPARE(drawnBars(chartOf(w)), before);
    QVERIFY(t.db().execute(QStringLiteral("ALTER TABLE FeeGone RENAME TO Fee")));

    // Start after end: the chart loses its bars and its series, and saving is disabled again.
    setRange(w, pickText(QDate(2014, 12, 31)), pickText(QDate(2014, 1, 1)));
    compute(w);
    QCOMPARE(chartOf(w)->periodCount(), 0);
    QVERIFY(chartOf(w)->chart()->series().isEmpty());
    QVERIFY(!save->isEnabled());
}

void FeeQueryTest::savesTheChart_data()
{
    QTest::addColumn<QString>("chosen"); // in the temporary folder; empty: the dialog is cancelled
    // written is the file name expected in the folder, empty when none should appear. status is
    // the expected start of the message.
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("status");
    QTest::newRow("a chosen name") << "takings.png"
                                   << "takings.png"
                                   << "收费统计图已保存到 ";
    QTest::newRow("a name without extension") << "收费2014"
                                              << "收费2014.png"
                                              << "收费统计图已保存到 ";
    QTest::newRow("over an older file") << "old.png"
                                        << "old.png"
                                        << "收费统计图已保存到 ";
    QTest::newRow("a folder that is not there") << "missing/takings.png"
                                                << ""
                                                << "收费统计图保存失败!";
    QTest::newRow("cancelled") << ""
                               << ""
                               << "";
}

void FeeQueryTest::savesTheChart()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QString, status);
    TestDb t;
    addYearOfFees(t);
    QTemporaryDir dir;
    // A pre-existing old.png with non-image content, readable by others, so the overwrite row
    // checks both the replaced content and the permissions of the result.
    QFile old(dir.filePath(QStringLiteral("old.png")));
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("not a picture") > 0);
    old.close();
    QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));

    frmFeeQuery w(t.db());
    w.show();
    setRange(w, pickText(QDate(2014, 1, 1)), pickText(QDate(2014, 12, 31)));
    compute(w);
    // Sets the name the save dialog will return; an empty QString means the dialog is cancelled.
    FileDialogs::setNextFileName(chosen.isEmpty() ? QString() : dir.filePath(chosen));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdSaveChart")), Qt::LeftButton);
    Prompt::setTesting(false);

    if (status.isEmpty())
        QCOMPARE(w.statusText(), QString());
    else
        QVERIFY2(w.statusText().startsWith(status), qPrintable(w.statusText()));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    if (written.isEmpty()) {
        QCOMPARE(left, QStringList{"old.png"}); // no file, and no temporary one left behind
        return;
    }
    QVERIFY(w.statusText().endsWith(QDir::toNativeSeparators(dir.filePath(written))));
    const QString path = dir.filePath(written);
    // The user bits are masked, because they describe the current process's access. Owner read and
    // write only, with no ReadOther, even when the save replaces old.png, which had it.
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QImage image(path);
    QVERIFY(!image.isNull());
    // The picture is saved at device pixels. For example, a 600×400 chart at a ratio of 2 gives
    // 1200×800.
    QCOMPARE(image.size(), chartOf(w)->size() * chartOf(w)->devicePixelRatio());

    // A picture of the window over twelve months, for looking at.
    const QString shots = qEnvironmentVariable("ZUKE_SHOTS");
    if (!shots.isEmpty() && written == QLatin1String("takings.png")) {
        QVERIFY(w.grab().save(QDir(shots).filePath(QStringLiteral("fee_chart.png"))));
        // Removed first, because QFile::copy does not overwrite an existing file.
        QFile::remove(QDir(shots).filePath(QStringLiteral("fee_chart_saved.png")));
        QVERIFY(QFile::copy(path, QDir(shots).filePath(QStringLiteral("fee_chart_saved.png"))));
    }
}

// QTEST_MAIN creates the application object that these widget tests need.
QTEST_MAIN(FeeQueryTest)
#include "tst_fee_statistics.moc"
