/*
 * Shows a RoomListing in a five-column tree. Each entry carries its key in Qt::UserRole and its
 * lease-end state in kLeaseEndRole of the first column, and its arrears only as a red text colour.
 * After a tenancy edit, only the current entry is changed in place. The counters are recounted
 * from the entries, so RefreshFjNum has to follow colour or lease-end changes. Group-message check
 * marks are kept to checkRule_: a user check the rule rejects is undone. Bulk changes block the
 * list's signals and then emit checksChanged once.
 */
#include "rooms/room_list_panel.h"

#include "rooms/room_listing.h"
#include "widgets/colors.h"

#include "ui_room_list_panel.h"

#include <QSignalBlocker>

namespace zuke {

namespace {

// Matches the order of the texts passed to each QTreeWidgetItem in showListing.
enum ListColumn { ColNo, ColTenant, ColTel, ColGdTel, ColCompany };

// Where an entry keeps its lease-end state.
constexpr int kLeaseEndRole = Qt::UserRole + 1;

// One shared red, so isArrearsEntry compares against exactly the colour setEntryColor wrote.
const QColor& arrearsColor()
{
    static const QColor red(Qt::red);
    return red;
}

void setEntryColor(QTreeWidgetItem* entry, bool arrears)
{
    // Explicit black rather than the default brush, so isArrearsEntry can tell the two apart.
    const QBrush brush(arrears ? arrearsColor() : QColor(Qt::black));
    for (int c = 0; c < entry->columnCount(); ++c)
        entry->setForeground(c, brush);
}

void setEntryLeaseEnd(QTreeWidgetItem* entry, LeaseEnd state)
{
    entry->setData(ColNo, kLeaseEndRole, int(state));
    // An empty brush puts back the style's own background for a tenancy with no lease-end mark.
    const QBrush brush = state == LeaseEnd::None ? QBrush() : QBrush(leaseEndColor());
    for (int c = 0; c < entry->columnCount(); ++c)
        entry->setBackground(c, brush);
}

} // namespace

RoomListPanel::RoomListPanel(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::RoomListPanel>())
{
    ui->setupUi(this);
    // Search fields carry the colour of editable fields.
    setFieldBackground(ui->cboFind, true);
    setFieldBackground(ui->txtFind, true);
    ui->cboFind->setCurrentIndex(0);
    ui->ListView1->setColumnWidth(ColNo, 80);
    ui->ListView1->setColumnWidth(ColTenant, 110);
    ui->ListView1->setColumnWidth(ColTel, 100);
    ui->ListView1->setColumnWidth(ColGdTel, 100);
    // The legend uses the same colour as the entry backgrounds it explains.
    ui->lblLeaseEndLegend->setStyleSheet(QStringLiteral("background-color: %1;").arg(leaseEndColor().name()));

    connect(ui->cmdFind, &QPushButton::clicked, this, &RoomListPanel::searchRequested);
    connect(ui->txtFind, &QLineEdit::returnPressed, this, &RoomListPanel::searchRequested);
    // currentItemChanged also reports null, for example when the list is cleared; only a real
    // entry is passed on.
    connect(ui->ListView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now) {
        if (now)
            Q_EMIT currentEntryChanged();
    });
    // itemChanged reports any data change, but keepCheckRule acts only on the first column. Edits
    // made under a QSignalBlocker never reach it.
    connect(ui->ListView1, &QTreeWidget::itemChanged, this, &RoomListPanel::keepCheckRule);
}

RoomListPanel::~RoomListPanel() = default;

void RoomListPanel::setCommandsEnabled(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(ui->ListView1), static_cast<QWidget*>(ui->cboFind),
                       static_cast<QWidget*>(ui->txtFind), static_cast<QWidget*>(ui->cmdFind)})
        w->setEnabled(enabled);
}

void RoomListPanel::showListing(const RoomListing& listing)
{
    QTreeWidget* list = ui->ListView1;
    // Blocks currentItemChanged and itemChanged for the whole method. Clearing and filling
    // therefore neither runs keepCheckRule per entry nor asks for a tenancy reload. The
    // setCurrentItem below emits no currentEntryChanged either, so the caller shows the current
    // entry itself.
    const QSignalBlocker blocker(list);
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(listing.entries.size());
    for (const RoomListEntry& e : listing.entries) {
        auto* item = new QTreeWidgetItem({e.fjNo, e.tenant, e.tel, e.gdTel, e.company});
        item->setData(ColNo, Qt::UserRole, roomEntryKey(e.fjID, e.czID));
        // Every entry starts unchecked, so a reload drops earlier group picks; the checksChanged
        // below reports that.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ColNo, Qt::Unchecked);
        setEntryColor(item, e.arrears);
        setEntryLeaseEnd(item, e.leaseEnd);
        items << item;
    }
    list->addTopLevelItems(items);
    Q_EMIT checksChanged();
    // items holds one item per listing entry in the same order, so indexes line up.
    for (int i = 0; i < listing.entries.size(); ++i) {
        if (listing.entries[i].selected)
            items[i]->setSelected(true);
    }
    // current is -1 for an empty or failed listing, and then nothing becomes current.
    if (listing.current >= 0 && listing.current < items.size()) {
        QTreeWidgetItem* current = items[listing.current];
        // NoUpdate keeps the search matches selected when the current item moves.
        list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        // The room the panel shows is always highlighted, also when no search picked it.
        current->setSelected(true);
        list->scrollToItem(current);
    }
}

QTreeWidgetItem* RoomListPanel::currentEntry() const
{
    return ui->ListView1->currentItem();
}

QString RoomListPanel::entryKey(const QTreeWidgetItem* entry)
{
    // A null entry gives an empty key, which parseRoomEntryKey rejects because it does not start
    // with 'F'.
    return entry ? entry->data(ColNo, Qt::UserRole).toString() : QString();
}

bool RoomListPanel::entryIds(const QTreeWidgetItem* entry, qint64& fjID, qint64& czID)
{
    return entry && parseRoomEntryKey(entryKey(entry), fjID, czID);
}

void RoomListPanel::setCurrentEntryTenancy(qint64 fjID, qint64 czID, const QString& tenant, const QString& tel,
                                           const QString& gdTel, const QString& company)
{
    QTreeWidgetItem* entry = currentEntry();
    if (!entry)
        return;
    const QSignalBlocker blocker(ui->ListView1);
    // The key is rewritten so entryIds yields the new tenancy. Ending a tenancy of room 7 (czID
    // -1) turns "F7C31" into "F7".
    entry->setData(ColNo, Qt::UserRole, roomEntryKey(fjID, czID));
    entry->setText(ColTenant, tenant);
    entry->setText(ColTel, tel);
    entry->setText(ColGdTel, gdTel);
    entry->setText(ColCompany, company);
    // A room without a mobile number cannot stay picked for group messages.
    if (tel.trimmed().isEmpty() && entry->checkState(ColNo) == Qt::Checked) {
        entry->setCheckState(ColNo, Qt::Unchecked);
        Q_EMIT checksChanged();
    }
}

void RoomListPanel::setCurrentEntryArrears(bool arrears)
{
    if (QTreeWidgetItem* entry = currentEntry())
        setEntryColor(entry, arrears);
}

bool RoomListPanel::isArrearsEntry(const QTreeWidgetItem* entry)
{
    // Arrears are not stored apart; they are read back from the first column's text colour.
    return entry && entry->foreground(ColNo).color() == arrearsColor();
}

void RoomListPanel::setCurrentEntryLeaseEnd(LeaseEnd state)
{
    if (QTreeWidgetItem* entry = currentEntry())
        setEntryLeaseEnd(entry, state);
}

LeaseEnd RoomListPanel::entryLeaseEnd(const QTreeWidgetItem* entry)
{
    return entry ? LeaseEnd(entry->data(ColNo, kLeaseEndRole).toInt()) : LeaseEnd::None;
}

void RoomListPanel::setLeaseEndMarks(bool shown, int days)
{
    // The legend, the lease-end counter and its caption are shown or hidden together.
    for (QWidget* w : {ui->lblLeaseEndLegend, ui->lblFjNum4, ui->lblFj5})
        w->setVisible(shown);
    ui->lblLeaseEndLegend->setToolTip(QStringLiteral("浅蓝底色的房间租约在%1天内到期或已过截止日期").arg(days));
}

bool RoomListPanel::blnFjNoInList(const QString& fjNo) const
{
    return !ui->ListView1->findItems(fjNo, Qt::MatchExactly, ColNo).isEmpty();
}

QString RoomListPanel::counterText(int n)
{
    // For example 12 becomes "  12". Longer numbers are not cut.
    return QString::number(n).rightJustified(4, QLatin1Char(' '));
}

void RoomListPanel::RefreshFjNum()
{
    const QTreeWidget* list = ui->ListView1;
    int rented = 0;
    int inArrears = 0;
    int ending = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* entry = list->topLevelItem(i);
        // A vacant room has an empty tenant column, so only let rooms count here.
        if (!entry->text(ColTenant).trimmed().isEmpty())
            ++rented;
        if (isArrearsEntry(entry))
            ++inArrears;
        if (entryLeaseEnd(entry) != LeaseEnd::None)
            ++ending;
    }
    // The total is the number of entries; loadRoomList lists one per room unless a room has more
    // than one current tenancy.
    ui->lblFjNum1->setText(counterText(list->topLevelItemCount()));
    ui->lblFjNum2->setText(counterText(rented));
    ui->lblFjNum3->setText(counterText(inArrears));
    ui->lblFjNum4->setText(counterText(ending));
}

int RoomListPanel::searchKind() const
{
    return ui->cboFind->currentIndex();
}

QString RoomListPanel::searchText() const
{
    return ui->txtFind->text();
}

void RoomListPanel::focusSearchText()
{
    ui->txtFind->setFocus();
}

int RoomListPanel::checkedCount() const
{
    return int(checkedEntries().size());
}

QList<const QTreeWidgetItem*> RoomListPanel::checkedEntries() const
{
    QList<const QTreeWidgetItem*> checked;
    const QTreeWidget* list = ui->ListView1;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(ColNo) == Qt::Checked)
            checked << list->topLevelItem(i);
    return checked;
}

void RoomListPanel::setChecksWhere(const CheckRule& keep)
{
    QTreeWidget* list = ui->ListView1;
    {
        const QSignalBlocker blocker(list);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* entry = list->topLevelItem(i);
            // An empty rule, as clearChecks passes, unchecks every entry. The entries this checks
            // are tested by keep only, not by checkRule_.
            entry->setCheckState(ColNo, keep && keep(entryTel(entry)) ? Qt::Checked : Qt::Unchecked);
        }
    }
    // Sent once after the blocker's scope ends, instead of once per entry.
    Q_EMIT checksChanged();
}

void RoomListPanel::clearChecks()
{
    setChecksWhere({});
}

QString RoomListPanel::entryRoomNo(const QTreeWidgetItem* entry)
{
    return entry->text(ColNo);
}

QString RoomListPanel::entryTenant(const QTreeWidgetItem* entry)
{
    return entry->text(ColTenant);
}

QString RoomListPanel::entryTel(const QTreeWidgetItem* entry)
{
    return entry->text(ColTel);
}

void RoomListPanel::keepCheckRule(QTreeWidgetItem* entry, int column)
{
    // Changes to other columns' texts are ignored. Colour and lease-end changes made to the first
    // column outside a blocker arrive here too.
    if (column != ColNo)
        return;
    // Without a rule every check is undone. The uncheck is blocked so it does not re-enter this
    // slot. checksChanged is still emitted below in both cases.
    if (entry->checkState(ColNo) == Qt::Checked && !(checkRule_ && checkRule_(entryTel(entry)))) {
        const QSignalBlocker blocker(ui->ListView1);
        entry->setCheckState(ColNo, Qt::Unchecked);
    }
    Q_EMIT checksChanged();
}

} // namespace zuke
