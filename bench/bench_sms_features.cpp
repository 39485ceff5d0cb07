// The reminder scan over 2,000 current tenancies and the history list and window over 100,000 rows, each beside
// the bare SQL it runs (prepare, bind, step, read, finalize on the raw handle).
#include "bench_fixture.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/peizhi.h"
#include "core/session.h"
#include "sms/arrears_reminders.h"
#include "sms/group_sms.h"
#include "sms/sms_history_model.h"
#include "sms/sms_history_window.h"
#include "sms/sms_store.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <sqlcipher/sqlite3.h>

#include <array>
#include <memory>
#include <vector>

namespace {

const QString kKey = QStringLiteral("418306");
const int kHistoryRows = 100000;
const int kQueuedRows = 10000;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Its own copy of the 2,000-room database (whose current tenancies began in 2022, monthly, on the 1st).
bool openCopy(zuke::Database& db, const char* name)
{
    const QString source = zuke::bench::makeBenchDatabase(folder().path());
    const QString copy = folder().filePath(QString::fromLatin1(name) + QStringLiteral(".mdb"));
    QFile::remove(copy);
    return !source.isEmpty() && QFile::copy(source, copy) && db.open(copy, kKey);
}

zuke::PeiZhi reminderSettings(zuke::Database& db)
{
    zuke::PeiZhi p;
    zuke::LoadPeiZhi(db, p);
    p.intDxCharge = 1;
    p.intDxPassDays = -3;
    p.intDxEndDays = 5;
    p.intHaveShui = p.intHaveDian = p.intHaveMei = p.intHaveOther = 1;
    p.DxSendTime = QStringLiteral("08:00");
    return p;
}

// 0: nothing due (mid-month: the periods end on the last day); 1: every tenancy due with its message already
// queued by an earlier scan (every minute of the window); 2: the window's first scan, queuing 2,000 messages;
// 3: as 1 with 10,000 reminders waiting (8,000 of earlier periods not sent yet).
const QDateTime kMidMonth(QDate(2026, 3, 12), QTime(10, 0));
const QDateTime kInWindow(QDate(2026, 3, 30), QTime(10, 0));

bool fillQueue(zuke::Database& db, int rows, bool reminders);

void BM_ReminderScan(benchmark::State& state)
{
    zuke::Database db;
    if (!openCopy(db, "scan") || (state.range(0) == 3 && !fillQueue(db, 8000, true))) {
        state.SkipWithError("fixture failed");
        return;
    }
    const zuke::PeiZhi p = reminderSettings(db);
    const QDateTime now = state.range(0) ? kInWindow : kMidMonth;
    const qsizetype queued = zuke::ProcDx(db, p, now).queued.size();
    for (auto _ : state) {
        if (state.range(0) == 2) {
            state.PauseTiming();
            zuke::ClearDxStackFromMdb(db);
            state.ResumeTiming();
        }
        const zuke::ReminderScan scan = zuke::ProcDx(db, p, now);
        benchmark::DoNotOptimize(scan.queued.size());
        // Once queued, a message is not queued again.
        if (state.range(0) != 2 && !scan.queued.isEmpty()) {
            state.SkipWithError("a waiting message was queued again");
            break;
        }
    }
    state.counters["queued"] = double(queued);
    state.counters["waiting"] = double(zuke::GetDxStackCount(db));
}
BENCHMARK(BM_ReminderScan)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// What the scan reads of the queue once per scan: the waiting reminders (10,000), filed for the look-ups.
void BM_QueuedRemindersLoad(benchmark::State& state)
{
    zuke::Database db;
    if (!openCopy(db, "queued") || !fillQueue(db, kQueuedRows, true)) {
        state.SkipWithError("fixture failed");
        return;
    }
    for (auto _ : state) {
        zuke::QueuedReminders waiting;
        if (!waiting.load(db)) {
            state.SkipWithError("the queue was not read");
            break;
        }
    }
}
BENCHMARK(BM_QueuedRemindersLoad)->Unit(benchmark::kMillisecond);

// Its statement on the raw handle, every column read.
void BM_BareQueuedReminders(benchmark::State& state)
{
    zuke::Database db;
    if (!openCopy(db, "bare_queued") || !fillQueue(db, kQueuedRows, true)) {
        state.SkipWithError("fixture failed");
        return;
    }
    const QByteArray type = zuke::reminderSmsType().toUtf8();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db.handle(),
                           "SELECT czID, intFeeType, datFeeQujian, strType, strRoomNo, strTitle, strTel, strContent "
                           "FROM SjDxStack WHERE strType = ?",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, type.constData(), int(type.size()), SQLITE_STATIC);
        rows = 0;
        size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            bytes += size_t(sqlite3_column_int64(st, 0) + sqlite3_column_int64(st, 1));
            for (int c = 2; c < 8; ++c)
                bytes += size_t(sqlite3_column_bytes(st, c)) + (sqlite3_column_text(st, c) != nullptr);
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
        if (rows != kQueuedRows) {
            state.SkipWithError("the bare query read another number of rows");
            break;
        }
    }
}
BENCHMARK(BM_BareQueuedReminders)->Unit(benchmark::kMillisecond);

// A group message to every current tenant (2,000) queued from the group panel's list.
QVector<zuke::GroupRecipient> everyTenant(zuke::Database& db)
{
    QVector<zuke::GroupRecipient> rooms;
    zuke::Statement st = db.prepare(
        QStringLiteral("SELECT f.fjNo, c.czName, c.czTel FROM fangjian AS f INNER JOIN ChuZu AS c ON f.fjID = c.fjID1 "
                       "WHERE c.czFlag = '1' ORDER BY f.fjNo"));
    while (st.next())
        rooms.append({st.text(0), st.text(1) + QStringLiteral("(先生)"), st.text(2)});
    return rooms;
}

const QString kGroupText = QStringLiteral("{承租人}您好,本周六上午九点至十二点停水,请提前储水。{房间号}物业");

void BM_GroupSend(benchmark::State& state)
{
    zuke::Database db;
    if (!openCopy(db, "group")) {
        state.SkipWithError("fixture failed");
        return;
    }
    const QVector<zuke::GroupRecipient> rooms = everyTenant(db);
    for (auto _ : state) {
        state.PauseTiming();
        zuke::ClearDxStackFromMdb(db);
        state.ResumeTiming();
        const zuke::GroupSend sent = zuke::queueGroupSms(db, kGroupText, rooms, {}, kInWindow);
        if (sent.failed || sent.queued != 2000) {
            state.SkipWithError("the group was not queued");
            break;
        }
    }
    state.counters["queued"] = double(zuke::GetDxStackCount(db));
}
BENCHMARK(BM_GroupSend)->Unit(benchmark::kMillisecond);

// Its inserts on the raw handle: one statement prepared once, the 2,000 texts made beforehand, one transaction.
void BM_BareGroupInsert(benchmark::State& state)
{
    zuke::Database db;
    if (!openCopy(db, "bare_group")) {
        state.SkipWithError("fixture failed");
        return;
    }
    std::vector<std::array<QByteArray, 4>> rows;
    for (const zuke::GroupRecipient& r : everyTenant(db))
        rows.push_back({r.roomNo.toUtf8(), zuke::groupTitleOf(r.tenant).toUtf8(), r.tel.toUtf8(),
                        zuke::groupContentFor(kGroupText, r).toUtf8()});
    sqlite3* h = db.handle();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO SjDxStack (datSendTime, czID, intFeeType, datFeeQujian, strType, strRoomNo, "
                       "strTitle, strTel, strContent) VALUES ('2026-03-30 10:00:00', -1, 0, '2000-01-01', ?, ?, ?, "
                       "?, ?)",
                       -1, &st, nullptr);
    const QByteArray type = zuke::groupSmsType().toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        zuke::ClearDxStackFromMdb(db);
        state.ResumeTiming();
        bool ok = sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const auto& r : rows) {
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, type.constData(), int(type.size()), SQLITE_STATIC);
            for (int c = 0; c < 4; ++c)
                sqlite3_bind_text(st, c + 2, r[c].constData(), int(r[c].size()), SQLITE_STATIC);
            ok = ok && sqlite3_step(st) == SQLITE_DONE;
        }
        if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK || !ok || rows.size() != 2000) {
            state.SkipWithError("the bare inserts failed");
            break;
        }
    }
    sqlite3_finalize(st);
    state.counters["queued"] = double(zuke::GetDxStackCount(db));
}
BENCHMARK(BM_BareGroupInsert)->Unit(benchmark::kMillisecond);

// The statement the scan is built on, every row read, nothing computed.
void BM_BareTenancyQuery(benchmark::State& state)
{
    zuke::Database db;
    if (!openCopy(db, "bare_scan")) {
        state.SkipWithError("fixture failed");
        return;
    }
    const char* sql =
        "SELECT c.czID, f.fjNo, c.czName, c.czSex, c.czTel, c.czStart, c.czZjUnit, c.czShuiUnit, c.czDianUnit, "
        "c.czMeiUnit, c.czOtherUnit, c.czDxZujin, c.czDxShui, c.czDxDian, c.czDxMei, c.czDxOther "
        "FROM fangjian AS f INNER JOIN ChuZu AS c ON f.fjID = c.fjID1 WHERE c.czFlag = ? ORDER BY c.czID";
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db.handle(), sql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, "1", 1, SQLITE_STATIC);
        rows = 0;
        size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 1; c < 16; ++c)
                bytes += size_t(sqlite3_column_bytes(st, c)) + (sqlite3_column_text(st, c) != nullptr);
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
        // Every current tenancy, as the scan reads them.
        if (rows != 2000) {
            state.SkipWithError("the bare query read another number of tenancies");
            break;
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_BareTenancyQuery)->Unit(benchmark::kMillisecond);

// Fills the queue with `rows` reminders (of as many tenancies as there are, for earlier periods, so a scan does
// not count them as this period's), or group messages, queued a minute apart before 2026-03-05 10:00.
bool fillQueue(zuke::Database& db, int rows, bool reminders)
{
    zuke::Statement fill = db.prepare(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
        "INSERT INTO SjDxStack (datSendTime, czID, intFeeType, datFeeQujian, strType, strRoomNo, strTitle, strTel, "
        "strContent) "
        "SELECT datetime('2026-03-05 10:00:00', printf('-%d minutes', ? - i)), CASE WHEN ? THEN i % 2000 ELSE -1 END, "
        "1, CASE WHEN ? THEN date('2025-12-31', printf('-%d months', i / 2000)) ELSE '2000-01-01' END, ?, "
        "'1-' || (i % 2000), '租户' || (i % 2000), '139' || printf('%08d', i % 2000), "
        "'租户' || (i % 2000) || '先生您好,您租住的房间的房租已到期,请于2026-04-05前缴纳,谢谢!' FROM n"));
    fill.bind(1, rows);
    fill.bind(2, rows);
    fill.bind(3, reminders ? 1 : 0);
    fill.bind(4, reminders ? 1 : 0);
    fill.bind(5, reminders ? zuke::reminderSmsType() : zuke::groupSmsType());
    return fill.exec() && zuke::GetDxStackCount(db) >= rows;
}

// 100,000 history rows over the last 100,000 minutes, one in ten a failure, the texts as long as a reminder; and
// 10,000 group messages waiting in the queue.
bool openHistory(zuke::Database& db)
{
    if (!openCopy(db, "history") || !fillQueue(db, kQueuedRows, false))
        return false;
    zuke::Statement fill = db.prepare(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
        "INSERT INTO dxhistory (datSdDate, strType, CzID, intFeeType, datFeeQujian, strRoomNo, strTitle, strTel, "
        "strContent, intDxNum, strStatus, strFor) "
        "SELECT datetime('2026-03-05 10:00:00', printf('-%d minutes', 100000 - i)), ?, i % 2000, 1, '2026-03-31', "
        "'1-' || (i % 2000), '租户' || (i % 2000), '139' || printf('%08d', i % 2000), "
        "'【物业】租户' || (i % 2000) || '先生您好,您租住的房间的房租已到期,请于2026-04-05前缴纳,谢谢!', "
        "CASE WHEN i % 10 = 0 THEN 0 ELSE 1 END, CASE WHEN i % 10 = 0 THEN ? ELSE ? END, '' FROM n"));
    fill.bind(1, zuke::reminderSmsType());
    fill.bind(2, zuke::smsFailedStatus());
    fill.bind(3, zuke::smsSentStatus());
    return fill.exec();
}

const QDate kToday(2026, 3, 5);

// Opening (or refreshing) the list: the query, then the rows a window shows first.
void BM_HistoryModel(benchmark::State& state)
{
    zuke::Database db;
    if (!openHistory(db)) {
        state.SkipWithError("fixture failed");
        return;
    }
    zuke::DxHistModel model(db);
    // 0 all, 1 the failures, 2 the group messages (none), 3 the reminders sent.
    zuke::DxHistFilter filter;
    if (state.range(0) == 1)
        filter.status = zuke::smsFailedStatus();
    if (state.range(0) == 2)
        filter.type = zuke::groupSmsType();
    if (state.range(0) == 3) {
        filter.type = zuke::reminderSmsType();
        filter.status = zuke::smsSentStatus();
    }
    for (auto _ : state) {
        model.query(filter, kToday);
        for (int row = 0; row < 40 && row < model.rowCount(); ++row)
            benchmark::DoNotOptimize(model.index(row, zuke::DxHistModel::Content).data());
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_HistoryModel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The statement under it: the identities in sending order.
void BM_BareHistoryIds(benchmark::State& state)
{
    zuke::Database db;
    if (!openHistory(db)) {
        state.SkipWithError("fixture failed");
        return;
    }
    const char* sql = "SELECT Id FROM dxhistory WHERE datSdDate >= ? AND datSdDate < ? ORDER BY datSdDate, Id";
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db.handle(), sql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, "2011-01-01 00:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "2026-03-06 00:00:00", -1, SQLITE_STATIC);
        rows = 0;
        sqlite3_int64 sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_int64(st, 0);
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
        // Every history row, as the unfiltered list reads them.
        if (rows != kHistoryRows) {
            state.SkipWithError("the bare query read another number of rows");
            break;
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_BareHistoryIds)->Unit(benchmark::kMillisecond);

// Scrolling: a page of rows not read before.
void BM_HistoryScroll(benchmark::State& state)
{
    zuke::Database db;
    if (!openHistory(db)) {
        state.SkipWithError("fixture failed");
        return;
    }
    zuke::DxHistModel model(db);
    model.query({}, kToday);
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.clear(); // forgets the pages read
        model.query({}, kToday);
        state.ResumeTiming();
        benchmark::DoNotOptimize(model.index(row, zuke::DxHistModel::Content).data());
        row = (row + 7919) % model.rowCount();
    }
}
BENCHMARK(BM_HistoryScroll)->Unit(benchmark::kMillisecond);

// The history database with the program's session on it, the clock at the newest row's day. False (the benchmark
// skipped) when it cannot be made.
bool openHistorySession(zuke::Session& session, benchmark::State& state)
{
    if (!openHistory(session.db()) || !session.loadSettings()) {
        state.SkipWithError("fixture failed");
        return false;
    }
    zuke::Clock::setNow(QDateTime(kToday, QTime(10, 0)));
    return true;
}

// Opening the history window: the lists read, the window built and shown, the history list's first rows painted.
void BM_HistoryWindowOpen(benchmark::State& state)
{
    zuke::Database db;
    zuke::Session session(db);
    if (!openHistorySession(session, state))
        return;
    int rows = 0;
    int queued = 0;
    for (auto _ : state) {
        auto w = std::make_unique<zuke::frmDxHist>(session);
        w->show();
        QApplication::processEvents();
        auto* list = w->findChild<QTreeView*>(QStringLiteral("ListView1"));
        auto* queue = w->findChild<QTreeView*>(QStringLiteral("ListView2"));
        list->viewport()->repaint();
        queue->viewport()->repaint();
        rows = list->model()->rowCount();
        queued = queue->model()->rowCount();
        state.PauseTiming();
        w.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    zuke::Clock::reset();
    state.counters["rows"] = rows;
    state.counters["queued"] = queued;
    if (rows != kHistoryRows || queued != kQueuedRows)
        state.SkipWithError("the window did not list every row");
}
BENCHMARK(BM_HistoryWindowOpen)->Unit(benchmark::kMillisecond);

// The 30-second refresh of the open window, the user half-way down the list with three rows selected (0) or with
// the whole list selected (1): both lists read again when something was written since, the selection and the
// scroll put back, the rows on screen painted. In 0 and 1 nothing was written since the last refresh; in 2 (three
// rows selected) the engine has sent the queue's head and recorded it, and one more message was queued.
void BM_HistoryWindowRefresh(benchmark::State& state)
{
    zuke::Database db;
    zuke::Session session(db);
    if (!openHistorySession(session, state))
        return;
    zuke::frmDxHist w(session);
    w.show();
    QApplication::processEvents();
    auto* list = w.findChild<QTreeView*>(QStringLiteral("ListView1"));
    list->scrollTo(list->model()->index(50000, 0), QAbstractItemView::PositionAtTop);
    if (state.range(0) == 1)
        list->selectAll();
    else
        for (int row : {50002, 50003, 50010})
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    auto* queue = w.findChild<QTreeView*>(QStringLiteral("ListView2"));
    queue->scrollTo(queue->model()->index(5000, 0), QAbstractItemView::PositionAtTop);
    auto* timer = w.findChild<QTimer*>(QStringLiteral("TimerRefresh"));
    zuke::Statement sent = db.prepare(QStringLiteral(
        "INSERT INTO dxhistory (datSdDate, strType, CzID, intFeeType, datFeeQujian, strRoomNo, strTitle, strTel, "
        "strContent, intDxNum, strStatus, strFor) SELECT '2026-03-05 10:00:00', strType, czID, intFeeType, "
        "datFeeQujian, strRoomNo, strTitle, strTel, strContent, 1, ?, '' FROM SjDxStack ORDER BY StackId LIMIT 1"));
    sent.bind(1, zuke::smsSentStatus());
    int recorded = 0;
    for (auto _ : state) {
        if (state.range(0) == 2) {
            state.PauseTiming();
            sent.reset();
            const bool ok =
                db.begin() && sent.exec() &&
                db.execute(
                    QStringLiteral("DELETE FROM SjDxStack WHERE StackId = (SELECT min(StackId) FROM SjDxStack)")) &&
                db.commit() &&
                zuke::queueGroupSms(db, kGroupText, {{"1-001", "租户", "13900000000"}}, {}, kInWindow).queued == 1;
            if (!ok) {
                state.SkipWithError("the engine's writes failed");
                break;
            }
            ++recorded;
            state.ResumeTiming();
        }
        QMetaObject::invokeMethod(timer, "timeout");
        list->viewport()->repaint();
        queue->viewport()->repaint();
    }
    state.counters["queued"] = queue->model()->rowCount();
    zuke::Clock::reset();
    state.counters["selected"] = double(list->selectionModel()->selectedRows().size());
    state.counters["top"] = list->indexAt(QPoint(0, 0)).row();
    state.counters["rows"] = list->model()->rowCount();
    if (list->model()->rowCount() != kHistoryRows + recorded)
        state.SkipWithError("the refresh did not list the recorded messages");
}
BENCHMARK(BM_HistoryWindowRefresh)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
