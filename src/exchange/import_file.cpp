#include "exchange/import_file.h"

#include "core/database.h"
#include "core/failure_cause.h"
#include "core/helpers.h"
#include "core/numbers.h"
#include "exchange/exchange_bytes.h"
#include "exchange/exchange_format.h"
#include "fees/fee_store.h"
#include "rooms/room_store.h"
#include "rooms/tenancy_store.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace zuke {

QString importTitle()
{
    return QStringLiteral("金橘子房屋出租管理v1.0");
}

QString importQuestionText()
{
    return QStringLiteral("导入数据会删除和覆盖目前系统里的所有数据，您确认导入吗？");
}

QString importRefusalTitle()
{
    return QStringLiteral("数据导入");
}

QString importRefusalText()
{
    return QStringLiteral("目前系统里设置有短信帐号,建议您在系统设置窗口\n里先注销掉此短信帐号后,再行导入!");
}

QString importSucceededText()
{
    return QStringLiteral("数据导入成功!");
}

bool DelAllFangJian(Database& db, const std::function<void()>& tick)
{
    // Children first: each piece then has no cascade left to follow.
    for (const char* table : {"Fee", "ChuZu", "fangjian"}) {
        const QString name = QString::fromLatin1(table);
        Statement st =
            db.prepare(QStringLiteral("DELETE FROM ") + name + QStringLiteral(" WHERE rowid IN (SELECT rowid FROM ") +
                       name + QStringLiteral(" LIMIT 20000)"));
        do {
            if (tick)
                tick();
            st.reset();
            if (!st.exec())
                return false;
        } while (db.changes() > 0);
    }
    return true;
}

void IdentityMap::append(qint64 fileId, qint64 newId)
{
    if (!map_.contains(fileId))
        map_.insert(fileId, newId);
}

qint64 IdentityMap::NewIDBaseFile(qint64 fileId) const
{
    return map_.value(fileId, -1);
}

namespace {

// A line longer than any the export writes is not an exchange file: reading stops there instead of filling
// the memory with it.
constexpr qint64 kMaxLineBytes = 1 << 20;

enum class FileReadOutcome { Ok, Unreadable, LineTooLong };

// Reads the whole file into one buffer of its size, counting lines as the import does (CR LF, LF or a lone
// CR end one). `lineNo` is the line in hand when reading stops. `tick` is called before each megabyte.
FileReadOutcome readExchangeFile(const QString& path, QByteArray& bytes, int& lineNo, const std::function<void()>& tick)
{
    lineNo = 0;
    // A device or a pipe (/dev/zero) never ends; only a regular file is read.
    const QFileInfo info(path);
    if (!info.isFile())
        return FileReadOutcome::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileReadOutcome::Unreadable;
    bytes.reserve(info.size() + (1 << 20)); // the last read asks for a whole piece more
    lineNo = 1;
    qint64 lineLength = 0;
    bool afterCr = false;
    for (;;) {
        if (tick)
            tick();
        const qsizetype start = bytes.size();
        bytes.resize(start + (1 << 20));
        const qint64 got = file.read(bytes.data() + start, 1 << 20);
        bytes.resize(start + qMax<qint64>(got, 0));
        if (got < 0 || file.error() != QFileDevice::NoError)
            return FileReadOutcome::Unreadable;
        if (got == 0)
            break;
        for (const char c : QByteArrayView(bytes).sliced(start)) {
            if (c == '\n' || c == '\r') {
                if (!(c == '\n' && afterCr))
                    ++lineNo;
                lineLength = 0;
            } else if (++lineLength > kMaxLineBytes) {
                return FileReadOutcome::LineTooLong;
            }
            afterCr = c == '\r';
        }
    }
    lineNo = 0;
    return FileReadOutcome::Ok;
}

// The file's fields are bound as the bytes they came in wherever that is what the column gets: every field
// of a UTF-8 file, and the ASCII fields (identities, numbers, dates, most room numbers) of a GB18030 one.
class Importer
{
public:
    explicit Importer(Database& db)
        : db_(db), addRoom_(db), tenancy_(db.prepare(chuZuInsertSql())), fee_(db.prepare(feeInsertSql()))
    {
    }
    ImportOutcome run(const QString& path, const ImportProgress& progress);

private:
    using Fields = std::vector<QByteArrayView>;
    ImportOutcome stop(int line, const QString& text);
    static QString lineText(int line, const char* after);
    QString fieldText(QByteArrayView field);
    void bindText(Statement& st, int index, QByteArrayView field);
    template <typename Parse> bool parseField(QByteArrayView field, Parse parse);
    bool bindDate(Statement& st, int index, QByteArrayView field, char (&buffer)[kStoredDateMax], int maxLength);
    bool bindSingle(Statement& st, int index, QByteArrayView field);
    qint64 fileIdentity(QByteArrayView field);
    QStringList settingsTexts(const Fields& f);
    QString settingsRefusal(const Fields& f);
    bool importSettings(const Fields& f);
    bool importTenancy(const Fields& f, bool& valuesOk);
    bool importFee(const Fields& f, bool& valuesOk);

    Database& db_;
    RoomInsert addRoom_;
    Statement tenancy_;
    Statement fee_;
    IdentityMap rooms_;
    IdentityMap tenancies_;
    ImportOutcome outcome_;
    bool utf8_ = true;
    Gb18030Fields gb_;
    RepeatedValues repeated_; // short GB18030 fields as UTF-8
};

QString Importer::lineText(int line, const char* after)
{
    return QStringLiteral("导入数据行[") + QString::number(line) + QString::fromUtf8(after);
}

ImportOutcome Importer::stop(int line, const QString& text)
{
    // The cause is that of the failure, not of the rollback after it; a fault of the file has none.
    const FailureCause cause = causeOfLastFailure(db_);
    db_.rollback();
    ImportOutcome failed;
    failed.text = text + causeSuffix(cause);
    failed.line = line;
    return failed;
}

QString Importer::fieldText(QByteArrayView field)
{
    return utf8_ || isAscii(field) ? QString::fromUtf8(field) : gb_.decode(field).toString();
}

void Importer::bindText(Statement& st, int index, QByteArrayView field)
{
    if (utf8_ || isAscii(field)) {
        st.bindUtf8Static(index, field);
    } else if (const QByteArray* known = repeated_.find(field)) {
        st.bindUtf8Static(index, *known);
    } else {
        const QStringView text = gb_.decode(field);
        st.bindUtf16(index, text);
        repeated_.remember(field, text.toUtf8());
    }
}

// Numbers and dates are ASCII; anything else is read as text by the same parsers, which refuse it.
template <typename Parse> bool Importer::parseField(QByteArrayView field, Parse parse)
{
    const AsciiField ascii(field);
    if (ascii.ok())
        return parse(ascii.view());
    return parse(QStringView(fieldText(field)));
}

// Identities are only looked up in the maps: one that is not a plain whole number matches no line.
qint64 Importer::fileIdentity(QByteArrayView field)
{
    double id = -1;
    if (!parseField(field, [&](QStringView v) { return readTypedNumber(v, kFileWholeRule, id) == TypedFit::Fits; }))
        return -1;
    return qint64(id);
}

QStringList Importer::settingsTexts(const Fields& f)
{
    QStringList values;
    values.reserve(qsizetype(f.size()));
    for (QByteArrayView v : f)
        values << fieldText(v);
    return values;
}

// The settings window's refusals hold for a file as well: a daily limit of 0 would stop every message.
QString Importer::settingsRefusal(const Fields& f)
{
    return peiZhiTextsRefusal(settingsTexts(f));
}

bool Importer::importSettings(const Fields& f)
{
    const QStringList values = settingsTexts(f);
    if (!SavePeiZhiTexts(db_, values))
        return false;
    outcome_.settings = peiZhiFromTexts(values);
    outcome_.settingsRead = true;
    return true;
}

// Numbers of the file are plain decimals that fit their columns, read by the rule the windows use; an empty
// field (a null value written as nothing) is 0.
bool fileWhole(QStringView text, qint64& out)
{
    double value = 0;
    const bool ok = text.trimmed().isEmpty() || readTypedNumber(text, kFileWholeRule, value) == TypedFit::Fits;
    out = ok ? qint64(value) : 0;
    return ok;
}

bool fileSingle(QStringView text, float& out)
{
    double value = 0;
    const bool ok = text.trimmed().isEmpty() || readTypedNumber(text, kFileSingleRule, value) == TypedFit::Fits;
    out = ok ? float(value) : 0.0f;
    return ok;
}

// A date of the file bound as its stored text, cut to maxLength characters, or NULL when the field is empty.
// The buffer must outlive the statement's execution: the text is bound without a copy.
bool Importer::bindDate(Statement& st, int index, QByteArrayView field, char (&buffer)[kStoredDateMax], int maxLength)
{
    int length = -1;
    const bool ok = parseField(field, [&](QStringView t) {
        length = storedDateFromExchange(t, buffer);
        return length >= 0;
    });
    if (length > 0)
        st.bindUtf8Static(index, QByteArrayView(buffer, qMin(length, maxLength)));
    else
        st.bindNull(index);
    return ok;
}

bool Importer::bindSingle(Statement& st, int index, QByteArrayView field)
{
    float single = 0;
    const bool ok = parseField(field, [&](QStringView t) { return fileSingle(t, single); });
    st.bind(index, single);
    return ok;
}

// Field numbers count from 1 in the file's order; the insert's columns follow the tenancy line from fjID1
// on, so field n is bound at n - 1. A date that does not name a day makes the insert fail, as an unreadable
// date literal would; tenancy dates are calendar days, so a time of day after one is not kept.
bool Importer::importTenancy(const Fields& f, bool& valuesOk)
{
    static constexpr char kKinds[] = "iitttttttttddiitdstdstdstdstdtddddd"; // as the export writes them
    char dates[kTenancyFields][kStoredDateMax];
    tenancy_.reset();
    tenancy_.bind(1, rooms_.NewIDBaseFile(fileIdentity(f[1])));
    for (int field = 3; field <= kTenancyFields; ++field) {
        const QByteArrayView v = f[field - 1];
        const int index = field - 1;
        switch (kKinds[field - 1]) {
        case 'd':
            valuesOk = bindDate(tenancy_, index, v, dates[field - 1], 10) && valuesOk;
            break;
        case 'i': { // deposit and rent are whole yuan; a value beyond the column is refused, not wrapped
            qint64 whole = 0;
            valuesOk = parseField(v, [&](QStringView t) { return fileWhole(t, whole); }) && valuesOk;
            tenancy_.bind(index, whole);
            break;
        }
        case 's':
            valuesOk = bindSingle(tenancy_, index, v) && valuesOk;
            break;
        default:
            bindText(tenancy_, index, v);
        }
    }
    if (!valuesOk || !tenancy_.exec())
        return false;
    tenancies_.append(fileIdentity(f[0]), db_.lastInsertId());
    return true;
}

bool Importer::importFee(const Fields& f, bool& valuesOk)
{
    static constexpr char kKinds[] = "idtsddssst";
    char dates[kFeeFields][kStoredDateMax];
    fee_.reset();
    fee_.bind(1, tenancies_.NewIDBaseFile(fileIdentity(f[0])));
    for (int field = 2; field <= kFeeFields; ++field) {
        const QByteArrayView v = f[field - 1];
        switch (kKinds[field - 1]) {
        case 'd':
            valuesOk = bindDate(fee_, field, v, dates[field - 1], kStoredDateMax) && valuesOk;
            break;
        case 's':
            valuesOk = bindSingle(fee_, field, v) && valuesOk;
            break;
        default:
            bindText(fee_, field, v);
        }
    }
    return valuesOk && fee_.exec();
}

// The lines the import loop below walks: each ends at CR, LF or CR LF, and a last line needs no end.
int countLines(QByteArrayView text)
{
    int lines = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    if (!text.isEmpty() && text.back() != '\n' && text.back() != '\r')
        ++lines;
    return lines;
}

void splitTabs(QByteArrayView line, std::vector<QByteArrayView>& fields)
{
    fields.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') {
            fields.push_back(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    fields.push_back(line.sliced(start));
}

// In a file whose lines end in CR LF, a lone LF is no line end but part of a field (a remark typed on two lines
// in another program): it is read as a blank, as the windows keep such a field on one line.
void textLoneLineFeeds(QByteArray& bytes)
{
    const qsizetype firstEnd = bytes.indexOf('\n');
    if (firstEnd <= 0 || bytes[firstEnd - 1] != '\r')
        return;
    for (qsizetype i = firstEnd + 1; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && bytes[i - 1] != '\r')
            bytes[i] = ' ';
    }
}

ImportOutcome Importer::run(const QString& path, const ImportProgress& progress)
{
    const auto dataError = [](int line) {
        return QStringLiteral("导入数据时遇到数据行[") + QString::number(line) + QStringLiteral("]数据错误,导入失败!");
    };
    if (!db_.begin()) {
        ImportOutcome failed;
        failed.text = QStringLiteral("导入数据时,删除旧数据失败!");
        return failed;
    }
    // The work starts here: deleting and reading take a while on a large database and file, and say so.
    const auto preparing = [&progress] {
        if (progress)
            progress(0, 0, SectionNone);
    };
    // The fee indexes fill while the rows go in: their pages stay in the cache instead of being encrypted,
    // written, read and decrypted again.
    LargeCache cache(db_);
    if (!DelAllFangJian(db_, preparing))
        return stop(0, QStringLiteral("导入数据时,删除旧数据失败!"));

    QByteArray bytes;
    int readingLine = 0;
    if (readExchangeFile(path, bytes, readingLine, preparing) != FileReadOutcome::Ok)
        return stop(readingLine, dataError(readingLine));
    textLoneLineFeeds(bytes);
    // Valid UTF-8 (with or without a byte order mark) is read as UTF-8, anything else as GB18030.
    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    utf8_ = isValidUtf8(text);

    int section = SectionNone;
    int headersSeen = 0;
    int lineNo = 0;
    Fields f;
    f.reserve(kTenancyFields + 1);
    qsizetype start = 0;
    const qsizetype n = text.size();
    const int lines = progress ? countLines(text) : 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != '\r' && text[end] != '\n')
            ++end;
        const QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (end < n && text[end] == '\r' && start < n && text[start] == '\n')
            ++start;
        ++lineNo;
        if (progress)
            progress(lineNo, lines, section);
        splitTabs(line, f);
        const int kind = ClassifyLine(f);
        if (kind < 0)
            return stop(lineNo, QStringLiteral("导入数据时遇到数据行[") + QString::number(lineNo) +
                                    QStringLiteral("]格式错误,导入失败!"));
        if (kind > 0) {
            section = kind;
            headersSeen |= 1 << kind;
            continue;
        }
        // A line whose number of fields is not its section's is not that section's record.
        bool valuesOk = true;
        switch (section) {
        case SectionNone:
            break;
        case SectionPeiZhi:
            if (f.size() != kPeiZhiFields)
                return stop(lineNo, dataError(lineNo));
            if (!importSettings(f))
                return stop(lineNo, lineText(lineNo, "]时,系统配置信息保存失败!"));
            if (const QString refused = settingsRefusal(f); !refused.isEmpty())
                return stop(lineNo, lineText(lineNo, "]的系统配置信息有误,导入失败:") + refused);
            break;
        case SectionFangJian: {
            if (f.size() != kRoomFields)
                return stop(lineNo, dataError(lineNo));
            const qint64 id = addRoom_.add(fieldText(f[1]), fieldText(f[2]), fieldText(f[3]));
            if (id < 0)
                return stop(lineNo, lineText(lineNo, "]时,房间信息保存失败!"));
            rooms_.append(fileIdentity(f[0]), id);
            break;
        }
        case SectionChuZu:
            if (f.size() != kTenancyFields)
                return stop(lineNo, dataError(lineNo));
            if (!importTenancy(f, valuesOk))
                return stop(lineNo, lineText(lineNo, "]时,租赁信息保存失败!"));
            break;
        case SectionFee:
            if (f.size() != kFeeFields)
                return stop(lineNo, dataError(lineNo));
            if (!importFee(f, valuesOk))
                return stop(lineNo, lineText(lineNo, "]时,缴费信息保存失败!"));
            break;
        }
    }
    // Every file the export writes has all four sections: one that ends early was cut short.
    const int allSections = (1 << SectionPeiZhi) | (1 << SectionFangJian) | (1 << SectionChuZu) | (1 << SectionFee);
    if ((headersSeen & allSections) != allSections)
        return stop(lineNo + 1, dataError(lineNo + 1));
    // Every line was good; only the saving failed (a full disk): no line is to blame.
    if (!db_.commit())
        return stop(lineNo, QStringLiteral("导入数据时,保存数据失败,导入失败!"));
    outcome_.ok = true;
    outcome_.text = importSucceededText();
    outcome_.line = lineNo;
    return outcome_;
}

} // namespace

ImportOutcome ImportFromFile(Database& db, const QString& path, const ImportProgress& progress)
{
    Importer importer(db);
    return importer.run(path, progress);
}

} // namespace zuke
