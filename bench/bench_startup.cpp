// Start-up cost on a large database up to a filled room list: the hold on the database, the in-place
// compaction with its backup copy, open, settings load and the room list, beside the bare SQLCipher work the
// compaction is built on (a VACUUM of the file and a sqlcipher_export into the backup copy) on a tuned bare
// connection (4 KiB pages, 64 MiB cache).
#include "bench_fixture.h"

#include "core/database.h"
#include "core/database_lock.h"
#include "core/peizhi.h"
#include "core/startup.h"
#include "rooms/room_listing.h"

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
        if (!zuke::OpenMdb(db, path, kKey) || !zuke::LoadPeiZhi(db, rec) ||
            !zuke::loadRoomList(db, zuke::SearchNone, QString(), rec, QDate(2026, 1, 1)).ok) {
            state.SkipWithError("start-up failed");
            return;
        }
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// The compaction proper and its backup copy: VACUUM on the keyed file, then sqlcipher_export into a new file.
void BM_BareCompaction(benchmark::State& state)
{
    const QString path = zuke::bench::makeBenchDatabase(folder().path());
    const QString target = folder().path() + QStringLiteral("/bare_tmp.mdb");
    const QByteArray sql = "VACUUM; ATTACH DATABASE '" + target.toUtf8() +
                           "' AS c KEY '418306'; PRAGMA c.cipher_page_size = 4096; PRAGMA c.cache_size = -65536; "
                           "SELECT sqlcipher_export('c'); DETACH DATABASE c;";
    for (auto _ : state) {
        // Made empty beforehand, as the compaction makes it (the connection does not create files).
        QFile::remove(target);
        QFile(target).open(QIODevice::WriteOnly);
        sqlite3* db = zuke::bench::openTuned(path);
        if (!db || sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            state.SkipWithError("compaction failed");
            return;
        }
        sqlite3_close(db);
    }
}
BENCHMARK(BM_BareCompaction)->Unit(benchmark::kMillisecond);

} // namespace
