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

namespace {

struct Range
{
    const char* start;
    const char* end;
};
const Range ranges[] = {{"2016-06-01", "2016-06-30"}, {"1900-01-01", "2099-12-31"}};

zuke::Database& benchDb()
{
    static QTemporaryDir dir;
    static zuke::Database db;
    if (!db.isOpen()) {
        const QString path = zuke::bench::makeBenchDatabase(dir.path());
        if (path.isEmpty() || !db.open(path, QStringLiteral("418306")))
            qFatal("benchmark database failed");
    }
    return db;
}

void BM_FeeTotals(benchmark::State& state)
{
    zuke::Database& db = benchDb();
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
    sqlite3* handle = benchDb().handle();
    const Range& r = ranges[state.range(0)];
    const QByteArray sql = zuke::feeTotalsSql().toUtf8();
    std::array<double, 6> sums{};
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &st, nullptr);
        sqlite3_bind_text(st, 1, r.start, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, r.end, -1, SQLITE_STATIC);
        int i = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            sums[i++ % 6] = sqlite3_column_double(st, 1);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sums);
    }
}

// The same range split into the chart's bars: days of the month, months of all years.
void BM_FeePeriods(benchmark::State& state)
{
    zuke::Database& db = benchDb();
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

// Its statement on the raw handle, grouped by month (by day for the month).
void BM_FeePeriodsBareSql(benchmark::State& state)
{
    sqlite3* handle = benchDb().handle();
    const Range& r = ranges[state.range(0)];
    const char* sql = "SELECT substr(feeDate, 1, ?) AS period, feeType, sum(feeMoney) FROM Fee "
                      "WHERE feeDate >= ? AND feeDate < ? GROUP BY period, feeType";
    double last = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handle, sql, -1, &st, nullptr);
        sqlite3_bind_int(st, 1, state.range(0) == 0 ? 10 : 7);
        sqlite3_bind_text(st, 2, r.start, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, r.end, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            last = sqlite3_column_double(st, 2);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(&last);
    }
}

// The whole click on "统计(&T)": range check, queries, the seven labels and the chart.
void BM_StatisticsWindow(benchmark::State& state)
{
    const Range& r = ranges[state.range(0)];
    zuke::frmFeeQuery window(benchDb());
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

void rangeNames(benchmark::internal::Benchmark* b)
{
    b->ArgName("allYears")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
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
