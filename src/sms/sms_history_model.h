#pragma once

#include "sms/sms_history.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

namespace zuke {

class Database;

// The history list: the identities the filter takes are read at once, the rows themselves a page at a time
// as the view shows them, so a history of 100,000 messages opens without reading every text.
class DxHistModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Time, Type, RoomNo, Title, Tel, Content, Parts, Status, Reason, ColumnCount };
    enum Role { IdRole = Qt::UserRole + 1, SentRole };

    explicit DxHistModel(Database& db, QObject* parent = nullptr);

    // Reads the list again. False on a read failure: the list is then empty.
    bool query(const DxHistFilter& filter, const QDate& today);
    void clear();

    qint64 idAt(int row) const;
    // The rows of these identities, in list order; identities no longer listed are left out.
    QVector<int> rowsOf(const QSet<qint64>& ids) const;
    // What the resend and the copy need of a row.
    DxHistPick pickAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static const QStringList& headers();

private:
    struct Row
    {
        QStringList cells; // one per column, as shown
        bool sent = false;
    };
    const Row* rowAt(int row) const;
    void loadPage(int page) const;

    Database& db_;
    QVector<qint64> ids_;
    mutable QHash<int, QVector<Row>> pages_;
};

} // namespace zuke
