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

    // What reading a list again did to it.
    enum class Update {
        Failed,    // the list could not be read: it is empty
        Unchanged, // nothing read: the list is as it was
        InPlace,   // rows were removed and inserted: views keep their selection, current row and scroll
        Reset,     // the list was replaced: views lose their selection
    };

    // Rows [first, first + count) of a list.
    struct RowRun
    {
        int first = 0;
        int count = 0;
        bool operator==(const RowRun&) const = default;
    };
    // How one list of identities becomes another: the runs `removed` (rows of the old list) are taken out, then
    // the runs `inserted` (rows of the new list) are put in, in order. Rows in both lists keep their order; a row
    // that moved is removed and inserted.
    struct IdsChange
    {
        QVector<RowRun> removed;
        QVector<RowRun> inserted;
    };
    static IdsChange changeBetween(const QVector<qint64>& from, const QVector<qint64>& to);

    virtual void clear();

    qint64 idAt(int row) const;
    const QVector<qint64>& ids() const { return ids_; }
    // The rows of these identities, in list order; identities no longer listed are left out.
    QVector<int> rowsOf(const QSet<qint64>& ids) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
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
    // Takes the identities read again. A change of a few runs of rows is made in place (InPlace), more resets the
    // list. `rowsChanged`: the rows' texts may have changed, so the pages are read again when shown; otherwise
    // equal identities leave the list as it is (Unchanged).
    Update updateIds(QVector<qint64> ids, bool rowsChanged);
    const Row* rowAt(int row) const;
    // Reads the rows of these identities (at most one page). False on a read failure.
    virtual bool readRows(const QVector<qint64>& ids, QHash<qint64, Row>& out) const = 0;

private:
    void loadPage(int page) const;
    void forgetPages();

    QStringList headers_;
    QVector<qint64> ids_;
    mutable QHash<int, QVector<Row>> pages_;
    mutable int rowsRead_ = 0;
};

} // namespace zuke
