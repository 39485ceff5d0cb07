#pragma once

#include <QStringList>
#include <QTextStream>

#include <functional>

namespace zuke {

class Database;
struct PeiZhi;

// Opens the database at a path and loads its settings; says why on the error stream when it cannot.
using OpenWithSettings = std::function<bool(Database&, const QString&, PeiZhi&)>;

// zukectl sms remind [--db PATH] [--now "YYYY-MM-DD HH:MM"] [--dry-run]: one reminder scan with the database's
// settings as if the clock showed --now; one tab-separated line per message queued (czID, intFeeType,
// datFeeQujian, strRoomNo, strTitle, strTel, strContent), then the count. --dry-run queues nothing.
// Exit code 0, 1 when the database fails, 2 for a wrong command line.
int smsRemindCommand(QStringList args, const QString& defaultDatabase, const OpenWithSettings& open, QTextStream& out,
                     QTextStream& err);

} // namespace zuke
