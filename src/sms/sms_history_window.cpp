/*
 * Runs the SMS history dialog. It holds the history list, a DxHistModel behind an icon proxy
 * filtered by dates, type, status and delivery report, and the send-queue list, a DxQueueModel,
 * with its counts. The constructor builds both lists, fills the filter boxes, reads both once and
 * starts a 30-second timer that repeats the query and the queue display. History queries after the
 * first go through queryAgain: it records the selection, the current row and the top row by
 * identity before reading and puts them back when the model reports a reset. An event filter on
 * the two date boxes opens the picker and stores the chosen day in strStartDate or strEndDate,
 * which currentFilter reads.
 */
#include "sms/sms_history_window.h"

#include "calendar/date_field.h"
#include "core/clock.h"
#include "core/failure_cause.h"
#include "core/helpers.h"
#include "core/peizhi.h"
#include "core/session.h"
#include "sms/delivery_reports.h"
#include "sms/lease_end_reminders.h"
#include "sms/sms_history_model.h"
#include "widgets/colors.h"
#include "widgets/dialog_keys.h"
#include "widgets/prompt.h"
#include "widgets/status_panel.h"

#include "ui_sms_history_window.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelection>
#include <QMenu>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

namespace zuke {

namespace {

// Caption of every question prompt in the dialog.
const QString kTitle = QStringLiteral("金橘子房屋出租管理v1.0");
// Shared wording of the status texts when records are deleted.
const QString kRecords = QStringLiteral("发送短信记录");
// Shared wording of the clear question and its status texts.
const QString kHistory = QStringLiteral("短信发送记录");

// The pictures of the two lists: sent, not sent, waiting in the queue.
QIcon sentIcon(const QWidget* w)
{
    return w->style()->standardIcon(QStyle::SP_DialogApplyButton);
}
QIcon unsentIcon(const QWidget* w)
{
    return w->style()->standardIcon(QStyle::SP_MessageBoxWarning);
}
QIcon queuedIcon(const QWidget* w)
{
    return w->style()->standardIcon(QStyle::SP_ArrowForward);
}

// A list's rows with their pictures; the rows themselves come from the paged model. The history shows sent or
// not sent, the queue one picture for every row.
class ListIcons : public QIdentityProxyModel
{
public:
    // flagged is shown where the row's FlagRole is true and other where it is false; the queue
    // passes the same icon twice, so every queued row gets it.
    ListIcons(const QIcon& flagged, const QIcon& other, QObject* parent)
        : QIdentityProxyModel(parent), flagged_(flagged), other_(other)
    {
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only column 0 is decorated; every other role and column goes straight to the source
        // model.
        if (role == Qt::DecorationRole && index.column() == 0)
            return QIdentityProxyModel::data(index, PagedListModel::FlagRole).toBool() ? flagged_ : other_;
        return QIdentityProxyModel::data(index, role);
    }

private:
    QIcon flagged_;
    QIcon other_;
};

// Column widths for the window's font: the widest text each column usually holds.
void setColumnWidths(QHeaderView* header, const QFontMetrics& fm, const QStringList& samples)
{
    // Each width is the sample's pixel width plus 24. Columns past the samples keep their default
    // width; in both lists that is the last column, which stretches.
    for (int c = 0; c < samples.size(); ++c)
        header->resizeSection(c, fm.horizontalAdvance(samples.at(c)) + 24);
}

QString pickedFilterDate(const QString& boxText)
{
    // A blank box gives an empty date, which the filter takes as no bound.
    return boxText.trimmed().isEmpty() ? QString() : strPickToDate(boxText);
}

} // namespace

frmDxHist::frmDxHist(Session& session, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmDxHist>()), session_(session)
{
    ui->setupUi(this);
    setUpEnterKeys(this, ui->cmdQuery);
    // Removes the title-bar help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    status_ = addStatusPanel(ui->StatusBar1);

    // Lists, drop-down lists and date boxes in the colour of fields the user works in.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->ListView1, ui->ListView2, ui->cboDxType, ui->cboDxStatus,
                                                      ui->cboDxReport, ui->txtStart, ui->txtEnd})
        setFieldBackground(w, true);
    for (QLineEdit* box : {ui->txtStart, ui->txtEnd}) {
        // A hidden box keeps its place, so the frame does not change size when 指定 shows it.
        QSizePolicy policy = box->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        box->setSizePolicy(policy);
        // Wide enough for the sample date text plus 16 pixels, so a picked date fits.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("公历2000年 00月00日")) + 16);
        box->hide();
        // The dialog filters these boxes' events, so a click or a picker key opens the date picker
        // (see eventFilter).
        box->installEventFilter(this);
    }
    // The models must exist before the first query below reads into them.
    setUpLists();

    // The context menu of the history list; showEditMenu pops it up.
    mnuEdit = new QMenu(QStringLiteral("编辑"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEdit->addActions({ui->mnuCopy, ui->mnuQuery, ui->mnuReSend});
    mnuEdit->addSeparator();
    mnuEdit->addActions({ui->mnuDel, ui->mnuDelHist});
    // The shortcuts work while the window is active, the menu shown or not.
    addActions({ui->mnuCopy, ui->mnuQuery, ui->mnuReSend, ui->mnuDel, ui->mnuDelHist});

    // Buttons and menu items share the same slots, so both paths behave alike.
    connect(ui->cmdQuery, &QPushButton::clicked, this, &frmDxHist::cmdQuery_Click);
    connect(ui->mnuQuery, &QAction::triggered, this, &frmDxHist::cmdQuery_Click);
    connect(ui->cmdReSend, &QPushButton::clicked, this, &frmDxHist::cmdReSend_Click);
    connect(ui->mnuReSend, &QAction::triggered, this, &frmDxHist::cmdReSend_Click);
    connect(ui->mnuCopy, &QAction::triggered, this, &frmDxHist::mnuCopy_Click);
    connect(ui->cmdDel, &QPushButton::clicked, this, &frmDxHist::cmdDel_Click);
    connect(ui->mnuDel, &QAction::triggered, this, &frmDxHist::cmdDel_Click);
    connect(ui->cmdDelHist, &QPushButton::clicked, this, &frmDxHist::cmdDelHist_Click);
    connect(ui->mnuDelHist, &QAction::triggered, this, &frmDxHist::cmdDelHist_Click);
    connect(ui->cmdRefresh, &QPushButton::clicked, this, &frmDxHist::Disp_SjDxStackFromMdb);
    connect(ui->cmdDelAll, &QPushButton::clicked, this, &frmDxHist::cmdDelAll_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->ListView1, &QWidget::customContextMenuRequested, this, &frmDxHist::showEditMenu);
    // 指定 shows its date box and takes its date; 最早 or 现在 hides it and drops the date (by mouse or arrow keys).
    connect(ui->optStart_1, &QRadioButton::toggled, this,
            [this](bool on) { chooseDateOption(ui->txtStart, on, strStartDate); });
    connect(ui->optEnd_1, &QRadioButton::toggled, this,
            [this](bool on) { chooseDateOption(ui->txtEnd, on, strEndDate); });

    // 所有 comes first in each drop-down list, so the unfiltered choice is the current one after
    // filling.
    const QStringList every = {QStringLiteral("所有")};
    ui->cboDxType->addItems(every + QStringList{reminderSmsType(), groupSmsType(), leaseEndSmsType()});
    ui->cboDxStatus->addItems(every + QStringList{smsSentStatus(), smsFailedStatus(), smsCancelledStatus()});
    ui->cboDxReport->addItems(every + QStringList{deliveredText(), undeliveredText(), awaitingReportText()});
    // Opening lists everything since 2011 up to the end of today, with the filter the refresh reads again.
    if (GetDxHistFromMdb(currentFilter()) < 0)
        Prompt::inform(this, QStringLiteral("短信记录"), QStringLiteral("数据库访问共享冲突,查询短信发送历史记录失败!"),
                       QMessageBox::Warning);
    // Buttons follow the row count, which is 0 after a failed read because the model empties
    // itself.
    setButtonsAfterQuery();
    Disp_SjDxStackFromMdb();

    TimerRefresh = new QTimer(this);
    TimerRefresh->setObjectName(QStringLiteral("TimerRefresh"));
    // 30000 ms between automatic refreshes.
    TimerRefresh->setInterval(30000);
    // Each tick reruns the query with the selection kept and reloads the queue; both overwrite the
    // status text.
    connect(TimerRefresh, &QTimer::timeout, this, [this] {
        cmdQuery_Click();
        Disp_SjDxStackFromMdb();
    });
    TimerRefresh->start();
}

frmDxHist::~frmDxHist() = default;

void frmDxHist::setUpLists()
{
    // Both models and proxies are children of the dialog and live as long as it does.
    model_ = new DxHistModel(session_.db(), this);
    auto* shown = new ListIcons(sentIcon(this), unsentIcon(this), this);
    shown->setSourceModel(model_);
    ui->ListView1->setModel(shown);
    const QFontMetrics fm = ui->ListView1->fontMetrics();
    // Fixed widths: measuring the texts would read every page of a long history.
    QHeaderView* header = ui->ListView1->header();
    // Header clicks do nothing, so rows stay in the model's order.
    header->setSectionsClickable(false);
    header->setStretchLastSection(true);
    setColumnWidths(header, fm,
                    {QStringLiteral("0000-00-00 00:00:00WW"), QStringLiteral("短信类型"), QStringLiteral("房间号房"),
                     QStringLiteral("承租人"), QStringLiteral("00000000000"), QString(30, QChar(u'字')),
                     QStringLiteral("短信数量"), QStringLiteral("发送状态"), QStringLiteral("手机短信发送时间过期")});

    queue_ = new DxQueueModel(session_.db(), this);
    // One icon for both states: every queued row looks the same.
    auto* queued = new ListIcons(queuedIcon(this), queuedIcon(this), this);
    queued->setSourceModel(queue_);
    ui->ListView2->setModel(queued);
    ui->ListView2->header()->setSectionsClickable(false);
    ui->ListView2->header()->setStretchLastSection(true);
    setColumnWidths(ui->ListView2->header(), fm,
                    {QStringLiteral("0000-00-00 00:00:00WW"), QStringLiteral("短信类型"), QStringLiteral("房间号房"),
                     QStringLiteral("承租人"), QStringLiteral("00000000000")});
}

QString frmDxHist::statusText() const
{
    return status_->text();
}

void frmDxHist::setStatus(const QString& text)
{
    status_->setText(text);
}

DxHistFilter frmDxHist::currentFilter() const
{
    DxHistFilter f;
    f.start = dateFromText(strStartDate);
    f.end = dateFromText(strEndDate);
    f.type = ui->cboDxType->currentText();
    f.status = ui->cboDxStatus->currentText();
    f.delivery = ui->cboDxReport->currentText();
    return f;
}

int frmDxHist::GetDxHistFromMdb(const DxHistFilter& filter)
{
    // -1 on failure and 1 otherwise; the constructor tests for < 0.
    return readHistory(filter) == PagedListModel::Update::Failed ? -1 : 1;
}

PagedListModel::Update frmDxHist::readHistory(const DxHistFilter& filter)
{
    // Clock::today decides the range, so the same filter can read another range after midnight.
    const PagedListModel::Update update = model_->refresh(filter, Clock::today());
    // On failure the count shows 0 and the status gives the failure text.
    if (update == PagedListModel::Update::Failed) {
        setStatus(QStringLiteral("共享冲突,查询短信发送历史记录失败!"));
        ui->lblDxNums->setText(QStringLiteral("0"));
        return update;
    }
    // The count shown is the model's row count after this read.
    ui->lblDxNums->setText(QString::number(model_->rowCount()));
    setStatus(QStringLiteral("查询短信发送历史记录成功!"));
    return update;
}

void frmDxHist::cmdQuery_Click()
{
    queryAgain();
}

int frmDxHist::queryAgain()
{
    // Read again, the rows the user had selected stay selected and the row at the top stays at the top. Rows that
    // came or went are inserted or removed in place, which keeps both; only a replaced list is put back by hand,
    // from the identities the selected rows had.
    QTreeView* list = ui->ListView1;
    // Identities by row before the read, needed to turn the old selected row spans into identities
    // after a reset.
    const QVector<qint64> before = model_->ids();
    // Row spans are kept as numbers, not indexes, because a reset invalidates indexes.
    QVector<std::pair<int, int>> selectedRuns;
    for (const QItemSelectionRange& range : list->selectionModel()->selection())
        selectedRuns.append({range.top(), range.bottom()});
    const qint64 currentId = model_->idAt(list->currentIndex().row());
    // A persistent index follows its row through in-place inserts and removals, so an in-place
    // update only needs a scroll back to it.
    const QPersistentModelIndex top = list->indexAt(QPoint(0, 0));
    const qint64 topId = model_->idAt(top.row());
    // Scroll position to put back if the old top row is gone after a reset.
    const int scrolled = list->verticalScrollBar()->value();

    const PagedListModel::Update update = readHistory(currentFilter());
    setButtonsAfterQuery();
    const int result = update == PagedListModel::Update::Failed ? -1 : 1;
    // The top row moved with the rows inserted or removed above it; scrolling it to the top keeps
    // the same rows in view.
    if (update == PagedListModel::Update::InPlace && top.isValid())
        list->scrollTo(top, QAbstractItemView::PositionAtTop);
    // Unchanged, InPlace and Failed all end here; only a reset needs the selection rebuilt by
    // hand.
    if (update != PagedListModel::Update::Reset)
        return result;

    QSet<qint64> selected;
    // row < before.size() skips span rows that have no entry in the old identity list.
    for (const auto& [first, last] : selectedRuns)
        for (int row = first; row <= last && row < before.size(); ++row)
            selected.insert(before.at(row));
    QAbstractItemModel* shown = list->model();
    QVector<int> again; // the selected rows where they are now, in list order
    bool topFound = false;
    // One pass over the rows of the selected, current and old top identities in the new list sets
    // the current row, the scroll and the selection.
    for (int row : model_->rowsOf(selected + QSet<qint64>{currentId, topId})) {
        const qint64 id = model_->idAt(row);
        if (id == currentId)
            list->selectionModel()->setCurrentIndex(shown->index(row, 0), QItemSelectionModel::NoUpdate);
        if (id == topId) {
            list->scrollTo(shown->index(row, 0), QAbstractItemView::PositionAtTop);
            topFound = true;
        }
        if (selected.contains(id))
            again.append(row);
    }
    // One range per run of neighbouring rows: a whole list selected stays one range, however long.
    QItemSelection selection;
    for (qsizetype first = 0; first < again.size();) {
        qsizetype last = first;
        // Consecutive rows are merged: rows 3, 4, 5 and 9 give the ranges 3–5 and 9–9.
        while (last + 1 < again.size() && again.at(last + 1) == again.at(last) + 1)
            ++last;
        // Each range covers every column, 0 to ColumnCount - 1, so whole rows are selected.
        selection.append(QItemSelectionRange(shown->index(again.at(first), 0),
                                             shown->index(again.at(last), DxHistModel::ColumnCount - 1)));
        first = last + 1;
    }
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // When the old top row is gone, the raw scroll value is put back instead, which may show other
    // rows.
    if (!topFound)
        list->verticalScrollBar()->setValue(scrolled);
    return result;
}

void frmDxHist::setHistoryCommands(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui->cmdDel, ui->cmdDelHist})
        w->setEnabled(enabled);
    for (QAction* a : {ui->mnuCopy, ui->mnuDel, ui->mnuDelHist})
        a->setEnabled(enabled);
    // Resend also needs a registered device, not only rows.
    const bool resend = enabled && session_.settings().deviceRegistered();
    ui->cmdReSend->setEnabled(resend);
    ui->mnuReSend->setEnabled(resend);
}

void frmDxHist::setButtonsAfterQuery()
{
    setHistoryCommands(model_->rowCount() > 0);
}

int frmDxHist::Disp_SjDxStackFromMdb()
{
    // Read with today's date. On failure only the status changes, and the list and counts keep
    // their last values.
    const DxQueueView v = readDxQueueView(session_.db(), session_.settings(), Clock::today());
    setStatus(v.statusText);
    if (!v.ok)
        return -1;
    // The row the user was on stays current when it is still queued (by itself when the list changed in place).
    QTreeView* list = ui->ListView2;
    // The current row's identity is taken before show changes the rows.
    const qint64 currentId = queue_->idAt(list->currentIndex().row());
    // Only a reset needs the current row set again; an in-place change keeps it by itself.
    if (queue_->show(v.stackIds) == PagedListModel::Update::Reset) {
        const QVector<int> current = queue_->rowsOf({currentId});
        if (!current.isEmpty())
            list->setCurrentIndex(list->model()->index(current.first(), 0));
    }
    // Queued count, daily limit and messages sent today, all from the same queue view read.
    ui->lblSjStack->setText(QString::number(v.stackIds.size()));
    ui->lblSjLimit->setText(QString::number(v.dayLimit));
    ui->lblSjHave->setText(QString::number(v.sentToday));
    return 1;
}

QVector<int> frmDxHist::selectedRows() const
{
    QVector<int> rows;
    const QItemSelectionModel* sel = ui->ListView1->selectionModel();
    // Selection ranges can overlap or come in any order; sorting and removing duplicates give each
    // row once, in ascending order.
    for (const QItemSelectionRange& range : sel->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QVector<DxHistPick> frmDxHist::selectedPicks() const
{
    QVector<DxHistPick> picks;
    for (int row : selectedRows())
        picks.append(model_->pickAt(row));
    return picks;
}

void frmDxHist::cmdReSend_Click()
{
    // The rows are taken before the question: a refresh while it waits must not change them.
    const QVector<DxHistPick> picks = selectedPicks();
    if (Prompt::ask(this, kTitle, resendDxHistQuestion(), QMessageBox::Question) != QMessageBox::Yes)
        return;
    const DxResend r = resendDxHist(session_.db(), session_.settings(), picks, Clock::now());
    // Without a registered device only the resend's status is shown and the queue is not read
    // again.
    if (!session_.settings().deviceRegistered()) {
        setStatus(r.statusText);
        return;
    }
    // The queue shows the new messages; the status then says how many went in.
    if (Disp_SjDxStackFromMdb() > 0)
        setStatus(r.statusText);
}

void frmDxHist::mnuCopy_Click()
{
    const QVector<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // The row the user is on, when it is one of the selected, else the first of them.
    const int current = ui->ListView1->currentIndex().row();
    // With rows 2, 5 and 7 selected, a current row of 5 copies row 5, while a current row of 3
    // copies row 2.
    const int row = rows.contains(current) ? current : rows.first();
    QString failure;
    // DxTail is passed as the tail text; a non-empty failure replaces the copy.
    const QString text = copiedDxText(session_.db(), model_->pickAt(row), session_.settings().DxTail.text(), &failure);
    if (!failure.isEmpty()) {
        setStatus(failure);
        return;
    }
    // Empty text leaves the clipboard as it was.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void frmDxHist::cmdDel_Click()
{
    QVector<qint64> ids;
    for (int row : selectedRows())
        ids.append(model_->idAt(row));
    if (ids.isEmpty())
        return;
    // The question states how many records will go.
    if (Prompt::ask(this, kTitle, deleteDxHistQuestion(int(ids.size())), QMessageBox::Question) != QMessageBox::Yes)
        return;
    // Shown before the delete runs.
    setStatus(kRecords + QStringLiteral("删除进行中，请稍候..."));
    if (!DelDxHistFromMdb(session_.db(), ids)) {
        setStatus(
            withCause(QStringLiteral("数据库共享访问冲突,") + kRecords + QStringLiteral("删除失败!"), session_.db()));
        return;
    }
    // Reading again keeps the selection on the remaining rows; if the read fails, its failure text
    // stays in place of the success text.
    if (queryAgain() > 0)
        setStatus(QStringLiteral("删除短信发送记录成功!"));
}

void frmDxHist::cmdDelHist_Click()
{
    if (Prompt::ask(this, kTitle, QStringLiteral("确认清空") + kHistory + QStringLiteral("吗?"),
                    QMessageBox::Question) != QMessageBox::Yes)
        return;
    if (!ClearDxHistFromMdb(session_.db())) {
        setStatus(withCause(QStringLiteral("数据库共享冲突,清空") + kHistory + QStringLiteral("失败!"), session_.db()));
        return;
    }
    setStatus(QStringLiteral("成功清空") + kHistory + QStringLiteral("!"));
    // Clearing rather than reading again also drops the model's remembered reading, so the next
    // query always reads.
    model_->clear();
    // With no rows left, every history command is disabled, resend included.
    setHistoryCommands(false);
    ui->lblDxNums->setText(QStringLiteral("0"));
}

void frmDxHist::cmdDelAll_Click()
{
    if (Prompt::ask(this, kTitle, QStringLiteral("确认清空所有手机/短信猫短信发送队列吗?"), QMessageBox::Question) !=
        QMessageBox::Yes)
        return;
    if (!ClearDxStackFromMdb(session_.db())) {
        setStatus(QStringLiteral("手机/短信猫短信发送队列清空失败!"));
        return;
    }
    // As with resend, a failed queue read leaves its own status text.
    if (Disp_SjDxStackFromMdb() > 0)
        setStatus(QStringLiteral("手机/短信猫短信发送队列已成功清空!"));
}

void frmDxHist::chooseDateOption(QLineEdit* box, bool specified, QString& filterDate)
{
    // Choosing 指定 takes the date already in the box; leaving it clears the filter date but keeps
    // the box text for later.
    box->setVisible(specified);
    filterDate = specified ? pickedFilterDate(box->text()) : QString();
}

void frmDxHist::pickFilterDate(QLineEdit* box, QGroupBox* frame, QString& filterDate)
{
    // The picker opens beside the box, at the height of the middle of its frame.
    const int top = frame->mapToGlobal(QPoint(0, frame->height() / 2)).y();
    // The filter date changes only when pickDate reports a pick.
    if (pickDate(box, DateFieldForm::PickerText, top))
        filterDate = pickedFilterDate(box->text());
    // Cursor back to the start, so the beginning of the date text shows.
    box->setCursorPosition(0);
}

bool frmDxHist::eventFilter(QObject* watched, QEvent* event)
{
    // A left-button release counts as a click; a press alone does not.
    const bool click =
        event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (click || isPickerKey(event)) {
        if (watched == ui->txtStart) {
            pickFilterDate(ui->txtStart, ui->Frame1, strStartDate);
            // The event is consumed, so the box does not handle it as well.
            return true;
        }
        if (watched == ui->txtEnd) {
            pickFilterDate(ui->txtEnd, ui->Frame2, strEndDate);
            return true;
        }
    }
    // Other objects and events go to the default handling.
    return QDialog::eventFilter(watched, event);
}

void frmDxHist::showEditMenu(const QPoint& at)
{
    // No menu appears without a selection.
    if (selectedRows().isEmpty())
        return;
    // Centred on the pointer.
    const QPoint pointer = ui->ListView1->viewport()->mapToGlobal(at);
    // Shifted left by half the menu's width, so the middle of its top edge sits at the pointer.
    mnuEdit->popup(pointer - QPoint(mnuEdit->sizeHint().width() / 2, 0));
}

} // namespace zuke
