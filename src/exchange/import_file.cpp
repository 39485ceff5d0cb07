#include "exchange/import_file.h"

#include "core/database.h"
#include "core/helpers.h"
#include "core/numbers.h"
#include "exchange/exchange_format.h"
#include "fees/fee_store.h"
#include "rooms/room_store.h"
#include "rooms/tenancy_store.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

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

bool DelAllFangJian(Database& db)
{
    Statement st = db.prepare(QStringLiteral("DELETE FROM fangjian"));
    return st.exec();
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

// Identities are only looked up in the maps: one that is not a plain whole number matches no line.
qint64 fileIdentity(QStringView text)
{
    qint32 id = 0;
    return parseInt32(text, id) == NumberFit::Fits ? id : -1;
}

// Numbers of the file must fit their columns; an empty field (a null value written as nothing) is 0.
bool fileWhole(QStringView text, qint32& out)
{
    out = 0;
    return text.trimmed().isEmpty() || parseInt32(text, out) == NumberFit::Fits;
}

bool fileSingle(QStringView text, float& out)
{
    out = 0;
    return text.trimmed().isEmpty() || parseSingle(text, out) == NumberFit::Fits;
}

// A line longer than any the export writes is not an exchange file: reading stops there instead of filling
// the memory with it.
constexpr qint64 kMaxLineBytes = 1 << 20;

enum class FileReadOutcome { Ok, Unreadable, LineTooLong };

// Reads the whole file in pieces, counting lines as the import does (CR LF, LF or a lone CR end one).
// `lineNo` is the line in hand when reading stops.
FileReadOutcome readExchangeFile(const QString& path, QByteArray& bytes, int& lineNo)
{
    lineNo = 0;
    // A device or a pipe (/dev/zero) never ends; only a regular file is read.
    if (!QFileInfo(path).isFile())
        return FileReadOutcome::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileReadOutcome::Unreadable;
    lineNo = 1;
    qint64 lineLength = 0;
    bool afterCr = false;
    for (;;) {
        const QByteArray chunk = file.read(1 << 20);
        if (file.error() != QFileDevice::NoError)
            return FileReadOutcome::Unreadable;
        if (chunk.isEmpty())
            break;
        for (const char c : chunk) {
            if (c == '\n' || c == '\r') {
                if (!(c == '\n' && afterCr))
                    ++lineNo;
                lineLength = 0;
            } else if (++lineLength > kMaxLineBytes) {
                return FileReadOutcome::LineTooLong;
            }
            afterCr = c == '\r';
        }
        bytes += chunk;
    }
    lineNo = 0;
    return FileReadOutcome::Ok;
}

class Importer
{
public:
    explicit Importer(Database& db) : db_(db), addRoom_(db), addFee_(db) {}
    ImportOutcome run(const QString& path, const ImportProgress& progress);

private:
    ImportOutcome stop(int line, const QString& text);
    static QString lineText(int line, const char* after);
    bool importSettings(const QList<QStringView>& f);
    bool importTenancy(const QList<QStringView>& f, bool& datesOk);
    bool importFee(const QList<QStringView>& f, bool& datesOk);

    Database& db_;
    RoomInsert addRoom_;
    FeeInsert addFee_;
    IdentityMap rooms_;
    IdentityMap tenancies_;
    ImportOutcome outcome_;
};

QString Importer::lineText(int line, const char* after)
{
    return QStringLiteral("导入数据行[") + QString::number(line) + QString::fromUtf8(after);
}

ImportOutcome Importer::stop(int line, const QString& text)
{
    db_.rollback();
    ImportOutcome failed;
    failed.text = text;
    failed.line = line;
    return failed;
}

bool Importer::importSettings(const QList<QStringView>& f)
{
    QStringList values;
    values.reserve(f.size());
    for (QStringView v : f)
        values << v.toString();
    if (!SavePeiZhiTexts(db_, values))
        return false;
    outcome_.settings = peiZhiFromTexts(values);
    outcome_.settingsRead = true;
    return true;
}

// A date of the file that does not name a day makes the insert fail, as an unreadable date literal would.
// Tenancy dates are calendar days: a time of day after one is not kept.
bool Importer::importTenancy(const QList<QStringView>& f, bool& datesOk)
{
    ChuZuRow v;
    auto date = [&](int field, QDate& out) {
        QString stored;
        datesOk = storedDateFromExchange(f[field - 1], &stored) && datesOk;
        out = stored.isEmpty() ? QDate() : QDate::fromString(stored.left(10), Qt::ISODate);
    };
    auto text = [&](int field) { return f[field - 1].toString(); };
    v.fjID1 = rooms_.NewIDBaseFile(fileIdentity(f[1]));
    v.czFlag = text(3);
    v.czName = text(4);
    v.czSex = text(5);
    v.czTel = text(6);
    v.czGdTel = text(7);
    v.czSfz = text(8);
    v.czMail = text(9);
    v.czQQ = text(10);
    v.czCompany = text(11);
    date(12, v.czStart);
    date(13, v.czEnd);
    // Deposit and rent are whole yuan; a value beyond the column is refused, not wrapped.
    bool numbersOk = fileWhole(f[13], v.czYajin) && fileWhole(f[14], v.czZujin);
    v.czZjUnit = text(16);
    date(17, v.czZjTo);
    numbersOk = fileSingle(f[17], v.czShui) && numbersOk;
    v.czShuiUnit = text(19);
    date(20, v.czShuiTo);
    numbersOk = fileSingle(f[20], v.czDianFeng) && numbersOk;
    v.czDianUnit = text(22);
    date(23, v.czDianTo);
    numbersOk = fileSingle(f[23], v.czMei) && numbersOk;
    v.czMeiUnit = text(25);
    date(26, v.czMeiTo);
    numbersOk = fileSingle(f[26], v.czOther) && numbersOk;
    v.czOtherUnit = text(28);
    date(29, v.czOtherTo);
    v.czBeizhu = text(30);
    date(31, v.czDxZujin);
    date(32, v.czDxShui);
    date(33, v.czDxDian);
    date(34, v.czDxMei);
    date(35, v.czDxOther);
    if (!datesOk || !numbersOk)
        return false;
    const qint64 id = AddChuZuToMdb(db_, v);
    if (id < 0)
        return false;
    tenancies_.append(fileIdentity(f[0]), id);
    return true;
}

bool Importer::importFee(const QList<QStringView>& f, bool& datesOk)
{
    FeeValues fee;
    fee.czID1 = tenancies_.NewIDBaseFile(fileIdentity(f[0]));
    datesOk = storedDateFromExchange(f[1], &fee.feeDate);
    fee.feeType = f[2].toString();
    bool numbersOk = fileSingle(f[3], fee.feeMoney);
    datesOk = storedDateFromExchange(f[4], &fee.feeStart) && datesOk;
    datesOk = storedDateFromExchange(f[5], &fee.feeEnd) && datesOk;
    numbersOk =
        fileSingle(f[6], fee.feeUnits) && fileSingle(f[7], fee.feeQcz1) && fileSingle(f[8], fee.feeQmz1) && numbersOk;
    fee.feeFapiao = f[9].toString();
    return datesOk && numbersOk && addFee_.add(fee) >= 0;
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
    if (progress)
        progress(0, 0, SectionNone); // the work starts here: deleting and reading may take a while already
    if (!DelAllFangJian(db_))
        return stop(0, QStringLiteral("导入数据时,删除旧数据失败!"));

    QByteArray bytes;
    int readingLine = 0;
    if (readExchangeFile(path, bytes, readingLine) != FileReadOutcome::Ok)
        return stop(readingLine, dataError(readingLine));
    const QString text = decodeExchangeBytes(bytes);

    int section = SectionNone;
    int headersSeen = 0;
    int lineNo = 0;
    const QList<QStringView> lines = exchangeLines(text);
    for (QStringView line : lines) {
        ++lineNo;
        if (progress)
            progress(lineNo, int(lines.size()), section);
        const QList<QStringView> f = splitTabsView(line);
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
        bool datesOk = true;
        switch (section) {
        case SectionNone:
            break;
        case SectionPeiZhi:
            if (f.size() != kPeiZhiFields)
                return stop(lineNo, dataError(lineNo));
            if (!importSettings(f))
                return stop(lineNo, lineText(lineNo, "]时,系统配置信息保存失败!"));
            break;
        case SectionFangJian: {
            if (f.size() != kRoomFields)
                return stop(lineNo, dataError(lineNo));
            const qint64 id = addRoom_.add(f[1].toString(), f[2].toString(), f[3].toString());
            if (id < 0)
                return stop(lineNo, lineText(lineNo, "]时,房间信息保存失败!"));
            rooms_.append(fileIdentity(f[0]), id);
            break;
        }
        case SectionChuZu:
            if (f.size() != kTenancyFields)
                return stop(lineNo, dataError(lineNo));
            if (!importTenancy(f, datesOk))
                return stop(lineNo, lineText(lineNo, "]时,租赁信息保存失败!"));
            break;
        case SectionFee:
            if (f.size() != kFeeFields)
                return stop(lineNo, dataError(lineNo));
            if (!importFee(f, datesOk))
                return stop(lineNo, lineText(lineNo, "]时,缴费信息保存失败!"));
            break;
        }
    }
    // Every file the export writes has all four sections: one that ends early was cut short.
    const int allSections = (1 << SectionPeiZhi) | (1 << SectionFangJian) | (1 << SectionChuZu) | (1 << SectionFee);
    if ((headersSeen & allSections) != allSections)
        return stop(lineNo + 1, dataError(lineNo + 1));
    if (!db_.commit())
        return stop(lineNo, dataError(lineNo));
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
