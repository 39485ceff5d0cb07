// Export and import of the exchange file on a large database, each beside a bare SQLCipher loop that runs
// the same selects (writing the raw column texts) or the same inserts in one transaction.
#include "bench_fixture.h"

#include "core/database.h"
#include "core/peizhi.h"
#include "exchange/export_file.h"
#include "exchange/import_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

const QString kKey = QStringLiteral("418306");

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString fixture()
{
    static const QString path = zuke::bench::makeBenchDatabase(folder().path());
    return path;
}

QString scratchCopy()
{
    const QString copy = folder().filePath(QStringLiteral("scratch.mdb"));
    QFile::remove(copy);
    QFile::copy(fixture(), copy);
    return copy;
}

// The file the import benchmarks read: one export of the fixture.
QString exchangeFile()
{
    static QString path;
    if (path.isEmpty()) {
        zuke::Database db;
        zuke::PeiZhi settings;
        const QString out = folder().filePath(QStringLiteral("exchange.txt"));
        if (db.open(fixture(), kKey) && zuke::LoadPeiZhi(db, settings) &&
            zuke::ExportToFile(db, settings, false, out, {}))
            path = out;
    }
    return path;
}

const char* const kSelects[] = {
    "SELECT fjID, fjNo, fjArea, fjAbout FROM fangjian ORDER BY fjID",
    "SELECT czID, fjID1, czFlag, czName, czSex, czTel, czGdTel, czSfz, czMail, czQQ, czCompany, czStart, czEnd, "
    "czYajin, czZujin, czZjUnit, czZjTo, czShui, czShuiUnit, czShuiTo, czDianFeng, czDianUnit, czDianTo, czMei, "
    "czMeiUnit, czMeiTo, czOther, czOtherUnit, czOtherTo, czBeizhu, czDxZujin, czDxShui, czDxDian, czDxMei, "
    "czDxOther FROM ChuZu ORDER BY czID",
    "SELECT czID1, feeDate, feeType, feeMoney, feeStart, feeEnd, feeUnits, feeQcz1, feeQmz1, feeFapiao FROM Fee "
    "ORDER BY feeID",
};

void BM_Export(benchmark::State& state)
{
    zuke::Database db;
    zuke::PeiZhi settings;
    if (fixture().isEmpty() || !db.open(fixture(), kKey) || !zuke::LoadPeiZhi(db, settings)) {
        state.SkipWithError("fixture failed");
        return;
    }
    const QString out = folder().filePath(QStringLiteral("export.txt"));
    qint64 texts = 0;
    for (auto _ : state) {
        if (!zuke::ExportToFile(db, settings, false, out, [&](const QString&) { ++texts; })) {
            state.SkipWithError("export failed");
            return;
        }
    }
    benchmark::DoNotOptimize(texts);
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

void BM_BareExport(benchmark::State& state)
{
    const QByteArray file = fixture().toUtf8();
    const QByteArray out = folder().filePath(QStringLiteral("bare_export.txt")).toUtf8();
    const QByteArray key = kKey.toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(db, key.constData(), key.size());
    for (auto _ : state) {
        std::FILE* f = std::fopen(out.constData(), "wb");
        for (const char* sql : kSelects) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
                state.SkipWithError("select failed");
                return;
            }
            const int columns = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c) {
                    if (c > 0)
                        std::fputc('\t', f);
                    const unsigned char* text = sqlite3_column_text(st, c);
                    if (text)
                        std::fwrite(text, 1, sqlite3_column_bytes(st, c), f);
                }
                std::fputs("\r\n", f);
            }
            sqlite3_finalize(st);
        }
        std::fclose(f);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_BareExport)->Unit(benchmark::kMillisecond);

void BM_Import(benchmark::State& state)
{
    if (exchangeFile().isEmpty()) {
        state.SkipWithError("fixture failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = scratchCopy();
        zuke::Database db;
        if (!db.open(copy, kKey)) {
            state.SkipWithError("open failed");
            return;
        }
        state.ResumeTiming();
        const zuke::ImportOutcome outcome = zuke::ImportFromFile(db, exchangeFile());
        if (!outcome.ok) {
            state.SkipWithError(qPrintable(outcome.text));
            return;
        }
    }
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);

// Every row of the fixture as bound values, read before timing starts.
struct Rows
{
    std::vector<std::vector<QByteArray>> tables[3];
};

const Rows& fixtureRows()
{
    static Rows rows;
    if (!rows.tables[0].empty())
        return rows;
    zuke::Database db;
    db.open(fixture(), kKey);
    for (int t = 0; t < 3; ++t) {
        zuke::Statement st = db.prepare(QString::fromLatin1(kSelects[t]));
        while (st.next()) {
            std::vector<QByteArray> row;
            for (int c = 0; c < st.columnCount(); ++c)
                row.push_back(st.isNull(c) ? QByteArray() : st.text(c).toUtf8());
            rows.tables[t].push_back(std::move(row));
        }
    }
    return rows;
}

void BM_BareImport(benchmark::State& state)
{
    const Rows& rows = fixtureRows();
    const char* const inserts[] = {
        "INSERT INTO fangjian (fjNo, fjArea, fjAbout) VALUES (?, ?, ?)",
        "INSERT INTO ChuZu (fjID1, czFlag, czName, czSex, czTel, czGdTel, czSfz, czMail, czQQ, czCompany, czStart, "
        "czEnd, czYajin, czZujin, czZjUnit, czZjTo, czShui, czShuiUnit, czShuiTo, czDianFeng, czDianUnit, czDianTo, "
        "czMei, czMeiUnit, czMeiTo, czOther, czOtherUnit, czOtherTo, czBeizhu, czDxZujin, czDxShui, czDxDian, "
        "czDxMei, czDxOther) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?)",
        "INSERT INTO Fee (czID1, feeDate, feeType, feeMoney, feeStart, feeEnd, feeUnits, feeQcz1, feeQmz1, "
        "feeFapiao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    };
    const QByteArray key = kKey.toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray file = scratchCopy().toUtf8();
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_key(db, key.constData(), key.size());
        sqlite3_exec(db, "PRAGMA foreign_keys = ON; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN; DELETE FROM fangjian;", nullptr, nullptr, nullptr);
        // The identities the database gives, by the identity of the source row (rooms, then tenancies).
        std::vector<sqlite3_int64> newIds[2];
        for (int t = 0; t < 3; ++t) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, inserts[t], -1, &st, nullptr);
            const int skip = t == 2 ? 0 : 1; // rooms and tenancies: their own identity is not inserted
            for (const auto& row : rows.tables[t]) {
                sqlite3_reset(st);
                for (int c = skip; c < int(row.size()); ++c) {
                    if (c == skip && t > 0)
                        sqlite3_bind_int64(st, 1, newIds[t - 1][row[c].toLongLong()]);
                    else if (row[c].isNull())
                        sqlite3_bind_null(st, c - skip + 1);
                    else
                        sqlite3_bind_text(st, c - skip + 1, row[c].constData(), row[c].size(), SQLITE_STATIC);
                }
                if (sqlite3_step(st) != SQLITE_DONE) {
                    state.SkipWithError(sqlite3_errmsg(db));
                    return;
                }
                if (t < 2) {
                    const qint64 oldId = row[0].toLongLong();
                    if (qint64(newIds[t].size()) <= oldId)
                        newIds[t].resize(oldId + 1, -1);
                    newIds[t][oldId] = sqlite3_last_insert_rowid(db);
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareImport)->Unit(benchmark::kMillisecond);

} // namespace
