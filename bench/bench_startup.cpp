// Start-up cost on a large database up to a filled room list: the hold on the database, the in-place
// compaction with its backup copy, open, settings load and the room list, beside the bare SQLCipher work the
// compaction is built on (a VACUUM of the file and a sqlcipher_export into the backup copy) on a tuned bare
// connection (4 KiB pages, 64 MiB cache); and the resident memory of the program started on it.
#include "bench_fixture.h"

#include "core/database.h"
#include "core/database_lock.h"
#include "core/peizhi.h"
#include "core/startup.h"
#include "rooms/room_listing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace {

const QString kKey = QStringLiteral("418306");

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// 2,000 or 8,000 rooms.
QString fixture(const benchmark::State& state)
{
    return zuke::bench::makeBenchDatabase(folder().path(), int(state.range(0)));
}

// Counters: what the process holds after start-up beyond what it held before (what the window would carry on
// with), and the peak of the run above it.
void BM_StartUp(benchmark::State& state)
{
    const QString path = fixture(state);
    if (path.isEmpty()) {
        state.SkipWithError("fixture failed");
        return;
    }
    qint64 kept = 0;
    qint64 peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        zuke::bench::resetPeakResident();
        const qint64 before = zuke::bench::residentKiB();
        state.ResumeTiming();
        // As the program starts: the connection that compacted goes on as the program's.
        zuke::DatabaseLock lock;
        zuke::Database db;
        if (lock.tryLock(path) != zuke::DatabaseLock::Result::Held ||
            zuke::CompactMdb(path, kKey, {}, &lock, &db) != zuke::CompactOutcome::Compacted || !db.isOpen()) {
            state.SkipWithError("compaction failed");
            return;
        }
        zuke::PeiZhi rec;
        if (!zuke::LoadPeiZhi(db, rec) ||
            !zuke::loadRoomList(db, zuke::SearchNone, QString(), rec, QDate(2026, 1, 1)).ok) {
            state.SkipWithError("start-up failed");
            return;
        }
        state.PauseTiming();
        kept = std::max(kept, zuke::bench::residentKiB() - before);
        peak = std::max(peak, zuke::bench::peakResidentKiB() - before);
        state.ResumeTiming();
    }
    state.counters["kept_MiB"] = double(kept) / 1024.0;
    state.counters["peak_MiB"] = double(peak) / 1024.0;
}
BENCHMARK(BM_StartUp)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The work the compaction is built on: a quick check and a VACUUM of the keyed file, a sqlcipher_export into a
// new file, that file synced and renamed over the backup.
void BM_BareCompaction(benchmark::State& state)
{
    const QString path = fixture(state);
    const QString target = folder().path() + QStringLiteral("/bare_tmp.mdb");
    const QString backup = folder().path() + QStringLiteral("/bare_bak.mdb");
    const QByteArray sql = "VACUUM; ATTACH DATABASE '" + target.toUtf8() +
                           "' AS c KEY '418306'; PRAGMA c.cipher_page_size = 4096; PRAGMA c.cache_size = -65536; "
                           "SELECT sqlcipher_export('c'); DETACH DATABASE c;";
    for (auto _ : state) {
        // Made empty beforehand, as the compaction makes it (the connection does not create files).
        QFile::remove(target);
        QFile(target).open(QIODevice::WriteOnly);
        sqlite3* db = zuke::bench::openTuned(path);
        sqlite3_stmt* check = nullptr;
        bool ok = db && sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                  sqlite3_step(check) == SQLITE_ROW &&
                  std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
        sqlite3_finalize(check);
        ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        const QByteArray file = QFile::encodeName(target);
        const int fd = ::open(file.constData(), O_RDONLY);
        ok = ok && fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        ok = ok && std::rename(file.constData(), QFile::encodeName(backup).constData()) == 0;
        // The copy holds every fee record, as the program's does.
        state.PauseTiming();
        sqlite3* copy = ok ? zuke::bench::openTuned(backup) : nullptr;
        sqlite3_stmt* count = nullptr;
        ok = copy && sqlite3_prepare_v2(copy, "SELECT count(*) FROM Fee", -1, &count, nullptr) == SQLITE_OK &&
             sqlite3_step(count) == SQLITE_ROW && sqlite3_column_int64(count, 0) == state.range(0) * 100;
        sqlite3_finalize(count);
        sqlite3_close(copy);
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("compaction failed");
            return;
        }
    }
}
BENCHMARK(BM_BareCompaction)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// CPU time (user and system, in clock ticks) a process has used so far; -1 when it cannot be read.
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command's name, which is in parentheses and may hold spaces: utime and stime are the
    // 12th and 13th of them.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

// The program itself started on the database (offscreen, its own empty settings folders): its resident memory
// once the main window is up and the program has gone idle (no CPU time used for half a second), and its peak.
// Arg 0 is a database without rooms: what the program holds without the data.
void BM_ZukeResident(benchmark::State& state)
{
    const QString path = fixture(state);
    const QString home = folder().filePath(QStringLiteral("home"));
    if (path.isEmpty() || !QDir().mkpath(home)) {
        state.SkipWithError("fixture failed");
        return;
    }
    qint64 resident = 0;
    qint64 peak = 0;
    for (auto _ : state) {
        QProcess zuke;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZUKE_DB_PASSWORD"), kKey);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home);
        zuke.setProcessEnvironment(env);
        zuke.setProcessChannelMode(QProcess::ForwardedChannels);
        zuke.start(QStringLiteral(ZUKE_PROGRAM), {path});
        if (!zuke.waitForStarted()) {
            state.SkipWithError("zuke did not start");
            return;
        }
        const qint64 pid = zuke.processId();
        QElapsedTimer waited;
        waited.start();
        qint64 used = -1;
        int idle = 0;
        while (idle < 5 && waited.elapsed() < 120000 && zuke.state() == QProcess::Running) {
            QThread::msleep(100);
            const qint64 now = cpuTicks(pid);
            idle = now == used ? idle + 1 : 0;
            used = now;
        }
        resident = zuke::bench::residentKiB(pid);
        peak = zuke::bench::peakResidentKiB(pid);
        const bool running = zuke.state() == QProcess::Running;
        zuke.kill();
        zuke.waitForFinished();
        if (!running || idle < 5 || resident == 0) {
            state.SkipWithError("zuke ended or never went idle");
            return;
        }
    }
    state.counters["rss_MiB"] = double(resident) / 1024.0;
    state.counters["peak_MiB"] = double(peak) / 1024.0;
}
BENCHMARK(BM_ZukeResident)->Arg(0)->Arg(2000)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
