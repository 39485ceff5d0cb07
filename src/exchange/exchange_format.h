#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace zuke {

// The exchange file: tab-separated lines in four sections, each opened by its header line.
enum ExchangeSection { SectionNone = 0, SectionPeiZhi = 1, SectionFangJian = 2, SectionChuZu = 3, SectionFee = 4 };

// Values per data line of each section.
constexpr int kPeiZhiFields = 31;
constexpr int kRoomFields = 4;
constexpr int kTenancyFields = 35;
constexpr int kFeeFields = 10;

// The header line of a section: "[PeiZhi]", "[fangjian]", "[ChuZu]", "[Fee]".
QString sectionHeader(ExchangeSection section);

// The text between tabs, in order, empty fields included; an empty line is one empty field.
QStringList SplitTabs(const QString& line);
QList<QStringView> splitTabsView(QStringView line);

// 1..4 for a header line, 0 for a data line (4, 10, 31 or 35 fields), -1 for anything else.
int ClassifyLine(const QStringList& fields);
int ClassifyLine(const QList<QStringView>& fields);
int ClassifyLine(const std::vector<QByteArrayView>& fields);

// A stored date "2014-09-23" (optionally with " 08:30:00") as written to the file: "2014-9-23", the time
// kept after a blank. A text that is not a stored date is written as a text.
QString exchangeDate(const QString& stored);

// A date of the file back to its stored form. Accepts "2014-9-23", "2014/9/23", "2014-09-23", each
// optionally followed by a time "8:30" or "8:30:00". An empty text gives an empty text (absent date).
// False when the text does not name a real day.
bool storedDateFromExchange(QStringView text, QString* stored);
// The same into a buffer: the length written (0 for an empty text), -1 when the text names no real day.
constexpr int kStoredDateMax = 19;
int storedDateFromExchange(QStringView text, char (&stored)[kStoredDateMax]);

// The file's bytes: GB18030 (which reads every GBK file) with CR LF line ends.
QByteArray encodeExchangeText(const QString& text);
// Reads a file's bytes: valid UTF-8 (with or without a byte order mark) as UTF-8, anything else as GB18030.
QString decodeExchangeBytes(const QByteArray& bytes);

// Splits a file's text into lines at CR LF, a lone CR or a lone LF. A line end after the last line does not
// start another line.
QList<QStringView> exchangeLines(QStringView text);

} // namespace zuke
