// The fee statistics over one month and over all years on the large fixture, each beside the bare SQL
// that it needs (prepare, bind, step, read, finalize on the raw handle).
#include "bench_fixture.h"

#include "core/database.h"
#include "fees/fee_periods.h"
#include "fees/fee_statistics.h"
#include "fees/fee_totals.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlcipher/sqlite3.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

struct Range
{
    const char* start;
    const char* end;
    const char* after; // the day after the end: the statements take dates before it
};
const Range ranges[] = {{"2016-06-01", "2016-06-30", "2016-07-01"}, {"1900-01-01", "2099-12-31", "2100-01-01"}};

// The fixture of 2,000 rooms (200,000 fee records) or of 8,000 (800,000), opened once.
zuke::Database& benchDb(const benchmark::State& state)
{
    static QTemporaryDir dir;
    static std::map<int, std::unique_ptr<zuke::Database>> dbs;
    const int rooms = int(state.range(1));
    std::unique_ptr<zuke::Database>& db = dbs[rooms];
    if (!db) {
        db = std::make_unique<zuke::Database>();
        const QString path = zuke::bench::makeBenchDatabase(dir.path(), rooms);
        if (path.isEmpty() || !db->open(path, QStringLiteral("418306")))
            qFatal("benchmark database failed");
    }
    return *db;
}

// What every statistics benchmark must find: the money per kind over the range, read by the program.
std::array<double, 6> programTotals(const benchmark::State& state)
{
    const Range& r = ranges[state.range(0)];
    zuke::FeeKindTotals totals;
    if (!zuke::sumFeesByKind(benchDb(state), QString::fromLatin1(r.start), QString::fromLatin1(r.end), totals))
        qFatal("statistics failed");
    return totals.byKind;
}

// The kind of a fee type's stored text, as the program orders them.
int kindOf(const unsigned char* text)
{
    static const char* const kinds[] = {"房租", "水费", "电费", "煤费", "其它", "押金"};
    for (int k = 0; k < 6; ++k)
        if (text && std::strcmp(reinterpret_cast<const char*>(text), kinds[k]) == 0)
            return k;
    return -1;
}

void BM_FeeTotals(benchmark::State& state)
{
    zuke::Database& db = benchDb(state);
    const Range& r = ranges[state.range(0)];
    const QString start = QString::fromLatin1(r.start);
    const QString end = QString::fromLatin1(r.end);
    double sum = 0;
    for (auto _ : state) {
        zuke::FeeKindTotals totals;
        if (!zuke::sumFeesByKind(db, start, end, totals)) {
            state.SkipWithError("query failed");
            return;
        }
        // (Whole arrays only: the library's DoNotOptimize on a lone double can garble it with GCC.)
        benchmark::DoNotOptimize(totals.byKind);
        sum = totals.byKind[0];
    }
    // The month's rent, as a check that the figures are real.
    state.counters["rent"] = sum;
}

void BM_FeeTotalsBareSql(benchmark::State& state)
{
    sqlite3* handle = benchDb(state).handle();
    const Range& r = ranges[state.range(0)];
    const QByteArray sql = zuke::feeTotalsSql().toUtf8();
    std::array<double, 6> sums{};
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &st, nullptr);
        sqlite3_bind_text(st, 1, r.start, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, r.after, -1, SQLITE_STATIC);
        sums = {};
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int kind = kindOf(sqlite3_column_text(st, 0));
            if (kind >= 0)
                sums[kind] = sqlite3_column_double(st, 1);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sums);
    }
    if (sums != programTotals(state))
        state.SkipWithError("the bare sums differ from the program's");
}

// The same range split into the chart's bars: days of the month, months of all years.
void BM_FeePeriods(benchmark::State& state)
{
    zuke::Database& db = benchDb(state);
    const Range& r = ranges[state.range(0)];
    const QString start = QString::fromLatin1(r.start);
    const QString end = QString::fromLatin1(r.end);
    qsizetype bars = 0;
    for (auto _ : state) {
        QList<zuke::PeriodTotals> periods;
        if (!zuke::sumFeesByPeriod(db, start, end, periods)) {
            state.SkipWithError("query failed");
            return;
        }
        bars = periods.size();
        benchmark::DoNotOptimize(periods.data());
    }
    state.counters["bars"] = double(bars);
}

// Its work on the raw handle: the one statement over the index of payment dates, summed per kind and per
// period (by month, by day for the month) as the rows come.
void BM_FeePeriodsBareSql(benchmark::State& state)
{
    sqlite3* handle = benchDb(state).handle();
    const Range& r = ranges[state.range(0)];
    const char* sql = "SELECT feeDate, feeType, feeMoney FROM Fee WHERE feeDate >= ? AND feeDate < ? ORDER BY feeDate";
    const int keyLength = state.range(0) == 0 ? 10 : 7;
    std::array<double, 6> sums{};
    std::map<std::string, std::array<double, 6>> periods;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handle, sql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, r.start, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, r.after, -1, SQLITE_STATIC);
        sums = {};
        periods.clear();
        std::string key;
        std::array<double, 6>* period = nullptr;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const char* date = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!period || key.compare(0, std::string::npos, date, keyLength) != 0) {
                key.assign(date, keyLength);
                period = &periods[key];
            }
            const int kind = kindOf(sqlite3_column_text(st, 1));
            if (kind < 0)
                continue;
            const double money = sqlite3_column_double(st, 2);
            (*period)[kind] += money;
            sums[kind] += money;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sums);
    }
    if (sums != programTotals(state))
        state.SkipWithError("the bare sums differ from the program's");
    state.counters["bars"] = double(periods.size());
}

// The whole click on "统计(&T)": range check, queries, the seven labels and the chart.
void BM_StatisticsWindow(benchmark::State& state)
{
    const Range& r = ranges[state.range(0)];
    zuke::frmFeeQuery window(benchDb(state));
    auto pickForm = [](const char* iso) {
        const QString s = QString::fromLatin1(iso);
        return QStringLiteral("公历%1年 %2月%3日").arg(s.left(4), s.mid(5, 2), s.right(2));
    };
    window.findChild<QLineEdit*>(QStringLiteral("txtStart"))->setText(pickForm(r.start));
    window.findChild<QLineEdit*>(QStringLiteral("txtEnd"))->setText(pickForm(r.end));
    QPushButton* button = window.findChild<QPushButton*>(QStringLiteral("cmdCzTj"));
    for (auto _ : state)
        button->click();
    if (!window.statusText().isEmpty())
        state.SkipWithError(qPrintable(window.statusText()));
}

// One month and all years, on the usual database and on four times its size.
void rangeNames(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"allYears", "rooms"})->ArgsProduct({{0, 1}, {2000, 8000}})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_FeeTotals)->Apply(rangeNames);
BENCHMARK(BM_FeeTotalsBareSql)->Apply(rangeNames);
BENCHMARK(BM_FeePeriods)->Apply(rangeNames);
BENCHMARK(BM_FeePeriodsBareSql)->Apply(rangeNames);
BENCHMARK(BM_StatisticsWindow)->Apply(rangeNames);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
