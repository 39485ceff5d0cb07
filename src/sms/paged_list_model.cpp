#include "sms/paged_list_model.h"

namespace zuke {

namespace {

constexpr int kPageRows = 256;
// Pages kept while the user scrolls; more are dropped and read again when shown again.
constexpr int kKeptPages = 64;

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
