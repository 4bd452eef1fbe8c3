// What a front-end shows of one month: the core decides it here, once per redraw, and every
// front-end (the Qt window, the Win32 window, the terminal calendar) only copies from it.
//
// MakeMonthView lays out the year in the reckoning, places the month's days on the 7 x 6 grid
// (position p = row * 7 + column, column 0 = Monday), puts each day's mark (from the marks
// file's five passes, already resolved by the caller) and today's cell on it. Colours stay
// out of the core: a cell carries its mark and whether it is a Sunday, and each front-end picks
// the colour. Texts about a single cell are made on demand: a redraw never builds them.
#pragma once

#include "DayMark.h"
#include "Feasts.h"
#include "calendar_convert.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

inline constexpr int GridColumns = 7;
inline constexpr int GridRows = 6;
inline constexpr int GridCells = GridColumns * GridRows;

struct MonthCell
{
    std::uint8_t Day = 0; // 1..31; 0: the cell lies outside the month and is empty
    DayMark Mark = DayMark::None;
    MarkEntry MarkFrom {}; // the marks file's entry that gives Mark
    bool Sunday = false; // the column, whether the cell is filled or not
    bool Today = false;

    friend bool operator==(const MonthCell&, const MonthCell&) = default;
};

struct MonthView
{
    calendar::TReckoning Reckoning = calendar::TReckoning::Gregorian;
    std::int32_t Year = 1; // as the user numbers it: no year 0
    int Month = 1; // 1..12
    int FirstWeekDay = 0; // of the 1st: 0 = Monday .. 6 = Sunday
    int DaysCount = 0; // of the month
    std::array<MonthCell, GridCells> Cells {};
    int YearDays = 0; // 365 or 366
    std::string GroupTitle; // the grid frame's title, the month's name between blanks: " Январь "
    std::string YearToolTip; // "2001 г. н. э."
    std::vector<DayName> Names; // the names of the month's days, by day (Feasts.h)
};

// The month list's items, January first; also the marks file's section names.
extern const std::array<std::string, 12> MonthNames;

// The days of Year (-32768..-1, 1..32767) in Reckoning: 365 or 366.
int YearDaysCount(calendar::TReckoning Reckoning, std::int32_t Year);

// The view of Month (1..12) of Year (-32768..-1, 1..32767) in Reckoning. Marks[d] is the mark
// of day d (1..31; Marks[0] is not read). Today is a date of the new style, shown on its own
// date in the old style; nothing when no cell should show today. Throws std::out_of_range for
// a year or month outside those ranges.
MonthView MakeMonthView(calendar::TReckoning Reckoning, std::int32_t Year, int Month,
    const std::array<DayMark, 32>& Marks, std::optional<calendar::TDate> Today);

// The same with the marks and the names of the days from the marks file (ReadMonthMarks).
MonthView MakeMonthView(calendar::TReckoning Reckoning, std::int32_t Year, int Month,
    MarkedMonth Marks, std::optional<calendar::TDate> Today);

// The grid position (0..41) of Day of the view's month; nothing for a day the month lacks.
std::optional<int> CellOfDay(const MonthView& View, int Day);
// The date a grid position shows; nothing for an empty cell or a position off the grid.
std::optional<calendar::TDate> DateOfCell(const MonthView& View, int Position);

// The names of Day in the order they are shown, each text once: a feast that is both a holiday
// of the new style and a feast of the old is one name.
std::vector<std::string_view> DayNames(const MonthView& View, int Day);

// The texts of a cell, made when asked for: its tooltip and its description (the date in the
// other reckoning) are empty for an empty cell; its accessible name is then "Пустая клетка".
// The tooltip and the accessible name carry the day's names.
std::string CellToolTip(const MonthView& View, int Position);
std::string CellAccessibleName(const MonthView& View, int Position);
std::string CellDescription(const MonthView& View, int Position);

// The day menu's first line, which says where the day's colour or name comes from when that
// is a section in a stated reckoning or an Easter section: "Троица — Пасха + 49",
// "Рождество Христово — 25 декабря по старому стилю", "Пасха западная − 2" (a colour without a
// name). The entry that gives the colour comes first; else the first such name. Empty when
// neither comes from such a section, or for an empty cell.
std::string CellMenuTitle(const MonthView& View, int Position);

// The month Months months after Month of Year (before it when negative), as the Page keys
// step: year 0 does not exist, so December of -1 is followed by January of 1. Nothing when the
// step would leave -32768..32767.
std::optional<std::pair<std::int32_t, int>> StepMonths(std::int32_t Year, int Month, int Months);

} // namespace core
