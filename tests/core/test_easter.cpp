// Easter in both reckonings: the dates of 2000..2030 as the church calendars print them, then
// every year of the calendar's range.
#include "core/Easter.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

using calendar::TDate;
using calendar::TReckoning;

struct YearRow
{
    std::uint8_t orthodoxMonth, orthodoxDay; // Pascha, in the new style
    std::uint8_t westernMonth, westernDay;
};

// 2000..2030, one row a year.
constexpr std::array<YearRow, 31> k2000To2030 { {
    { 4, 30, 4, 23 },
    { 4, 15, 4, 15 },
    { 5, 5, 3, 31 },
    { 4, 27, 4, 20 },
    { 4, 11, 4, 11 },
    { 5, 1, 3, 27 },
    { 4, 23, 4, 16 },
    { 4, 8, 4, 8 },
    { 4, 27, 3, 23 },
    { 4, 19, 4, 12 },
    { 4, 4, 4, 4 },
    { 4, 24, 4, 24 },
    { 4, 15, 4, 8 },
    { 5, 5, 3, 31 },
    { 4, 20, 4, 20 },
    { 4, 12, 4, 5 },
    { 5, 1, 3, 27 },
    { 4, 16, 4, 16 },
    { 4, 8, 4, 1 },
    { 4, 28, 4, 21 },
    { 4, 19, 4, 12 },
    { 5, 2, 4, 4 },
    { 4, 24, 4, 17 },
    { 4, 16, 4, 9 },
    { 5, 5, 3, 31 },
    { 4, 20, 4, 20 },
    { 4, 12, 4, 5 },
    { 5, 2, 3, 28 },
    { 4, 16, 4, 16 },
    { 4, 8, 4, 1 },
    { 4, 28, 4, 21 },
} };

TEST(Easter, From2000To2030)
{
    for (std::int32_t year = 2000; year <= 2030; ++year) {
        const YearRow& row = k2000To2030[static_cast<std::size_t>(year - 2000)];
        const auto pascha
            = calendar::InOtherReckoning(TReckoning::Julian, core::JulianEaster(year));
        EXPECT_EQ(pascha, (TDate { year, row.orthodoxMonth, row.orthodoxDay })) << year;
        EXPECT_EQ(core::GregorianEaster(year), (TDate { year, row.westernMonth, row.westernDay }))
            << year;
    }
}

// Every Easter of the range is a Sunday from 22 March to 25 April of its year in its own
// reckoning; the Julian one repeats every 532 years, also across the missing year 0.
TEST(Easter, EveryYear)
{
    const auto checked = [](TReckoning reckoning, std::int32_t year, TDate easter) {
        const std::int64_t number = calendar::DayNumber(reckoning, easter);
        const bool inSpan = (easter.Month == 3 && easter.Day >= 22 && easter.Day <= 31)
            || (easter.Month == 4 && easter.Day >= 1 && easter.Day <= 25);
        // Day number 0 was a Monday.
        return easter.Year == year && inSpan && (number % 7 + 7) % 7 == 6;
    };
    int wrong = 0;
    for (std::int32_t year = calendar::MinYear; year <= calendar::MaxYear; ++year) {
        if (year == 0)
            continue;
        const TDate julian = core::JulianEaster(year);
        const TDate gregorian = core::GregorianEaster(year);
        const std::int32_t later = year + 532 + (year < 0 && year + 532 >= 0 ? 1 : 0);
        bool right = checked(TReckoning::Julian, year, julian)
            && checked(TReckoning::Gregorian, year, gregorian);
        if (later <= calendar::MaxYear) {
            const TDate repeat = core::JulianEaster(later);
            right = right && repeat.Month == julian.Month && repeat.Day == julian.Day;
        }
        if (!right && wrong++ < 5)
            ADD_FAILURE() << "year " << year << ": Julian " << int { julian.Month } << '/'
                          << int { julian.Day } << ", Gregorian " << int { gregorian.Month } << '/'
                          << int { gregorian.Day };
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
