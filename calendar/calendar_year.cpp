#include "calendar_year.h"

namespace calendar {
namespace {

// Astronomical years lie in -32767..32768. Shifting them by a multiple of 400 that is
// larger than any of them makes every dividend positive, so the floor division the counts
// need is a plain unsigned one, without a branch for negative years.
constexpr std::int32_t kShift = 400 * 100;

// floor(a / n) for n dividing kShift and |a| < kShift.
constexpr std::int32_t floorDiv(std::int32_t a, std::int32_t n) noexcept
{
    return static_cast<std::int32_t>(
               static_cast<std::uint32_t>(a + kShift) / static_cast<std::uint32_t>(n))
        - kShift / n;
}

// How many multiples of n lie in the astronomical years [lo, hi); lo <= hi.
// lo and hi lie in -32767..32768, so every intermediate fits in 32 bits easily.
constexpr std::int32_t multiplesIn(std::int32_t lo, std::int32_t hi, std::int32_t n) noexcept
{
    return floorDiv(hi - 1, n) - floorDiv(lo - 1, n);
}

constexpr std::int32_t astronomical(std::int32_t y) noexcept
{
    return y < 0 ? y + 1 : y;
}

// Leap years counted over the year numbers [From, To), the same years a loop
// "for y = From; y < To" visits. Year numbers below 0 map to astronomical years one higher,
// those from 0 up map to themselves, so the range splits at 0 into two runs that are each
// contiguous in astronomical years.
template <typename CountLeaps>
constexpr std::int32_t leapsBetween(std::int32_t from, std::int32_t to, CountLeaps leaps) noexcept
{
    std::int32_t total = 0;
    if (from < 0) {
        const std::int32_t end = to < 0 ? to : 0;
        total += leaps(from + 1, end + 1);
    }
    if (to > 0) {
        const std::int32_t start = from > 0 ? from : 0;
        total += leaps(start, to);
    }
    return total;
}

constexpr std::int32_t julianLeaps(std::int32_t lo, std::int32_t hi) noexcept
{
    return multiplesIn(lo, hi, 4);
}

constexpr std::int32_t gregorianLeaps(std::int32_t lo, std::int32_t hi) noexcept
{
    return multiplesIn(lo, hi, 4) - multiplesIn(lo, hi, 100) + multiplesIn(lo, hi, 400);
}

// At most 65,535 years of 366 days: 23,985,810, well inside 32 bits.
template <typename CountLeaps>
constexpr std::int32_t daysBetween(std::int16_t From, std::int16_t To, CountLeaps leaps) noexcept
{
    if (To <= From)
        return 0;
    return 365 * (std::int32_t { To } - From) + leapsBetween(From, To, leaps);
}

constexpr bool julianLeap(std::int32_t a) noexcept
{
    return a % 4 == 0;
}
constexpr bool gregorianLeap(std::int32_t a) noexcept
{
    return a % 4 == 0 && (a % 100 != 0 || a % 400 == 0);
}

// 31 for January, March, May, July, August, October, December; 30 for April, June,
// September, November; February 28 or 29. Up to July the odd months are short, from
// August on the even ones.
constexpr std::uint8_t monthLength(std::size_t k, bool leap) noexcept
{
    if (k == 1)
        return leap ? 29 : 28;
    if (k <= 6)
        return k % 2 == 0 ? 31 : 30;
    return k % 2 == 1 ? 31 : 30;
}

} // namespace

void SetDaysCount(TYear& Year, bool Leap, std::uint8_t FirstDay)
{
    // Order matters: each month's first weekday uses the previous month's length, written
    // by this same pass. The weekday is carried with a compare instead of "% 7" on every
    // month, which would chain twelve divisions one after the other.
    std::uint8_t weekDay = FirstDay;
    for (std::size_t k = 0; k < Year.Months.size(); ++k) {
        TMonth& month = Year.Months[k];
        month.DaysCount = monthLength(k, Leap);
        month.FirstWeekDay = weekDay;
        weekDay = static_cast<std::uint8_t>(weekDay + month.DaysCount - 28);
        if (weekDay >= 7)
            weekDay = static_cast<std::uint8_t>(weekDay - 7);
    }
}

std::int16_t CurrentYearDaysCount(const TYear& Year)
{
    std::int16_t sum = 0;
    for (const TMonth& month : Year.Months)
        sum = static_cast<std::int16_t>(sum + month.DaysCount);
    return sum;
}

std::int16_t YearDaysCountOldStyle(std::int16_t Y)
{
    return julianLeap(astronomical(Y)) ? 366 : 365;
}

std::int16_t YearDaysCount(std::int16_t Y)
{
    return gregorianLeap(astronomical(Y)) ? 366 : 365;
}

std::int32_t BetweenYearsDaysCountOldStyle(std::int16_t From, std::int16_t To)
{
    return daysBetween(From, To, julianLeaps);
}

std::int32_t BetweenYearsDaysCount(std::int16_t From, std::int16_t To)
{
    return daysBetween(From, To, gregorianLeaps);
}

// Anchors: positive years count from 1 January of year 1, negative ones from 1 January of
// -32768, so a span never crosses the missing year 0. Julian 1 January of year 1 is a
// Saturday (5) and of -32768 a Wednesday (2); Gregorian a Monday (0) and a Saturday (5).

void SetDaysCountYearOldStyle(TYear& Year, std::int16_t Y)
{
    Year.Number = Y;
    const std::int32_t firstDay = Y > 0 ? (BetweenYearsDaysCountOldStyle(1, Y) + 5) % 7
                                        : (BetweenYearsDaysCountOldStyle(-32768, Y) + 2) % 7;
    if (Year.Number < 0)
        ++Year.Number;
    SetDaysCount(Year, julianLeap(Year.Number), static_cast<std::uint8_t>(firstDay));
}

void SetDaysCountYearNewStyle(TYear& Year, std::int16_t Y)
{
    Year.Number = Y;
    const std::int32_t firstDay
        = Y > 0 ? BetweenYearsDaysCount(1, Y) % 7 : (BetweenYearsDaysCount(-32768, Y) + 5) % 7;
    if (Year.Number < 0)
        ++Year.Number;
    SetDaysCount(Year, gregorianLeap(Year.Number), static_cast<std::uint8_t>(firstDay));
}

} // namespace calendar
