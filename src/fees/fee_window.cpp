/*
 * The fee dialog, used both to collect fees and to correct one fee record. In rows_ it holds one
 * row of widgets per fee kind; when modifying, they are filled from a line of the fee list. The
 * rows are read back into a FeeForm that drives the total, the invoice text and validation. mode_
 * 0 collects, and mode_ k+1 modifies kind k. filling_ stops the recalculation slots while widgets
 * are being written by code. confirm validates the form, then either posts every checked row
 * through collectFees or rewrites one record through modifyFee, and reports success with a signal.
 */
#include "fees/fee_window.h"

#include "calendar/date_field.h"
#include "core/clock.h"
#include "core/helpers.h"
#include "core/peizhi.h"
#include "fees/fee_store.h"
#include "widgets/single_line.h"
#include "widgets/status_panel.h"

#include "ui_fee_window.h"
#include "widgets/dialog_keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

namespace zuke {

namespace {

// The button's text doubles as the panel's state: toggleFpInfo compares it with kFpShown to decide
// whether to expand or collapse.
const QString kFpShown = QStringLiteral("发票打印信息(▲)");
const QString kFpHidden = QStringLiteral("发票打印信息(▼)");

// Whether the settings let the landlord collect a kind at all; rent and deposit always.
bool kindSwitchedOn(const PeiZhi& settings, int kind)
{
    // Rent, deposit and any other value fall to the default and are always allowed.
    switch (kind) {
    case KindWater:
        return settings.intHaveShui != 0;
    case KindElectricity:
        return settings.intHaveDian != 0;
    case KindGas:
        return settings.intHaveMei != 0;
    case KindOther:
        return settings.intHaveOther != 0;
    default:
        return true;
    }
}

// Some kinds lack some widgets (findRowWidgets passes nullptr), so these helpers read an empty
// text from a missing widget and skip writes to it.
QString textOf(const QLabel* l)
{
    return l ? l->text() : QString();
}

QString textOf(const QLineEdit* e)
{
    return e ? e->text() : QString();
}

void setTextOf(QLabel* l, const QString& text)
{
    if (l)
        l->setText(text);
}

void setTextOf(QLineEdit* e, const QString& text)
{
    // A box whose text already matches is left alone, which keeps its cursor and selection.
    if (e && e->text() != text)
        e->setText(text);
}

} // namespace

frmFeeEdit::frmFeeEdit(Database& db, const PeiZhi& settings, const TenancyFeeView& tenancy, qint64 roomId,
                       qint64 tenancyId, int intFeeEditMode, const QStringList& selectedRow, qint64 feeId,
                       QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmFeeEdit>()), db_(db), settings_(settings), tenancy_(tenancy),
      roomId_(roomId), tenancyId_(tenancyId), mode_(intFeeEditMode), selectedRow_(selectedRow), feeId_(feeId)
{
    ui->setupUi(this);
    setUpEnterKeys(this);
    keepSingleLineIn(this); // a tab or line break would split a field of the exchange file
    status_ = addStatusPanel(ui->StatusBar1);
    // The row widgets must be found before openRows and connectRows, both of which go through
    // rows_.
    findRowWidgets();
    // The invoice text lines up in columns of spaces.
    ui->txtFpInfo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    setWindowTitle(mode_ == 0 ? QStringLiteral("收费") : QStringLiteral("改费"));
    ui->txtJfrq->setText(strDateText(Clock::today()));
    // In modify mode the invoice number comes from column 8 of the selected list row.
    // QStringList::value gives an empty text when the row is shorter.
    if (mode_ != 0) {
        ui->txtFaPiao->setText(selectedRow_.value(8));
        // No receipt is printed after a correction.
        ui->chkPrint->setChecked(false);
        ui->chkPrint->hide();
    } else {
        // In collect mode, receipt printing is offered only when the settings allow printing.
        ui->chkPrint->setChecked(settings_.intPrint != 0);
        ui->chkPrint->setEnabled(settings_.intPrint != 0);
    }
    // The rows are filled before their signals are connected. RefreshAllFee then computes the
    // total and invoice text once, after filling_ has been cleared.
    openRows();
    connectRows();
    RefreshAllFee();
}

frmFeeEdit::~frmFeeEdit() = default;

void frmFeeEdit::findRowWidgets()
{
    // The parameters follow the field order of RowWidgets. nullptr marks a widget that the kind
    // does not have: rent, other and deposit have no meter boxes, and only water and electricity
    // have a shared part.
    auto row = [this](int kind, QCheckBox* chk, QLabel* u1, QLabel* u2, QLineEdit* start, QLineEdit* end,
                      QPushButton* add, QPushButton* del, QLabel* num, QLabel* price, QLabel* sharedRate,
                      QLineEdit* qcz, QLineEdit* qmz, QLineEdit* amount, QLineEdit* shared) {
        rows_[kind] = {chk, u1, u2, start, end, add, del, num, price, sharedRate, qcz, qmz, amount, shared};
    };
    row(KindRent, ui->chkZj, ui->lblZjUnit1, ui->lblZjUnit2, ui->txtZjStart, ui->txtZjEnd, ui->cmdZj1, ui->cmdZj2,
        ui->lblZjNum, ui->lblZj, nullptr, nullptr, nullptr, ui->txtZj, nullptr);
    row(KindWater, ui->chkShui, ui->lblShuiUnit1, ui->lblShuiUnit2, ui->txtShuiStart, ui->txtShuiEnd, ui->cmdShui1,
        ui->cmdShui2, ui->lblShuiNum, ui->lblShuiRate, ui->lblShuiOutRate, ui->txtShuiQcz, ui->txtShuiQmz, ui->txtShui,
        ui->txtShuiOut);
    row(KindElectricity, ui->chkDian, ui->lblDianUnit1, ui->lblDianUnit2, ui->txtDianStart, ui->txtDianEnd,
        ui->cmdDian1, ui->cmdDian2, ui->lblDianNum, ui->lblDianFengRate, ui->lblDianGuRate, ui->txtDianFengQcz,
        ui->txtDianFengQmz, ui->txtDianFeng, ui->txtDianGu);
    row(KindGas, ui->chkMei, ui->lblMeiUnit, nullptr, ui->txtMeiStart, ui->txtMeiEnd, ui->cmdMei1, ui->cmdMei2,
        ui->lblMeiNum, ui->lblMeiRate, nullptr, ui->txtMeiQcz, ui->txtMeiQmz, ui->txtMei, nullptr);
    row(KindOther, ui->chkOther, ui->lblOtherUnit1, ui->lblOtherUnit2, ui->txtOtherStart, ui->txtOtherEnd,
        ui->cmdOther1, ui->cmdOther2, ui->lblOtherNum, ui->lblOther, nullptr, nullptr, nullptr, ui->txtOther, nullptr);
    row(KindDeposit, ui->chkYj, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ui->lblYj, nullptr,
        nullptr, nullptr, ui->txtYj, nullptr);

    const QIcon more = style()->standardIcon(QStyle::SP_ArrowUp);
    const QIcon less = style()->standardIcon(QStyle::SP_ArrowDown);
    // Deposit is the only row without step buttons. In every row that has an add button, a del
    // button is set along with it.
    for (RowWidgets& r : rows_) {
        if (r.add) {
            r.add->setIcon(more);
            r.del->setIcon(less);
        }
        // The end-date boxes and the payment-date box send their events to eventFilter, which
        // opens the date picker.
        if (r.end)
            r.end->installEventFilter(this);
    }
    ui->txtJfrq->installEventFilter(this);
}

void frmFeeEdit::openRows()
{
    // filling_ stays set for the whole loop, so writing a row never triggers the recalculation
    // slots.
    filling_ = true;
    FeeForm f;
    for (int kind = 0; kind < KindCount; ++kind) {
        FeeRowForm row = emptyFeeRow(kind, tenancy_, settings_);
        // Only the row whose kind matches mode_ - 1 is filled from the selected list row. The
        // other rows get the defaults from the tenancy and the settings.
        const bool modifyingThis = mode_ == kind + 1;
        if (modifyingThis) {
            fillRowFromListRow(kind, row, f.refund, selectedRow_);
            ui->txtJfrq->setText(selectedRow_.value(0));
        }
        writeRow(kind, row);
        // The refund flag found in the modified deposit row picks which deposit radio button is
        // checked.
        if (kind == KindDeposit)
            (f.refund ? ui->optYj2 : ui->optYj1)->setChecked(true);
        setRowEnabled(kind, modifyingThis);
        rows_[kind].chk->setChecked(modifyingThis);
        // In modify mode only the modified row's check box can be used. In collect mode, kinds
        // switched off in the settings stay unavailable.
        const bool available = modifyingThis || (mode_ == 0 && kindSwitchedOn(settings_, kind));
        rows_[kind].chk->setEnabled(available);
    }
    filling_ = false;
}

void frmFeeEdit::connectRows()
{
    for (int kind = 0; kind < KindCount; ++kind) {
        const RowWidgets& r = rows_[kind];
        // kind is captured by value, so each lambda acts on its own row.
        connect(r.chk, &QCheckBox::clicked, this, [this, kind] { checkClicked(kind); });
        if (r.add) {
            connect(r.add, &QPushButton::clicked, this, [this, kind] { stepClicked(kind, true); });
            connect(r.del, &QPushButton::clicked, this, [this, kind] { stepClicked(kind, false); });
        }
        // A change to a meter reading goes through readingsChanged. That rewrites the amount box,
        // whose own textChanged then refreshes the total.
        for (QLineEdit* meter : {r.qcz, r.qmz})
            if (meter)
                connect(meter, &QLineEdit::textChanged, this, [this, kind] { readingsChanged(kind); });
        for (QLineEdit* box : {r.amount, r.shared})
            if (box)
                connect(box, &QLineEdit::textChanged, this, &frmFeeEdit::RefreshAllFee);
    }
    connect(ui->optYj1, &QRadioButton::clicked, this, &frmFeeEdit::RefreshAllFee);
    connect(ui->optYj2, &QRadioButton::clicked, this, &frmFeeEdit::RefreshAllFee);
    connect(ui->cmdFaPiao, &QPushButton::clicked, this, &frmFeeEdit::toggleFpInfo);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmFeeEdit::confirm);
    connect(ui->cmdNo, &QPushButton::clicked, this, &QDialog::reject);
}

FeeRowForm frmFeeEdit::readRow(int kind) const
{
    const RowWidgets& r = rows_[kind];
    FeeRowForm row;
    row.checked = r.chk->isChecked();
    row.unit = textOf(r.unit1);
    // The tenancy start is passed as the anchor that the period calculations work from.
    row.anchor = tenancy_.start;
    row.start = textOf(r.start);
    row.end = textOf(r.end);
    row.count = textOf(r.num);
    row.price = textOf(r.price);
    row.sharedRate = textOf(r.sharedRate);
    row.qcz = textOf(r.qcz);
    row.qmz = textOf(r.qmz);
    row.amount = textOf(r.amount);
    // A row without a shared box reads as a shared amount of "0.0", not as empty.
    row.sharedAmount = r.shared ? r.shared->text() : QStringLiteral("0.0");
    return row;
}

void frmFeeEdit::writeRow(int kind, const FeeRowForm& row)
{
    // The previous flag is restored rather than cleared, so a call from openRows leaves filling_
    // set until openRows ends. Callers outside filling must call RefreshAllFee themselves, because
    // the writes here do not trigger it.
    const bool wasFilling = filling_;
    filling_ = true;
    const RowWidgets& r = rows_[kind];
    setTextOf(r.unit1, row.unit);
    setTextOf(r.unit2, row.unit);
    setTextOf(r.start, row.start);
    setTextOf(r.end, row.end);
    setTextOf(r.num, row.count);
    setTextOf(r.price, row.price);
    setTextOf(r.sharedRate, row.sharedRate);
    setTextOf(r.qcz, row.qcz);
    setTextOf(r.qmz, row.qmz);
    setTextOf(r.amount, row.amount);
    setTextOf(r.shared, row.sharedAmount);
    filling_ = wasFilling;
}

void frmFeeEdit::setRowEnabled(int kind, bool enabled)
{
    // The whole row follows its check box; the start box never takes input.
    for (QWidget* w : findChildren<QWidget*>()) {
        // Membership in a row is decided by a widget's "feeRow" property, not by rows_. Widgets
        // without the property are never touched.
        const QVariant row = w->property("feeRow");
        if (row.isValid() && row.toInt() == kind)
            w->setEnabled(enabled);
    }
}

void frmFeeEdit::checkClicked(int kind)
{
    QCheckBox* chk = rows_[kind].chk;
    // A corrected record cannot be unchecked: the box is checked again at once and only the
    // invoice text is rebuilt.
    if (mode_ != 0) {
        chk->setChecked(true);
        BuildFpInfo();
        return;
    }
    if (chk->isChecked()) {
        setRowEnabled(kind, true);
        // Checking the deposit puts the amount from its label into the box. The box's textChanged
        // then refreshes the total.
        if (kind == KindDeposit)
            ui->txtYj->setText(ui->lblYj->text());
    } else {
        FeeRowForm row = readRow(kind);
        // Unchecking puts the row back to the tenancy's defaults, and a deposit returns to the
        // first radio option before the total is refreshed.
        resetFeeRow(kind, row, tenancy_);
        writeRow(kind, row);
        if (kind == KindDeposit)
            ui->optYj1->setChecked(true);
        setRowEnabled(kind, false);
        RefreshAllFee();
    }
    BuildFpInfo();
}

void frmFeeEdit::stepClicked(int kind, bool add)
{
    FeeRowForm row = readRow(kind);
    // stepCycle returns a non-empty text when it refuses the step. The row is still written back,
    // and the message goes to the status bar after the refresh.
    const QString refused = stepCycle(kind, row, add);
    writeRow(kind, row);
    RefreshAllFee();
    if (!refused.isEmpty())
        showStatus(refused);
}

void frmFeeEdit::endDatePicked(int kind)
{
    FeeRowForm row = readRow(kind);
    // The end date is read from the box that the picker has just written.
    const QString refused = pickRowEnd(kind, row, dateFromText(row.end));
    writeRow(kind, row);
    RefreshAllFee();
    if (!refused.isEmpty())
        showStatus(refused);
}

void frmFeeEdit::readingsChanged(int kind)
{
    // Reading changes made by writeRow or openRows are ignored, so the amounts they write are not
    // recomputed.
    if (filling_)
        return;
    FeeRowForm row = readRow(kind);
    applyReadings(kind, row);
    setTextOf(rows_[kind].amount, row.amount);
    BuildFpInfo();
}

void frmFeeEdit::RefreshAllFee()
{
    if (filling_)
        return;
    // The total label is written before BuildFpInfo, because form() reads lblAll into the form's
    // total.
    ui->lblAll->setText(totalText(form()));
    BuildFpInfo();
}

void frmFeeEdit::BuildFpInfo()
{
    // fpInfo_ keeps the line ends as built; only the copy on screen has its "\r\n" turned into
    // "\n".
    fpInfo_ = zuke::BuildFpInfo(form());
    QString shown = fpInfo_;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ui->txtFpInfo->setPlainText(shown);
}

FeeForm frmFeeEdit::form() const
{
    FeeForm f;
    for (int kind = 0; kind < KindCount; ++kind)
        f.rows[kind] = readRow(kind);
    f.refund = ui->optYj2->isChecked();
    f.payDate = ui->txtJfrq->text();
    f.invoice = ui->txtFaPiao->text();
    f.total = ui->lblAll->text();
    return f;
}

QString frmFeeEdit::statusText() const
{
    return status_->text();
}

bool frmFeeEdit::printRequested() const
{
    // Printing is never requested in modify mode, whatever the hidden check box holds.
    return mode_ == 0 && ui->chkPrint->isChecked();
}

void frmFeeEdit::showStatus(const QString& text)
{
    status_->setText(text);
}

bool frmFeeEdit::eventFilter(QObject* watched, QEvent* event)
{
    // A release of any mouse button opens the picker here. The event is always passed on to the
    // base filter as well.
    if (event->type() == QEvent::MouseButtonRelease || isPickerKey(event)) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box == ui->txtJfrq) {
            pickDate(box);
        } else if (box && box->isEnabled()) {
            for (int kind = 0; kind < KindCount; ++kind) {
                if (rows_[kind].end != box)
                    continue;
                // The invoice text follows even a cancelled pick.
                if (pickDate(box))
                    endDatePicked(kind);
                else
                    BuildFpInfo();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFeeEdit::toggleFpInfo()
{
    if (ui->cmdFaPiao->text() != kFpShown) {
        // The collapsed height is recorded on each expansion, so collapsing returns to the size
        // the window had just before.
        collapsedHeight_ = height();
        ui->lblFp->show();
        ui->txtFpInfo->show();
        resize(width(), collapsedHeight_ + ui->txtFpInfo->minimumHeight() + ui->lblFp->sizeHint().height() + 12);
        ui->cmdFaPiao->setText(kFpShown);
    } else {
        ui->lblFp->hide();
        ui->txtFpInfo->hide();
        ui->cmdFaPiao->setText(kFpHidden);
        // Activating the layout first makes minimumSizeHint take the hidden panel into account.
        // That hint is used only when no height was recorded.
        layout()->activate();
        resize(width(), collapsedHeight_ > 0 ? collapsedHeight_ : minimumSizeHint().height());
    }
}

QLineEdit* frmFeeEdit::boxOf(FeeBox box) const
{
    switch (box) {
    case FeeBox::Zj:
        return ui->txtZj;
    case FeeBox::Shui:
        return ui->txtShui;
    case FeeBox::ShuiOut:
        return ui->txtShuiOut;
    case FeeBox::DianFeng:
        return ui->txtDianFeng;
    case FeeBox::DianGu:
        return ui->txtDianGu;
    case FeeBox::Mei:
        return ui->txtMei;
    case FeeBox::Other:
        return ui->txtOther;
    case FeeBox::Yj:
        return ui->txtYj;
    case FeeBox::ShuiQcz:
        return ui->txtShuiQcz;
    case FeeBox::ShuiQmz:
        return ui->txtShuiQmz;
    case FeeBox::DianFengQcz:
        return ui->txtDianFengQcz;
    case FeeBox::DianFengQmz:
        return ui->txtDianFengQmz;
    case FeeBox::MeiQcz:
        return ui->txtMeiQcz;
    case FeeBox::MeiQmz:
        return ui->txtMeiQmz;
    // FeeBox::None, and any value not listed, gives nullptr, so confirm shows the message without
    // moving the focus.
    case FeeBox::None:
        break;
    }
    return nullptr;
}

void frmFeeEdit::confirm()
{
    const FeeForm f = form();
    FeeCheck check = validateFeeForm(f);
    // Readings are stored as numbers, so a reading that is not one stops here, before anything is written.
    if (check.ok)
        check = checkReadingsAreNumbers(f);
    if (!check.ok) {
        if (QLineEdit* box = boxOf(check.box)) {
            box->selectAll();
            box->setFocus();
        }
        showStatus(check.message);
        QApplication::beep();
        return;
    }
    if (mode_ == 0)
        collect(f);
    else
        modify(f);
}

void frmFeeEdit::collect(const FeeForm& f)
{
    const QVector<FeeRecord> records = feeRecordsToPost(f, tenancyId_, Clock::today());
    // The tenancy's paid-to dates move only when a periodic kind is checked. A failure leaves the
    // window open with the message.
    const PostOutcome out = collectFees(db_, tenancyId_, records, anyPeriodicChecked(f), paidToFromForm(f));
    if (!out.ok) {
        showStatus(out.message);
        return;
    }
    Q_EMIT feesCollected();
    accept();
}

void frmFeeEdit::modify(const FeeForm& f)
{
    const int kind = mode_ - 1;
    // A mode outside 1..KindCount does nothing.
    if (kind < 0 || kind >= KindCount)
        return;
    FeeRecord rec = modifiedFeeRecord(kind, f, Clock::today());
    rec.feeID = feeId_;
    rec.czID1 = tenancyId_;
    const PostOutcome out = modifyFee(db_, roomId_, tenancyId_, rec);
    showStatus(out.message);
    if (!out.ok)
        return;
    // selectedRow_ is replaced with the corrected texts, so a further correction made while the
    // deposit window stays open starts from them.
    selectedRow_ = modifiedListTexts(kind, f, selectedRow_);
    const bool deposit = kind == KindDeposit;
    Q_EMIT feeModified(selectedRow_, deposit);
    // A corrected deposit leaves the window open; the user leaves it with 取消.
    if (!deposit)
        accept();
}

} // namespace zuke
