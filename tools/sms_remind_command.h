#pragma once

#include <QStringList>

namespace zuke {

// zukectl sms remind [--now "YYYY-MM-DD HH:MM"] [--dry-run], on the database at `database`: one reminder scan
// with the database's settings as if the clock showed --now; one tab-separated line per message queued
// (czID, intFeeType, datFeeQujian, strRoomNo, strTitle, strTel, strContent), then the count. --dry-run queues
// nothing. Exit code 0, 1 when the database fails, 2 for a wrong command line.
int smsRemindCommand(QStringList args, const QString& database);

} // namespace zuke
