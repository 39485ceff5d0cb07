/*
 * Reads and writes the single settings row (ID 1) of the PeiZhi table. peiZhiColumns fixes its 31
 * columns in record order. The same order is used by the SELECT and field reads in LoadPeiZhi, by
 * the kKinds table, and by the text lists that SavePeiZhiTexts, peiZhiTextsRefusal and
 * peiZhiFromTexts read by index. SavePeiZhi writes every column except the four device fields,
 * which SaveDxUser writes on their own; SavePeiZhiTexts writes all 31 from texts.
 * peiZhiTextsRefusal checks the settings window's limits, while SavePeiZhiTexts itself refuses
 * only what a column cannot hold.
 */
#include "core/peizhi.h"

#include "core/database.h"
#include "core/helpers.h"
#include "core/numbers.h"

namespace zuke {

const QStringList& peiZhiColumns()
{
    // Name k is record position k + 1 in mayBeNull and index k in kKinds and in every text list,
    // so reordering or inserting a name shifts all of them at once.
    static const QStringList columns = {
        QStringLiteral("intAutoBkup"),  QStringLiteral("strAutoBkup"),  QStringLiteral("DxUserFlag"),
        QStringLiteral("DxUser"),       QStringLiteral("DxUserCom"),    QStringLiteral("DxUserSjErr"),
        QStringLiteral("DxTail"),       QStringLiteral("DxDayLim"),     QStringLiteral("DxSendTime"),
        QStringLiteral("DxHistKeep"),   QStringLiteral("DxStackKeep"),  QStringLiteral("strZjUnit"),
        QStringLiteral("intHaveShui"),  QStringLiteral("ShuiRate"),     QStringLiteral("ShuiOutRate"),
        QStringLiteral("strShuiUnit"),  QStringLiteral("intHaveDian"),  QStringLiteral("DianFengRate"),
        QStringLiteral("DianGuRate"),   QStringLiteral("strDianUnit"),  QStringLiteral("intHaveMei"),
        QStringLiteral("MeiRate"),      QStringLiteral("strMeiUnit"),   QStringLiteral("intHaveOther"),
        QStringLiteral("strOtherUnit"), QStringLiteral("intDxCharge"),  QStringLiteral("intDxPassDays"),
        QStringLiteral("intDxEndDays"), QStringLiteral("strDxContent"), QStringLiteral("intPrint"),
        QStringLiteral("strCompany"),
    };
    return columns;
}

namespace {

// Columns that may be null and then read as empty text (1-based record positions).
bool mayBeNull(int position)
{
    // Positions 2 to 7, 9 and 29 are strAutoBkup, the four device fields, DxTail, DxSendTime and
    // strDxContent; a null anywhere else makes LoadPeiZhi refuse the row.
    switch (position) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
    case 29:
        return true;
    default:
        return false;
    }
}

QString selectAllColumns()
{
    return QStringLiteral("SELECT ") + peiZhiColumns().join(QStringLiteral(", ")) +
           QStringLiteral(" FROM PeiZhi WHERE ID = 1");
}

bool hasPeiZhiTable(Database& db)
{
    Statement st = db.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"));
    st.bind(1, QStringLiteral("PeiZhi"));
    // When the count cannot be read, the table is taken to exist, so LoadPeiZhi still reports the
    // database error rather than an empty text.
    return !st.next() || st.integer(0) > 0;
}

} // namespace

bool LoadPeiZhi(Database& db, PeiZhi& rec, QString* errorText)
{
    // Cleared first so that an error text left by an earlier call is not reported as this load's
    // failure.
    db.clearError();
    Statement st = db.prepare(selectAllColumns());
    if (!st.next()) {
        // A missing table, like a missing row, is no database error: there is nothing to tell but the failure.
        if (errorText) {
            // Example: with no PeiZhi table the read fails but hasPeiZhiTable is false, so
            // errorText is empty; a failing read of an existing table gives db.lastError().
            const QString failure = st.failed() ? db.lastError() : QString();
            *errorText = !failure.isEmpty() && hasPeiZhiTable(db) ? failure : QString();
        }
        return false;
    }
    // A null in a column that mayBeNull does not allow fails the load with an empty errorText,
    // just like a missing row.
    for (int i = 0; i < 31; ++i) {
        if (st.isNull(i) && !mayBeNull(i + 1)) {
            if (errorText)
                errorText->clear();
            return false;
        }
    }
    // Filled in a local copy and assigned to rec only at the end, so rec keeps its old value on
    // every failure.
    PeiZhi r;
    int c = 0;
    // Integer columns are narrowed by plain casts with no range check; a stored value outside the
    // field's type is not refused here.
    r.intAutoBkup = quint8(st.integer(c++));
    r.strAutoBkup = st.text(c++);
    r.DxUserFlag = st.text(c++);
    r.DxUser = st.text(c++);
    r.DxUserCom = st.text(c++);
    r.DxUserSjErr = st.text(c++);
    r.DxTail = st.text(c++);
    r.DxDayLim = qint16(st.integer(c++));
    r.DxSendTime = st.text(c++);
    r.DxHistKeep = quint8(st.integer(c++));
    r.DxStackKeep = quint8(st.integer(c++));
    r.strZjUnit = st.text(c++);
    r.intHaveShui = quint8(st.integer(c++));
    r.ShuiRate = st.single(c++);
    r.ShuiOutRate = st.single(c++);
    r.strShuiUnit = st.text(c++);
    r.intHaveDian = quint8(st.integer(c++));
    r.DianFengRate = st.single(c++);
    r.DianGuRate = st.single(c++);
    r.strDianUnit = st.text(c++);
    r.intHaveMei = quint8(st.integer(c++));
    r.MeiRate = st.single(c++);
    r.strMeiUnit = st.text(c++);
    r.intHaveOther = quint8(st.integer(c++));
    r.strOtherUnit = st.text(c++);
    r.intDxCharge = quint8(st.integer(c++));
    r.intDxPassDays = qint16(st.integer(c++));
    r.intDxEndDays = qint16(st.integer(c++));
    r.strDxContent = st.text(c++);
    r.intPrint = quint8(st.integer(c++));
    r.strCompany = st.text(c++);
    rec = r;
    return true;
}

bool SavePeiZhi(Database& db, const PeiZhi& r)
{
    // DxUserFlag, DxUser, DxUserCom and DxUserSjErr are left out of this SET list; only SaveDxUser
    // and SavePeiZhiTexts write them.
    Statement st = db.prepare(QStringLiteral(
        "UPDATE PeiZhi SET intAutoBkup = ?, strAutoBkup = ?, DxTail = ?, DxDayLim = ?, DxSendTime = ?, "
        "DxHistKeep = ?, DxStackKeep = ?, strZjUnit = ?, intHaveShui = ?, ShuiRate = ?, ShuiOutRate = ?, "
        "strShuiUnit = ?, intHaveDian = ?, DianFengRate = ?, DianGuRate = ?, strDianUnit = ?, intHaveMei = ?, "
        "MeiRate = ?, strMeiUnit = ?, intHaveOther = ?, strOtherUnit = ?, intDxCharge = ?, intDxPassDays = ?, "
        "intDxEndDays = ?, strDxContent = ?, intPrint = ?, strCompany = ? WHERE ID = 1"));
    // Bind positions follow the SET list above, not peiZhiColumns, so adding a column means
    // changing both the list and these binds in step.
    int i = 1;
    st.bind(i++, int(r.intAutoBkup));
    // Texts are stored trimmed, except strShuiUnit and strDxContent, which bind text() as it is.
    st.bind(i++, r.strAutoBkup.trimmed());
    st.bind(i++, r.DxTail.trimmed());
    st.bind(i++, int(r.DxDayLim));
    st.bind(i++, r.DxSendTime.trimmed());
    st.bind(i++, int(r.DxHistKeep));
    st.bind(i++, int(r.DxStackKeep));
    st.bind(i++, r.strZjUnit.trimmed());
    st.bind(i++, int(r.intHaveShui));
    st.bind(i++, r.ShuiRate);
    st.bind(i++, r.ShuiOutRate);
    st.bind(i++, r.strShuiUnit.text()); // full width, as it always was
    st.bind(i++, int(r.intHaveDian));
    st.bind(i++, r.DianFengRate);
    st.bind(i++, r.DianGuRate);
    st.bind(i++, r.strDianUnit.trimmed());
    st.bind(i++, int(r.intHaveMei));
    st.bind(i++, r.MeiRate);
    st.bind(i++, r.strMeiUnit.trimmed());
    st.bind(i++, int(r.intHaveOther));
    st.bind(i++, r.strOtherUnit.trimmed());
    st.bind(i++, int(r.intDxCharge));
    st.bind(i++, int(r.intDxPassDays));
    st.bind(i++, int(r.intDxEndDays));
    st.bind(i++, r.strDxContent.text()); // full width
    st.bind(i++, int(r.intPrint));
    st.bind(i++, r.strCompany.trimmed());
    // True only when the row with ID 1 was updated; a missing row gives zero changes and false.
    return st.exec() && db.changes() == 1;
}

namespace {

// Column kinds in record order: 'b' byte, 'h' 16-bit integer, 's' single, 't' text.
constexpr char kKinds[] = "btttttthtbbtbsstbsstbstbtbhhtbt";

// A numeric settings field as its column holds it; an empty field is 0. False when it is not a number or
// does not fit, so that nothing is stored that reads back as something else.
bool settingsNumber(const QString& text, char kind, double& out)
{
    // Example: "" or "   " in any numeric column is stored as 0.
    if (text.trimmed().isEmpty()) {
        out = 0;
        return true;
    }
    // The settings window's own limits are checked by peiZhiTextsRefusal; here only what the column holds.
    static constexpr NumberRule kByte{0, 255, 0, false};
    static constexpr NumberRule kShort{-32768, 32767, 0, false};
    // 'b' allows 0 to 255 and 'h' allows -32768 to 32767, both as whole numbers ("3.000" fits a
    // byte; "2.5" and "300" do not); 's' uses the exchange file's single rule, which takes up to
    // 400 places and does not require an exact float.
    const NumberRule& rule = kind == 'b' ? kByte : kind == 'h' ? kShort : kFileSingleRule;
    const bool ok = readTypedNumber(text, rule, out) == TypedFit::Fits;
    if (!ok)
        out = 0;
    else if (kind == 's')
        out = float(out);
    return ok;
}

} // namespace

bool SavePeiZhiTexts(Database& db, const QStringList& values)
{
    static_assert(sizeof kKinds - 1 == 31, "one kind per settings column");
    // Fewer than 31 texts save nothing; texts after the 31st are ignored.
    if (values.size() < 31)
        return false;
    QStringList sets;
    for (const QString& column : peiZhiColumns())
        sets << column + QStringLiteral(" = ?");
    Statement st = db.prepare(QStringLiteral("UPDATE PeiZhi SET ") + sets.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE ID = 1"));
    // A failing number returns before exec, so one bad field leaves the whole row unchanged. Texts
    // are bound as given, untrimmed, unlike in SavePeiZhi.
    for (int i = 0; i < 31; ++i) {
        const QString& v = values.at(i);
        double number = 0;
        if (kKinds[i] == 't')
            st.bind(i + 1, v);
        else if (!settingsNumber(v, kKinds[i], number))
            return false;
        else if (kKinds[i] == 's')
            st.bind(i + 1, float(number));
        else
            st.bind(i + 1, qint64(number));
    }
    return st.exec() && db.changes() == 1;
}

QString peiZhiTextsRefusal(const QStringList& v)
{
    // With fewer than 31 texts nothing is refused here; SavePeiZhiTexts then fails on the same
    // list.
    if (v.size() < 31)
        return {};
    const auto inRange = [&](int i, double min, double max, int places) {
        double value = 0;
        const NumberRule rule{min, max, places, false};
        // An empty field counts as 0 and passes only when 0 lies in the range. So an empty daily
        // limit (1 to 29999) is refused, while empty reminder days (-10 to 10) pass.
        return v.at(i).trimmed().isEmpty() ? min <= 0 && 0 <= max
                                           : readTypedNumber(v.at(i), rule, value) == TypedFit::Fits;
    };
    if (v.at(1).trimmed().size() > 100)
        return QStringLiteral("备份文件路径太长(最多100个字符)!");
    if (!inRange(7, 1, 29999, 0))
        return QStringLiteral("每天短信限量应为1到29999之间的整数！");
    if (!inRange(26, -10, 10, 0))
        return QStringLiteral("过期后第多少天开始短信欠费提醒值格式错误！");
    if (!inRange(27, -10, 10, 0))
        return QStringLiteral("过期后提醒租户最迟缴费天数值格式错误！");
    if (v.at(26).trimmed().toDouble() > v.at(27).trimmed().toDouble())
        return QStringLiteral("过期后提醒租户最迟缴费天数值不应小于过期后第多少天开始短信欠费提醒值！");
    // Rates are checked for their range only: an older file may hold more places than the window takes.
    const struct
    {
        int column;
        const char* message;
    } rates[] = {
        {13, "水费费率应为不小于0的数值！"}, {14, "水费平摊应为不小于0的数值！"}, {17, "电费费率应为不小于0的数值！"},
        {18, "电费平摊应为不小于0的数值！"}, {21, "煤气费率应为不小于0的数值！"},
    };
    // Rates may have any number of places and may be empty (0). Only a negative value, or one
    // beyond the float range, is refused, and the message of the first failing check is returned.
    for (const auto& r : rates) {
        double value = 0;
        if (!settingsNumber(v.at(r.column), 's', value) || value < 0)
            return QString::fromUtf8(r.message);
    }
    return {};
}

PeiZhi peiZhiFromTexts(const QStringList& v)
{
    PeiZhi r;
    // Fewer than 31 texts give a default PeiZhi.
    if (v.size() < 31)
        return r;
    // Values that do not fit were refused by SavePeiZhiTexts; here they count as 0.
    auto number = [&](int i) {
        double n = 0;
        return settingsNumber(v.at(i), kKinds[i], n) ? n : 0.0;
    };
    // Truncation loses nothing, since the whole rules in settingsNumber allow no fraction.
    auto whole = [&](int i) { return qint64(number(i)); };
    auto single = [&](int i) { return float(number(i)); };
    int c = 0;
    r.intAutoBkup = quint8(whole(c++));
    // Text fields are copied untrimmed, as SavePeiZhiTexts stores them.
    r.strAutoBkup = v.at(c++);
    r.DxUserFlag = v.at(c++);
    r.DxUser = v.at(c++);
    r.DxUserCom = v.at(c++);
    r.DxUserSjErr = v.at(c++);
    r.DxTail = v.at(c++);
    r.DxDayLim = qint16(whole(c++));
    r.DxSendTime = v.at(c++);
    r.DxHistKeep = quint8(whole(c++));
    r.DxStackKeep = quint8(whole(c++));
    r.strZjUnit = v.at(c++);
    r.intHaveShui = quint8(whole(c++));
    r.ShuiRate = single(c++);
    r.ShuiOutRate = single(c++);
    r.strShuiUnit = v.at(c++);
    r.intHaveDian = quint8(whole(c++));
    r.DianFengRate = single(c++);
    r.DianGuRate = single(c++);
    r.strDianUnit = v.at(c++);
    r.intHaveMei = quint8(whole(c++));
    r.MeiRate = single(c++);
    r.strMeiUnit = v.at(c++);
    r.intHaveOther = quint8(whole(c++));
    r.strOtherUnit = v.at(c++);
    r.intDxCharge = quint8(whole(c++));
    r.intDxPassDays = qint16(whole(c++));
    r.intDxEndDays = qint16(whole(c++));
    r.strDxContent = v.at(c++);
    r.intPrint = quint8(whole(c++));
    r.strCompany = v.at(c++);
    return r;
}

bool SaveDxUser(Database& db, PeiZhi& rec, const QString& flag, const QString& device, const QString& port,
                const QString& quirk)
{
    Statement st = db.prepare(
        QStringLiteral("UPDATE PeiZhi SET DxUserFlag = ?, DxUser = ?, DxUserCom = ?, DxUserSjErr = ? WHERE ID = 1"));
    st.bind(1, flag);
    st.bind(2, device);
    st.bind(3, port);
    st.bind(4, quirk);
    // rec is changed only after the row is stored, so it never holds device fields that the
    // database does not.
    if (!st.exec() || db.changes() != 1)
        return false;
    rec.DxUserFlag = flag;
    rec.DxUser = device;
    rec.DxUserCom = port;
    rec.DxUserSjErr = quirk;
    return true;
}

} // namespace zuke
