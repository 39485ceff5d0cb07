#pragma once

#include <QString>

#include <array>

namespace zuke {

class Database;

// How far an export or an import has come, for the progress dialogs and zukectl's progress line.

// Rows of the tables an export writes one line each for: rooms, tenancies, fee records. Zero for a table that
// cannot be counted (the export then reports the failure itself).
std::array<qint64, 3> exportRowCounts(Database& db);

// The rows written so far of all rows, as an export's progress text tells it ("数据导出中...[租赁信息]:12"
// with `counts` from exportRowCounts: all rooms and 12 tenancies), 0 for the settings line. -1 for an outcome.
qint64 exportRowsDone(const QString& text, const std::array<qint64, 3>& counts);

// Follows the import's progress hook and words where it is as the export does: "数据导入中...[租赁信息]:12",
// the lines of the section in hand read before the line about to be read.
class ImportProgressText
{
public:
    void line(int lineNo, int section)
    {
        if (section != section_) {
            section_ = section;
            sectionLine_ = lineNo;
        }
        lineNo_ = lineNo;
    }
    QString text() const;

private:
    int section_ = 0;
    int sectionLine_ = 0;
    int lineNo_ = 0;
};

} // namespace zuke
