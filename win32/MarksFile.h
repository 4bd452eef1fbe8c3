// The marks file of the Windows program: the first of the places it is looked for that holds
// one (beside the program, then %APPDATA%\Dalvorin, then %PROGRAMDATA%\Dalvorin), read afresh
// at every redraw so that an edit shows at the next one. The core decides what it means and
// how a day's mark changes its bytes; this reads and writes them.
#pragma once

#include "DayMark.h"
#include "Marks.h"
#include "MonthView.h"

#include <array>
#include <string>
#include <vector>

namespace win32 {

std::vector<std::wstring> MarksFilePlaces();
// The user's own marks file, %APPDATA%\Dalvorin\reddates.ini; empty when APPDATA is not set.
std::wstring UserMarksFile();

// The marks of the days of Month (1..12) that the marks file among Places gives; none when
// there is no marks file or it cannot be read.
std::array<core::DayMark, 32> ReadMonthMarks(const std::vector<std::wstring>& Places, int Month);

// Where a mark of a day of the shown month goes, decided in one place: the marks file the
// window reads, read now (the grid may show an older state of it), the file written and the
// section. A file beside the program, or the user's own, is written in place; when the one
// found is the system's, or there is none, the mark goes to the user's own file, which starts
// from the bytes of the system's so that its marks stay. No file is ever made beside the
// program: one made there would win over every user's own file from then on.
struct MarkTarget
{
    std::wstring Found; // empty when there is no marks file
    core::FileState State = core::FileState::Missing;
    std::string Bytes; // of the file found
    std::wstring Write; // empty when the user's folder is unknown
    std::string Section; // UTF-8
};
MarkTarget ChooseMarkTarget(const std::vector<std::wstring>& Places, const std::wstring& UserFile,
    const core::MonthView& View);

// Marks Day of the target's section as Mark (DayMark::None removes the mark), making the
// user's folder when the file goes there. A file that cannot be read, or an edit the core
// refuses, writes nothing. Returns the message for the error box, in Russian and naming the
// cause; empty on success or when the file already says what was asked.
std::string WriteDayMark(const MarkTarget& Target, int Day, core::DayMark Mark);

} // namespace win32
