// The marks file of the Windows program: the first of the places it is looked for that holds
// one (beside the program, then %APPDATA%\Dalvorin, then %PROGRAMDATA%\Dalvorin), read afresh
// at every redraw so that an edit shows at the next one. The core decides what it means and
// how a day's mark changes its bytes; this reads and writes them.
#pragma once

#include "DayMark.h"
#include "Feasts.h"
#include "Marks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace win32 {

std::vector<std::wstring> MarksFilePlaces();
// The user's own marks file, %APPDATA%\Dalvorin\reddates.ini; empty when APPDATA is not set.
std::wstring UserMarksFile();

// The marks and names of the days of Month (1..12) of Year shown in Reckoning that the marks
// file among Places gives, from every section that reaches that month; none when there is no
// marks file or it cannot be read.
core::MarkedMonth ReadMonthMarks(const std::vector<std::wstring>& Places,
    calendar::TReckoning Reckoning, std::int32_t Year, int Month);

// Where a mark of a day goes, decided in one place: the marks file the window reads, read now
// (the grid may show an older state of it), and the file written. The section is the core's
// choice, made on those bytes. A file beside the program, or the user's own, is written in
// place; when the one
// found is the system's, or there is none, the mark goes to the user's own file, which starts
// from the bytes of the system's so that its marks stay. No file is ever made beside the
// program: one made there would win over every user's own file from then on.
struct MarkTarget
{
    std::wstring Found; // empty when there is no marks file
    core::FileState State = core::FileState::Missing;
    std::string Bytes; // of the file found
    std::wstring Write; // empty when the user's folder is unknown
};
MarkTarget ChooseMarkTarget(const std::vector<std::wstring>& Places, const std::wstring& UserFile);

// Marks the day Shown of the month shown in Reckoning as Mark (DayMark::None removes the mark)
// where its shown colour comes from: the entry of a section in a stated reckoning or of an
// Easter section, else the day of the month section. Makes the user's folder when the file
// goes there. A file that cannot be read, or an edit the core refuses, writes nothing. Returns
// the message for the error box, in Russian and naming the cause; empty on success or when the
// file already says what was asked.
std::string WriteDayMark(const MarkTarget& Target, calendar::TReckoning Reckoning,
    calendar::TDate Shown, core::DayMark Mark);

} // namespace win32
