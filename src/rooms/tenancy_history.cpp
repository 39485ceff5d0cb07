/*
 * Runs the tenancy history dialog. The search kind and text go to searchPastTenancies, and the
 * results fill the upper list, each entry keyed "C" + czID. The fee records of the selected entry
 * fill the lower list. The filling_ flag stops the list's current-item signal from loading fees
 * while the list is rebuilt; DispChuZuHist loads them once at the end instead. Deleting runs the
 * current search again.
 */
#include "rooms/tenancy_history.h"

#include "core/failure_cause.h"

#include "rooms/fee_list.h"
#include "rooms/room_store.h"
#include "rooms/tenancy_history_store.h"
#include "widgets/prompt.h"
#include "widgets/status_panel.h"

#include "ui_tenancy_history.h"
#include "widgets/dialog_keys.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidgetItem>

namespace zuke {

namespace {
// Indices into the search-kind drop-down, in the same order as historySearchKinds and
// kSearchFields: 0 lists every ended tenancy, 1 searches by room number.
constexpr int kAllRecords = 0;
constexpr int kRoomNumber = 1;
} // namespace

frmCzHist::frmCzHist(Database& db, qint64 currentRoomId, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmCzHist>()), db_(db)
{
    ui->setupUi(this);
    setUpEnterKeys(this);
    // Removes the context-help button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    status_ = addStatusPanel(ui->StatusBar1);

    ui->cboFind->addItems(historySearchKinds());
    ui->ListView1->setColumnCount(int(pastTenancyColumnTitles().size()));
    ui->ListView1->setHeaderLabels(pastTenancyColumnTitles());
    ui->ListView1->header()->setSectionResizeMode(QHeaderView::Interactive);
    setupFeeListColumns(ui->ListView2);

    connect(ui->cboFind, &QComboBox::activated, this, &frmCzHist::cboFind_Activated);
    connect(ui->txtFind, &QLineEdit::returnPressed, this, &frmCzHist::cmdFind_Click);
    connect(ui->cmdFind, &QPushButton::clicked, this, &frmCzHist::cmdFind_Click);
    connect(ui->cmdDel, &QPushButton::clicked, this, &frmCzHist::cmdDel_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->ListView1, &QTreeWidget::currentItemChanged, this, [this] {
        if (!filling_)
            GetChuzu();
    });

    // Opened on a room of the main window: show that room's past tenancies.
    QString roomNo;
    // When the room id is -1 or the room cannot be read, the dialog falls back to all records
    // instead of an empty search.
    if (currentRoomId > 0 && readRoomNumber(db_, currentRoomId, roomNo)) {
        ui->cboFind->setCurrentIndex(kRoomNumber);
        ui->txtFind->setText(roomNo);
    } else {
        ui->cboFind->setCurrentIndex(kAllRecords);
    }
    // Runs the search at once, so the window opens with a filled list.
    DispChuZuHist(ui->cboFind->currentIndex(), ui->txtFind->text());
}

frmCzHist::~frmCzHist() = default;

QString frmCzHist::statusText() const
{
    return status_->text();
}

void frmCzHist::setStatus(const QString& text)
{
    status_->setText(text);
}

qint64 frmCzHist::tenancyIdOf(const QTreeWidgetItem* entry)
{
    if (!entry)
        return -1;
    bool ok = false;
    // The key's first character is skipped and the rest is read as a number: "C42" gives 42. A key
    // that does not parse gives -1.
    const qint64 id = entry->data(0, Qt::UserRole).toString().mid(1).toLongLong(&ok);
    return ok ? id : -1;
}

void frmCzHist::cboFind_Activated(int index)
{
    // Only choosing all records searches at once; the other kinds wait for a text and Find.
    if (index != kAllRecords)
        return;
    ui->txtFind->clear();
    DispChuZuHist(kAllRecords, QString());
}

void frmCzHist::cmdFind_Click()
{
    const int who = ui->cboFind->currentIndex();
    // The text is checked trimmed, so spaces alone count as empty. The untrimmed text is passed
    // on, and the search trims it there.
    if (who != kAllRecords && ui->txtFind->text().trimmed().isEmpty()) {
        setStatus(QStringLiteral("查询内容不能为空！"));
        ui->txtFind->setFocus();
        return;
    }
    DispChuZuHist(who, ui->txtFind->text());
}

void frmCzHist::DispChuZuHist(int intWho, const QString& strFind)
{
    QVector<PastTenancy> found;
    const bool ok = searchPastTenancies(db_, intWho, strFind, found);

    filling_ = true;
    ui->ListView1->clear();
    QList<QTreeWidgetItem*> entries;
    entries.reserve(found.size());
    for (const PastTenancy& t : found) {
        auto* entry = new QTreeWidgetItem(t.columns);
        entry->setData(0, Qt::UserRole, QStringLiteral("C%1").arg(t.czID));
        entries << entry;
    }
    ui->ListView1->addTopLevelItems(entries);
    // The first entry becomes current while filling_ is still set, so this does not trigger a fee
    // load.
    if (!entries.isEmpty())
        ui->ListView1->setCurrentItem(entries.first());
    filling_ = false;
    for (int col = 0; col < ui->ListView1->columnCount(); ++col)
        ui->ListView1->resizeColumnToContents(col);

    // Delete is offered only when the list has an entry.
    ui->cmdDel->setEnabled(!entries.isEmpty());
    // After a failed search, the rows read before the failure stay listed, but no fee records are
    // loaded.
    if (!ok) {
        setStatus(QStringLiteral("共享冲突,查询租赁历史记录出错!"));
        return;
    }
    setStatus(QStringLiteral("查询到") + QString::number(entries.size()) + QStringLiteral("条租赁历史记录!"));
    // Loads the fee records of the first entry once the list is complete.
    GetChuzu();
}

void frmCzHist::GetChuzu()
{
    // The lower list is cleared first, so it never keeps another entry's fees when there is no
    // entry or the read fails.
    ui->ListView2->clear();
    const qint64 czID = tenancyIdOf(ui->ListView1->currentItem());
    if (czID < 0)
        return;
    QVector<FeeRecord> fees;
    if (!readFeeRecords(db_, czID, fees)) {
        setStatus(QStringLiteral("共享冲突,获取缴费信息出错!"));
        return;
    }
    fillFeeList(ui->ListView2, fees);
    setStatus(QStringLiteral("获取缴费信息成功!"));
}

void frmCzHist::cmdDel_Click()
{
    QTreeWidgetItem* entry = ui->ListView1->currentItem();
    if (!entry) {
        setStatus(QStringLiteral("没有租赁历史记录,不能删除!"));
        return;
    }
    // Column 0 holds the room number.
    const QString question = QStringLiteral("确认删除房间:") + entry->text(0) + QStringLiteral(" 的这条租赁历史记录吗");
    if (Prompt::ask(this, QStringLiteral("金橘子房屋出租管理v1.0"), question, QMessageBox::Question) !=
        QMessageBox::Yes)
        return;
    if (!DelChuzuFromMdb(db_, tenancyIdOf(entry))) {
        setStatus(withCause(QStringLiteral("删除租赁历史记录失败!"), db_));
        return;
    }
    // Runs the search again rather than only removing the entry. The status is set afterwards
    // because DispChuZuHist writes its own count message.
    DispChuZuHist(ui->cboFind->currentIndex(), ui->txtFind->text());
    setStatus(QStringLiteral("成功删除租赁历史记录!"));
}

} // namespace zuke
