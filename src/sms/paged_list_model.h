#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

namespace zuke {

// A list of stored rows that holds only their identities; the rows themselves are read a page at a time as the
// view shows them, so a list of 100,000 rows opens without reading every text.
class PagedListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, FlagRole };

    void clear();

    qint64 idAt(int row) const;
    // The rows of these identities, in list order; identities no longer listed are left out.
    QVector<int> rowsOf(const QSet<qint64>& ids) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Rows read from the database since the last reset of the list.
    int rowsRead() const { return rowsRead_; }

protected:
    struct Row
    {
        QStringList cells; // one per column, as shown
        bool flag = false; // what FlagRole tells of the row
    };

    PagedListModel(QStringList headers, QObject* parent);
    // Replaces the list with these identities; every page is read again when shown.
    void setIds(QVector<qint64> ids);
    const Row* rowAt(int row) const;
    // Reads the rows of these identities (at most one page). False on a read failure.
    virtual bool readRows(const QVector<qint64>& ids, QHash<qint64, Row>& out) const = 0;

private:
    void loadPage(int page) const;

    QStringList headers_;
    QVector<qint64> ids_;
    mutable QHash<int, QVector<Row>> pages_;
    mutable int rowsRead_ = 0;
};

} // namespace zuke
