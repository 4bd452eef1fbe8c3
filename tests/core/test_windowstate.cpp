// The main window's rules as moves on its state: each row a state, a move and the state it
// must give, with the cell the focus goes to. Both windows only translate their events to these
// moves, so each rule is tested here once.
#include "WindowState.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using calendar::TDate;
using calendar::TReckoning;
using core::DayKey;
using core::Moved;
using core::StepDirection;
using core::WindowState;

// New and Old are the rows' names for the new and the old style.
constexpr TReckoning New = TReckoning::Gregorian;
constexpr TReckoning Old = TReckoning::Julian;
// Today in every row unless it says otherwise: 17 December 2026, the 4th by the old style.
constexpr TDate kToday { 2026, 12, 17 };

// A window showing Month of Year with Day selected, the year box showing that year.
WindowState showing(std::int32_t Year, int Month, int Day, TReckoning Reckoning = New)
{
    // Only the listed fields are set; YearTyped and LastStep keep their defaults. Only downward
    // year and month steps are expected to leave Down in LastStep, and other moves hand back the
    // default.
    WindowState s;
    s.Reckoning = Reckoning;
    s.Year = Year;
    s.Month = Month;
    s.Selected = Day;
    s.YearBox = Year;
    s.Today = kToday;
    return s;
}

// The box holds a year the user typed but has not applied. Year still shows the old one until a
// move applies or drops the typed year.
WindowState typed(WindowState s, std::int32_t Year)
{
    s.YearBox = Year;
    s.YearTyped = true;
    return s;
}

WindowState lastStep(WindowState s, StepDirection Direction)
{
    s.LastStep = Direction;
    return s;
}

// The grid position of Day in the month the state shows.
int cellOf(const WindowState& s, int Day)
{
    // Dereferences without a check, so callers pass only days the shown month has. The second
    // argument is left empty, since only positions matter here.
    return *core::CellOfDay(core::ViewOf(s, {}), Day);
}

struct Row
{
    std::string_view Name;
    WindowState From;
    // Move is one of the wrappers below or a lambda, and it is run on From.
    std::function<Moved(const WindowState&)> Move;
    WindowState To;
    // When empty, check requires the move to set no focus.
    std::optional<int> FocusDay = std::nullopt; // the day whose cell gets the focus
};

// Each row's move runs on its From state. The result must equal To and focus the cell of FocusDay
// in the To month, so a kept 31 in February focuses the 28th's cell. It must also carry no message
// and no write; those come from ShowDateNumber and MarkDay, which are tested on their own.
void check(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const Moved moved = row.Move(row.From);
        EXPECT_EQ(moved.State, row.To);
        EXPECT_EQ(moved.Focus,
            row.FocusDay ? std::optional(cellOf(row.To, *row.FocusDay)) : std::nullopt);
        EXPECT_EQ(moved.Message, "");
        EXPECT_EQ(moved.Write, std::nullopt);
    }
}

// Each wrapper binds an argument to a core move, so a row's move reads as data.
auto dayKey(DayKey Key)
{
    return [Key](const WindowState& s) { return core::PressDayKey(s, Key); };
}

auto pageMonths(int Months)
{
    return [Months](const WindowState& s) { return core::StepMonths(s, Months); };
}

auto stepYear(int Delta)
{
    return [Delta](const WindowState& s) { return core::StepYear(s, Delta); };
}

auto apply(StepDirection Direction)
{
    return [Direction](const WindowState& s) { return core::ApplyYear(s, Direction); };
}

auto pickReckoning(TReckoning Reckoning)
{
    return [Reckoning](const WindowState& s) { return core::PickReckoning(s, Reckoning); };
}

TEST(WindowState, StartsWithTodaySelectedInTheShownReckoning)
{
    struct Start
    {
        std::string_view Name;
        TReckoning Reckoning;
        std::int32_t Year;
        int Month;
        int Day;
        std::optional<TDate> Today;
        int Selected;
    };
    // Today, when it falls in the shown month of the shown reckoning, wins over the given day;
    // otherwise the given day stays. A day past the month's end is cut down to the month's last
    // day at the start, whereas the moves below keep a 31 in February.
    const Start rows[] {
        { "new style on today", New, 2026, 12, 17, kToday, 17 },
        // The command line hands over today's new-style day; the old style shows it as the 4th.
        { "old style: today is the 4th", Old, 2026, 12, 17, kToday, 4 },
        { "old style, today not in the month", Old, 2027, 1, 17, kToday, 17 },
        { "a day past the month's end", New, 2001, 2, 31, kToday, 28 },
        { "no today", Old, 2026, 12, 17, std::nullopt, 17 },
    };
    for (const Start& row : rows) {
        SCOPED_TRACE(row.Name);
        const WindowState s
            = core::StartState(row.Reckoning, row.Year, row.Month, row.Day, row.Today);
        EXPECT_EQ(s.Selected, row.Selected);
        EXPECT_EQ(s.Year, row.Year);
        EXPECT_EQ(s.Month, row.Month);
        EXPECT_EQ(s.YearBox, row.Year);
        EXPECT_FALSE(s.YearTyped);
    }
    // Year 0 and month 13 are refused, as in MakeMonthView.
    EXPECT_THROW(core::StartState(New, 0, 1, 1, kToday), std::out_of_range);
    EXPECT_THROW(core::StartState(New, 2001, 13, 1, kToday), std::out_of_range);
}

// Switching reckoning keeps the year and month and selects today if it lies in that month in the
// new reckoning; otherwise the selection stays. A typed year is applied before the switch, and a
// typed 0 goes up to 1 as Enter does when the last step was not down.
TEST(WindowState, ReckoningSelectsTodayInTheShownMonth)
{
    check({
        { "to the old style: the 4th", showing(2026, 12, 20), pickReckoning(Old),
            showing(2026, 12, 4, Old) },
        { "back to the new style: the 17th", showing(2026, 12, 4, Old), pickReckoning(New),
            showing(2026, 12, 17) },
        { "today elsewhere: the selection stays", showing(2025, 1, 20), pickReckoning(Old),
            showing(2025, 1, 20, Old) },
        { "a typed year is applied first", typed(showing(2025, 1, 20), 2026), pickReckoning(Old),
            showing(2026, 1, 20, Old) },
        { "a typed 0 is applied as 1", typed(showing(2025, 1, 20), 0), pickReckoning(Old),
            showing(1, 1, 20, Old) },
    });
}

// TypeYear only records the year. Applying shows the typed year and resolves 0 in the given
// direction, to -1 downwards with LastStep set to Down. Leaving the box restores it to the shown
// year, and picking a month keeps the typed year pending. BeforeYearStep, given a typed 0 after a
// downward step, puts -1 in the box for the spinner and clears the typed flag.
TEST(WindowState, YearBox)
{
    check({
        { "typing applies nothing", showing(2001, 5, 3),
            [](const WindowState& s) { return core::TypeYear(s, 1917); },
            typed(showing(2001, 5, 3), 1917) },
        { "Enter applies the typed year", typed(showing(2001, 5, 3), 1917),
            apply(StepDirection::Up), showing(1917, 5, 3) },
        { "a typed 0 applied goes up to 1", typed(showing(2001, 5, 3), 0), apply(StepDirection::Up),
            showing(1, 5, 3) },
        { "a typed 0 after a step down goes to -1", typed(showing(2001, 5, 3), 0),
            apply(StepDirection::Down), lastStep(showing(-1, 5, 3), StepDirection::Down) },
        { "leaving the box drops the typed year", typed(showing(2001, 5, 3), 1917),
            [](const WindowState& s) { return core::LeaveYearBox(s); }, showing(2001, 5, 3) },
        { "a month picked keeps the typed year", typed(showing(2001, 5, 3), 1917),
            [](const WindowState& s) { return core::PickMonth(s, 2); },
            typed(showing(2001, 2, 3), 1917) },
        { "the spinner's step from 0 goes on the last step's way",
            lastStep(typed(showing(5, 1, 1), 0), StepDirection::Down),
            [](const WindowState& s) { return core::BeforeYearStep(s); },
            [] {
                // The shown year stays 5; only the box and the typed flag change.
                WindowState s = lastStep(showing(5, 1, 1), StepDirection::Down);
                s.YearBox = -1; // shown in the box for the spinner to step from
                return s;
            }() },
    });
}

// Digits, keypad digits and the editing keys are taken. A minus, either 189 or the keypad's 109,
// is taken only when AtStart is set. Letters, Enter, Shift, Ctrl and Space are refused in these
// rows, and '9' + 1, the first code past the digits, checks the top of the digit range.
TEST(WindowState, YearBoxTakesDigitsEditingKeysAndASignFirst)
{
    struct Row
    {
        const char* Name;
        int Key;
        bool AtStart;
        bool Taken;
    };
    const Row rows[] = {
        { "a digit", '7', false, true },
        { "a digit of the keypad", 96 + 3, false, true },
        { "Backspace", 8, false, true },
        { "Delete", 46, false, true },
        { "Home", 36, false, true },
        { "End", 35, false, true },
        { "Left", 37, false, true },
        { "Right", 39, false, true },
        { "a minus first", 189, true, true },
        { "the keypad's minus first", 109, true, true },
        { "a minus after digits", 189, false, false },
        { "a letter", 'A', true, false },
        { "Enter", 13, false, false },
        { "Shift", 16, false, false },
        { "Ctrl", 17, false, false },
        { "Space", 32, true, false },
        { "the key after 9", '9' + 1, false, false },
    };
    for (const Row& row : rows)
        EXPECT_EQ(core::YearBoxTakesKey(row.Key, row.AtStart), row.Taken) << row.Name;
}

// The spinner never shows 0. A typed 0 counts as -1 after a downward step, so up gives 1 and down
// gives -2; otherwise it counts as 1, so up gives 2. At either end of the range the state is
// unchanged. A downward move records Down, and an upward one returns LastStep to its default.
TEST(WindowState, StepsOfTheSpinnerSkipYearZero)
{
    check({
        { "up a year", showing(2001, 5, 3), stepYear(1), showing(2002, 5, 3) },
        { "up from -1 to 1", showing(-1, 5, 3), stepYear(1), showing(1, 5, 3) },
        { "down from 1 to -1", showing(1, 5, 3), stepYear(-1),
            lastStep(showing(-1, 5, 3), StepDirection::Down) },
        { "up from a typed 0 after a step down",
            lastStep(typed(showing(4, 1, 1), 0), StepDirection::Down), stepYear(1),
            showing(1, 1, 1) },
        { "down from a typed 0 after a step down",
            lastStep(typed(showing(4, 1, 1), 0), StepDirection::Down), stepYear(-1),
            lastStep(showing(-2, 1, 1), StepDirection::Down) },
        { "up from a typed 0 after Enter", typed(showing(1, 1, 1), 0), stepYear(1),
            showing(2, 1, 1) },
        { "from a typed year", typed(showing(2001, 5, 3), 1917), stepYear(1), showing(1918, 5, 3) },
        { "no step past the last year", showing(32767, 5, 3), stepYear(1), showing(32767, 5, 3) },
        { "no step before the first year", showing(-32768, 5, 3), stepYear(-1),
            showing(-32768, 5, 3) },
    });
}

// Paging keeps the selected day even where the month is shorter: a 31 in February stays 31, the
// focus goes to the 28th's cell, and one page on, March shows the 31st again. A typed year is
// dropped and the step starts from the shown year. A step past the end leaves the state unchanged
// and sets no focus.
TEST(WindowState, PageKeysStepMonthsKeepingTheSelectedDay)
{
    check({
        { "next month", showing(2026, 12, 16), pageMonths(1), showing(2027, 1, 16), 16 },
        { "back a month", showing(2026, 12, 16), pageMonths(-1),
            lastStep(showing(2026, 11, 16), StepDirection::Down), 16 },
        { "a year on", showing(2026, 3, 16), pageMonths(12), showing(2027, 3, 16), 16 },
        { "past year 0", showing(1, 1, 16), pageMonths(-1),
            lastStep(showing(-1, 12, 16), StepDirection::Down), 16 },
        { "31 kept in February, where the 28th stands for it", showing(2001, 1, 31), pageMonths(1),
            showing(2001, 2, 31), 28 },
        { "and back in March", showing(2001, 2, 31), pageMonths(1), showing(2001, 3, 31), 31 },
        { "a typed year gives way", typed(showing(2001, 5, 3), 1917), pageMonths(1),
            showing(2001, 6, 3), 3 },
        { "no step past the end", showing(32767, 12, 16), pageMonths(1), showing(32767, 12, 16) },
        { "no year past the end", showing(32767, 5, 16), pageMonths(12), showing(32767, 5, 16) },
    });
}

// Day keys move by real dates across months and years and read a kept 31 in February as the 28th,
// so Right gives 1 March and End gives the 28th. Backward moves leave LastStep at its default,
// unlike paging. At the range's ends the state stays, but the focus still goes to the selected
// day.
TEST(WindowState, DayKeysMoveTheSelectedDay)
{
    check({
        { "Right: the next day", showing(2026, 12, 15), dayKey(DayKey::NextDay),
            showing(2026, 12, 16), 16 },
        { "Left from the 1st: the month before", showing(2027, 1, 1), dayKey(DayKey::PreviousDay),
            showing(2026, 12, 31), 31 },
        { "Down from 28 February: a week on in March", showing(2001, 2, 28),
            dayKey(DayKey::NextWeek), showing(2001, 3, 7), 7 },
        { "Up from 3 March of a leap year", showing(2000, 3, 3), dayKey(DayKey::PreviousWeek),
            showing(2000, 2, 25), 25 },
        { "Right from a 31 kept in February", showing(2001, 2, 31), dayKey(DayKey::NextDay),
            showing(2001, 3, 1), 1 },
        { "29 February 1900 by the old style", showing(1900, 2, 28, Old), dayKey(DayKey::NextDay),
            showing(1900, 2, 29, Old), 29 },
        { "Left from 1 January 1: 31 December -1", showing(1, 1, 1), dayKey(DayKey::PreviousDay),
            showing(-1, 12, 31), 31 },
        { "no day past the last", showing(32767, 12, 31), dayKey(DayKey::NextDay),
            showing(32767, 12, 31), 31 },
        { "no week before the first", showing(-32768, 1, 3), dayKey(DayKey::PreviousWeek),
            showing(-32768, 1, 3), 3 },
        { "Home", showing(2001, 2, 20), dayKey(DayKey::FirstDay), showing(2001, 2, 1), 1 },
        { "End", showing(2000, 2, 3), dayKey(DayKey::LastDay), showing(2000, 2, 29), 29 },
        { "End from a 31 kept in February", showing(2001, 2, 31), dayKey(DayKey::LastDay),
            showing(2001, 2, 28), 28 },
        { "a day key drops a typed year", typed(showing(2001, 5, 3), 1917), dayKey(DayKey::NextDay),
            showing(2001, 5, 4), 4 },
    });
}

// The Today key shows today's month in the shown reckoning and selects today's day there, 4
// December 2026 in the old style. With no today the state stays, but the focus returns to the
// selected day.
TEST(WindowState, TodayKeyShowsToday)
{
    WindowState noToday = showing(1990, 5, 3);
    noToday.Today = std::nullopt;
    check({
        { "from another year", showing(1990, 5, 3), dayKey(DayKey::Today), showing(2026, 12, 17),
            17 },
        { "by the old style", showing(1990, 5, 3, Old), dayKey(DayKey::Today),
            showing(2026, 12, 4, Old), 4 },
        { "with no today nothing moves", noToday, dayKey(DayKey::Today), noToday, 3 },
    });
}

// Empty and off-grid positions change nothing and give no focus; in February 2001 position 1 is
// empty and 42 is past the grid. Picking the 28th's cell while a 31 is kept keeps the 31, and any
// other cell replaces it. No row expects a focus.
TEST(WindowState, CellsSelectTheirDay)
{
    auto select = [](int Day) {
        return [Day](const WindowState& s) { return core::SelectCell(s, cellOf(s, Day)); };
    };
    // February 2001 starts on a Thursday: positions 0..2 are empty.
    check({
        { "a day", showing(2001, 2, 20), select(5), showing(2001, 2, 5) },
        { "an empty cell", showing(2001, 2, 20),
            [](const WindowState& s) { return core::SelectCell(s, 1); }, showing(2001, 2, 20) },
        { "off the grid", showing(2001, 2, 20),
            [](const WindowState& s) { return core::SelectCell(s, 42); }, showing(2001, 2, 20) },
        { "the cell standing for a 31 kept", showing(2001, 2, 31), select(28),
            showing(2001, 2, 31) },
        { "another cell after a 31 kept", showing(2001, 2, 31), select(27), showing(2001, 2, 27) },
    });
}

// A new today changes only Today. The selection and the shown month stay, and no focus is set.
TEST(WindowState, TodayMovesOnWithoutTheSelection)
{
    check({ { "midnight", showing(2026, 12, 3),
        [](const WindowState& s) {
            return core::SetToday(s, TDate { 2026, 12, 18 });
        },
        [] {
            WindowState s = showing(2026, 12, 3);
            s.Today = TDate { 2026, 12, 18 };
            return s;
        }() } });
}

// In old-style December 2026, marking the 25th's cell selects the 25th and focuses that cell. It
// asks for the mark to be written under the old-style date, not a converted one, and the day menu
// names the same date.
TEST(WindowState, MarkingADaySelectsItAndWritesInTheShownReckoning)
{
    const WindowState from = showing(2026, 12, 4, Old);
    const int cell = cellOf(from, 25);
    const Moved moved = core::MarkDay(from, cell, core::DayMark::Blue);
    EXPECT_EQ(moved.State, showing(2026, 12, 25, Old));
    EXPECT_EQ(moved.Focus, cell);
    EXPECT_EQ(moved.Write, (core::MarkWrite { Old, TDate { 2026, 12, 25 }, core::DayMark::Blue }));
    EXPECT_EQ(core::DayMenuDate(from, cell), (TDate { 2026, 12, 25 }));

    // An empty cell has no menu and marks nothing.
    EXPECT_EQ(core::DayMenuDate(from, 41), std::nullopt); // the 31st is on position 30
    // Position 41 lies past the 31st, so marking it changes nothing and writes nothing.
    const Moved none = core::MarkDay(from, 41, core::DayMark::Blue);
    EXPECT_EQ(none.State, from);
    EXPECT_EQ(none.Write, std::nullopt);
}

// The message names the selected day in the shown reckoning as day.month.year, with "\n\r" between
// its two lines; a kept 31 in February is named as the 28th. The state is left unchanged.
TEST(WindowState, DateNumberNamesTheSelectedDay)
{
    struct NumberRow
    {
        std::string_view Name;
        WindowState State;
        std::string Message;
    };
    const NumberRow rows[] {
        { "today by the old style", core::StartState(Old, 2026, 12, 17, kToday),
            "Дата: 4.12.2026\n\rЧисло дня: 8" },
        { "a 31 kept in February names the 28th", showing(2001, 2, 31),
            "Дата: 28.2.2001\n\rЧисло дня: 6" },
    };
    for (const NumberRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const Moved moved = core::ShowDateNumber(row.State);
        EXPECT_EQ(moved.Message, row.Message);
        EXPECT_EQ(moved.State, row.State);
    }
}

// The view carries the state's reckoning, year and month and flags today at the old-style 4th.
// SelectedCell reports the 28th's cell for a kept 31, and DaysInMonth follows the shown reckoning,
// giving 29 for February 1900 in the old style.
TEST(WindowState, ViewFollowsTheState)
{
    const core::MonthView view = core::ViewOf(showing(2026, 12, 1, Old), {});
    EXPECT_EQ(view.Reckoning, Old);
    EXPECT_EQ(view.Year, 2026);
    EXPECT_EQ(view.Month, 12);
    EXPECT_TRUE(view.Cells[static_cast<std::size_t>(cellOf(showing(2026, 12, 1, Old), 4))].Today);
    EXPECT_EQ(core::SelectedCell(showing(2001, 2, 31)), cellOf(showing(2001, 2, 1), 28));
    EXPECT_EQ(core::DaysInMonth(showing(1900, 2, 1, Old)), 29);
}

} // namespace
