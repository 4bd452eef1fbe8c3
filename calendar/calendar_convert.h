// One day in both reckonings: a date of the Julian (old style) or the Gregorian (new style)
// calendar, both proleptic, to the same day in the other, by day numbers. Constant time over
// the whole range of years the program shows.
//
// Years are numbered as the user sees them (-32768..-1, 1..32767, no year 0, -1 being the year
// before 1); months 1..12, days 1..31.
#pragma once

#include <cstdint>
#include <optional>

namespace calendar {

enum class TReckoning { Gregorian, Julian };

struct TDate
{
    std::int32_t Year;
    std::uint8_t Month;
    std::uint8_t Day;

    friend bool operator==(const TDate&, const TDate&) = default;
};

// The first and last years the program shows.
inline constexpr std::int32_t MinYear = -32768;
inline constexpr std::int32_t MaxYear = 32767;

// The day number of Date in Reckoning: consecutive days count up by one, and the same day has
// the same number in both reckonings (the Julian Day Number: 1 January 4713 BC, Julian, is 0).
// Date must be a valid date of that reckoning, its year within MinYear..MaxYear.
std::int64_t DayNumber(TReckoning Reckoning, TDate Date);

// The date of day number Number in Reckoning; its year may lie outside MinYear..MaxYear (it is
// never 0).
TDate DateOfDayNumber(TReckoning Reckoning, std::int64_t Number);

// The same day as Date (of Reckoning) in the other reckoning; nothing when that date's year lies
// outside MinYear..MaxYear.
std::optional<TDate> InOtherReckoning(TReckoning Reckoning, TDate Date);

} // namespace calendar
