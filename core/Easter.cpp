#include "Easter.h"

namespace core {
namespace {

// Floor division and the modulo that goes with it (0 <= result < d for d > 0): the computus
// keeps its meaning for negative years only this way.
constexpr std::int64_t floorDiv(std::int64_t n, std::int64_t d)
{
    return n / d - (n % d != 0 && (n < 0) != (d < 0));
}

constexpr std::int64_t floorMod(std::int64_t n, std::int64_t d)
{
    return n - floorDiv(n, d) * d;
}

constexpr std::int64_t astronomical(std::int32_t year)
{
    return year < 0 ? std::int64_t { year } + 1 : year;
}

// n = 114 + the days from 22 March to Easter: the month is n / 31, the day n % 31 + 1.
calendar::TDate easterOf(std::int32_t year, std::int64_t n)
{
    return { year, static_cast<std::uint8_t>(floorDiv(n, 31)),
        static_cast<std::uint8_t>(floorMod(n, 31) + 1) };
}

} // namespace

calendar::TDate JulianEaster(std::int32_t Year)
{
    const std::int64_t y = astronomical(Year);
    const std::int64_t d = floorMod(19 * floorMod(y, 19) + 15, 30); // the full moon, 0..29
    const std::int64_t e = floorMod(2 * floorMod(y, 4) + 4 * floorMod(y, 7) - d + 34, 7);
    return easterOf(Year, d + e + 114);
}

calendar::TDate GregorianEaster(std::int32_t Year)
{
    const std::int64_t y = astronomical(Year);
    const std::int64_t a = floorMod(y, 19);
    const std::int64_t b = floorDiv(y, 100);
    const std::int64_t c = floorMod(y, 100);
    const std::int64_t f = floorDiv(b + 8, 25);
    const std::int64_t g = floorDiv(b - f + 1, 3);
    const std::int64_t h = floorMod(19 * a + b - floorDiv(b, 4) - g + 15, 30); // the epact's moon
    const std::int64_t l
        = floorMod(32 + 2 * floorMod(b, 4) + 2 * floorDiv(c, 4) - h - floorMod(c, 4), 7);
    const std::int64_t m = floorDiv(a + 11 * h + 22 * l, 451);
    return easterOf(Year, h + l - 7 * m + 114);
}

} // namespace core
