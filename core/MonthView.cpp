/*
 * Builds the month grid the window draws from a laid-out year of the Julian or Gregorian calendar.
 * MakeMonthView places day 1 in the cell numbered by the month's first week day, fills the days
 * after it in order, and flags the last column of every row as Sunday, the month's marks and
 * today. CellOfDay and DateOfCell map between a day and its cell and are inverses for the days of
 * the shown month. The tooltip, accessible-name, menu-title and description functions all start
 * from DateOfCell, so an empty cell gives an empty text (or "Пустая клетка"). StepMonths moves
 * through months without a year 0.
 */
#include "MonthView.h"

#include "DayTexts.h"
#include "calendar_year.h"

#include <algorithm>
#include <stdexcept>

namespace core {

const std::array<std::string, 12> MonthNames { "Январь", "Февраль", "Март", "Апрель", "Май", "Июнь",
    "Июль", "Август", "Сентябрь", "Октябрь", "Ноябрь", "Декабрь" };

namespace {

// Year 0 does not exist in this count, so it is refused even inside the MinYear..MaxYear range.
bool shownYear(std::int32_t year)
{
    return year != 0 && year >= calendar::MinYear && year <= calendar::MaxYear;
}

calendar::TYear layOut(calendar::TReckoning reckoning, std::int32_t year)
{
    calendar::TYear laidOut {};
    // The narrowing to 16 bits is only reached after shownYear has kept Year inside the calendar's
    // range.
    const auto y = static_cast<std::int16_t>(year);
    if (reckoning == calendar::TReckoning::Julian)
        calendar::SetDaysCountYearOldStyle(laidOut, y);
    else
        calendar::SetDaysCountYearNewStyle(laidOut, y);
    return laidOut;
}

} // namespace

int YearDaysCount(calendar::TReckoning Reckoning, std::int32_t Year)
{
    const auto y = static_cast<std::int16_t>(Year);
    return Reckoning == calendar::TReckoning::Julian ? calendar::YearDaysCountOldStyle(y)
                                                     : calendar::YearDaysCount(y);
}

MonthView MakeMonthView(calendar::TReckoning Reckoning, std::int32_t Year, int Month,
    const std::array<DayMark, 32>& Marks, std::optional<calendar::TDate> Today)
{
    if (!shownYear(Year) || Month < 1 || Month > 12)
        throw std::out_of_range("no such month in the calendar");
    const calendar::TYear laidOut = layOut(Reckoning, Year);
    const calendar::TMonth& month = laidOut.Months[static_cast<std::size_t>(Month - 1)];

    MonthView view;
    view.Reckoning = Reckoning;
    view.Year = Year;
    view.Month = Month;
    view.FirstWeekDay = month.FirstWeekDay;
    view.DaysCount = month.DaysCount;
    view.YearDays = calendar::CurrentYearDaysCount(laidOut);
    view.GroupTitle = ' ' + MonthNames[static_cast<std::size_t>(Month - 1)] + ' ';
    view.YearToolTip = core::YearToolTip(Year);

    // Starts at the last column and steps one row at a time, so exactly one cell per row is
    // flagged Sunday, empty cells included.
    for (int p = GridColumns - 1; p < GridCells; p += GridColumns)
        view.Cells[static_cast<std::size_t>(p)].Sunday = true;
    for (int day = 1; day <= view.DaysCount; ++day) {
        // Worked example: with FirstWeekDay 3, day 1 goes to cell 3 and day 10 to cell 12; cells
        // before and after the month keep Day 0.
        MonthCell& cell = view.Cells[static_cast<std::size_t>(day - 1 + view.FirstWeekDay)];
        cell.Day = static_cast<std::uint8_t>(day);
        // Marks is indexed by the day number itself, so its entry 0 is never read.
        cell.Mark = Marks[static_cast<std::size_t>(day)];
    }

    // Today is known by the new style; the old style shows it on its own date of that day.
    if (Today && Reckoning == calendar::TReckoning::Julian)
        Today = calendar::InOtherReckoning(calendar::TReckoning::Gregorian, *Today);
    // Only a today that falls in the shown year and month, after any change of reckoning, is
    // highlighted.
    if (Today && Today->Year == Year && Today->Month == Month) {
        if (const std::optional<int> p = CellOfDay(view, Today->Day))
            view.Cells[static_cast<std::size_t>(*p)].Today = true;
    }
    return view;
}

MonthView MakeMonthView(calendar::TReckoning Reckoning, std::int32_t Year, int Month,
    MarkedMonth Marks, std::optional<calendar::TDate> Today)
{
    // The array overload builds the whole grid; this one only adds each day's MarkFrom and takes
    // over the names by move.
    MonthView view = MakeMonthView(Reckoning, Year, Month, Marks.Marks, Today);
    for (int day = 1; day <= view.DaysCount; ++day)
        view.Cells[static_cast<std::size_t>(day - 1 + view.FirstWeekDay)].MarkFrom
            = Marks.MarkFrom[static_cast<std::size_t>(day)];
    view.Names = std::move(Marks.Names);
    return view;
}

std::optional<int> CellOfDay(const MonthView& View, int Day)
{
    if (Day < 1 || Day > View.DaysCount)
        return std::nullopt;
    return Day - 1 + View.FirstWeekDay;
}

std::optional<calendar::TDate> DateOfCell(const MonthView& View, int Position)
{
    if (Position < 0 || Position >= GridCells)
        return std::nullopt;
    const std::uint8_t day = View.Cells[static_cast<std::size_t>(Position)].Day;
    // Day 0 is how a cell outside the month is recognised.
    if (day == 0)
        return std::nullopt;
    return calendar::TDate { View.Year, static_cast<std::uint8_t>(View.Month), day };
}

std::vector<std::string_view> DayNames(const MonthView& View, int Day)
{
    std::vector<std::string_view> names;
    for (const DayName& name : View.Names) {
        // A name listed twice for the same day is kept once, in the order first seen.
        if (name.Day == Day && std::find(names.begin(), names.end(), name.Text) == names.end())
            names.push_back(name.Text);
    }
    return names;
}

namespace {

bool fromOwnSection(MarkSource source)
{
    // True only when the colour or name comes from a section other than the month's own.
    return source != MarkSource::None && source != MarkSource::Month;
}

} // namespace

std::string CellToolTip(const MonthView& View, int Position)
{
    const std::optional<calendar::TDate> date = DateOfCell(View, Position);
    if (!date)
        return {};
    return DayToolTip(View.Reckoning, *date, View.Cells[static_cast<std::size_t>(Position)].Mark,
        DayNames(View, date->Day));
}

std::string CellAccessibleName(const MonthView& View, int Position)
{
    const std::optional<calendar::TDate> date = DateOfCell(View, Position);
    if (!date)
        return "Пустая клетка";
    const MonthCell& cell = View.Cells[static_cast<std::size_t>(Position)];
    return DayAccessibleName(
        View.Reckoning, *date, cell.Mark, cell.Today, DayNames(View, date->Day));
}

std::string CellMenuTitle(const MonthView& View, int Position)
{
    const std::optional<calendar::TDate> date = DateOfCell(View, Position);
    if (!date)
        return {};
    const MarkEntry& colour = View.Cells[static_cast<std::size_t>(Position)].MarkFrom;
    const DayName* named = nullptr;
    for (const DayName& name : View.Names) {
        if (name.Day != date->Day || !fromOwnSection(name.From.Source))
            continue;
        // A name from the very entry that gives the day its colour is preferred; failing that, the
        // first name from any own section is kept.
        if (name.From == colour) {
            named = &name;
            break;
        }
        if (!named)
            named = &name;
    }
    // When the colour comes from an own section that no name of this day shares, the title is that
    // entry alone.
    if (fromOwnSection(colour.Source) && (!named || named->From != colour))
        return EntryInWords(colour);
    if (!named)
        return {};
    // "Пасха" needs no "— Пасха" after it.
    const std::string words = EntryInWords(named->From);
    return named->Text == words ? words : named->Text + " \u2014 " + words;
}

std::string CellDescription(const MonthView& View, int Position)
{
    const std::optional<calendar::TDate> date = DateOfCell(View, Position);
    return date ? OtherReckoningInWords(View.Reckoning, *date) : std::string();
}

std::optional<std::pair<std::int32_t, int>> StepMonths(std::int32_t Year, int Month, int Months)
{
    if (!shownYear(Year) || Month < 1 || Month > 12)
        return std::nullopt;
    // Counted in months from January of -32768 on a line without the missing year 0; 64-bit,
    // so that no step, however large, overflows.
    const std::int64_t yearIndex = Year > 0 ? std::int64_t { Year } - 1 : Year;
    const std::int64_t monthIndex = yearIndex * 12 + (Month - 1) + Months;
    // first and last are the indexes of January of MinYear and December of MaxYear, so a step that
    // leaves the calendar returns nothing.
    const std::int64_t first = std::int64_t { calendar::MinYear } * 12;
    const std::int64_t last = std::int64_t { calendar::MaxYear } * 12 - 1;
    if (monthIndex < first || monthIndex > last)
        return std::nullopt;
    // Floor division: months before year 1 have negative indexes.
    const std::int64_t index = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    // Worked example: Year 1, Month 1, Months -1 gives monthIndex -1, index (-1-11)/12 = -1, month
    // -1+12+1 = 12.
    const int month = static_cast<int>(monthIndex - index * 12) + 1;
    // Non-negative indexes are shifted up by one and negative ones kept, so the example above
    // yields December of -1, skipping year 0.
    const auto year = static_cast<std::int32_t>(index >= 0 ? index + 1 : index);
    return std::pair { year, month };
}

} // namespace core
