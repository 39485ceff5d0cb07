/*
 * Counts an export's rows and turns its progress texts back into a running total, and words import
 * progress the same way. Both rely on kSectionNames indexed by ExchangeSection, so the section
 * numbers and their texts must stay in step.
 */
#include "exchange/exchange_progress.h"

#include "core/database.h"
#include "exchange/exchange_format.h"

namespace zuke {

namespace {

// The names the export's progress texts give the sections, in the order of ExchangeSection.
const char* const kSectionNames[] = {"", "[配置信息]", "[房间信息]", "[租赁信息]", "[交费信息]"};

} // namespace

std::array<qint64, 3> exportRowCounts(Database& db)
{
    std::array<qint64, 3> counts{};
    const QString statements[] = {QStringLiteral("SELECT count(*) FROM fangjian"),
                                  QStringLiteral("SELECT count(*) FROM ChuZu"),
                                  QStringLiteral("SELECT count(*) FROM Fee")};
    for (int i = 0; i < 3; ++i) {
        Statement st = db.prepare(statements[i]);
        if (st.next())
            counts[i] = st.integer(0);
    }
    return counts;
}

qint64 exportRowsDone(const QString& text, const std::array<qint64, 3>& counts)
{
    if (text.contains(QString::fromUtf8(kSectionNames[SectionPeiZhi])))
        return 0;
    qint64 before = 0;
    for (int table = 0; table < 3; ++table) {
        const qsizetype at = text.indexOf(QString::fromUtf8(kSectionNames[SectionFangJian + table]));
        if (at >= 0) {
            const qsizetype colon = text.indexOf(QLatin1Char(':'), at);
            // Every row of the tables before the named one counts as done. With counts {5, 20,
            // 100}, "[租赁信息]:12" gives 5 + 12 = 17.
            return before + (colon < 0 ? 0 : QStringView(text).mid(colon + 1).toLongLong());
        }
        before += counts[table];
    }
    // A text that names no section, such as a final outcome, gives -1.
    return -1;
}

QString ImportProgressText::text() const
{
    QString out = QStringLiteral("数据导入中...");
    if (section_ >= SectionPeiZhi && section_ <= SectionFee)
        out += QString::fromUtf8(kSectionNames[section_]) + QLatin1Char(':') + QString::number(lineNo_ - sectionLine_);
    return out;
}

} // namespace zuke
