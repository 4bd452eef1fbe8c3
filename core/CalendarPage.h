// The terminal calendar's page: which months a command asks for, how they stand on the page
// (three a row, by weekday or by week, with week numbers or days of the year), the list of the
// named days under them, and the table of Easter dates. Lines of UTF-8 text without line ends,
// every text from the marks file shown safely (ShowControls); the front-end only prints them
// and, through a DayDecorator, colours the days.
//
// Flow: ChooseMonths reads the words and options into the months to show; the front-end makes a
// MonthView of each (MonthView.h) and hands them to PageLines and NamedDayLines.
#pragma once

#include "Export.h"
#include "MonthView.h"
#include "calendar_convert.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

// What the command line asks to see, its words as given.
struct PageChoice
{
    std::span<const std::string> Words; // [[МЕСЯЦ] ГОД], or the years of the Easter table
    bool WholeYear = false; // -y: the words name a year
    bool Three = false; // -3: the month before and after too
    std::int32_t After = 0; // -A: months added after (taken away when negative)
    std::int32_t Before = 0; // -B: months added before
    calendar::TDate Today; // today in the shown reckoning: the month and year by default
};

// The months to show, in order, as (year, month 1..12); or, when Error is not empty, what is
// wrong, in one line, starting in lower case.
struct ChosenMonths
{
    std::vector<std::pair<std::int32_t, int>> Months;
    std::string Error;
};

// The most months one page shows: a thousand years, which a terminal still takes in a moment,
// where the calendar's every month would take the program's memory by the gigabyte.
inline constexpr std::int32_t MaxPageMonths = 12000;

// One word is a month of Today's year (1..12 or its name), else a year shown whole; with
// WholeYear a year. Two words are a month and a year.
ChosenMonths ChooseMonths(const PageChoice& Choice);

// The years of the Easter table, first and last: none given is Today's year, one that year, two
// the years from the first to the second.
struct ChosenYears
{
    std::int32_t First = 0;
    std::int32_t Last = 0;
    std::string Error;
};
ChosenYears ChooseEasterYears(std::span<const std::string> Words, std::int32_t ThisYear);

// The number of months a -A or -B word gives, "+2", "2", "-6"; nothing for anything else or a
// number beyond the calendar's months.
std::optional<std::int32_t> MonthCountOfWord(std::string_view Word);

// The date a word names in Reckoning, "ГГГГ-ММ-ДД" ("2025-01-07", "-44-3-15"); nothing when it is
// no date of that reckoning within the calendar.
std::optional<calendar::TDate> DateOfWord(std::string_view Word, calendar::TReckoning Reckoning);

// The day of the year, 1..366, of Date in Reckoning.
int DayOfYear(calendar::TReckoning Reckoning, calendar::TDate Date);

// The ISO 8601 week (1..53) of the day with this day number (calendar_convert.h), counted in the
// new style: weeks run Monday to Sunday in both reckonings, so a week of the old style has the
// number of the same days in the new.
int IsoWeek(std::int64_t DayNumber);

struct PageStyle
{
    ExportLayout Layout = ExportLayout::Vertical;
    bool WeekNumbers = false;
    bool DayOfYear = false; // the days numbered in the year instead of in the month
};

// The page: a header naming the year(s) and the reckoning shown, a blank line, then the months
// three a row, rows apart by a blank line. Decorate, when set, dresses each day's digits.
std::vector<std::string> PageLines(
    std::span<const MonthView> Months, const PageStyle& Style, const DayDecorator& Decorate);

// The header alone: "Год 2025 по новому стилю", "Годы 2024–2025 по старому стилю".
std::string PageHeader(std::span<const MonthView> Months, const PageStyle& Style);

// The named days of the months in order, a line a day, in columns: the date ("7 января", with
// its year when the page spans several), the weekday, the names joined by "; ", and, where a
// name comes from a date of the other reckoning (or of the Easter computed in it), that date
// ("25 декабря 2024 г. ст. ст."). Decorate, when set, dresses the date.
std::vector<std::string> NamedDayLines(
    std::span<const MonthView> Months, const DayDecorator& Decorate);

// The Easter table from year First to Last: each year's Pascha by the Julian computus in the
// old style and the same day in the new, and the western Easter, under a header line.
std::vector<std::string> EasterLines(std::int32_t First, std::int32_t Last);

} // namespace core
