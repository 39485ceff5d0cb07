// The queue tick and the recording of an outcome on a large queue and history, beside the bare statements
// they run.
#include "bench_fixture.h"

#include "core/database.h"
#include "core/schema.h"
#include "sms/com_port.h"
#include "sms/send_engine.h"
#include "sms/sms_clock.h"
#include "sms/sms_store.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlcipher/sqlite3.h>

#include <memory>

namespace {

const QString kKey = QStringLiteral("418306");
const int kQueued = 10000;
const int kHistory = 100000;
const QDateTime kNow(QDate(2026, 3, 5), QTime(10, 0));

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString tel(int i)
{
    return QStringLiteral("138%1").arg(10000000 + i % 3000, 8, 10, QLatin1Char('0'));
}

QString content(int i)
{
    return QStringLiteral("【物业】张三先生您好,您租住的A%1的房租已到期,请于2026-03-%2前缴纳,谢谢!")
        .arg(i % 3000)
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
}

// 10,000 queued messages and 100,000 history rows (one in ten a failure or a cancellation) for 3,000
// numbers, built once; each benchmark works on its own copy.
QString fixture()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    const QString file = folder().filePath(QStringLiteral("sms.mdb"));
    zuke::Database db;
    if (!zuke::createDatabaseFile(file, kKey) || !db.open(file, kKey) || !db.begin())
        return {};
    zuke::Statement hist = db.prepare(QStringLiteral(
        "INSERT INTO dxhistory (datSdDate, strType, CzID, intFeeType, datFeeQujian, strRoomNo, strTitle, strTel, "
        "strContent, intDxNum, strStatus, strFor) VALUES (?, ?, ?, 1, ?, ?, '张三', ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kHistory; ++i) {
        const bool failed = i % 10 == 0;
        hist.reset();
        hist.bind(1, zuke::smsDateTimeText(kNow.addSecs(-60 * (kHistory - i))));
        hist.bind(2, zuke::reminderSmsType());
        hist.bind(3, i % 3000);
        hist.bind(4, QDate(2026, 1, 1).addDays(i % 400).toString(Qt::ISODate));
        hist.bind(5, QStringLiteral("A%1").arg(i % 3000));
        hist.bind(6, tel(i));
        hist.bind(7, content(i));
        hist.bind(8, failed ? 0 : 1);
        hist.bind(9, failed ? zuke::smsFailedStatus() : zuke::smsSentStatus());
        hist.bind(10, failed ? QStringLiteral("短信发送异常") : QString());
        if (!hist.exec())
            return {};
    }
    for (int i = 0; i < kQueued; ++i) {
        zuke::DxQueueItem item;
        item.czID = i % 3000;
        item.intFeeType = 1;
        item.datFeeQujian = QDate(2026, 3, 31);
        item.strType = zuke::reminderSmsType();
        item.strRoomNo = QStringLiteral("A%1").arg(i % 3000);
        item.strTitle = QStringLiteral("张三");
        item.strTel = tel(i);
        item.strContent = content(i).mid(4);
        if (!zuke::AddDxStack(db, item, kNow))
            return {};
    }
    if (!db.commit())
        return {};
    path = file;
    return path;
}

QString workingCopy(const char* name)
{
    const QString source = fixture();
    if (source.isEmpty())
        return {};
    const QString copy = folder().filePath(QString::fromLatin1(name) + QStringLiteral(".mdb"));
    QFile::remove(copy);
    return QFile::copy(source, copy) ? copy : QString();
}

// A working copy on a bare connection keyed as the program keys it (4 KiB pages, or the file does not read);
// null when that fails.
sqlite3* openBare(const char* name)
{
    const QString path = workingCopy(name);
    return path.isEmpty() ? nullptr : zuke::bench::openTuned(path);
}

class FixedClock : public zuke::SmsClock
{
public:
    explicit FixedClock(const QDateTime& at) : at_(at) {}
    QDateTime now() const override { return at_; }
    qint64 tickMs() const override { return 0; }

private:
    QDateTime at_;
};

// A port that is never used: the benchmarks stop before the engine writes anything.
class NoPort : public zuke::ComPort
{
public:
    bool OpenCom(const QString&) override { return false; }
    void CloseCom() override {}
    bool isOpen() const override { return false; }
    void PurgeCom(bool, bool) override {}
    bool WriteCom(const QString&) override { return false; }
    bool writePending() const override { return false; }
};

struct EngineRig
{
    zuke::Database db;
    NoPort port;
    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<zuke::SendEngine> engine;

    bool open(const char* name, const QDateTime& now, int dayLimit)
    {
        const QString path = workingCopy(name);
        if (path.isEmpty() || !db.open(path, kKey))
            return false;
        clock = std::make_unique<FixedClock>(now);
        engine = std::make_unique<zuke::SendEngine>(db, port, *clock);
        zuke::PeiZhi settings;
        settings.DxUserFlag = QStringLiteral("1");
        settings.DxTail = QStringLiteral("物业");
        settings.DxDayLim = qint16(dayLimit);
        settings.DxStackKeep = 3;
        engine->setSettings(settings);
        engine->StartDxEngine();
        engine->StopDxEngine(); // the benchmark calls the tick itself
        return true;
    }
};

// The tick that finds the head of the queue held by the day's quota: it reads the head and the day's count,
// splits the text and hands out nothing, so it repeats unchanged. Taking the head costs the same reads.
void BM_QueueTickQuotaHeld(benchmark::State& state)
{
    EngineRig rig;
    if (!rig.open("held", kNow, 0)) {
        state.SkipWithError("fixture failed");
        return;
    }
    for (auto _ : state)
        rig.engine->queueTick();
    if (!rig.engine->isIdle() || zuke::GetDxStackCount(rig.db) != kQueued)
        state.SkipWithError("the tick handed a message out");
}
BENCHMARK(BM_QueueTickQuotaHeld)->Unit(benchmark::kMicrosecond);

// The tick that finds the head expired: a history row (looked up among 100,000, then added) and the removal.
void BM_QueueTickExpires(benchmark::State& state)
{
    EngineRig rig;
    if (!rig.open("expires", kNow.addDays(10), 100)) {
        state.SkipWithError("fixture failed");
        return;
    }
    for (auto _ : state)
        rig.engine->queueTick();
    if (zuke::GetDxStackCount(rig.db) != kQueued - qint64(state.iterations()))
        state.SkipWithError("an entry was not expired");
}
BENCHMARK(BM_QueueTickExpires)->Unit(benchmark::kMicrosecond)->Iterations(5000);

// The same reads as the held tick on the bare C interface, prepared once.
void BM_BareHeadAndCount(benchmark::State& state)
{
    sqlite3* db = openBare("bare_head");
    if (!db) {
        state.SkipWithError("fixture failed");
        return;
    }
    sqlite3_stmt* head = nullptr;
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT StackId, datSendTime, czID, intFeeType, datFeeQujian, strType, strRoomNo, strTitle, "
                       "strTel, strContent FROM SjDxStack ORDER BY StackId LIMIT 1",
                       -1, &head, nullptr);
    sqlite3_prepare_v2(db, "SELECT datDay, lngNums FROM SjDxHaveSend WHERE Id = ?", -1, &count, nullptr);
    for (auto _ : state) {
        sqlite3_reset(head);
        if (sqlite3_step(head) != SQLITE_ROW) {
            state.SkipWithError("no head");
            break;
        }
        benchmark::DoNotOptimize(sqlite3_column_text(head, 9));
        sqlite3_reset(count);
        sqlite3_bind_int(count, 1, 1);
        if (sqlite3_step(count) == SQLITE_ERROR) {
            state.SkipWithError("no count");
            break;
        }
        benchmark::DoNotOptimize(sqlite3_column_int64(count, 1));
        // Done with both, as the tick is: the read transaction ends with them.
        sqlite3_reset(head);
        sqlite3_reset(count);
    }
    sqlite3_finalize(head);
    sqlite3_finalize(count);
    sqlite3_close_v2(db);
}
BENCHMARK(BM_BareHeadAndCount)->Unit(benchmark::kMicrosecond);

// The writes of an expiring tick on the bare C interface, prepared once: one history row added and the
// head removed in one transaction. Its time is mostly the disk's sync at the commit.
void BM_BareExpiryWrite(benchmark::State& state)
{
    sqlite3* db = openBare("bare_expiry");
    if (!db) {
        state.SkipWithError("fixture failed");
        return;
    }
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO dxhistory (datSdDate, strType, CzID, intFeeType, datFeeQujian, strRoomNo, "
                       "strTitle, strTel, strContent, intDxNum, strStatus, strFor) VALUES ('2026-03-15 10:00:00', "
                       "'欠费短信', 7, 1, '2026-03-31', 'A7', '张三', ?, ?, 0, '取消发送', '手机短信发送时间过期')",
                       -1, &insert, nullptr);
    sqlite3_prepare_v2(db, "DELETE FROM SjDxStack WHERE StackId = ?", -1, &remove, nullptr);
    qint64 stackId = 1;
    for (auto _ : state) {
        const QByteArray t = tel(int(stackId)).toUtf8();
        const QByteArray c = content(int(stackId)).toUtf8();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, t.constData(), int(t.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, c.constData(), int(c.size()), SQLITE_STATIC);
        bool ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(remove);
        sqlite3_bind_int64(remove, 1, stackId++);
        // The head goes, as the tick removes it.
        ok = ok && sqlite3_step(remove) == SQLITE_DONE && sqlite3_changes(db) == 1;
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK || !ok) {
            state.SkipWithError("the expiry was not written");
            break;
        }
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(remove);
    sqlite3_close_v2(db);
}
BENCHMARK(BM_BareExpiryWrite)->Unit(benchmark::kMicrosecond)->Iterations(5000);

zuke::DxHistRecord failedReminder(int i)
{
    zuke::DxHistRecord r;
    r.strType = zuke::reminderSmsType();
    r.CzID = i % 3000;
    r.intFeeType = 1;
    r.datFeeQujian = QDate(2026, 1, 1).addDays(i % 400);
    r.strRoomNo = QStringLiteral("A%1").arg(i % 3000);
    r.strTitle = QStringLiteral("张三");
    r.strTel = tel(i);
    r.strContent = content(i);
    r.strStatus = zuke::smsFailedStatus();
    r.strFor = QStringLiteral("短信发送异常");
    return r;
}

// SaveDxHist for a message that failed before (found among 100,000 rows and brought up to date; arg 0) and
// for a new one (looked for, not found, added; arg 1).
void BM_SaveDxHist(benchmark::State& state)
{
    const bool fresh = state.range(0) == 1;
    zuke::Database db;
    const QString path = workingCopy(fresh ? "save_new" : "save_again");
    if (path.isEmpty() || !db.open(path, kKey)) {
        state.SkipWithError("fixture failed");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        zuke::DxHistRecord r = failedReminder(i * 10 % kHistory); // every tenth history row is a failure
        if (fresh)
            r.strContent += QString::number(i);
        if (!zuke::SaveDxHist(db, r, kNow).isEmpty()) {
            state.SkipWithError("history not written");
            break;
        }
        ++i;
    }
    if (!fresh && zuke::GetDxStackCount(db) != kQueued) // nothing else touched
        state.SkipWithError("queue changed");
}
BENCHMARK(BM_SaveDxHist)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The history lookup alone on the bare C interface, prepared once, with the index (arg 1) and without (arg 0):
// without it every outcome reads all 100,000 rows.
void BM_BareFindDxHist(benchmark::State& state)
{
    const bool indexed = state.range(0) == 1;
    sqlite3* db = openBare(indexed ? "find_indexed" : "find_plain");
    if (!db) {
        state.SkipWithError("fixture failed");
        return;
    }
    if (!indexed)
        sqlite3_exec(db, "DROP INDEX dxhistory_strTel", nullptr, nullptr, nullptr);
    sqlite3_stmt* find = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Id FROM dxhistory WHERE strType = ? AND CzID = ? AND intFeeType = ? AND "
                       "datFeeQujian = ? AND strRoomNo = ? AND strTitle = ? AND strTel = ? AND strContent = ? AND "
                       "intDxNum = ? AND strStatus <> ? LIMIT 1",
                       -1, &find, nullptr);
    int i = 0;
    for (auto _ : state) {
        const zuke::DxHistRecord r = failedReminder(i++ * 10 % kHistory);
        const QByteArray texts[] = {r.strType.toUtf8(),   r.datFeeQujian.toString(Qt::ISODate).toUtf8(),
                                    r.strRoomNo.toUtf8(), r.strTitle.toUtf8(),
                                    r.strTel.toUtf8(),    r.strContent.toUtf8(),
                                    r.strStatus.toUtf8()};
        sqlite3_reset(find);
        sqlite3_bind_text(find, 1, texts[0].constData(), int(texts[0].size()), SQLITE_STATIC);
        sqlite3_bind_int64(find, 2, r.CzID);
        sqlite3_bind_int(find, 3, r.intFeeType);
        sqlite3_bind_text(find, 4, texts[1].constData(), int(texts[1].size()), SQLITE_STATIC);
        sqlite3_bind_text(find, 5, texts[2].constData(), int(texts[2].size()), SQLITE_STATIC);
        sqlite3_bind_text(find, 6, texts[3].constData(), int(texts[3].size()), SQLITE_STATIC);
        sqlite3_bind_text(find, 7, texts[4].constData(), int(texts[4].size()), SQLITE_STATIC);
        sqlite3_bind_text(find, 8, texts[5].constData(), int(texts[5].size()), SQLITE_STATIC);
        sqlite3_bind_int(find, 9, 0);
        const QByteArray sent = zuke::smsSentStatus().toUtf8();
        sqlite3_bind_text(find, 10, sent.constData(), int(sent.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(find) != SQLITE_ROW) {
            state.SkipWithError("earlier failure not found");
            break;
        }
        sqlite3_reset(find);
    }
    sqlite3_finalize(find);
    sqlite3_close_v2(db);
}
BENCHMARK(BM_BareFindDxHist)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
