// The month view a front-end draws: made at every step of the year, so it must cost next to
// nothing beside the drawing; and the export's bytes of a month.
//
//   build/release/bench/bench_monthview --benchmark_repetitions=5
//   --benchmark_report_aggregates_only
#include "Export.h"
#include "MonthView.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::array<core::DayMark, 32> kMarks = [] {
    std::array<core::DayMark, 32> marks {};
    marks.fill(core::DayMark::None);
    marks[1] = core::DayMark::Red;
    marks[9] = core::DayMark::Fuchsia;
    return marks;
}();

// Stepping the year up, as a held arrow of the year box does.
void MakeMonthViewStepping(benchmark::State& state)
{
    std::int32_t year = 1;
    for (auto _ : state) {
        core::MonthView view = core::MakeMonthView(
            calendar::TReckoning::Gregorian, year, 9, kMarks, calendar::TDate { 2001, 9, 7 });
        benchmark::DoNotOptimize(view);
        year = year == 32767 ? 1 : year + 1;
    }
}
BENCHMARK(MakeMonthViewStepping);

void ExportBytesOfAMonth(benchmark::State& state)
{
    const core::MonthView view
        = core::MakeMonthView(calendar::TReckoning::Julian, 2001, 5, kMarks, std::nullopt);
    for (auto _ : state)
        benchmark::DoNotOptimize(core::ExportBytes(view, core::ExportLayout::Horizontal));
}
BENCHMARK(ExportBytesOfAMonth);

} // namespace

BENCHMARK_MAIN();
