// The main window, TMainForm: the month list, the year box with its spinner, the grid of 42
// day cells, the reckoning, the year's length and the three buttons.
//
// Everything it shows comes from one core::MonthView, made again at every redraw from the
// month, the year last applied and the reckoning; the window copies texts and marks from it
// into its controls and answers their colour questions from it. Input goes the other way: the
// year box and its spinner decide the year to apply (udYearClick), the month list and the
// reckoning redraw, a focused day cell becomes the selected day. The dialogs get the view.
#pragma once

#include "DayMark.h"
#include "MonthView.h"
#include "Window.h"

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
    int CurrentDay() const { return currentDay_; }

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

    // The year refresh: applies the year in the year box (a typed 0 becomes 1, or -1 after a
    // step down) in the selected reckoning and redraws.
    void udYearClick(UpDownButton Button);
    void rgStyleClick();
    // Redraws the selected month of the year last applied.
    void ComboMonthChange();
    // One step of the spinner or of Up / Down in the year box; Delta is +1 or -1.
    void StepYear(int Delta);
    // Page Up / Page Down: Months months on (back when negative).
    void StepMonths(int Months);
    void DayCellEnter(HWND Cell);
    // The day menu of the cell at Position, shown at At (screen coordinates); the mark chosen
    // is written to the marks file and the grid redrawn.
    void DayCellMenu(int Position, POINT At);
    void btnDateNumberClick();
    void btnSaveToClick();
    void btnAboutClick();

    // The spinner's position read back from the year box: the last valid one when the text
    // is not a year in range.
    std::int32_t ReadPosition();
    void SetPosition(std::int32_t Year);
    void ShowYearInBox() { SetPosition(view_.Year); }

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

    core::MonthView view_;
    std::optional<calendar::TDate> today_;
    std::vector<std::wstring> marksPlaces_;
    std::wstring userMarksFile_;
    std::int32_t position_ = 0; // the spinner's last valid position
    int currentDay_ = 0;
    UpDownButton LastUpDownButton = UpDownButton::Up;
    bool refusing_ = false; // a refused key is down in the year box
    std::wstring toolTipText_;
    int wheelDelta_ = 0; // a touchpad's turns short of a notch, kept for the next
    HBRUSH selectionBrush_ = nullptr;
};

} // namespace win32
