// Posting one payment of rent, water and deposit on a large database, beside the bare statements it needs.
#include "bench_fixture.h"

#include "core/database.h"
#include "core/helpers.h"
#include "core/peizhi.h"
#include "fees/fee_calc.h"
#include "fees/fee_store.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlcipher/sqlite3.h>

namespace {

// The same key the fixture is created with; the program's Database and the raw handle of openTuned
// both need it to read the file.
const QString kKey = QStringLiteral("418306");

// One temporary folder for the whole process, removed with its files when the static is destroyed
// at exit.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A working copy of the fixture, so the payments posted here never grow the shared file.
QString workingCopy()
{
    // Made once and shared by both benchmarks, so the bare posting runs on a file already grown by
    // the program's postings; an empty result is not cached, so a later call tries again.
    static QString copy;
    if (copy.isEmpty()) {
        const QString path = zuke::bench::makeBenchDatabase(folder().path());
        if (path.isEmpty())
            return {};
        copy = folder().filePath(QStringLiteral("posting.mdb"));
        QFile::remove(copy);
        if (!QFile::copy(path, copy))
            copy.clear();
    }
    return copy;
}

// The lowest czID of a tenancy flagged '1', or -1 when none is; in the fixture that is the last of
// each room's five tenancies.
qint64 currentTenancy(zuke::Database& db)
{
    zuke::Statement st = db.prepare(QStringLiteral("SELECT czID FROM ChuZu WHERE czFlag = '1' ORDER BY czID LIMIT 1"));
    return st.next() ? st.integer(0) : -1;
}

// The window's state after checking rent (three cycles), water (one cycle, 13 units) and the deposit.
zuke::FeeForm threeKindForm(zuke::Database& db, qint64 czId)
{
    using namespace zuke;
    // Only the water rates are set; the other kinds take whatever PeiZhi holds by default.
    TenancyFeeView view;
    readTenancyFeeView(db, czId, view);
    PeiZhi settings;
    settings.ShuiRate = 2.5f;
    settings.ShuiOutRate = 4;
    FeeForm f;
    for (int k = 0; k < KindCount; ++k)
        f.rows[k] = emptyFeeRow(k, view, settings);
    for (int k : {int(KindRent), int(KindWater), int(KindDeposit)})
        f.rows[k].checked = true;
    // Three steps move the rent row three cycles ahead, the "three cycles" of the form.
    for (int i = 0; i < 3; ++i)
        stepCycle(KindRent, f.rows[KindRent], true);
    stepCycle(KindWater, f.rows[KindWater], true);
    // The closing reading is the opening one plus 13, e.g. an opening "100" gives "113".
    f.rows[KindWater].qmz = QString::number(leadingNumber(f.rows[KindWater].qcz) + 13);
    applyReadings(KindWater, f.rows[KindWater]);
    f.rows[KindDeposit].amount = view.yajin;
    f.payDate = QStringLiteral("2024-05-06");
    f.invoice = QStringLiteral("NO.1");
    return f;
}

void BM_CollectThreeKinds(benchmark::State& state)
{
    zuke::Database db;
    const QString path = workingCopy();
    if (path.isEmpty() || !db.open(path, kKey)) {
        state.SkipWithError("fixture failed");
        return;
    }
    const qint64 cz = currentTenancy(db);
    const zuke::FeeForm form = threeKindForm(db, cz);
    // The form is built once, outside the timing, but each iteration posts its records again, so
    // the working copy gains three fee records per iteration.
    for (auto _ : state) {
        const auto records = zuke::feeRecordsToPost(form, cz, QDate(2024, 5, 6));
        const zuke::PostOutcome out =
            zuke::collectFees(db, cz, records, zuke::anyPeriodicChecked(form), zuke::paidToFromForm(form));
        if (!out.ok) {
            state.SkipWithError("posting failed");
            return;
        }
    }
}
BENCHMARK(BM_CollectThreeKinds)->Unit(benchmark::kMicrosecond);

// The same writes on the bare C interface: three inserts and one tenancy update in one transaction.
void BM_BareThreeKinds(benchmark::State& state)
{
    const QString path = workingCopy();
    // The program's connection only finds the tenancy and is closed before the raw handle opens
    // the same file.
    zuke::Database probe;
    if (path.isEmpty() || !probe.open(path, kKey)) {
        state.SkipWithError("fixture failed");
        return;
    }
    const qint64 cz = currentTenancy(probe);
    probe.close();
    // Keyed with the program's 4 KiB pages (without them the file does not read) and foreign keys on.
    sqlite3* db = zuke::bench::openTuned(path);
    if (!db) {
        state.SkipWithError("fixture failed");
        return;
    }
    const char* insertSql = "INSERT INTO Fee (czID1, feeDate, feeType, feeMoney, feeStart, feeEnd, feeUnits, feeQcz1, "
                            "feeQmz1, feeFapiao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    const char* updateSql = "UPDATE ChuZu SET czZjTo = ?, czShui = ?, czShuiTo = ?, czDianFeng = ?, czDianTo = ?, "
                            "czMei = ?, czMeiTo = ?, czOtherTo = ? WHERE czID = ?";
    struct Row
    {
        const char* kind;
        double money;
        const char* start;
        const char* end;
        double units, qcz, qmz;
    };
    // The bare figures for the three records: rent over three months, water 100 to 113, and a
    // one-day deposit.
    const Row rows[3] = {{"房租", 4500, "2024-05-01", "2024-07-31", 3, 0, 0},
                         {"水费", 36.5, "2024-05-01", "2024-05-31", 1, 100, 113},
                         {"押金", 500, "2024-05-06", "2024-05-06", 0, 0, 0}};
    for (auto _ : state) {
        const int changesBefore = sqlite3_total_changes(db);
        bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const Row& r : rows) {
            sqlite3_stmt* st = nullptr;
            // Prepared and finalized inside the loop on every pass.
            sqlite3_prepare_v2(db, insertSql, -1, &st, nullptr);
            sqlite3_bind_int64(st, 1, cz);
            sqlite3_bind_text(st, 2, "2024-05-06", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, r.kind, -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 4, r.money);
            sqlite3_bind_text(st, 5, r.start, -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 6, r.end, -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 7, r.units);
            sqlite3_bind_double(st, 8, r.qcz);
            sqlite3_bind_double(st, 9, r.qmz);
            sqlite3_bind_text(st, 10, "NO.1", -1, SQLITE_STATIC);
            ok = ok && sqlite3_step(st) == SQLITE_DONE;
            sqlite3_finalize(st);
        }
        sqlite3_stmt* up = nullptr;
        sqlite3_prepare_v2(db, updateSql, -1, &up, nullptr);
        // A null entry binds the number 113 in place of a date; czShui takes 113, the water
        // reading the form ends at.
        const char* dates[8] = {"2024-07-31", nullptr, "2024-05-31", nullptr,
                                "2024-04-30", nullptr, "2024-04-30", "2024-04-30"};
        for (int i = 0; i < 8; ++i) {
            if (dates[i])
                sqlite3_bind_text(up, i + 1, dates[i], -1, SQLITE_STATIC);
            else
                sqlite3_bind_double(up, i + 1, 113);
        }
        sqlite3_bind_int64(up, 9, cz);
        ok = ok && sqlite3_step(up) == SQLITE_DONE;
        sqlite3_finalize(up);
        // Three fee records and the tenancy, as the program writes them.
        ok = ok && sqlite3_total_changes(db) - changesBefore == 4;
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            // Closing with the transaction still open leaves nothing of this pass committed.
            sqlite3_close(db);
            state.SkipWithError("bare posting failed");
            return;
        }
    }
    sqlite3_close(db);
}
BENCHMARK(BM_BareThreeKinds)->Unit(benchmark::kMicrosecond);

} // namespace
