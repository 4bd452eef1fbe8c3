// The year record and the Julian and Gregorian year arithmetic.
//
// A year is laid out in two steps: SetDaysCountYearOldStyle / SetDaysCountYearNewStyle find
// whether the year is a leap year and on which weekday its 1 January falls (by counting the
// days of all whole years since an anchor year), then SetDaysCount fills the twelve month
// records with their lengths and first weekdays. The main window draws its grid from those
// records alone.
//
// Year numbers are those the user sees: -32768..-1 and 1..32767, no year 0, -1 being the year
// before 1. Leap rules work on the astronomical year (-1 -> 0, -5 -> -4). Weekdays count from
// 0 = Monday to 6 = Sunday; month indexes from 0 = January.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace calendar {

struct TMonth
{
    std::string Name;
    std::uint8_t Index;
    std::uint8_t FirstWeekDay;
    std::uint8_t DaysCount;
};

struct TYear
{
    std::int32_t Number; // after a layout: the astronomical year
    std::array<TMonth, 12> Months;
};

// Fills DaysCount and FirstWeekDay of all twelve months; FirstDay is the weekday of 1 January.
void SetDaysCount(TYear& Year, bool Leap, std::uint8_t FirstDay);
// The sum of the twelve month lengths: 365 or 366 once SetDaysCount has run.
std::int16_t CurrentYearDaysCount(const TYear& Year);

// 366 for a leap year of the reckoning, else 365.
std::int16_t YearDaysCountOldStyle(std::int16_t Y);
std::int16_t YearDaysCount(std::int16_t Y);

// The days of the years From, From + 1, ..., To - 1 (0 when To <= From), equal to adding the
// year lengths one by one, in constant time.
std::int32_t BetweenYearsDaysCountOldStyle(std::int16_t From, std::int16_t To);
std::int32_t BetweenYearsDaysCount(std::int16_t From, std::int16_t To);

// Lays out year Y (never 0) in the Julian (OldStyle) or Gregorian (NewStyle) reckoning.
// Year.Number ends as the astronomical year.
void SetDaysCountYearOldStyle(TYear& Year, std::int16_t Y);
void SetDaysCountYearNewStyle(TYear& Year, std::int16_t Y);

} // namespace calendar
