/*
 * Writes fee records and the paid-to fields of tenancies, and reads those fields back as text. The
 * low-level calls (insert, edit, delete, and the recount of one kind's paid-to date) each run a
 * single statement or a short sequence of statements. collectFees, modifyFee and deleteFee wrap
 * them in one transaction. On the first failure these wrappers roll back and return the message
 * for that step with the database's cause appended. CountFeeAndUpdateCz must run after the record
 * change inside the same transaction, because it reads the records that remain.
 */
#include "fees/fee_store.h"

#include "core/database.h"
#include "core/failure_cause.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/stored_date.h"
#include "rooms/tenancy_store.h"

namespace zuke {

namespace {

// Both tables are indexed by fee kind, so they must keep the kind order of FeeKindTotals.
const char* const kAddMessages[KindCount] = {"添加房租费用时出错!", "添加水费费用时出错!", "添加电费费用时出错!",
                                             "添加煤气费用时出错!", "添加其它费用时出错!", "添加押金费用时出错!"};
const char* const kEditMessages[KindCount] = {"修改房租时出错!", "修改水费时出错!",   "修改电费时出错!",
                                              "修改煤费时出错!", "修改其它费时出错!", "修改押金时出错!"};

PostOutcome failAndRollback(Database& db, const char* message)
{
    // The cause is that of the failure, not of the rollback after it.
    const FailureCause cause = causeOfLastFailure(db);
    // The check allows a failed begin, or a transaction the database has already ended, to reach
    // this point without a second rollback.
    if (db.inTransaction())
        db.rollback();
    return {false, QString::fromUtf8(message) + causeSuffix(cause)};
}

const char* messageOf(const char* const (&messages)[KindCount], const QString& feeType)
{
    const int kind = feeKindOf(feeType);
    // A fee type that is none of the six falls back to the rent message.
    return kind >= 0 ? messages[kind] : messages[KindRent];
}

} // namespace

QString feeInsertSql()
{
    return QStringLiteral("INSERT INTO Fee (czID1, feeDate, feeType, feeMoney, feeStart, feeEnd, feeUnits, feeQcz1, "
                          "feeQmz1, feeFapiao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

FeeInsert::FeeInsert(Database& db) : db_(db), st_(db.prepare(feeInsertSql())) {}

qint64 FeeInsert::add(const FeeValues& fee)
{
    // The statement is reset before each record, so one prepared insert can be run again and
    // again.
    st_.reset();
    bool datesOk = true;
    // An empty date is bound as NULL. A non-empty date that is not a stored date clears datesOk,
    // and then the statement is never executed.
    auto date = [&](int i, const QString& text) {
        if (text.isEmpty()) {
            st_.bindNull(i);
        } else {
            datesOk = datesOk && isStoredDate(text);
            st_.bind(i, text);
        }
    };
    st_.bind(1, fee.czID1);
    date(2, fee.feeDate);
    st_.bind(3, fee.feeType);
    st_.bind(4, fee.feeMoney);
    date(5, fee.feeStart);
    date(6, fee.feeEnd);
    st_.bind(7, fee.feeUnits);
    st_.bind(8, fee.feeQcz1);
    st_.bind(9, fee.feeQmz1);
    st_.bind(10, fee.feeFapiao);
    // Because of short-circuit evaluation, exec runs only when every date passed the check.
    if (!datesOk || !st_.exec())
        return -1;
    return db_.lastInsertId();
}

qint64 AddFeeToMdb(Database& db, const FeeRecord& rec)
{
    const FeeValues values{rec.czID1,
                           strDateText(rec.feeDate),
                           rec.feeType,
                           rec.feeMoney,
                           strDateText(rec.feeStart),
                           strDateText(rec.feeEnd),
                           rec.feeUnits,
                           rec.feeQcz1,
                           rec.feeQmz1,
                           rec.feeFapiao};
    return FeeInsert(db).add(values);
}

bool EditCzFeeToMdb(Database& db, qint64 tenancyId, const TenancyPaidTo& to)
{
    Statement st = db.prepare(QStringLiteral("UPDATE ChuZu SET czZjTo = ?, czShui = ?, czShuiTo = ?, czDianFeng = ?, "
                                             "czDianTo = ?, czMei = ?, czMeiTo = ?, czOtherTo = ? WHERE czID = ?"));
    st.bind(1, strDateText(to.paidTo[KindRent]));
    st.bind(2, to.readings[0]);
    st.bind(3, strDateText(to.paidTo[KindWater]));
    st.bind(4, to.readings[1]);
    st.bind(5, strDateText(to.paidTo[KindElectricity]));
    st.bind(6, to.readings[2]);
    st.bind(7, strDateText(to.paidTo[KindGas]));
    st.bind(8, strDateText(to.paidTo[KindOther]));
    st.bind(9, tenancyId);
    // Requiring exactly one changed row makes a missing tenancy count as a failure, not as
    // success.
    return st.exec() && db.changes() == 1;
}

bool EditFeeToMdb(Database& db, const FeeRecord& rec)
{
    Statement st = db.prepare(QStringLiteral("UPDATE Fee SET feeDate = ?, feeMoney = ?, feeStart = ?, feeEnd = ?, "
                                             "feeUnits = ?, feeQcz1 = ?, feeQmz1 = ?, feeFapiao = ? WHERE feeID = ?"));
    st.bind(1, strDateText(rec.feeDate));
    st.bind(2, rec.feeMoney);
    st.bind(3, strDateText(rec.feeStart));
    st.bind(4, strDateText(rec.feeEnd));
    st.bind(5, rec.feeUnits);
    st.bind(6, rec.feeQcz1);
    st.bind(7, rec.feeQmz1);
    st.bind(8, rec.feeFapiao);
    st.bind(9, rec.feeID);
    // A record that is no longer there was not modified.
    return st.exec() && db.changes() == 1;
}

bool DelFeeFromMdb(Database& db, qint64 feeId)
{
    Statement st = db.prepare(QStringLiteral("DELETE FROM Fee WHERE feeID = ?"));
    st.bind(1, feeId);
    return st.exec() && db.changes() == 1;
}

bool CountFeeAndUpdateCz(Database& db, qint64 roomId, qint64 tenancyId, const QString& feeType)
{
    const int kind = feeKindOf(feeType);
    // A deposit, or a record of a kind that is none of the six (an imported file may hold any text there),
    // has no paid-to date to follow it.
    if (kind == KindDeposit || kind < 0)
        return true;
    LatestFee latest;
    if (!latestFeeOfKind(db, tenancyId, feeType, latest))
        return false;
    QDate paidTo = latest.feeEnd;
    float reading = latest.feeQmz1;
    // When no record of this kind is left, the paid-to date falls back to the day before the
    // tenancy starts. A tenancy starting on the first of a month becomes paid up to the last day
    // of the month before.
    if (!latest.found) {
        Statement start = db.prepare(QStringLiteral("SELECT czStart FROM ChuZu WHERE czID = ?"));
        start.bind(1, tenancyId);
        if (!start.next())
            return false;
        const QDate czStart = dateFromText(start.text(0));
        if (!czStart.isValid())
            return false;
        paidTo = czStart.addDays(-1);
        MeterReadings previous;
        // Only a metered kind needs the previous tenancy's readings. For other kinds, previous
        // stays default and the reading stays 0.
        if (readingIndexOf(kind) >= 0 && !GetLastChuzuInfo(db, roomId, previous))
            return false;
        const float readings[3] = {previous.water, previous.electricity, previous.gas};
        reading = readingIndexOf(kind) >= 0 ? readings[readingIndexOf(kind)] : 0;
    }
    // The array is indexed by kind and stops before the deposit. Numbered placeholders let the
    // same binds serve every statement: ?2 appears only in the metered updates and is bound only
    // for them.
    static const char* const updates[KindDeposit] = {
        "UPDATE ChuZu SET czZjTo = ?1 WHERE czID = ?3",
        "UPDATE ChuZu SET czShuiTo = ?1, czShui = ?2 WHERE czID = ?3",
        "UPDATE ChuZu SET czDianTo = ?1, czDianFeng = ?2 WHERE czID = ?3",
        "UPDATE ChuZu SET czMeiTo = ?1, czMei = ?2 WHERE czID = ?3",
        "UPDATE ChuZu SET czOtherTo = ?1 WHERE czID = ?3",
    };
    Statement st = db.prepare(QString::fromUtf8(updates[kind]));
    st.bind(1, strDateText(paidTo));
    if (readingIndexOf(kind) >= 0)
        st.bind(2, reading);
    st.bind(3, tenancyId);
    return st.exec() && db.changes() == 1;
}

PostOutcome collectFees(Database& db, qint64 tenancyId, const QVector<FeeRecord>& records, bool moveTenancy,
                        const TenancyPaidTo& to)
{
    // An empty selection fails without opening a transaction.
    if (records.isEmpty())
        return {false, QStringLiteral("没有选中任何费用，确定没意义！")};
    if (!db.begin())
        return {false, QString::fromUtf8(messageOf(kAddMessages, records.first().feeType))};
    // Each record is copied, so czID1 can be set to the tenancy without changing the caller's
    // list.
    for (FeeRecord rec : records) {
        rec.czID1 = tenancyId;
        if (AddFeeToMdb(db, rec) < 0)
            return failAndRollback(db, messageOf(kAddMessages, rec.feeType));
    }
    // A deposit alone leaves the tenancy as it is.
    if (moveTenancy && !EditCzFeeToMdb(db, tenancyId, to))
        return failAndRollback(db, "更新租赁信息时出错!");
    // A failed commit is still routed through failAndRollback, so any transaction left open is
    // rolled back.
    if (!db.commit())
        return failAndRollback(db, "更新租赁信息时出错!");
    return {true, {}};
}

PostOutcome modifyFee(Database& db, qint64 roomId, qint64 tenancyId, const FeeRecord& rec)
{
    const char* editMessage = messageOf(kEditMessages, rec.feeType);
    if (!db.begin())
        return {false, QString::fromUtf8(editMessage)};
    if (!EditFeeToMdb(db, rec))
        return failAndRollback(db, editMessage);
    const bool deposit = feeKindOf(rec.feeType) == KindDeposit;
    // A deposit has no paid-to date, so its record is rewritten without a recount.
    if (!deposit && !CountFeeAndUpdateCz(db, roomId, tenancyId, rec.feeType))
        return failAndRollback(db, "费用修改时出错!");
    if (!db.commit())
        return failAndRollback(db, deposit ? editMessage : "费用修改时出错!");
    return {true, deposit ? QStringLiteral("押金修改成功!") : QStringLiteral("费用修改成功!")};
}

PostOutcome deleteFee(Database& db, qint64 roomId, qint64 tenancyId, qint64 feeId, const QString& feeType)
{
    if (!db.begin())
        return {false, QStringLiteral("缴费记录删除失败!")};
    if (!DelFeeFromMdb(db, feeId))
        return failAndRollback(db, "缴费记录删除失败!");
    // The recount runs after the delete, so the latest remaining record of the kind decides the
    // new paid-to date.
    if (!CountFeeAndUpdateCz(db, roomId, tenancyId, feeType))
        return failAndRollback(db, "关联修改租赁记录时出错,缴费记录删除失败!");
    if (!db.commit())
        return failAndRollback(db, "关联修改租赁记录时出错,缴费记录删除失败!");
    return {true, QStringLiteral("缴费记录修改成功!")};
}

namespace {

TenancyPaidToTexts paidToTexts(const ChuZuRow& row)
{
    TenancyPaidToTexts out;
    // Both arrays follow the order of the ChuZu columns, and the readings include czOther as the
    // fourth entry.
    out.paidTo = {strDateText(row.czZjTo), strDateText(row.czShuiTo), strDateText(row.czDianTo),
                  strDateText(row.czMeiTo), strDateText(row.czOtherTo)};
    out.readings = {floatText(row.czShui), floatText(row.czDianFeng), floatText(row.czMei), floatText(row.czOther)};
    return out;
}

} // namespace

ReadStatus readTenancyPaidTo(Database& db, qint64 tenancyId, TenancyPaidToTexts& out)
{
    ChuZuRow row;
    const ReadStatus r = readChuZu(db, tenancyId, row);
    if (r == ReadStatus::Found)
        out = paidToTexts(row);
    return r;
}

ReadStatus readTenancyFeeView(Database& db, qint64 tenancyId, TenancyFeeView& out)
{
    ChuZuRow row;
    const ReadStatus r = readChuZu(db, tenancyId, row);
    // On any status other than Found, out is left untouched.
    if (r != ReadStatus::Found)
        return r;
    const TenancyPaidToTexts paid = paidToTexts(row);
    out.start = strDateText(row.czStart);
    out.units = {row.czZjUnit.trimmed(), row.czShuiUnit.trimmed(), row.czDianUnit.trimmed(), row.czMeiUnit.trimmed(),
                 row.czOtherUnit.trimmed()};
    out.zujin = QString::number(row.czZujin);
    out.yajin = QString::number(row.czYajin);
    out.paidTo = paid.paidTo;
    // Only the three metered readings go into readings; the fourth, czOther, is shown separately
    // as other.
    out.readings = {paid.readings[0], paid.readings[1], paid.readings[2]};
    out.other = paid.readings[3];
    return ReadStatus::Found;
}

} // namespace zuke
