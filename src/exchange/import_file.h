#pragma once

#include "core/peizhi.h"

#include <QHash>
#include <QString>

#include <functional>

namespace zuke {

class Database;

// Texts of the import, shared by the import window and zukectl.
QString importTitle();         // "金橘子房屋出租管理v1.0", the question's title
QString importQuestionText();  // asked before anything is deleted
QString importRefusalTitle();  // "数据导入"
QString importRefusalText();   // a registered SMS device must be deregistered first
QString importSucceededText(); // "数据导入成功!"

// Removes every room with their tenancies and fee records, as the database's cascade would, but in pieces of a
// few thousand rows with `tick` called between them, so that a window can show progress while a large
// database is emptied.
bool DelAllFangJian(Database& db, const std::function<void()>& tick = {});

// Identities of the file mapped to the identities the database gave. The first pair of an identity counts.
class IdentityMap
{
public:
    void append(qint64 fileId, qint64 newId);
    // The new identity, or -1 when no line of the file introduced `fileId`.
    qint64 NewIDBaseFile(qint64 fileId) const;

private:
    QHash<qint64, qint64> map_;
};

struct ImportOutcome
{
    bool ok = false;
    QString text;              // the status text: "数据导入成功!" or the failure with its line number
    int line = 0;              // the line the import stopped at
    bool settingsRead = false; // the file held a settings line: `settings` replaces the record in memory
    PeiZhi settings;
};

// Told before each line of the file is read: its number, the number of lines, and the section in hand; and with
// 0, 0, SectionNone from the first moment on while the old data is deleted and the file read.
using ImportProgress = std::function<void(int lineNo, int lines, int section)>;

// Replaces rooms, tenancies, fee records and (when the file has a settings line) the settings row with the
// content of the exchange file at `path`, all in one transaction: on any failure nothing changes. The caller
// asks the question, refuses while a device is registered, and puts `settings` in place only on success.
ImportOutcome ImportFromFile(Database& db, const QString& path, const ImportProgress& progress = {});

} // namespace zuke
