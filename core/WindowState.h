// The main window's state and the moves on it, written once for every window.
//
// A window keeps one WindowState. Each event it gets (a key, a click, a pick in a list, the
// spinner's step) is translated to one of the moves below; a move returns the new state and
// what the window must do besides painting it (Moved: the cell to give the focus to, a message
// to show, a mark to write into the marks file). The window then paints: the month view follows
// from the state (ViewOf), the year box shows State.YearBox unless the user is typing in it.
// What is the platform's own stays in the window: which control has the focus, menus, drawing,
// reading the year box's text as a number.
//
// The rules kept here: there is no year 0 (a step goes on past it in the direction it came
// from, and a typed 0 does the same); a typed year waits in the box until Enter, a spinner
// step or a pick of the reckoning applies it, and leaving the box drops it; the Page keys step
// months and years and keep the selected day, even one the month is too short for; the day keys
// move by a day or a week into the month before or after; today is shown on its own date in
// either reckoning, and is the selected day whenever it lies in the shown month at start-up or
// after switching the reckoning.
#pragma once

#include "DayMark.h"
#include "MonthView.h"
#include "calendar_convert.h"

#include <cstdint>
#include <optional>
#include <string>

namespace core {

// The direction of the last step through the years: a typed 0 goes on that way.
enum class StepDirection { Up, Down };

struct WindowState
{
    calendar::TReckoning Reckoning = calendar::TReckoning::Gregorian;
    std::int32_t Year = 1; // the year the grid shows (last applied): -32768..-1, 1..32767
    int Month = 1; // 1..12
    // The selected day, 1..31. It may lie past the shown month's end (31 kept while February
    // is shown), where the month's last day stands for it.
    int Selected = 1;
    // The year the year box names: the shown year, or one typed and not applied yet (maybe 0).
    std::int32_t YearBox = 1;
    bool YearTyped = false; // the box holds the user's text, which the window leaves alone
    StepDirection LastStep = StepDirection::Up;
    std::optional<calendar::TDate> Today; // by the new style; nothing when no day is today

    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// A day's mark to write into the marks file: the date in the reckoning it was chosen in.
struct MarkWrite
{
    calendar::TReckoning Reckoning = calendar::TReckoning::Gregorian;
    calendar::TDate Date {};
    DayMark Mark = DayMark::None;

    friend bool operator==(const MarkWrite&, const MarkWrite&) = default;
};

// What a move leaves for the window to do, besides painting the new state.
struct Moved
{
    WindowState State;
    // The grid position of the selected day after a move that carries the selection (a day
    // key, a page key, a mark): the window gives it the focus when a day cell has the focus.
    std::optional<int> Focus;
    std::string Message; // a plain message to show; empty for none
    std::optional<MarkWrite> Write; // a mark to write; the grid is then read and painted anew
};

// The keys that move between the days of the grid.
enum class DayKey { PreviousDay, NextDay, PreviousWeek, NextWeek, FirstDay, LastDay, Today };

// The state a window opens in: Month (1..12) of Year (no 0) in Reckoning, with Day selected
// (the month's last day for a day past its end), and today (new style) framed. When today lies
// in the shown month, today is selected, on its own date in Reckoning. Throws
// std::out_of_range for a year or month outside the calendar.
WindowState StartState(calendar::TReckoning Reckoning, std::int32_t Year, int Month, int Day,
    std::optional<calendar::TDate> Today);

// A month picked in the list: the year shown stays, typed text in the box too.
Moved PickMonth(const WindowState& State, int Month);
// The reckoning picked: the year in the box is applied (as a step up), and today is selected
// when it lies in the shown month.
Moved PickReckoning(const WindowState& State, calendar::TReckoning Reckoning);
// The year box now reads Year (its text as a number; the last such number for text that is
// none). Nothing is applied yet.
Moved TypeYear(const WindowState& State, std::int32_t Year);
// The spinner is about to step from the year in the box: a 0 there becomes the year next to
// it on the side of the last step.
Moved BeforeYearStep(const WindowState& State);
// The year in the box is applied (Enter, or after the spinner's step, which names Direction):
// a 0 goes on to 1 or -1 in that direction.
Moved ApplyYear(const WindowState& State, StepDirection Direction);
// One step of the spinner from the year in the box (Delta +1 or -1), applied; nothing at the
// ends of the range.
Moved StepYear(const WindowState& State, int Delta);
// The focus left the year box within the window: typed text gives way to the shown year.
Moved LeaveYearBox(const WindowState& State);
// Page Up/Down (Months -1/+1), with Ctrl (-12/+12): the month so far away, selected day kept;
// nothing past the ends of the range. The year box shows the new year.
Moved StepMonths(const WindowState& State, int Months);
// A day cell got the focus: its day becomes the selected one. The cell that stands for the
// selected day (28 February for a 31 kept) keeps the selection as it is; an empty cell none.
Moved SelectCell(const WindowState& State, int Position);
// A day key on the selected day; a move into another month shows that month. Nothing past the
// ends of the range, or to today when no day is today.
Moved PressDayKey(const WindowState& State, DayKey Key);
// The system's date moved on (midnight): the frame goes to the new today; the selection stays.
Moved SetToday(const WindowState& State, std::optional<calendar::TDate> Today);
// The date whose day menu opens from the cell at Position; nothing for an empty cell (no menu).
std::optional<calendar::TDate> DayMenuDate(const WindowState& State, int Position);
// A mark chosen in the day menu of the cell at Position: its day becomes the selected one, as
// a click would make it, and the mark is to be written in the shown reckoning.
Moved MarkDay(const WindowState& State, int Position, DayMark Mark);
// "Число дня...": the message with the date number of the selected day.
Moved ShowDateNumber(const WindowState& State);

// Whether a key pressed in the year box may change its text: the editing keys (Backspace, End,
// Home, Left, Right, Delete), the digits of the main keyboard and of the numeric keypad, and a
// minus where a year's sign goes, first (AtStart: the caret, or the selection, starts the text).
// Key is the Windows virtual-key code, which each window has or makes from its own. Every other
// key, modifiers included, is refused until it comes up: the box then takes no text from it.
bool YearBoxTakesKey(int Key, bool AtStart);

// The month the state shows, with the marks and names read for it from the marks file.
MonthView ViewOf(const WindowState& State, MarkedMonth Marks);
// The days of the shown month.
int DaysInMonth(const WindowState& State);
// The grid position of the selected day (the month's last day for one past its end).
int SelectedCell(const WindowState& State);

} // namespace core
