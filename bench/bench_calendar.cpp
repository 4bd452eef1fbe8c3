// Laying out one year: the constant-time day spans against the year-by-year summation they
// replace (kept here only as the baseline to measure against); and one date turned into the other
// reckoning.
//
//   build/release/bench/bench_calendar --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include "calendar_convert.h"
#include "calendar_year.h"

#include <benchmark/benchmark.h>

using namespace calendar;

namespace {

// The year-by-year layout, step by step as the closed form's callers would do it with a loop.
std::int32_t summedSpan(std::int16_t from, std::int16_t to, bool julian)
{
    std::int32_t days = 0;
    for (std::int32_t y = from; y < to; ++y) {
        const auto year = static_cast<std::int16_t>(y);
        days += julian ? YearDaysCountOldStyle(year) : YearDaysCount(year);
    }
    return days;
}

void layOutYearByYear(TYear& year, std::int16_t y, bool julian)
{
    year.Number = y;
    std::int32_t firstDay = 0;
    if (julian)
        firstDay = y > 0 ? (summedSpan(1, y, true) + 5) % 7 : (summedSpan(-32768, y, true) + 2) % 7;
    else
        firstDay = y > 0 ? summedSpan(1, y, false) % 7 : (summedSpan(-32768, y, false) + 5) % 7;
    if (year.Number < 0)
        ++year.Number;
    const bool leap = julian ? YearDaysCountOldStyle(y) == 366 : YearDaysCount(y) == 366;
    SetDaysCount(year, leap, static_cast<std::uint8_t>(firstDay));
}

void BM_Layout(benchmark::State& state)
{
    const auto y = static_cast<std::int16_t>(state.range(0));
    const bool julian = state.range(1) != 0;
    TYear year {};
    for (auto _ : state) {
        auto arg = y;
        benchmark::DoNotOptimize(arg);
        if (julian)
            SetDaysCountYearOldStyle(year, arg);
        else
            SetDaysCountYearNewStyle(year, arg);
        benchmark::DoNotOptimize(year);
    }
}

void BM_LayoutYearByYear(benchmark::State& state)
{
    const auto y = static_cast<std::int16_t>(state.range(0));
    const bool julian = state.range(1) != 0;
    TYear year {};
    for (auto _ : state) {
        auto arg = y;
        benchmark::DoNotOptimize(arg);
        layOutYearByYear(year, arg, julian);
        benchmark::DoNotOptimize(year);
    }
}

void years(benchmark::internal::Benchmark* b)
{
    b->ArgNames({ "year", "julian" });
    for (int julian : { 0, 1 }) {
        for (int y : { 1, 2001, 32767, -1, -32768 })
            b->Args({ y, julian });
    }
}

void BM_InOtherReckoning(benchmark::State& state)
{
    // Dates spread over the range, both reckonings and both sides of year 0, taken in turn so
    // that the compiler cannot fold the conversion into a constant.
    struct Input
    {
        TReckoning reckoning;
        TDate date;
    };
    static constexpr Input inputs[] = {
        { TReckoning::Gregorian, { 2001, 1, 7 } },
        { TReckoning::Julian, { 1582, 10, 5 } },
        { TReckoning::Gregorian, { -1, 12, 31 } },
        { TReckoning::Julian, { -4713, 1, 1 } },
        { TReckoning::Gregorian, { 32767, 12, 31 } },
        { TReckoning::Julian, { -32768, 9, 6 } },
        { TReckoning::Gregorian, { 1900, 2, 28 } },
        { TReckoning::Julian, { 1900, 2, 29 } },
    };
    std::size_t i = 0;
    for (auto _ : state) {
        const Input& input = inputs[i++ % std::size(inputs)];
        std::optional<TDate> other = InOtherReckoning(input.reckoning, input.date);
        benchmark::DoNotOptimize(other);
    }
}

} // namespace

BENCHMARK(BM_Layout)->Apply(years);
BENCHMARK(BM_LayoutYearByYear)->Apply(years);
BENCHMARK(BM_InOtherReckoning);

BENCHMARK_MAIN();
