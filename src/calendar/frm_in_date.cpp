/*
 * The date picker dialog: a year list, a month list, four step buttons and a 6-by-7 grid of day
 * cells, each with a day label, a lunar label, a hidden highlight frame and a hover note.
 * selectMonth clamps the month, sets both lists while filling_ is raised, then has ShowMonth
 * refill the cells. One event filter, installed on the dialog, the grid, every cell and every
 * label, drives hovering and clicking. keyPressEvent moves keyDate_, and choosing a day stores
 * chosen_ and accepts the dialog.
 */
#include "calendar/frm_in_date.h"

#include "calendar/date_field.h"
#include "calendar/lunar.h"
#include "core/clock.h"
#include "ui_frm_in_date.h"
#include "widgets/colors.h"
#include "widgets/dialog_keys.h"

#include <QEnterEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zuke {

namespace {

// Dynamic property set only on the day labels and holding their cell index. Through cellOf, cells,
// the grid and the dialog all read as -1, which eventFilter takes as background.
const char* const kCellProperty = "pickerCell";

// Sets all three text roles, so the same call colours labels and combo boxes alike.
void setTextColor(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    w->setPalette(p);
}

// Auto-fill must be on, or a child widget does not paint its palette's Window colour at all.
void setBackground(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A cell's lunar label colour follows what it shows; month starts and day names share the last
// colour.
QColor lunarColor(LunarLabelKind kind)
{
    switch (kind) {
    case LunarLabelKind::Festival:
        return hexColor(QStringLiteral("FF0000"));
    case LunarLabelKind::SolarTerm:
        return hexColor(QStringLiteral("00CC66"));
    default:
        return hexColor(QStringLiteral("666666"));
    }
}

} // namespace

frmInDate::frmInDate(const QString& fieldDate, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::frmInDate>())
{
    ui->setupUi(this);
    setUpEnterKeys(this);
    setModal(true);
    setBackground(this, palette().color(QPalette::Button));
    setMouseTracking(true);
    // The dialog filters its own events, so pointer movement over its background reaches
    // eventFilter with cell -1.
    installEventFilter(this); // the pointer over the background hides the note

    // A list index is the year minus kPickerFirstYear, or the month minus 1. selectMonth,
    // listsChanged and chooseCell all depend on this mapping.
    for (int y = kPickerFirstYear; y <= kPickerLastYear; ++y)
        ui->cboYear->addItem(QString::number(y));
    for (int m = 1; m <= 12; ++m)
        ui->cboMonth->addItem(QString::number(m));
    for (QComboBox* list : {ui->cboYear, ui->cboMonth}) {
        setFieldBackground(list, true);
        setTextColor(list, Qt::black);
    }
    buildGrid();

    lblNotify = new QLabel(this);
    lblNotify->setObjectName(QStringLiteral("lblNotify"));
    lblNotify->setFrameShape(QFrame::Box);
    lblNotify->setMargin(2);
    setBackground(lblNotify, hexColor(QStringLiteral("FFC0C0")));
    setTextColor(lblNotify, Qt::black);
    lblNotify->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblNotify->hide();

    connect(ui->cboYear, &QComboBox::currentIndexChanged, this, &frmInDate::listsChanged);
    connect(ui->cboMonth, &QComboBox::currentIndexChanged, this, &frmInDate::listsChanged);
    // Each step starts from shown_; the picker_rules functions keep the result inside the picker's
    // range.
    connect(ui->cmdNextYear, &QPushButton::clicked, this, [this] { selectMonth(pickerNextYear(shown_)); });
    connect(ui->cmdPrevYear, &QPushButton::clicked, this, [this] { selectMonth(pickerPrevYear(shown_)); });
    connect(ui->cmdNextMonth, &QPushButton::clicked, this, [this] { selectMonth(pickerNextMonth(shown_)); });
    connect(ui->cmdPrevMonth, &QPushButton::clicked, this, [this] { selectMonth(pickerPrevMonth(shown_)); });
    connect(ui->cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    // A clock outside the calendar opens on its nearer end.
    const QDate start = qBound(QDate(kPickerFirstYear, 3, 1), pickerOpeningDate(fieldDate, Clock::today()),
                               QDate(kPickerLastYear, 12, 31));
    // keyDate_ must be valid before selectMonth runs, because ShowMonth carries only a valid
    // keyDate_ into the month it shows and highlights it.
    keyDate_ = start;
    selectMonth({start.year(), start.month()});
    // The grid takes the keys first: arrows walk the days, Enter chooses.
    ui->fraDays->setFocusPolicy(Qt::StrongFocus);
    ui->fraDays->setFocus();
    adjustSize();
}

frmInDate::~frmInDate() = default;

// Row 0 holds the seven weekday headings. Cell i sits at row 1 + i / 7, column i % 7; for example,
// cell 9 is at row 2, column 2 (Tuesday). The four per-cell arrays are filled here and never
// change size.
void frmInDate::buildGrid()
{
    // Cells on a grey ground with one pixel between them: the grid lines.
    setBackground(ui->fraDays, hexColor(QStringLiteral("BBBBBB")));
    ui->fraDays->setMouseTracking(true);
    ui->fraDays->installEventFilter(this);
    auto* grid = new QGridLayout(ui->fraDays);
    grid->setSpacing(1);
    grid->setContentsMargins(1, 1, 1, 1);

    const QStringList headings = {QStringLiteral("星期日"), QStringLiteral("星期一"), QStringLiteral("星期二"),
                                  QStringLiteral("星期三"), QStringLiteral("星期四"), QStringLiteral("星期五"),
                                  QStringLiteral("星期六")};
    for (int c = 0; c < 7; ++c) {
        auto* heading = new QLabel(headings.at(c), ui->fraDays);
        heading->setObjectName(QStringLiteral("Label1_%1").arg(c));
        heading->setAlignment(Qt::AlignCenter);
        heading->setMargin(2);
        setBackground(heading, hexColor(QStringLiteral("DBD187")));
        setTextColor(heading, Qt::black);
        grid->addWidget(heading, 0, c);
    }

    QFont dayFont = font();
    dayFont.setBold(true);
    QFont lunarFont = font();
    // The lunar font is 1.5 points smaller, but never under 7 points: a 9-point font gives 7.5. A
    // font set in pixels reports point size -1, which gives 7.
    lunarFont.setPointSizeF(qMax(7.0, font().pointSizeF() - 1.5));
    const QColor face = palette().color(QPalette::Button);

    for (int i = 0; i < kCells; ++i) {
        auto* cell = new QWidget(ui->fraDays);
        cell->setObjectName(QStringLiteral("cell_%1").arg(i));
        setBackground(cell, face);
        cell->setMinimumSize(58, 38);
        cell->setMouseTracking(true);
        // The filter goes on each cell and, below, on each label, so hovering and clicking reach
        // eventFilter from whichever widget is under the pointer.
        cell->installEventFilter(this);

        // The highlight lies behind the two labels, filling the cell.
        auto* border = new QFrame(cell);
        border->setObjectName(QStringLiteral("shaBorder_%1").arg(i));
        setBackground(border, hexColor(QStringLiteral("DBD187")));
        border->setAttribute(Qt::WA_TransparentForMouseEvents);
        border->hide();

        auto* gl = new QLabel(cell);
        gl->setObjectName(QStringLiteral("lblGLDay_%1").arg(i));
        gl->setFont(dayFont);
        auto* nl = new QLabel(cell);
        nl->setObjectName(QStringLiteral("lblNLDay_%1").arg(i));
        nl->setFont(lunarFont);
        for (QLabel* label : {gl, nl}) {
            label->setAlignment(Qt::AlignCenter);
            label->setMouseTracking(true);
            label->setProperty(kCellProperty, i);
            label->installEventFilter(this);
        }
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(1, 1, 1, 1);
        column->setSpacing(0);
        column->addWidget(gl);
        column->addWidget(nl);

        cells_[i] = cell;
        lblGLDay_[i] = gl;
        lblNLDay_[i] = nl;
        shaBorder_[i] = border;
        grid->addWidget(cell, 1 + i / 7, i % 7);
    }
}

// Normalising first lifts January and February of the first year to March. filling_ stops
// listsChanged from reacting to the two setCurrentIndex calls, so the month is drawn once, by the
// ShowMonth call at the end.
void frmInDate::selectMonth(YearMonth ym)
{
    ym = normalizedPickerMonth(ym);
    filling_ = true;
    ui->cboYear->setCurrentIndex(ym.year - kPickerFirstYear);
    ui->cboMonth->setCurrentIndex(ym.month - 1);
    filling_ = false;
    ShowMonth(ym.year, ym.month);
}

// Runs only for a list change made by the user. It rebuilds the month from both indexes and passes
// it through selectMonth, which may normalise it and write the lists back.
void frmInDate::listsChanged()
{
    if (filling_)
        return;
    selectMonth({kPickerFirstYear + ui->cboYear->currentIndex(), ui->cboMonth->currentIndex() + 1});
}

// Clears every cell, then puts days 1 to daysInMonth from pickerFirstCell on. Example: in a month
// whose 1st is a Wednesday, the 1st is cell 3 and the 31st is cell 33; the cells left over keep
// day 0 and count as empty. keyDate_ keeps its day number where it fits: 31 January becomes 28
// February in a common year.
void frmInDate::ShowMonth(int year, int month)
{
    shown_ = {year, month};
    for (int i = 0; i < kCells; ++i) {
        lblGLDay_[i]->clear();
        lblNLDay_[i]->clear();
        cellDay_[i] = 0;
        DayHoverText[i].clear();
    }
    const QDate today = Clock::today();
    const int first = pickerFirstCell(shown_);
    const int days = QDate(year, month, 1).daysInMonth();
    const QColor dayColor = hexColor(QStringLiteral("330000"));
    const QColor todayColor = hexColor(QStringLiteral("0000FF"));
    LunarInfo info;
    for (int day = 1; day <= days; ++day) {
        const int i = first + day - 1;
        const QDate date(year, month, day);
        GetLunarInfo(date, info);
        cellDay_[i] = day;
        lblGLDay_[i]->setText(QString::number(day));
        setTextColor(lblGLDay_[i], date == today ? todayColor : dayColor);
        const LunarLabel lunar = lunarLabelOf(info);
        lblNLDay_[i]->setText(lunar.text);
        setTextColor(lblNLDay_[i], lunarColor(lunar.kind));
        DayHoverText[i] = dayHoverText(date, info);
    }
    // Clears any hover highlight from the month shown before, so showKeyDate leaves only the
    // keyboard's highlight.
    for (QFrame* border : shaBorder_)
        border->hide();
    // The keyboard's day follows the month shown, on the same day number where the month has it.
    if (keyDate_.isValid())
        keyDate_ = QDate(year, month, qMin(keyDate_.day(), days));
    showKeyDate();
}

// Makes only keyDate_'s highlight visible, sizes it to its cell and lowers it beneath the two
// labels. The cell index assumes keyDate_ lies in shown_, which both the constructor and
// moveKeyDate arrange.
void frmInDate::showKeyDate()
{
    if (!keyDate_.isValid())
        return;
    const int cell = pickerFirstCell(shown_) + keyDate_.day() - 1;
    for (int i = 0; i < kCells; ++i)
        shaBorder_[i]->setVisible(i == cell);
    shaBorder_[cell]->setGeometry(cells_[cell]->rect());
    shaBorder_[cell]->lower();
}

// Uses the same bounds as the constructor. When the date leaves the shown month, selectMonth
// switches months, and ShowMonth keeps the day number, which already fits. Example: Right on the
// 31st moves to the 1st of the next month.
void frmInDate::moveKeyDate(const QDate& to)
{
    const QDate bounded = qBound(QDate(kPickerFirstYear, 3, 1), to, QDate(kPickerLastYear, 12, 31));
    keyDate_ = bounded;
    if (bounded.year() != shown_.year || bounded.month() != shown_.month)
        selectMonth({bounded.year(), bounded.month()});
    showKeyDate();
}

// Hides every other highlight, the keyboard's one included. Over an empty cell (day 0) no
// highlight shows and the note is hidden.
void frmInDate::hoverCell(int cell, const QPoint& pos)
{
    for (int i = 0; i < kCells; ++i) {
        if (i != cell)
            shaBorder_[i]->hide();
    }
    if (cellDay_[cell] == 0) {
        lblNotify->hide();
        return;
    }
    shaBorder_[cell]->setGeometry(cells_[cell]->rect());
    shaBorder_[cell]->lower();
    shaBorder_[cell]->show();
    lblNotify->setText(DayHoverText[cell]);
    lblNotify->adjustSize();

    // Sunday to Wednesday: the note to the right of the pointer; Thursday to Saturday: to its left.
    const int offset = 7;
    // Example: over a Friday (column 5) at x 400 with a 120-pixel note, x becomes 400 - 7 - 120 =
    // 273. The bounds that follow keep the note at least one pixel inside the dialog.
    int x = cell % 7 <= 3 ? pos.x() + offset : pos.x() - offset - lblNotify->width();
    int y = pos.y() + offset;
    x = qBound(1, x, qMax(1, width() - lblNotify->width() - 1));
    y = qBound(1, y, qMax(1, height() - lblNotify->height() - 1));
    lblNotify->move(x, y);
    lblNotify->raise();
    lblNotify->show();
}

void frmInDate::hoverBackground()
{
    lblNotify->hide();
}

void frmInDate::chooseCell(int cell)
{
    // The date comes from the two lists, which selectMonth keeps in step with shown_, and from the
    // cell's day number.
    if (cell < 0 || cell >= kCells || cellDay_[cell] == 0)
        return;
    chosen_ = QDate(kPickerFirstYear + ui->cboYear->currentIndex(), ui->cboMonth->currentIndex() + 1, cellDay_[cell]);
    accept();
}

int frmInDate::cellOf(QObject* label) const
{
    const QVariant v = label->property(kCellProperty);
    return v.isValid() ? v.toInt() : -1;
}

// Hover over a label moves the highlight and the note, while hover over anything else hides the
// note. A left-button release on a label chooses its cell. When a cell widget is resized, its
// highlight is refitted so that it keeps filling the cell.
bool frmInDate::eventFilter(QObject* watched, QEvent* event)
{
    const int cell = cellOf(watched);
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove: {
        // Both event types give the position in the watched widget's coordinates; mapTo converts
        // it to dialog coordinates for placing the note.
        const QPointF local = event->type() == QEvent::Enter ? static_cast<QEnterEvent*>(event)->position()
                                                             : static_cast<QMouseEvent*>(event)->position();
        if (cell < 0) {
            hoverBackground();
            break;
        }
        hoverCell(cell, widget->mapTo(this, local.toPoint()));
        // A label ignores the move, which would reach its cell next and count as the background.
        return event->type() == QEvent::MouseMove;
    }
    case QEvent::MouseButtonRelease:
        if (cell >= 0 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            chooseCell(cell);
            return true;
        }
        break;
    case QEvent::Resize:
        if (cell < 0) {
            for (int i = 0; i < kCells; ++i) {
                if (watched == cells_[i])
                    shaBorder_[i]->setGeometry(cells_[i]->rect());
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmInDate::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(hexColor(QStringLiteral("8080FF")));
    // Draws a one-pixel outline just inside the frameless dialog's edge. The -1 adjustments keep
    // the right and bottom lines within the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Enter chooses keyDate_, whichever cell the pointer is over. Escape goes through cmdExit, so it
// closes the dialog just as a click would. addMonths moves a 31st to the last day of a shorter
// month.
void frmInDate::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chosen_ = keyDate_;
        accept();
        return;
    case Qt::Key_Escape:
        ui->cmdExit->click();
        return;
    case Qt::Key_Left:
        moveKeyDate(keyDate_.addDays(-1));
        return;
    case Qt::Key_Right:
        moveKeyDate(keyDate_.addDays(1));
        return;
    case Qt::Key_Up:
        moveKeyDate(keyDate_.addDays(-7));
        return;
    case Qt::Key_Down:
        moveKeyDate(keyDate_.addDays(7));
        return;
    case Qt::Key_PageUp:
        moveKeyDate(keyDate_.addMonths(-1));
        return;
    case Qt::Key_PageDown:
        moveKeyDate(keyDate_.addMonths(1));
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace zuke
