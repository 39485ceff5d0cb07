#include "sms/sms_history_model.h"

#include "core/database.h"
#include "sms/sms_store.h"

namespace zuke {

namespace {

constexpr int kPageRows = 256;
// Pages kept while the user scrolls; more are dropped and read again when shown again.
constexpr int kKeptPages = 64;

} // namespace

DxHistModel::DxHistModel(Database& db, QObject* parent) : QAbstractTableModel(parent), db_(db) {}

const QStringList& DxHistModel::headers()
{
    static const QStringList h = {QStringLiteral("发送日期"), QStringLiteral("短信类型"), QStringLiteral("房间号"),
                                  QStringLiteral("承租人"),   QStringLiteral("移动电话"), QStringLiteral("短信内容"),
                                  QStringLiteral("短信数量"), QStringLiteral("发送状态"), QStringLiteral("原因")};
    return h;
}

bool DxHistModel::query(const DxHistFilter& filter, const QDate& today)
{
    beginResetModel();
    pages_.clear();
    const bool ok = queryDxHistIds(db_, filter, today, ids_);
    if (!ok)
        ids_.clear();
    endResetModel();
    return ok;
}

void DxHistModel::clear()
{
    beginResetModel();
    ids_.clear();
    pages_.clear();
    endResetModel();
}

qint64 DxHistModel::idAt(int row) const
{
    return row >= 0 && row < ids_.size() ? ids_.at(row) : 0;
}

QVector<int> DxHistModel::rowsOf(const QSet<qint64>& ids) const
{
    QVector<int> rows;
    if (ids.isEmpty())
        return rows;
    for (int row = 0; row < ids_.size(); ++row)
        if (ids.contains(ids_.at(row)))
            rows.append(row);
    return rows;
}

DxHistPick DxHistModel::pickAt(int row) const
{
    DxHistPick p;
    const Row* r = rowAt(row);
    if (!r)
        return p;
    p.id = ids_.at(row);
    p.type = r->cells.at(Type);
    p.roomNo = r->cells.at(RoomNo);
    p.title = r->cells.at(Title);
    p.tel = r->cells.at(Tel);
    p.shownContent = r->cells.at(Content);
    return p;
}

int DxHistModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ids_.size());
}

int DxHistModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DxHistModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == IdRole)
        return idAt(index.row());
    if (role != Qt::DisplayRole && role != SentRole)
        return {};
    const Row* r = rowAt(index.row());
    if (!r)
        return {};
    if (role == SentRole)
        return r->sent;
    return r->cells.value(index.column());
}

QVariant DxHistModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

const DxHistModel::Row* DxHistModel::rowAt(int row) const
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

void DxHistModel::loadPage(int page) const
{
    if (pages_.size() >= kKeptPages)
        pages_.clear();
    const QVector<qint64> ids = ids_.mid(qsizetype(page) * kPageRows, kPageRows);
    Statement st = db_.prepare(QStringLiteral("SELECT Id, datSdDate, strType, strRoomNo, strTitle, strTel, "
                                              "strContent, intDxNum, strStatus, strFor FROM dxhistory WHERE Id IN (") +
                               sqlPlaceholders(ids.size()) + QLatin1Char(')'));
    for (qsizetype i = 0; i < ids.size(); ++i)
        st.bind(int(i + 1), ids.at(i));
    QHash<qint64, Row> byId;
    while (st.next()) {
        Row r;
        r.cells = {shownDxTime(smsDateTimeFromText(st.text(1))),
                   st.text(2).trimmed(),
                   st.text(3).trimmed(),
                   st.text(4).trimmed(),
                   st.text(5).trimmed(),
                   shownDxContent(st.text(6)),
                   QString::number(st.integer(7)),
                   st.text(8).trimmed(),
                   st.text(9)};
        r.sent = r.cells.at(Status) == smsSentStatus();
        byId.insert(st.integer(0), r);
    }
    // A row deleted since the query shows empty rather than shifting the others.
    QVector<Row> rows;
    rows.reserve(ids.size());
    for (qint64 id : ids)
        rows.append(byId.value(id, Row{QStringList(ColumnCount, QString()), false}));
    pages_.insert(page, rows);
}

} // namespace zuke
