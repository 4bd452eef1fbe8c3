#include "calendar_convert.h"

namespace calendar {
namespace {

// Both reckonings are counted in years that begin on 1 March, so that the leap day, when
// there is one, is the last day of its year: the month lengths from March on then never
// depend on the year, and a year's length only decides where the next year starts. Within
// such a year the days before month k (k = 0 for March .. 11 for February) are
// floor((153 k + 2) / 5): 0, 31, 61, 92, 122, 153, 184, 214, 245, 275, 306, 337 -- runs of
// 31, 30, 31, 30, 31 days, twice over, then January and February.
//
// Counts are unsigned after a shift by a whole number of 400-year cycles, so every division
// below is a plain floor division without a branch for the sign. The shift is larger than
// any 32-bit year, so any date whose year fits TDate converts exactly, both ways; beyond that
// the unsigned counts wrap and the result means nothing, but nothing overflows a signed type.
constexpr std::uint64_t kShiftCycles = std::uint64_t { 1 } << 23;
constexpr std::int64_t kShiftYears = 400 * static_cast<std::int64_t>(kShiftCycles); // 3.4e9
// 400 Gregorian years: 97 leap days; 400 Julian years: 100.
constexpr std::uint64_t kGregorianCycle = 400 * 365 + 97;
constexpr std::uint64_t kJulianCycle = 400 * 365 + 100;

// The day number of 1 March of astronomical year 0 in each reckoning. Gregorian: 2000 years
// of five whole cycles before 1 March 2000, which is 60 days after day 2,451,545 (1 January
// 2000). Julian: day 0 is 1 January -4712, a leap year, so its 1 March is day 60, and 4712
// years are 1178 runs of four years of 1461 days before 1 March of year 0.
constexpr std::int64_t kGregorianMarch0 = 2451545 + 31 + 29 - 5 * 146097;
constexpr std::int64_t kJulianMarch0 = 31 + 29 + 1178 * 1461;
static_assert(kGregorianMarch0 == 1721120 && kJulianMarch0 == 1721118);

constexpr std::int32_t astronomical(std::int32_t y) noexcept
{
    return y < 0 ? y + 1 : y;
}

constexpr std::int32_t userYear(std::int64_t astronomicalYear) noexcept
{
    return static_cast<std::int32_t>(
        astronomicalYear <= 0 ? astronomicalYear - 1 : astronomicalYear);
}

constexpr std::int64_t dayNumber(TReckoning reckoning, TDate date) noexcept
{
    const bool beforeMarch = date.Month <= 2;
    // The year beginning on the 1 March at or before the date; shifted, below 2^33.
    const std::uint64_t year = static_cast<std::uint64_t>(
        astronomical(date.Year) - std::int64_t { beforeMarch } + kShiftYears);
    const std::uint32_t month = beforeMarch ? date.Month + 9u : date.Month - 3u;
    const std::uint64_t dayOfYear = (153 * month + 2) / 5 + date.Day - 1;
    // Days of the shifted years: below 366 * 2^33, about 3.1e12.
    std::uint64_t days = 365 * year + year / 4;
    std::int64_t origin = kJulianMarch0 - static_cast<std::int64_t>(kShiftCycles * kJulianCycle);
    if (reckoning == TReckoning::Gregorian) {
        days = days - year / 100 + year / 400;
        origin = kGregorianMarch0 - static_cast<std::int64_t>(kShiftCycles * kGregorianCycle);
    }
    return static_cast<std::int64_t>(days + dayOfYear) + origin;
}

constexpr TDate dateOfDayNumber(TReckoning reckoning, std::int64_t number) noexcept
{
    // The shifted March-based year of the day, and the day's place in it, 0..365.
    std::uint64_t year = 0;
    std::uint64_t dayOfYear = 0;
    // Days since the shifted 1 March of year 0: for a year that fits 32 bits, below 2^41, so
    // four times it cannot wrap. The subtraction is unsigned so that no input overflows.
    const std::uint64_t number64 = static_cast<std::uint64_t>(number);
    if (reckoning == TReckoning::Gregorian) {
        const std::uint64_t days = number64 - static_cast<std::uint64_t>(kGregorianMarch0)
            + kShiftCycles * kGregorianCycle;
        // A 400-year cycle holds three centuries of 36,524 days, then one of 36,525 that ends
        // with the leap day of the year divisible by 400. Four short centuries make one day
        // less than a cycle, so four times the first day of century k (0..3) falls k short of
        // k cycles: the "+ 3" makes that up, while the cycle's last day, 4 * 146,096 + 3, stays
        // below four cycles. Runs of four years within a century work alike: three of 365 days,
        // then one of 366 (a short century simply ends a day before its last run would).
        const std::uint64_t centuries = (4 * days + 3) / kGregorianCycle;
        const std::uint64_t dayOfCentury = days - kGregorianCycle * centuries / 4;
        const std::uint64_t yearOfCentury = (4 * dayOfCentury + 3) / 1461;
        dayOfYear = dayOfCentury - 1461 * yearOfCentury / 4;
        year = 100 * centuries + yearOfCentury;
    } else {
        const std::uint64_t days
            = number64 - static_cast<std::uint64_t>(kJulianMarch0) + kShiftCycles * kJulianCycle;
        // Runs of four years as within a Gregorian century, with no exception.
        year = (4 * days + 3) / 1461;
        dayOfYear = days - 1461 * year / 4;
    }
    // The inverse of floor((153 k + 2) / 5): the month k whose first day is the last at or
    // before dayOfYear.
    const auto month = static_cast<std::uint32_t>((5 * dayOfYear + 2) / 153);
    const auto day = static_cast<std::uint32_t>(dayOfYear - (153 * month + 2) / 5 + 1);
    const bool afterDecember = month >= 10;
    const std::int64_t astronomicalYear
        = static_cast<std::int64_t>(year) - kShiftYears + std::int64_t { afterDecember };
    return TDate { userYear(astronomicalYear),
        static_cast<std::uint8_t>(afterDecember ? month - 9 : month + 3),
        static_cast<std::uint8_t>(day) };
}

constexpr TReckoning other(TReckoning reckoning) noexcept
{
    return reckoning == TReckoning::Julian ? TReckoning::Gregorian : TReckoning::Julian;
}

static_assert(dayNumber(TReckoning::Gregorian, { 2000, 1, 1 }) == 2451545);
static_assert(dayNumber(TReckoning::Julian, { -4713, 1, 1 }) == 0);
static_assert(dateOfDayNumber(TReckoning::Julian, 2299160) == TDate { 1582, 10, 4 });
static_assert(dateOfDayNumber(TReckoning::Gregorian, 2299161) == TDate { 1582, 10, 15 });

} // namespace

std::int64_t DayNumber(TReckoning Reckoning, TDate Date)
{
    return dayNumber(Reckoning, Date);
}

TDate DateOfDayNumber(TReckoning Reckoning, std::int64_t Number)
{
    return dateOfDayNumber(Reckoning, Number);
}

std::optional<TDate> InOtherReckoning(TReckoning Reckoning, TDate Date)
{
    const TDate date = dateOfDayNumber(other(Reckoning), dayNumber(Reckoning, Date));
    if (date.Year < MinYear || date.Year > MaxYear)
        return std::nullopt;
    return date;
}

} // namespace calendar
