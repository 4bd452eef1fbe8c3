// The context menu of a day cell: a disabled line saying where the day's colour or name comes
// from when a section of a stated date or of Easter gives it, the five mark colours, each with a
// swatch of its colour and the day's present mark checked, then "Снять отметку".
#pragma once

#include "DayMark.h"

#include <optional>
#include <string>
#include <windows.h>

namespace win32 {

// The text colour of a day marked so; DayMark::None gives the window-text colour.
COLORREF MarkColour(core::DayMark Mark);

// Shows the menu at At (screen coordinates) over Owner for a day whose mark is Current and
// waits for the choice: a colour, DayMark::None for "Снять отметку", or nothing when the menu
// is closed without one. Title, when not empty, is the first line (core::CellMenuTitle).
std::optional<core::DayMark> ChooseDayMark(
    HWND Owner, core::DayMark Current, const std::wstring& Title, POINT At);

} // namespace win32
