/*
 * Builds the history queries over ended tenancies. kSelect joins rooms to tenancies and keeps only
 * rows with czFlag '0'. A search kind adds one LIKE condition on the field that kSearchFields
 * names for it. rowOf then turns each row into the 28 display texts. A kind has the same index in
 * historySearchKinds, kSearchFields and the dialog's drop-down, so the three lists must keep one
 * order.
 */
#include "rooms/tenancy_history_store.h"

#include "core/database.h"
#include "core/helpers.h"

#include <array>

namespace zuke {

namespace {

// The field searched by each kind; kind 0 has none.
constexpr std::array<const char*, 11> kSearchFields = {
    nullptr,   "f.fjNo",   "f.fjAbout", "c.czName",    "c.czTel",    "c.czGdTel",
    "c.czSfz", "c.czMail", "c.czQQ",    "c.czCompany", "c.czBeizhu",
};

// The identity and room number, then the fields in the order of the list's columns.
const char* const kSelect = "SELECT c.czID, f.fjNo, "
                            "c.czName, c.czSex, c.czTel, c.czGdTel, c.czSfz, c.czMail, c.czQQ, c.czCompany, "
                            "c.czStart, c.czEnd, c.czYajin, c.czZujin, c.czZjUnit, c.czZjTo, "
                            "c.czShui, c.czShuiUnit, c.czShuiTo, c.czDianFeng, c.czDianUnit, c.czDianTo, "
                            "c.czMei, c.czMeiUnit, c.czMeiTo, c.czOther, c.czOtherUnit, c.czOtherTo, c.czBeizhu "
                            "FROM fangjian AS f INNER JOIN ChuZu AS c ON f.fjID = c.fjID1 WHERE c.czFlag = '0'";

// "%", "_" and the escape character itself are matched as typed.
QString likeContains(const QString& text)
{
    // Wraps the text in "%" so it may stand anywhere in the field, and puts a backslash before
    // each special character: "a_b" becomes "%a\_b%".
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('%');
    for (const QChar ch : text) {
        if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += ch;
    }
    escaped += QLatin1Char('%');
    return escaped;
}

QString dateColumn(const Statement& st, int col)
{
    // The stored text is read as a date and written again in the display format by strDateText.
    return strDateText(dateFromText(st.text(col)));
}

QString wholeColumn(const Statement& st, int col)
{
    // A NULL column is shown as an empty text rather than as 0.
    return st.isNull(col) ? QString() : QString::number(st.integer(col));
}

QString singleColumn(const Statement& st, int col)
{
    return st.isNull(col) ? QString() : floatText(st.single(col));
}

PastTenancy rowOf(const Statement& st)
{
    PastTenancy t;
    t.czID = st.integer(0);
    t.fjNo = st.text(1);
    QStringList& c = t.columns;
    // 28 texts: the room number, eight tenant texts, start, end, deposit, rent, rent unit, rent
    // paid-to, four triples of fee columns and the remark.
    c.reserve(28);
    c << t.fjNo;
    for (int col = 2; col <= 9; ++col) // tenant, form of address, phones, identity card, contract, QQ, company
        c << st.text(col).trimmed();
    c << dateColumn(st, 10) << dateColumn(st, 11) << wholeColumn(st, 12);
    c << wholeColumn(st, 13) << st.text(14) << dateColumn(st, 15);
    for (int col = 16; col <= 25; col += 3) // water, electricity, gas, other: value, unit, paid-to date
        c << singleColumn(st, col) << st.text(col + 1) << dateColumn(st, col + 2);
    // Column 28 is czBeizhu, the remark, and the last list column.
    c << st.text(28);
    return t;
}

} // namespace

const QStringList& historySearchKinds()
{
    static const QStringList kinds = {
        QStringLiteral("全部记录"), QStringLiteral("房间号:"),   QStringLiteral("房间说明:"),
        QStringLiteral("承租人:"),  QStringLiteral("移动电话:"), QStringLiteral("固定电话:"),
        QStringLiteral("身份证:"),  QStringLiteral("合同编号:"), QStringLiteral("QQ/微信:"),
        QStringLiteral("公司:"),    QStringLiteral("租赁备注:")};
    return kinds;
}

const QStringList& pastTenancyColumnTitles()
{
    static const QStringList titles = {
        QStringLiteral("房间号"),   QStringLiteral("承租人"),       QStringLiteral("称谓"),
        QStringLiteral("移动电话"), QStringLiteral("固定电话"),     QStringLiteral("身份证"),
        QStringLiteral("合同编号"), QStringLiteral("QQ/微信"),      QStringLiteral("公司"),
        QStringLiteral("起租日期"), QStringLiteral("截止日期"),     QStringLiteral("押金"),
        QStringLiteral("房租"),     QStringLiteral("房租周期"),     QStringLiteral("房租已缴至"),
        QStringLiteral("用水量"),   QStringLiteral("水费周期"),     QStringLiteral("水费已缴至"),
        QStringLiteral("用电量"),   QStringLiteral("电费周期"),     QStringLiteral("电费缴至"),
        QStringLiteral("煤气量"),   QStringLiteral("煤气费周期"),   QStringLiteral("煤气费已缴至"),
        QStringLiteral("其他费用"), QStringLiteral("其他费用周期"), QStringLiteral("其他费用已缴至"),
        QStringLiteral("备注")};
    return titles;
}

bool searchPastTenancies(Database& db, int intWho, const QString& strFind, QVector<PastTenancy>& out)
{
    out.clear();
    // An unknown kind gives false with out empty, and no query is run.
    if (intWho < 0 || intWho >= int(kSearchFields.size()))
        return false;
    QString sql = QString::fromLatin1(kSelect);
    const char* field = kSearchFields[std::size_t(intWho)];
    // Kind 0 has no field, so no condition is added and nothing is bound.
    if (field)
        sql += QStringLiteral(" AND ") + QLatin1String(field) + QStringLiteral(" LIKE ? ESCAPE '\\'");
    // The order in which the tenancies were made.
    sql += QStringLiteral(" ORDER BY c.czID");
    Statement st = db.prepare(sql);
    if (field)
        st.bind(1, likeContains(strFind.trimmed()));
    while (st.next())
        out.push_back(rowOf(st));
    // Rows read before a failure stay in out; only the statement's failed state decides the
    // result.
    return !st.failed();
}

bool DelChuzuFromMdb(Database& db, qint64 czID)
{
    // Only czID is matched, so the flag is not checked here: the row is deleted whether it is
    // ended or current.
    Statement st = db.prepare(QStringLiteral("DELETE FROM ChuZu WHERE czID = ?"));
    st.bind(1, czID);
    return st.exec();
}

} // namespace zuke
