#include "sms/paged_list_model.h"

#include <algorithm>

namespace zuke {

namespace {

constexpr int kPageRows = 256;
// Pages kept while the user scrolls; more are dropped and read again when shown again.
constexpr int kKeptPages = 64;
// A list read again that differs in more runs of rows than this is replaced rather than changed row by row:
// every run costs the views a pass over their selection and layout.
constexpr int kInPlaceRuns = 16;

// Adds a row to the runs, which are in row order.
void addRow(QVector<PagedListModel::RowRun>& runs, qsizetype row)
{
    if (!runs.isEmpty() && runs.last().first + runs.last().count == row)
        ++runs.last().count;
    else
        runs.append({int(row), 1});
}

} // namespace

PagedListModel::PagedListModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers))
{
}

void PagedListModel::setIds(QVector<qint64> ids)
{
    beginResetModel();
    pages_.clear();
    rowsRead_ = 0;
    ids_ = std::move(ids);
    endResetModel();
}

PagedListModel::IdsChange PagedListModel::changeBetween(const QVector<qint64>& from, const QVector<qint64>& to)
{
    // Rows come and go mostly at the ends (new outcomes at the end, the queue's head sent): the rows the two lists
    // share at their heads and tails are passed over, and only the rows between them are looked up.
    const qsizetype shorter = std::min(from.size(), to.size());
    qsizetype head = 0;
    while (head < shorter && from.at(head) == to.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && from.at(from.size() - 1 - tail) == to.at(to.size() - 1 - tail))
        ++tail;
    const qsizetype fromEnd = from.size() - tail;
    const qsizetype toEnd = to.size() - tail;

    QSet<qint64> inFrom;
    QSet<qint64> inTo;
    if (head < fromEnd && head < toEnd) {
        inFrom = QSet<qint64>(from.begin() + head, from.begin() + fromEnd);
        inTo = QSet<qint64>(to.begin() + head, to.begin() + toEnd);
    }
    IdsChange change;
    QSet<qint64> moved; // removed from their old place, to be inserted at their new one
    qsizetype i = head;
    qsizetype j = head;
    while (i < fromEnd && j < toEnd) {
        const qint64 was = from.at(i);
        const qint64 now = to.at(j);
        if (was == now) {
            ++i;
            ++j;
        } else if (!inTo.contains(was)) {
            addRow(change.removed, i++);
        } else if (!inFrom.contains(now) || moved.contains(now)) {
            addRow(change.inserted, j++);
        } else {
            // Both rows are in both lists, in another order: the old one moves.
            moved.insert(was);
            addRow(change.removed, i++);
        }
    }
    while (i < fromEnd)
        addRow(change.removed, i++);
    while (j < toEnd)
        addRow(change.inserted, j++);
    return change;
}

PagedListModel::Update PagedListModel::updateIds(QVector<qint64> ids, bool rowsChanged)
{
    const IdsChange change = changeBetween(ids_, ids);
    if (change.removed.size() + change.inserted.size() > kInPlaceRuns) {
        setIds(std::move(ids));
        return Update::Reset;
    }
    if (change.removed.isEmpty() && change.inserted.isEmpty() && !rowsChanged)
        return Update::Unchanged;
    // The pages hold rows by their place in the list; the rows on screen are read again when painted.
    forgetPages();
    for (auto run = change.removed.crbegin(); run != change.removed.crend(); ++run) {
        beginRemoveRows({}, run->first, run->first + run->count - 1);
        ids_.remove(run->first, run->count);
        endRemoveRows();
    }
    for (const RowRun& run : change.inserted) {
        beginInsertRows({}, run.first, run.first + run.count - 1);
        ids_.insert(run.first, run.count, 0);
        std::copy_n(ids.cbegin() + run.first, run.count, ids_.begin() + run.first);
        endInsertRows();
    }
    forgetPages(); // a view may have asked for a row in between
    if (rowsChanged && !ids_.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return Update::InPlace;
}

void PagedListModel::forgetPages()
{
    pages_.clear();
}

void PagedListModel::clear()
{
    setIds({});
}

qint64 PagedListModel::idAt(int row) const
{
    return row >= 0 && row < ids_.size() ? ids_.at(row) : 0;
}

QVector<int> PagedListModel::rowsOf(const QSet<qint64>& ids) const
{
    QVector<int> rows;
    if (ids.isEmpty())
        return rows;
    for (int row = 0; row < ids_.size(); ++row)
        if (ids.contains(ids_.at(row)))
            rows.append(row);
    return rows;
}

int PagedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ids_.size());
}

int PagedListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant PagedListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == IdRole)
        return idAt(index.row());
    if (role != Qt::DisplayRole && role != FlagRole)
        return {};
    const Row* r = rowAt(index.row());
    if (!r)
        return {};
    if (role == FlagRole)
        return r->flag;
    return r->cells.value(index.column());
}

Qt::ItemFlags PagedListModel::flags(const QModelIndex& index) const
{
    // A flat list: a tree view laying out 100,000 rows need not ask each whether it could be expanded.
    return QAbstractTableModel::flags(index) | Qt::ItemNeverHasChildren;
}

QVariant PagedListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers_.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

const PagedListModel::Row* PagedListModel::rowAt(int row) const
{
    if (row < 0 || row >= ids_.size())
        return nullptr;
    const int page = row / kPageRows;
    if (!pages_.contains(page))
        loadPage(page);
    const QVector<Row>& rows = pages_[page];
    const int at = row % kPageRows;
    return at < rows.size() ? &rows.at(at) : nullptr;
}

void PagedListModel::loadPage(int page) const
{
    if (pages_.size() >= kKeptPages)
        pages_.clear();
    const QVector<qint64> ids = ids_.mid(qsizetype(page) * kPageRows, kPageRows);
    QHash<qint64, Row> byId;
    readRows(ids, byId);
    rowsRead_ += int(byId.size());
    // A row deleted since the query (or not read) shows empty rather than shifting the others.
    QVector<Row> rows;
    rows.reserve(ids.size());
    for (qint64 id : ids)
        rows.append(byId.value(id, Row{QStringList(headers_.size(), QString()), false}));
    pages_.insert(page, rows);
}

} // namespace zuke
