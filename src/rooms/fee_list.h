#pragma once

#include "core/fee_records.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace zuke {

// The fee list of a tenancy (main window and tenancy history): nine columns, one row per record, each row
// keyed "F" + feeID.
void setupFeeListColumns(QTreeWidget* list);
void fillFeeList(QTreeWidget* list, const QVector<FeeRecord>& fees);
// The key of a fee-list row, and the record identity read back from it (-1 when there is none).
QString feeRowKey(const QTreeWidgetItem* row);
qint64 feeRowId(const QTreeWidgetItem* row);

} // namespace zuke
