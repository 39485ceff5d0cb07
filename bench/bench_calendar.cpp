// Showing one month in the date picker looks up every day of it and the first day once more.
#include "calendar/lunar.h"

#include <benchmark/benchmark.h>

using namespace zuke;

namespace {

void showMonth(benchmark::State& state, QDate first)
{
    LoadLunarTable();
    LunarInfo info;
    for (auto _ : state) {
        GetLunarInfo(first, info);
        for (QDate d = first; d.month() == first.month(); d = d.addDays(1)) {
            GetLunarInfo(d, info);
            benchmark::DoNotOptimize(info);
        }
    }
    state.SetItemsProcessed(state.iterations() * (first.daysInMonth() + 1));
}

void BM_ShowMonthEarly(benchmark::State& state)
{
    showMonth(state, QDate(1901, 3, 1));
}

// The far end of the table: a walk from 1901 would be at its longest here.
void BM_ShowMonthLate(benchmark::State& state)
{
    showMonth(state, QDate(2100, 12, 1));
}

void BM_ShowMonthFestivals(benchmark::State& state)
{
    showMonth(state, QDate(2014, 9, 1));
}

} // namespace

BENCHMARK(BM_ShowMonthEarly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowMonthLate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowMonthFestivals)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
