// The month view: where each day of a month sits on the grid, its mark, Sundays, today, the
// year's length; the cell <-> date functions; stepping months as the Page keys do.
#include "MonthView.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using calendar::TDate;
using calendar::TReckoning;
using core::DayMark;
using core::MakeMonthView;
using core::MonthView;

// All 32 slots are set to None by a lambda run during constant initialisation, so the table can
// stay constexpr and be shared by every test that checks layout only.
constexpr std::array<DayMark, 32> kNoMarks = [] {
    std::array<DayMark, 32> marks {};
    marks.fill(DayMark::None);
    return marks;
}();

// One month to lay out, with the values the view must report for it.
struct MonthRow
{
    std::string_view Name;
    TReckoning Reckoning;
    std::int32_t Year;
    int Month;
    int FirstWeekDay; // 0 = Monday
    // Days is the length of the month; YearDays is the length of its year, 365 or 366.
    int Days;
    int YearDays;
};

// First weekdays worked out by hand from the Julian Day Number formulas.
constexpr std::array kMonths {
    MonthRow { "January 2001 starts on a Monday", TReckoning::Gregorian, 2001, 1, 0, 31, 365 },
    MonthRow { "February 2000, Gregorian leap", TReckoning::Gregorian, 2000, 2, 1, 29, 366 },
    MonthRow { "February 1900, Gregorian common", TReckoning::Gregorian, 1900, 2, 3, 28, 365 },
    MonthRow { "February 1900, Julian leap", TReckoning::Julian, 1900, 2, 1, 29, 366 },
    MonthRow { "October 1582, Gregorian Friday", TReckoning::Gregorian, 1582, 10, 4, 31, 365 },
    MonthRow { "October 1582, Julian Monday", TReckoning::Julian, 1582, 10, 0, 31, 365 },
    MonthRow { "January 2006 starts on a Sunday", TReckoning::Gregorian, 2006, 1, 6, 31, 365 },
    MonthRow { "February -1, Gregorian leap", TReckoning::Gregorian, -1, 2, 1, 29, 366 },
    MonthRow { "February -1, Julian leap", TReckoning::Julian, -1, 2, 6, 29, 366 },
    MonthRow { "March -44, Julian", TReckoning::Julian, -44, 3, 2, 31, 365 },
    MonthRow { "December 32767, Gregorian", TReckoning::Gregorian, 32767, 12, 4, 31, 365 },
    MonthRow { "December 32767, Julian", TReckoning::Julian, 32767, 12, 3, 31, 365 },
    MonthRow { "January -32768, Gregorian", TReckoning::Gregorian, -32768, 1, 5, 31, 365 },
    MonthRow { "January -32768, Julian", TReckoning::Julian, -32768, 1, 2, 31, 365 },
};

// Cell p holds day p - FirstWeekDay + 1 when that lies in 1..Days, else 0. The rows probe leap
// rules at their edges: 1900 is common in the new style and leap in the old, and year -1 is leap
// in both, being the year just before 1 with no year 0 between. October 1582 starts on a Friday
// (4) in the new style and on a Monday in the old, since 1 October old style is 11 October new
// style, and 4 + 10 = 14 is 0 modulo 7.
TEST(MonthView, PlacesEveryDayFromItsFirstWeekday)
{
    for (const MonthRow& row : kMonths) {
        SCOPED_TRACE(row.Name);
        const MonthView view = MakeMonthView(row.Reckoning, row.Year, row.Month, kNoMarks, {});
        EXPECT_EQ(view.FirstWeekDay, row.FirstWeekDay);
        EXPECT_EQ(view.DaysCount, row.Days);
        EXPECT_EQ(view.YearDays, row.YearDays);
        EXPECT_EQ(
            view.GroupTitle, ' ' + core::MonthNames[static_cast<std::size_t>(row.Month - 1)] + ' ');
        for (int p = 0; p < core::GridCells; ++p) {
            const int day = p - row.FirstWeekDay + 1;
            const core::MonthCell& cell = view.Cells[static_cast<std::size_t>(p)];
            EXPECT_EQ(cell.Day, day >= 1 && day <= row.Days ? day : 0) << "position " << p;
            // Columns run Monday to Sunday, so every seventh position from 6 is a Sunday whatever
            // the day in it, empty cells included.
            EXPECT_EQ(cell.Sunday, p % 7 == 6) << "position " << p;
            EXPECT_EQ(cell.Mark, DayMark::None);
            EXPECT_FALSE(cell.Today);
        }
    }
}

// January 2006 starts on a Sunday, position 6, so the 31st lands on 6 + 30 = 36, in the sixth row
// of seven-cell rows (positions 35 to 41).
TEST(MonthView, SixRowMonthEndsInTheLastRow)
{
    const MonthView view = MakeMonthView(TReckoning::Gregorian, 2006, 1, kNoMarks, {});
    EXPECT_EQ(core::CellOfDay(view, 31), 36);
    EXPECT_EQ(view.Cells[36].Day, 31);
}

// Each month's first weekday follows from the one before, and agrees with the day numbers of
// the conversion code, over the range of both reckonings: every seventh year, a step prime to
// the 400-year cycle, so that every place in the cycle is visited, and the years round 0.
TEST(MonthView, SweepAgreesWithDayNumbers)
{
    // The years round 0 are put in by hand, so the step across the missing year is checked
    // whatever the sweep from MinYear lands on.
    std::vector<std::int32_t> years { -2, -1, 1, 2 };
    for (std::int32_t year = calendar::MinYear; year <= calendar::MaxYear; year += 7) {
        // There is no year 0, and MakeMonthView refuses it.
        if (year != 0)
            years.push_back(year);
    }
    for (const TReckoning reckoning : { TReckoning::Gregorian, TReckoning::Julian }) {
        for (const std::int32_t year : years) {
            int days = 0;
            for (int month = 1; month <= 12; ++month) {
                const MonthView view = MakeMonthView(reckoning, year, month, kNoMarks, {});
                const std::int64_t number = calendar::DayNumber(
                    reckoning, TDate { year, static_cast<std::uint8_t>(month), 1 });
                // The double remainder maps negative day numbers onto 0..6, because % in C++ keeps
                // the sign of the dividend: a day number of -1 gives -1 % 7 = -1, then (-1 + 7) %
                // 7 = 6, a Sunday.
                ASSERT_EQ(view.FirstWeekDay, (number % 7 + 7) % 7) << year << '-' << month;
                days += view.DaysCount;
            }
            // The twelve month lengths must add up to the year's length, so the month and year
            // leap rules agree.
            ASSERT_EQ(days, core::YearDaysCount(reckoning, year)) << year;
        }
    }
}

// Marks are indexed by day number: the 1st sits at position 3, the 4th at 6 and the 28th at 30,
// while the mark on the 30th has no cell, which leaves exactly three marked cells.
TEST(MonthView, PutsMarksOnTheirDaysAndIgnoresDaysTheMonthLacks)
{
    std::array<DayMark, 32> marks = kNoMarks;
    marks[1] = DayMark::Red;
    marks[4] = DayMark::Blue; // a Sunday takes its mark
    marks[28] = DayMark::Fuchsia;
    marks[30] = DayMark::Aqua; // February has no 30th
    const MonthView view = MakeMonthView(TReckoning::Gregorian, 2001, 2, marks, {});
    // February 2001 starts on a Thursday.
    EXPECT_EQ(view.Cells[3].Mark, DayMark::Red);
    EXPECT_EQ(view.Cells[6].Mark, DayMark::Blue);
    EXPECT_TRUE(view.Cells[6].Sunday);
    EXPECT_EQ(view.Cells[30].Mark, DayMark::Fuchsia);
    int marked = 0;
    for (const core::MonthCell& cell : view.Cells)
        marked += cell.Mark != DayMark::None;
    EXPECT_EQ(marked, 3);
}

struct TodayRow
{
    std::string_view Name;
    TReckoning Reckoning;
    std::int32_t Year;
    int Month;
    // Empty when no cell of the month is today.
    std::optional<int> Position; // of today's cell
};

// Today is 7 January 2001 of the new style: 25 December 2000 of the old.
constexpr std::array kToday {
    TodayRow { "new style, its month", TReckoning::Gregorian, 2001, 1, 6 },
    TodayRow {
        "old style, its own date", TReckoning::Julian, 2000, 12, 24 + 3 }, // a Thursday start
    TodayRow { "old style, the new style's month", TReckoning::Julian, 2001, 1, std::nullopt },
    TodayRow { "new style, another year", TReckoning::Gregorian, 2002, 1, std::nullopt },
};

// Today is handed over as a new-style date and converted to the shown reckoning before it is
// looked for, so the old-style January 2001 has no today cell, while old-style December 2000 has
// it on the 25th at 24 + 3 = 27.
TEST(MonthView, MarksTodayOnItsDateInTheShownReckoning)
{
    for (const TodayRow& row : kToday) {
        SCOPED_TRACE(row.Name);
        const MonthView view
            = MakeMonthView(row.Reckoning, row.Year, row.Month, kNoMarks, TDate { 2001, 1, 7 });
        // Comparing an int with an empty optional gives false, so rows without a Position require
        // that no cell be today.
        for (int p = 0; p < core::GridCells; ++p)
            EXPECT_EQ(view.Cells[static_cast<std::size_t>(p)].Today, p == row.Position) << p;
    }
}

// March -44 of the old style starts on a Wednesday (2), so positions 0 and 1 are empty and the
// 31st sits at 32. Each day maps to a cell and back, while day numbers 0 and 32 and positions -1
// and 42 give no result.
TEST(MonthView, CellAndDateAreInverse)
{
    const MonthView view = MakeMonthView(TReckoning::Julian, -44, 3, kNoMarks, {});
    for (int day = 1; day <= 31; ++day) {
        const std::optional<int> p = core::CellOfDay(view, day);
        ASSERT_TRUE(p);
        EXPECT_EQ(core::DateOfCell(view, *p), (TDate { -44, 3, static_cast<std::uint8_t>(day) }));
    }
    EXPECT_EQ(core::CellOfDay(view, 0), std::nullopt);
    EXPECT_EQ(core::CellOfDay(view, 32), std::nullopt);
    EXPECT_EQ(core::DateOfCell(view, 0), std::nullopt); // before the 1st, a Wednesday
    EXPECT_EQ(core::DateOfCell(view, -1), std::nullopt);
    EXPECT_EQ(core::DateOfCell(view, 42), std::nullopt);
}

// Year 0, years past 32767 or before -32768, and months 0 and 13 are refused with
// std::out_of_range.
TEST(MonthView, RefusesYearsAndMonthsOutsideTheCalendar)
{
    EXPECT_THROW(MakeMonthView(TReckoning::Gregorian, 0, 1, kNoMarks, {}), std::out_of_range);
    EXPECT_THROW(MakeMonthView(TReckoning::Gregorian, 32768, 1, kNoMarks, {}), std::out_of_range);
    EXPECT_THROW(MakeMonthView(TReckoning::Gregorian, -32769, 1, kNoMarks, {}), std::out_of_range);
    EXPECT_THROW(MakeMonthView(TReckoning::Julian, 2001, 13, kNoMarks, {}), std::out_of_range);
    EXPECT_THROW(MakeMonthView(TReckoning::Julian, 2001, 0, kNoMarks, {}), std::out_of_range);
}

struct StepRow
{
    std::string_view Name;
    std::int32_t Year;
    int Month;
    int Months;
    // Empty when the step leaves the calendar or starts from a year or month outside it.
    std::optional<std::pair<std::int32_t, int>> Result;
};

constexpr std::array kSteps {
    StepRow { "back into last year", 2001, 1, -1, std::pair { 2000, 12 } },
    StepRow { "no step", 2001, 5, 0, std::pair { 2001, 5 } },
    StepRow { "ten years on", 2001, 5, 120, std::pair { 2011, 5 } },
    StepRow { "down over year 0", 1, 1, -1, std::pair { -1, 12 } },
    StepRow { "up over year 0", -1, 12, 1, std::pair { 1, 1 } },
    StepRow { "a year down over year 0", 1, 6, -12, std::pair { -1, 6 } },
    StepRow { "far down over year 0", 1, 6, -18, std::pair { -2, 12 } },
    StepRow { "a year back before 1", -1, 1, -12, std::pair { -2, 1 } },
    StepRow { "the last month", 32767, 11, 1, std::pair { 32767, 12 } },
    StepRow { "past the last month", 32767, 12, 1, std::nullopt },
    StepRow { "the first month", -32768, 2, -1, std::pair { -32768, 1 } },
    StepRow { "before the first month", -32768, 1, -1, std::nullopt },
    StepRow { "the whole range", -32768, 1, 65535 * 12 - 1, std::pair { 32767, 12 } },
    StepRow { "an enormous step", 2001, 1, 2147483647, std::nullopt },
    StepRow { "from year 0", 0, 1, 1, std::nullopt },
    StepRow { "from month 13", 2001, 13, -1, std::nullopt },
};

// Year 0 is not counted. From June of year 1, six months back is December of -1 and twelve more is
// December of -2, which gives the -18 row. From -32768 to 32767 without 0 there are 65535 years,
// so 65535 × 12 - 1 months lead from the first month to the last. One more month either way, or a
// step of the largest int, gives no result.
TEST(MonthView, StepMonthsSkipsYearZeroAndStopsAtTheEnds)
{
    for (const StepRow& row : kSteps)
        EXPECT_EQ(core::StepMonths(row.Year, row.Month, row.Months), row.Result) << row.Name;
}

} // namespace
