// Export and import of the exchange file at a quarter, once and four times the usual size (500, 2,000 and
// 8,000 rooms with 100 fee records each), each beside a tuned bare SQLCipher loop (4 KiB pages, 64 MiB cache)
// doing the same work: the same selects writing the raw column texts, or decoding the file, splitting it and
// running the same inserts in one transaction. Counters: rows per second (so the cost per row can be compared
// across sizes) and the peak resident memory of the run, over the process's memory before it.
#include "bench_fixture.h"

#include "core/database.h"
#include "core/peizhi.h"
#include "exchange/export_file.h"
#include "exchange/import_backup.h"
#include "exchange/import_file.h"

#include <QDateTime>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>
#include <vector>

namespace {

const QString kKey = QStringLiteral("418306");

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString fixture(int rooms)
{
    static std::map<int, QString> paths;
    QString& path = paths[rooms];
    if (path.isEmpty())
        path = zuke::bench::makeBenchDatabase(folder().path(), rooms);
    return path;
}

qint64 rowsOf(int rooms)
{
    return qint64(rooms) * (1 + 5 + 100);
}

QString scratchCopy(int rooms)
{
    const QString copy = folder().filePath(QStringLiteral("scratch.mdb"));
    QFile::remove(copy);
    QFile::copy(fixture(rooms), copy);
    return copy;
}

// The file the import benchmarks read: one export of the fixture of that size.
QString exchangeFile(int rooms)
{
    static std::map<int, QString> paths;
    QString& path = paths[rooms];
    if (path.isEmpty()) {
        zuke::Database db;
        zuke::PeiZhi settings;
        const QString out = folder().filePath(QStringLiteral("exchange_%1.txt").arg(rooms));
        if (db.open(fixture(rooms), kKey) && zuke::LoadPeiZhi(db, settings) &&
            zuke::ExportToFile(db, settings, false, out, {}))
            path = out;
    }
    return path;
}

// Peak memory of one timed run above what the process held before it, in MiB.
class PeakMemory
{
public:
    void start()
    {
        // Memory freed by earlier runs goes back to the system first, or a run reusing it would show no peak.
        malloc_trim(0);
        zuke::bench::resetPeakResident();
        base_ = zuke::bench::peakResidentKiB();
    }
    void stop() { peak_ = std::max(peak_, zuke::bench::peakResidentKiB() - base_); }
    void report(benchmark::State& state) const { state.counters["peak_MiB"] = double(peak_) / 1024.0; }

private:
    qint64 base_ = 0;
    qint64 peak_ = 0;
};

void setRows(benchmark::State& state, int rooms)
{
    state.SetItemsProcessed(state.iterations() * rowsOf(rooms));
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
    const int rooms = int(state.range(0));
    zuke::Database db;
    zuke::PeiZhi settings;
    if (fixture(rooms).isEmpty() || !db.open(fixture(rooms), kKey) || !zuke::LoadPeiZhi(db, settings)) {
        state.SkipWithError("fixture failed");
        return;
    }
    const QString out = folder().filePath(QStringLiteral("export.txt"));
    qint64 texts = 0;
    PeakMemory memory;
    for (auto _ : state) {
        memory.start();
        if (!zuke::ExportToFile(db, settings, false, out, [&](const QString&) { ++texts; })) {
            state.SkipWithError("export failed");
            return;
        }
        memory.stop();
    }
    benchmark::DoNotOptimize(texts);
    setRows(state, rooms);
    memory.report(state);
}
BENCHMARK(BM_Export)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The bare export loop: every row of the three tables written as its texts, tab-separated. Gives the rows written,
// or -1 when a statement fails.
qint64 bareExportTo(sqlite3* db, const char* path)
{
    qint64 written = 0;
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return -1;
    for (const char* sql : kSelects) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            std::fclose(f);
            return -1;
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
            ++written;
        }
        sqlite3_finalize(st);
    }
    std::fclose(f);
    return written;
}

void BM_BareExport(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    const QByteArray out = folder().filePath(QStringLiteral("bare_export.txt")).toUtf8();
    sqlite3* db = zuke::bench::openTuned(fixture(rooms));
    if (!db) {
        state.SkipWithError("fixture failed");
        return;
    }
    PeakMemory memory;
    for (auto _ : state) {
        memory.start();
        const qint64 written = bareExportTo(db, out.constData());
        memory.stop();
        // The same rows as the program exports, or the comparison says nothing.
        if (written != rowsOf(rooms)) {
            state.SkipWithError("the bare export wrote another number of rows");
            break;
        }
    }
    sqlite3_close(db);
    setRows(state, rooms);
    memory.report(state);
}
BENCHMARK(BM_BareExport)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The rooms, tenancies and fee records a file holds, read on a connection of its own; -1 when it cannot be read.
qint64 storedRows(const QString& path)
{
    sqlite3* db = zuke::bench::openTuned(path);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT (SELECT count(*) FROM fangjian) + (SELECT count(*) FROM ChuZu) + "
                       "(SELECT count(*) FROM Fee)",
                       -1, &st, nullptr);
    const qint64 rows = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Times `run` once per iteration on a fresh copy of the fixture opened by `open` (not timed), and checks
// (not timed) that the copy then holds every row of the file.
template <typename Open, typename Run> void timeImports(benchmark::State& state, Open open, Run run)
{
    const int rooms = int(state.range(0));
    const QString file = exchangeFile(rooms);
    if (file.isEmpty()) {
        state.SkipWithError("fixture failed");
        return;
    }
    PeakMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = scratchCopy(rooms);
        auto db = open(copy);
        if (!db) {
            state.SkipWithError("open failed");
            return;
        }
        memory.start();
        state.ResumeTiming();
        const QString error = run(*db, file);
        state.PauseTiming();
        memory.stop();
        db.reset();
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        if (storedRows(copy) != rowsOf(rooms)) {
            state.SkipWithError("the import stored another number of rows");
            return;
        }
        state.ResumeTiming();
    }
    setRows(state, rooms);
    memory.report(state);
}

// The scratch copy opened as the program opens its database.
std::unique_ptr<zuke::Database> openProgramCopy(const QString& copy)
{
    auto db = std::make_unique<zuke::Database>();
    return db->open(copy, kKey) ? std::move(db) : nullptr;
}

void BM_Import(benchmark::State& state)
{
    timeImports(state, openProgramCopy, [](zuke::Database& db, const QString& file) {
        const zuke::ImportOutcome outcome = zuke::ImportFromFile(db, file);
        return outcome.ok ? QString() : outcome.text;
    });
}
BENCHMARK(BM_Import)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The bare loop reads the file, decodes it to UTF-8 in one go, and binds the fields as they lie in the
// decoded text (numbers and dates as text: the columns' affinity converts them), mapping the identities of
// rooms and tenancies through arrays.
bool bareImport(sqlite3* db, const QString& path)
{
    QByteArray utf8;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QStringDecoder gb("GB18030");
        utf8 = QString(gb.decode(f.readAll())).toUtf8();
    }
    static const char* const inserts[] = {
        "INSERT INTO fangjian (fjNo, fjArea, fjAbout) VALUES (?, ?, ?)",
        "INSERT INTO ChuZu (fjID1, czFlag, czName, czSex, czTel, czGdTel, czSfz, czMail, czQQ, czCompany, czStart, "
        "czEnd, czYajin, czZujin, czZjUnit, czZjTo, czShui, czShuiUnit, czShuiTo, czDianFeng, czDianUnit, czDianTo, "
        "czMei, czMeiUnit, czMeiTo, czOther, czOtherUnit, czOtherTo, czBeizhu, czDxZujin, czDxShui, czDxDian, "
        "czDxMei, czDxOther) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?)",
        "INSERT INTO Fee (czID1, feeDate, feeType, feeMoney, feeStart, feeEnd, feeUnits, feeQcz1, feeQmz1, "
        "feeFapiao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    };
    sqlite3_stmt* st[3] = {};
    for (int t = 0; t < 3; ++t)
        sqlite3_prepare_v2(db, inserts[t], -1, &st[t], nullptr);
    sqlite3_exec(db, "BEGIN; DELETE FROM fangjian;", nullptr, nullptr, nullptr);
    std::vector<sqlite3_int64> newIds[2];
    int table = -1; // 0 rooms, 1 tenancies, 2 fees; -1 settings
    const char* p = utf8.constData();
    const char* const end = p + utf8.size();
    const char* fields[40];
    int lengths[40];
    bool ok = true;
    while (ok && p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\r', end - p));
        if (!lineEnd)
            lineEnd = end;
        int n = 0;
        const char* f = p;
        for (const char* c = p;; ++c) {
            if (c == lineEnd || *c == '\t') {
                if (n < 40) {
                    fields[n] = f;
                    lengths[n] = int(c - f);
                }
                ++n;
                f = c + 1;
                if (c == lineEnd)
                    break;
            }
        }
        if (n == 1 && fields[0][0] == '[') {
            table = lengths[0] == 10 ? 0 : lengths[0] == 7 ? 1 : lengths[0] == 5 ? 2 : -1;
        } else if (table >= 0) {
            sqlite3_stmt* s = st[table];
            sqlite3_reset(s);
            const int skip = table == 2 ? 0 : 1; // rooms and tenancies: their own identity is not inserted
            for (int c = skip; c < n; ++c) {
                if (c == skip && table > 0) {
                    const long long old = std::strtoll(fields[c], nullptr, 10);
                    const auto& ids = newIds[table - 1];
                    sqlite3_bind_int64(s, 1, old >= 0 && old < qint64(ids.size()) ? ids[old] : -1);
                } else {
                    sqlite3_bind_text(s, c - skip + 1, fields[c], lengths[c], SQLITE_STATIC);
                }
            }
            ok = sqlite3_step(s) == SQLITE_DONE;
            if (table < 2) {
                const long long old = std::strtoll(fields[0], nullptr, 10);
                if (qint64(newIds[table].size()) <= old)
                    newIds[table].resize(old + 1, -1);
                newIds[table][old] = sqlite3_last_insert_rowid(db);
            }
        }
        p = lineEnd + 2; // CR LF
    }
    for (sqlite3_stmt* s : st)
        sqlite3_finalize(s);
    return ok && sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void BM_BareImport(benchmark::State& state)
{
    timeImports(
        state,
        [](const QString& copy) {
            return std::unique_ptr<sqlite3, int (*)(sqlite3*)>(zuke::bench::openTuned(copy), &sqlite3_close);
        },
        [](sqlite3& db, const QString& file) {
            return bareImport(&db, file) ? QString() : QStringLiteral("bare import failed");
        });
}
BENCHMARK(BM_BareImport)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The import as the window and zukectl run it: the copy of the current data written first, then the import.
void BM_ImportWithBackup(benchmark::State& state)
{
    timeImports(state, openProgramCopy, [](zuke::Database& db, const QString& file) {
        zuke::PeiZhi settings;
        if (!zuke::LoadPeiZhi(db, settings))
            return QStringLiteral("settings unreadable");
        const zuke::ImportBackup backup =
            zuke::backUpBeforeImport(db, settings, db.path(), QDateTime::currentDateTime(), file);
        if (!backup.ok)
            return backup.text;
        const zuke::ImportOutcome outcome = zuke::ImportFromFile(db, file);
        return outcome.ok ? QString() : outcome.text;
    });
}
BENCHMARK(BM_ImportWithBackup)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Its bare reference: the bare export loop, then the bare import loop; the copy must hold every row.
void BM_BareImportWithBackup(benchmark::State& state)
{
    const qint64 rows = rowsOf(int(state.range(0)));
    const QByteArray copyPath = folder().filePath(QStringLiteral("bare_backup.txt")).toUtf8();
    timeImports(
        state,
        [](const QString& copy) {
            return std::unique_ptr<sqlite3, int (*)(sqlite3*)>(zuke::bench::openTuned(copy), &sqlite3_close);
        },
        [&](sqlite3& db, const QString& file) {
            if (bareExportTo(&db, copyPath.constData()) != rows)
                return QStringLiteral("bare copy failed");
            return bareImport(&db, file) ? QString() : QStringLiteral("bare import failed");
        });
}
BENCHMARK(BM_BareImportWithBackup)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace
