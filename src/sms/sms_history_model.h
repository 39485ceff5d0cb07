#pragma once

#include "sms/paged_list_model.h"
#include "sms/sms_history.h"

namespace zuke {

class Database;

// The history list: the identities the filter takes are read at once, the rows themselves a page at a time
// as the view shows them.
class DxHistModel : public PagedListModel
{
    Q_OBJECT
public:
    enum Column { Time, Type, RoomNo, Title, Tel, Content, Parts, Status, Reason, Delivery, ColumnCount };
    static constexpr int SentRole = FlagRole;

    explicit DxHistModel(Database& db, QObject* parent = nullptr);

    // Reads the list again. False on a read failure: the list is then empty.
    bool query(const DxHistFilter& filter, const QDate& today);

    // What the resend and the copy need of a row.
    DxHistPick pickAt(int row) const;

    static const QStringList& headers();

protected:
    bool readRows(const QVector<qint64>& ids, QHash<qint64, Row>& out) const override;

private:
    Database& db_;
};

// The send queue, oldest first, read the same way: the identities at once, the rows as they are shown.
class DxQueueModel : public PagedListModel
{
    Q_OBJECT
public:
    enum Column { Time, Type, RoomNo, Title, Tel, Content, ColumnCount };

    explicit DxQueueModel(Database& db, QObject* parent = nullptr);

    // Shows these queued messages (StackId, oldest first).
    void show(QVector<qint64> stackIds);

protected:
    bool readRows(const QVector<qint64>& ids, QHash<qint64, Row>& out) const override;

private:
    Database& db_;
};

} // namespace zuke
