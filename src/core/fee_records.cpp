/*
 * Reads fee records from the Fee table into FeeRecord values and maps a stored fee-type text to
 * its FeeKind by its position in feeKindCodes, whose order must follow the enum. Both read
 * functions share one column list, and feeFromRow reads it by position. feeListTexts turns a
 * record into the texts of one list row, blanking the fields that do not apply to its kind.
 */
#include "core/fee_records.h"

#include "core/database.h"
#include "core/helpers.h"

#include <QStringList>

#include <cmath>

namespace zuke {

int feeKindOf(const QString& feeType)
{
    // indexOf gives -1 for any text not in the list.
    return int(feeKindCodes().indexOf(feeType));
}

const QStringList& feeKindCodes()
{
    static const QStringList codes = {QStringLiteral("房租"), QStringLiteral("水费"), QStringLiteral("电费"),
                                      QStringLiteral("煤费"), QStringLiteral("其它"), QStringLiteral("押金")};
    return codes;
}

bool isMeteredKind(const QString& feeType)
{
    const int kind = feeKindOf(feeType);
    // Water, electricity and gas, the kinds read from a meter.
    return kind >= KindWater && kind <= KindGas;
}

namespace {

// feeFromRow reads these columns by position; the trailing blank lets a WHERE clause be appended.
const char* const feeColumns =
    "SELECT feeID, czID1, feeDate, feeType, feeMoney, feeStart, feeEnd, feeUnits, feeQcz1, feeQmz1, feeFapiao "
    "FROM Fee ";

FeeRecord feeFromRow(const Statement& st)
{
    FeeRecord f;
    f.feeID = st.integer(0);
    f.czID1 = st.integer(1);
    // Text that is not a date gives an invalid QDate, which strDateText shows as empty.
    f.feeDate = dateFromText(st.text(2));
    f.feeType = st.text(3);
    f.feeMoney = st.single(4);
    f.feeStart = dateFromText(st.text(5));
    f.feeEnd = dateFromText(st.text(6));
    f.feeUnits = st.single(7);
    f.feeQcz1 = st.single(8);
    f.feeQmz1 = st.single(9);
    f.feeFapiao = st.text(10);
    return f;
}

} // namespace

bool readFeeRecords(Database& db, qint64 tenancyId, QVector<FeeRecord>& out)
{
    // Cleared first, so a failure leaves only the rows read before it.
    out.clear();
    Statement st = db.prepare(QLatin1String(feeColumns) + QStringLiteral("WHERE czID1 = ? ORDER BY feeType, feeStart"));
    st.bind(1, tenancyId);
    while (st.next())
        out.push_back(feeFromRow(st));
    return !st.failed();
}

ReadStatus readFeeRecord(Database& db, qint64 feeId, FeeRecord& out)
{
    Statement st = db.prepare(QLatin1String(feeColumns) + QStringLiteral("WHERE feeID = ?"));
    st.bind(1, feeId);
    // next() is false both at the end and on failure; failed() tells a missing row from a database
    // failure.
    if (!st.next())
        return st.failed() ? ReadStatus::Failed : ReadStatus::Missing;
    out = feeFromRow(st);
    return ReadStatus::Found;
}

QStringList feeListTexts(const FeeRecord& f)
{
    // Imported or hand-edited rows may carry blanks around the kind and the invoice number.
    const QString kind = f.feeType.trimmed();
    // The deposit is the last code.
    const bool deposit = kind == feeKindCodes().last();
    const bool metered = isMeteredKind(kind);
    // Rounded to two decimals with a small push away from zero, so a half rounds outward: 0.125
    // gives 12.5 plus 1e-9, rounding to 13, shown as "0.13".
    const double units = std::round(double(f.feeUnits) * 100.0 + (f.feeUnits >= 0 ? 1e-9 : -1e-9)) / 100.0;
    return {strDateText(f.feeDate),
            kind,
            deposit ? QString() : strDateText(f.feeStart),
            deposit ? QString() : strDateText(f.feeEnd),
            deposit ? QString() : QString::number(units, 'f', 2),
            floatText(f.feeMoney),
            metered ? floatText(f.feeQcz1) : QString(),
            metered ? floatText(f.feeQmz1) : QString(),
            f.feeFapiao.trimmed()};
}

} // namespace zuke
