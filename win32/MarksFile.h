// The marks file of the Windows program: the first of the places it is looked for that holds
// one (beside the program, then %APPDATA%\Dalvorin, then %PROGRAMDATA%\Dalvorin), read afresh
// at every redraw so that an edit shows at the next one. The core decides what it means.
#pragma once

#include "DayMark.h"

#include <array>
#include <string>
#include <vector>

namespace win32 {

std::vector<std::wstring> MarksFilePlaces();

// The marks of the days of Month (1..12) that the marks file among Places gives; none when
// there is no marks file or it cannot be read.
std::array<core::DayMark, 32> ReadMonthMarks(const std::vector<std::wstring>& Places, int Month);

} // namespace win32
