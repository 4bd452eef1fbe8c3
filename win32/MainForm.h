// The main window, TMainForm: the month list, the year box with its spinner, the grid of 42
// day cells, the reckoning, the year's length and the three buttons.
//
// The window keeps one core::WindowState (core/WindowState.h). Each message it gets (a pick in
// the month list, the spinner's step, Enter in the year box, a page or day key, a cell taking
// the focus, a mark chosen) is translated by its handler (udYearClick, ComboMonthChange,
// StepMonths, DayCellEnter, ...) into one move on it, and Apply paints what the move gives.
// Everything the grid shows comes from one core::MonthView, made from the state at every
// redraw; the window copies texts and marks from it into its controls and answers their colour
// questions from it. No state is read back from a control's text; the year box's text is read
// only as the user's input. The dialogs get the view.
#pragma once

#include "DayMark.h"
#include "MarksStore.h"
#include "MonthView.h"
#include "Win32Files.h"
#include "Window.h"
#include "WindowState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace win32 {

// The controls' identifiers, for GetDlgItem.
enum MainControl : int {
    IdComboMonth = 100,
    IdEdYear,
    IdUdYear,
    IdGBoxDays,
    IdYearLeap,
    IdYearDaysCnt,
    IdRgStyle,
    IdStyleNew,
    IdStyleOld,
    IdDateNumber,
    IdSaveTo,
    IdAbout,
    IdWeekDay0 = 120, // .. 126, Monday to Sunday
    IdCell0 = 200, // .. 241, row by row from Monday
};

// What the window opens on: the month and year (the command line's or today's), the day
// selected, the reckoning, and today (a date of the new style), which it frames.
struct MainFormStart
{
    std::int32_t Year = 1;
    int Month = 1;
    int Day = 1;
    bool OldStyle = false;
    std::optional<calendar::TDate> Today;
};

enum class UpDownButton { Up, Down };

class TMainForm final : public Window
{
public:
    explicit TMainForm(const MainFormStart& Start);
    ~TMainForm() override;

    // The month on display, as the dialogs and the date number read it.
    const core::MonthView& View() const { return view_; }
    // The selected day; it may lie past the shown month's end (31 kept in February).
    int CurrentDay() const { return state_.Selected; }

    // The colour a day cell's text has: its mark's, else red on Sundays, else the system's.
    static COLORREF CellColour(const core::MonthCell& Cell);
    // The background of the selected day: a light tint of the system's selection colour.
    static COLORREF SelectionTint();

    bool PreTranslate(MSG& Message) override;

protected:
    LRESULT OnMessage(UINT Message, WPARAM W, LPARAM L) override;
    // FormActivate: the focus goes to the selected day's cell.
    void FirstActivation() override;

private:
    void CreateControls();
    HWND Cell(int Position) const { return cells_[static_cast<std::size_t>(Position)]; }

    // Takes the state a move gives and does what it asks: writes the mark, redraws the grid
    // when the month, the reckoning or today changed (or ForceRedraw asks: the month list, the
    // spinner and the reckoning always read the marks file again), shows the year box, moves the
    // focus to the selected day when a day cell has it, shows the message.
    void Apply(const core::Moved& Moved, bool ForceRedraw = false);
    // Lays out the state's month and puts it on the controls.
    void Redraw();
    // The year refresh: applies the year in the year box (a typed 0 becomes 1, or -1 after a
    // step down) in the selected reckoning and redraws.
    void udYearClick(UpDownButton Button);
    void rgStyleClick();
    // The month picked in the list.
    void ComboMonthChange();
    // One step of the spinner or of Up / Down in the year box; Delta is +1 or -1.
    void StepYear(int Delta);
    // Page Up / Page Down: Months months on (back when negative).
    void StepMonths(int Months);
    // A day key pressed on a day cell; false for another key.
    bool DayCellKey(WPARAM Key);
    bool DayCellFocused() const;
    void DayCellEnter(HWND Cell);
    // The day menu of the cell at Position, shown at At (screen coordinates); the mark chosen
    // is written to the marks file and the grid redrawn.
    void DayCellMenu(int Position, POINT At);
    void btnDateNumberClick();
    void btnSaveToClick();
    void btnAboutClick();

    // The year box's text read as the user's input: the year it names, else the last one it
    // named.
    core::Moved TypedYear() const;
    // The year box shows the state's year unless the user is typing in it.
    void ShowYearInBox();

    LRESULT OnColour(HDC Dc, HWND Control);
    // The wheel over the year box or its arrows steps the year, a step a notch.
    bool WheelOverYear(const MSG& Message);
    // Whether the cell at Position shows the selected day.
    bool IsSelected(int Position) const;
    LRESULT OnNotify(NMHDR& Header);
    std::wstring ToolTipText(HWND Tool) const;

    static LRESULT CALLBACK YearBoxProcedure(
        HWND Hwnd, UINT Message, WPARAM W, LPARAM L, UINT_PTR Id, DWORD_PTR Self);
    // A day cell's name or description for a screen reader, from the core, when asked.
    static std::wstring CellAccessibleText(HWND Cell, bool Description);
    static LRESULT CALLBACK CellProcedure(
        HWND Hwnd, UINT Message, WPARAM W, LPARAM L, UINT_PTR Id, DWORD_PTR Self);

    HWND ComboMonth = nullptr;
    HWND edYear = nullptr;
    HWND udYear = nullptr;
    HWND gBoxDays = nullptr;
    HWND lYearDaysCnt = nullptr;
    HWND lSun = nullptr;
    HWND rbNew = nullptr;
    HWND rbOld = nullptr;
    HWND btnDateNumber = nullptr;
    HWND btnSaveTo = nullptr;
    HWND btnAbout = nullptr;
    HWND toolTip_ = nullptr;
    std::array<HWND, core::GridCells> cells_ {};

    core::WindowState state_;
    core::MonthView view_;
    files::Win32Files files_;
    core::MarksStore marks_ { files_, files::Win32MarksPlaces(files::RunningProgramDir()) };
    bool showingYear_ = false; // the year box's text is being set from the state
    bool refusing_ = false; // a refused key is down in the year box
    std::wstring toolTipText_;
    int wheelDelta_ = 0; // a touchpad's turns short of a notch, kept for the next
    HBRUSH selectionBrush_ = nullptr;
};

} // namespace win32
