// Start-up cost on a large database: the hold on the database, the in-place compaction with its backup copy,
// open and settings load, beside the bare SQLCipher work the compaction is built on (a VACUUM of the file
// and a sqlcipher_export into the backup copy).
#include "bench_fixture.h"

#include "core/database.h"
#include "core/database_lock.h"
#include "core/peizhi.h"
#include "core/startup.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlcipher/sqlite3.h>

namespace {

const QString kKey = QStringLiteral("418306");

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

void BM_StartUp(benchmark::State& state)
{
    const QString path = zuke::bench::makeBenchDatabase(folder().path());
    if (path.isEmpty()) {
        state.SkipWithError("fixture failed");
        return;
    }
    for (auto _ : state) {
        zuke::DatabaseLock lock;
        if (lock.tryLock(path) != zuke::DatabaseLock::Result::Held ||
            zuke::CompactMdb(path, kKey) != zuke::CompactOutcome::Compacted) {
            state.SkipWithError("compaction failed");
            return;
        }
        zuke::Database db;
        zuke::PeiZhi rec;
        if (!zuke::OpenMdb(db, path, kKey) || !zuke::LoadPeiZhi(db, rec)) {
            state.SkipWithError("start-up failed");
            return;
        }
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

void BM_BareSqlcipherExport(benchmark::State& state)
{
    const QString path = zuke::bench::makeBenchDatabase(folder().path());
    const QByteArray file = path.toUtf8();
    const QByteArray target = (folder().path() + QStringLiteral("/bare_tmp.mdb")).toUtf8();
    const QByteArray key = kKey.toUtf8();
    for (auto _ : state) {
        QFile::remove(QString::fromUtf8(target));
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_key(db, key.constData(), key.size());
        const QByteArray sql =
            "ATTACH DATABASE '" + target + "' AS c KEY '" + key + "'; SELECT sqlcipher_export('c'); DETACH DATABASE c;";
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            state.SkipWithError("export failed");
            return;
        }
        sqlite3_close(db);
    }
}
BENCHMARK(BM_BareSqlcipherExport)->Unit(benchmark::kMillisecond);

// The compaction proper: VACUUM on the keyed file, nothing else.
void BM_BareVacuum(benchmark::State& state)
{
    const QString path = zuke::bench::makeBenchDatabase(folder().path());
    const QByteArray file = path.toUtf8();
    const QByteArray key = kKey.toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_key(db, key.constData(), key.size());
        if (sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            state.SkipWithError("vacuum failed");
            return;
        }
        sqlite3_close(db);
    }
}
BENCHMARK(BM_BareVacuum)->Unit(benchmark::kMillisecond);

} // namespace
