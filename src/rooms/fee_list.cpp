/*
 * Sets up and fills the nine-column fee list, storing each record's id as "F" + id in the first
 * column's user data so that feeRowId can read it back from a selected row.
 */
#include "rooms/fee_list.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace zuke {

void setupFeeListColumns(QTreeWidget* list)
{
    list->setColumnCount(9);
    list->setHeaderLabels({QStringLiteral("收费日期"), QStringLiteral("类别"), QStringLiteral("起始日期"),
                           QStringLiteral("截止日期"), QStringLiteral("周期数"), QStringLiteral("金额"),
                           QStringLiteral("期初值"), QStringLiteral("期末值"), QStringLiteral("发票号码")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
}

void fillFeeList(QTreeWidget* list, const QVector<FeeRecord>& fees)
{
    // Clearing deletes the previous rows before the new ones are built.
    list->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(fees.size());
    for (const FeeRecord& f : fees) {
        auto* row = new QTreeWidgetItem(feeListTexts(f));
        row->setData(0, Qt::UserRole, QStringLiteral("F%1").arg(f.feeID));
        rows << row;
    }
    // All rows are added in one call rather than one at a time.
    list->addTopLevelItems(rows);
}

QString feeRowKey(const QTreeWidgetItem* row)
{
    // A null row gives an empty key.
    return row ? row->data(0, Qt::UserRole).toString() : QString();
}

qint64 feeRowId(const QTreeWidgetItem* row)
{
    const QString key = feeRowKey(row);
    bool ok = false;
    // mid(1) drops the "F": "F42" gives 42, while an empty or non-numeric key gives -1.
    const qint64 id = key.mid(1).toLongLong(&ok);
    return ok ? id : -1;
}

} // namespace zuke
