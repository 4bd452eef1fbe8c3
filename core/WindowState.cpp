/*
 * Each move is a pure function: it copies the given WindowState, changes the copy and returns it
 * in a Moved, with Focus, Message or Write filled only by the moves that need them. Month layout
 * is read afresh on every call through shapeOf, and a grid position maps to a day as Position -
 * FirstWeekDay + 1. The year box runs in steps: TypeYear only records the typed number.
 * BeforeYearStep, StepYear and ApplyYear then turn it into the shown year, passing over 0 in the
 * direction of the step. Moves that carry the selection take Focus from SelectedCell on the new
 * state.
 */
#include "WindowState.h"

#include "DateNumber.h"
#include "calendar_year.h"

#include <algorithm>
#include <stdexcept>

namespace core {

namespace {

// The range holds years of both signs, so 0 is refused on its own; the 64-bit parameter also takes
// StepYear-sized sums and converted years without narrowing first.
bool inRange(std::int64_t year)
{
    return year != 0 && year >= calendar::MinYear && year <= calendar::MaxYear;
}

// Where the month's 1st falls (0 = Monday) and how many days it has.
struct MonthShape
{
    int FirstWeekDay;
    int DaysCount;
};

// The whole year is laid out to read one month. Julian uses the old-style tables and every other
// reckoning the new-style ones.
MonthShape shapeOf(calendar::TReckoning reckoning, std::int32_t year, int month)
{
    calendar::TYear laidOut {};
    // The narrowing cast is exact only for years inRange has passed, which every stored Year is.
    const auto y = static_cast<std::int16_t>(year);
    if (reckoning == calendar::TReckoning::Julian)
        calendar::SetDaysCountYearOldStyle(laidOut, y);
    else
        calendar::SetDaysCountYearNewStyle(laidOut, y);
    // Month must be 1..12 to index the twelve months; StartState and PickMonth keep it there.
    const calendar::TMonth& m = laidOut.Months[static_cast<std::size_t>(month - 1)];
    return { m.FirstWeekDay, m.DaysCount };
}

// Today in the state's reckoning; nothing when no day is today or it falls outside the range.
std::optional<calendar::TDate> todayShown(const WindowState& s)
{
    // Today is stored in the new style, so only a Julian state converts it.
    if (!s.Today || s.Reckoning == calendar::TReckoning::Gregorian)
        return s.Today;
    return calendar::InOtherReckoning(calendar::TReckoning::Gregorian, *s.Today);
}

// Today becomes the selected day when the shown month holds it.
void selectTodayInMonth(WindowState& s)
{
    const std::optional<calendar::TDate> today = todayShown(s);
    // A Gregorian today of 15 March 2024, with the state showing Julian March 2024, converts to 2
    // March, and Selected becomes 2.
    if (today && today->Year == s.Year && today->Month == s.Month)
        s.Selected = today->Day;
}

// The box shows the shown year, and its typed text is gone.
void showYearInBox(WindowState& s)
{
    s.YearBox = s.Year;
    s.YearTyped = false;
}

Moved carryingSelection(const WindowState& s)
{
    // Focus is computed on the new state, so a kept 31 in February gives the cell of the 28th.
    return { s, SelectedCell(s), {}, {} };
}

// The state showing Date, selected.
Moved showDate(WindowState s, calendar::TDate date)
{
    s.Year = date.Year;
    s.Month = date.Month;
    s.Selected = date.Day;
    showYearInBox(s);
    return carryingSelection(s);
}

} // namespace

WindowState StartState(calendar::TReckoning Reckoning, std::int32_t Year, int Month, int Day,
    std::optional<calendar::TDate> Today)
{
    if (!inRange(Year) || Month < 1 || Month > 12)
        throw std::out_of_range("no such month in the calendar");
    WindowState s;
    s.Reckoning = Reckoning;
    s.Year = Year;
    s.Month = Month;
    s.Today = Today;
    // Day 31 in a 28-day February becomes 28, and Day 0 becomes 1.
    s.Selected = std::clamp(Day, 1, DaysInMonth(s));
    showYearInBox(s);
    // Runs after the clamp, so today, when it is in the shown month, wins over Day.
    selectTodayInMonth(s);
    return s;
}

Moved PickMonth(const WindowState& State, int Month)
{
    WindowState s = State;
    // A month outside 1..12 is ignored. YearBox and YearTyped are left alone, so typed text
    // survives the pick.
    if (Month >= 1 && Month <= 12)
        s.Month = Month;
    return { s, {}, {}, {} };
}

Moved PickReckoning(const WindowState& State, calendar::TReckoning Reckoning)
{
    // Applying as a step up turns a typed 0 into 1 and records Up as the last step. Year and Month
    // keep their numbers and are then read in the new reckoning.
    WindowState s = ApplyYear(State, StepDirection::Up).State;
    s.Reckoning = Reckoning;
    selectTodayInMonth(s);
    return { s, {}, {}, {} };
}

Moved TypeYear(const WindowState& State, std::int32_t Year)
{
    WindowState s = State;
    // Even 0 is stored; only a later ApplyYear or step acts on it.
    s.YearBox = Year;
    s.YearTyped = true;
    return { s, {}, {}, {} };
}

Moved BeforeYearStep(const WindowState& State)
{
    WindowState s = State;
    // The box then shows the year the step starts from, no longer the user's 0.
    if (s.YearBox == 0) {
        // Typed 0 after a step down becomes -1. A spinner step of +1 then reaches 0, which
        // ApplyYear with Up turns into 1.
        s.YearBox = s.LastStep == StepDirection::Down ? -1 : 1;
        s.YearTyped = false;
    }
    return { s, {}, {}, {} };
}

Moved ApplyYear(const WindowState& State, StepDirection Direction)
{
    WindowState s = State;
    s.LastStep = Direction;
    if (s.YearBox == 0)
        s.YearBox = Direction == StepDirection::Up ? 1 : -1;
    // A box year outside the range, such as 40000, leaves Year unchanged, and showYearInBox then
    // puts Year back in the box.
    if (inRange(s.YearBox))
        s.Year = s.YearBox;
    showYearInBox(s);
    return { s, {}, {}, {} };
}

Moved StepYear(const WindowState& State, int Delta)
{
    WindowState s = BeforeYearStep(State).State;
    // Summed in 64 bits so that Delta near the int32 limits cannot overflow.
    const std::int64_t next = std::int64_t { s.YearBox } + Delta;
    // No wrap-around, and nothing applied at the ends.
    if (next < calendar::MinYear || next > calendar::MaxYear)
        return { s, {}, {}, {} };
    s.YearBox = static_cast<std::int32_t>(next);
    // From a box of -1 with Delta +1 the sum is 0, which is in range, and ApplyYear with Up moves
    // it on to 1.
    return ApplyYear(s, Delta > 0 ? StepDirection::Up : StepDirection::Down);
}

Moved LeaveYearBox(const WindowState& State)
{
    WindowState s = State;
    showYearInBox(s);
    return { s, {}, {}, {} };
}

Moved StepMonths(const WindowState& State, int Months)
{
    // When the target month lies past the range the state comes back unchanged and without Focus.
    // Selected is never touched, so 31 survives a pass through February.
    const auto to = StepMonths(State.Year, State.Month, Months);
    if (!to)
        return { State, {}, {}, {} };
    WindowState s = State;
    s.Year = to->first;
    s.Month = to->second;
    // A count of 0 is recorded as a step down.
    s.LastStep = Months > 0 ? StepDirection::Up : StepDirection::Down;
    showYearInBox(s);
    return carryingSelection(s);
}

Moved SelectCell(const WindowState& State, int Position)
{
    WindowState s = State;
    const MonthShape shape = shapeOf(s.Reckoning, s.Year, s.Month);
    // For a month whose 1st is on Wednesday (FirstWeekDay 2), Position 0 gives day -1, an empty
    // cell, and Position 2 gives day 1.
    const int day = Position - shape.FirstWeekDay + 1;
    // Skipping the selected cell keeps a stored 31 from being cut to 28 when the 28 February cell
    // takes the focus.
    if (Position >= 0 && Position < GridCells && day >= 1 && day <= shape.DaysCount
        && Position != SelectedCell(s))
        s.Selected = day;
    return { s, {}, {}, {} };
}

Moved PressDayKey(const WindowState& State, DayKey Key)
{
    const int days = DaysInMonth(State);
    // A day past the month's end moves from the last day: 31 in a 28-day February acts as 28, so
    // NextDay reaches 1 March.
    const int selected = std::min(State.Selected, days);
    int by = 0;
    switch (Key) {
    case DayKey::FirstDay:
        return showDate(State, { State.Year, static_cast<std::uint8_t>(State.Month), 1 });
    case DayKey::LastDay:
        return showDate(State,
            { State.Year, static_cast<std::uint8_t>(State.Month),
                static_cast<std::uint8_t>(days) });
    case DayKey::Today: {
        const std::optional<calendar::TDate> today = todayShown(State);
        if (!today)
            return carryingSelection(State);
        return showDate(State, *today);
    }
    case DayKey::PreviousDay:
        by = -1;
        break;
    case DayKey::NextDay:
        by = 1;
        break;
    case DayKey::PreviousWeek:
        by = -7;
        break;
    case DayKey::NextWeek:
        by = 7;
        break;
    }
    // By day numbers, which run on across months and years (and past the missing year 0).
    const calendar::TDate from { State.Year, static_cast<std::uint8_t>(State.Month),
        static_cast<std::uint8_t>(selected) };
    // Going through day numbers lets 31 December 2023 plus one day land on 1 January 2024, and
    // showDate then shows that month and puts its year in the box.
    const calendar::TDate to = calendar::DateOfDayNumber(
        State.Reckoning, calendar::DayNumber(State.Reckoning, from) + by);
    if (!inRange(to.Year))
        return carryingSelection(State);
    return showDate(State, to);
}

Moved SetToday(const WindowState& State, std::optional<calendar::TDate> Today)
{
    WindowState s = State;
    s.Today = Today;
    // Neither the shown month nor the selection moves to the new today.
    return { s, {}, {}, {} };
}

std::optional<calendar::TDate> DayMenuDate(const WindowState& State, int Position)
{
    const MonthShape shape = shapeOf(State.Reckoning, State.Year, State.Month);
    // The same position-to-day mapping as SelectCell, with the range checks inverted.
    const int day = Position - shape.FirstWeekDay + 1;
    if (Position < 0 || Position >= GridCells || day < 1 || day > shape.DaysCount)
        return std::nullopt;
    return calendar::TDate { State.Year, static_cast<std::uint8_t>(State.Month),
        static_cast<std::uint8_t>(day) };
}

Moved MarkDay(const WindowState& State, int Position, DayMark Mark)
{
    const std::optional<calendar::TDate> date = DayMenuDate(State, Position);
    if (!date)
        return { State, {}, {}, {} };
    WindowState s = State;
    s.Selected = date->Day;
    // Focus is the clicked Position, and the write is in the state's current reckoning.
    return { s, Position, {}, MarkWrite { s.Reckoning, *date, Mark } };
}

Moved ShowDateNumber(const WindowState& State)
{
    return { State, {},
        DateNumberMessage(State.Year, State.Month, State.Selected, DaysInMonth(State)), {} };
}

MonthView ViewOf(const WindowState& State, MarkedMonth Marks)
{
    return MakeMonthView(State.Reckoning, State.Year, State.Month, std::move(Marks), State.Today);
}

int DaysInMonth(const WindowState& State)
{
    return shapeOf(State.Reckoning, State.Year, State.Month).DaysCount;
}

int SelectedCell(const WindowState& State)
{
    const MonthShape shape = shapeOf(State.Reckoning, State.Year, State.Month);
    // Selected 31 in a 28-day February whose 1st is a Monday (FirstWeekDay 0) gives cell 27.
    return std::min(State.Selected, shape.DaysCount) - 1 + shape.FirstWeekDay;
}

bool YearBoxTakesKey(int Key, bool AtStart)
{
    // Windows' virtual-key codes.
    constexpr int Back = 8, End = 35, Home = 36, Left = 37, Right = 39, Delete = 46;
    constexpr int Digit0 = 48, Pad0 = 96, PadMinus = 109, Minus = 189;
    // 189 is the main keyboard's minus and 109 the keypad's; either is taken only at the start,
    // where the sign goes.
    return Key == Back || Key == End || Key == Home || Key == Left || Key == Right
        || Key == Delete || (Key >= Digit0 && Key <= Digit0 + 9) || (Key >= Pad0 && Key <= Pad0 + 9)
        || ((Key == Minus || Key == PadMinus) && AtStart);
}

} // namespace core
