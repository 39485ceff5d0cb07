#pragma once

#include "core/database.h"
#include "sms/paged_list_model.h"
#include "sms/sms_history.h"

#include <optional>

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
    bool query(const DxHistFilter& filter, const QDate& today) { return refresh(filter, today) != Update::Failed; }
    // The same, reading nothing when the filter, its days and the file are as at the last reading, and changing
    // the list in place when only a few rows came or went.
    Update refresh(const DxHistFilter& filter, const QDate& today);
    void clear() override;

    // What the resend and the copy need of a row.
    DxHistPick pickAt(int row) const;

    static const QStringList& headers();

protected:
    bool readRows(const QVector<qint64>& ids, QHash<qint64, Row>& out) const override;

private:
    // What the list was last read from.
    struct Reading
    {
        DxHistFilter filter;
        DxHistRange range;
        WriteMark mark;
    };

    Database& db_;
    std::optional<Reading> read_;
};

// The send queue, oldest first, read the same way: the identities at once, the rows as they are shown.
class DxQueueModel : public PagedListModel
{
    Q_OBJECT
public:
    enum Column { Time, Type, RoomNo, Title, Tel, Content, ColumnCount };

    explicit DxQueueModel(Database& db, QObject* parent = nullptr);

    // Shows these queued messages (StackId, oldest first). A queued message is never changed, only added or
    // removed, so the rows already read stay.
    Update show(QVector<qint64> stackIds);

protected:
    bool readRows(const QVector<qint64>& ids, QHash<qint64, Row>& out) const override;

private:
    Database& db_;
};

} // namespace zuke
