/*
 * Backs the history and send-queue lists with paged models. Each model holds the ordered
 * identities of its rows and, through readRows, fetches only one page of rows with an IN query
 * built from those identities. DxHistModel::refresh remembers three things from its last reading:
 * the filter, the date range worked out from it and the database's write mark. When all three
 * match, it reads nothing. When the filter changed, it replaces the identity list; otherwise it
 * hands the new identities to the base class to change in place. DxQueueModel takes its identities
 * from the caller and reads the queue table the same way.
 */
#include "sms/sms_history_model.h"

#include "core/database.h"
#include "sms/delivery_reports.h"
#include "sms/sms_store.h"

namespace zuke {

namespace {

// The statement that reads one page of rows by their identities.
Statement pageStatement(Database& db, const QString& select, const QVector<qint64>& ids)
{
    // The select text ends with "IN (", and the placeholders plus the closing parenthesis complete
    // it. Bind positions start at 1, so three identities bind to positions 1, 2 and 3.
    Statement st = db.prepare(select + sqlPlaceholders(ids.size()) + QLatin1Char(')'));
    for (qsizetype i = 0; i < ids.size(); ++i)
        st.bind(int(i + 1), ids.at(i));
    return st;
}

} // namespace

// The base gets the header list, so the column count follows from these headers.
DxHistModel::DxHistModel(Database& db, QObject* parent) : PagedListModel(headers(), parent), db_(db) {}

const QStringList& DxHistModel::headers()
{
    // Ten headers, one for each Column from Time to Delivery; DxQueueModel takes the first six of
    // this same list.
    static const QStringList h = {QStringLiteral("发送日期"), QStringLiteral("短信类型"), QStringLiteral("房间号"),
                                  QStringLiteral("承租人"),   QStringLiteral("移动电话"), QStringLiteral("短信内容"),
                                  QStringLiteral("短信数量"), QStringLiteral("发送状态"), QStringLiteral("原因"),
                                  QStringLiteral("回执")};
    return h;
}

PagedListModel::Update DxHistModel::refresh(const DxHistFilter& filter, const QDate& today)
{
    // The range is worked out from the filter and today, so the same filter on a later day can
    // give another range and force a new read.
    const Reading now{filter, dxHistRange(filter, today), db_.writeMark()};
    // The filter, both range ends and the write mark must all match for the query to be skipped
    // and the rows kept.
    if (read_ && read_->filter == now.filter && read_->range.from == now.range.from &&
        read_->range.to == now.range.to && read_->mark == now.mark)
        return Update::Unchanged;
    QVector<qint64> ids;
    // On failure the remembered reading is dropped, so the next refresh always queries again, and
    // the list is emptied.
    if (!queryDxHistIds(db_, filter, today, ids)) {
        read_.reset();
        setIds({});
        return Update::Failed;
    }
    // Another filter makes another list; the same one changes by the rows written since.
    const bool sameList = read_ && read_->filter == now.filter;
    read_ = now;
    if (!sameList) {
        setIds(std::move(ids));
        return Update::Reset;
    }
    // With the same filter the base class gets the whole new identity list and reports how it
    // changed the rows; that result is passed on.
    return updateIds(std::move(ids), true);
}

void DxHistModel::clear()
{
    // Forgetting the reading makes the next refresh query even when the filter and write mark are
    // unchanged.
    read_.reset();
    PagedListModel::clear();
}

DxHistPick DxHistModel::pickAt(int row) const
{
    DxHistPick p;
    const Row* r = rowAt(row);
    // A row that rowAt cannot give yields a default pick with no fields set.
    if (!r)
        return p;
    p.id = idAt(row);
    p.type = r->cells.at(Type);
    p.roomNo = r->cells.at(RoomNo);
    p.title = r->cells.at(Title);
    p.tel = r->cells.at(Tel);
    // This is the content as displayed, after shownDxContent, not the stored text.
    p.shownContent = r->cells.at(Content);
    return p;
}

bool DxHistModel::readRows(const QVector<qint64>& ids, QHash<qint64, Row>& out) const
{
    // The delivery-state expression from deliveryStateSql is added for each history Id and read
    // back as column 10.
    Statement st = pageStatement(db_,
                                 QStringLiteral("SELECT Id, datSdDate, strType, strRoomNo, strTitle, strTel, "
                                                "strContent, intDxNum, strStatus, strFor, ") +
                                     deliveryStateSql(QStringLiteral("dxhistory.Id")) +
                                     QStringLiteral(" FROM dxhistory WHERE Id IN ("),
                                 ids);
    while (st.next()) {
        Row r;
        // Cells follow the Column order; Reason is kept untrimmed and Parts is the message count
        // as text.
        r.cells = {shownDxTimeText(st.text(1)),
                   st.text(2).trimmed(),
                   st.text(3).trimmed(),
                   st.text(4).trimmed(),
                   st.text(5).trimmed(),
                   shownDxContent(st.text(6)),
                   QString::number(st.integer(7)),
                   st.text(8).trimmed(),
                   st.text(9),
                   deliveryStateText(DeliveryState(st.integer(10)))};
        // The flag, which the icon proxy reads through FlagRole, is set only when the trimmed
        // status equals the sent-status text.
        r.flag = r.cells.at(Status) == smsSentStatus();
        // Rows are keyed by Id, so result order does not matter; an identity with no row in the
        // table gets no entry.
        out.insert(st.integer(0), r);
    }
    // Success needs a valid statement that never failed; an empty result still counts as success.
    return st.isValid() && !st.failed();
}

DxQueueModel::DxQueueModel(Database& db, QObject* parent)
    : PagedListModel(DxHistModel::headers().mid(0, ColumnCount), parent), db_(db)
{
}

PagedListModel::Update DxQueueModel::show(QVector<qint64> stackIds)
{
    return updateIds(std::move(stackIds), false);
}

bool DxQueueModel::readRows(const QVector<qint64>& ids, QHash<qint64, Row>& out) const
{
    Statement st = pageStatement(db_,
                                 QStringLiteral("SELECT StackId, datSendTime, strType, strRoomNo, strTitle, strTel, "
                                                "strContent FROM SjDxStack WHERE StackId IN ("),
                                 ids);
    while (st.next()) {
        Row r;
        // Six cells, Time through Content; here the content is trimmed rather than passed through
        // shownDxContent.
        r.cells = {shownDxTimeText(st.text(1)), st.text(2).trimmed(), st.text(3).trimmed(),
                   st.text(4).trimmed(),        st.text(5).trimmed(), st.text(6).trimmed()};
        out.insert(st.integer(0), r);
    }
    return st.isValid() && !st.failed();
}

} // namespace zuke
