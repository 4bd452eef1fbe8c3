// One side of the stress test of marking (test_cal_windows.cpp): marks a hundred days through
// the core's transaction on the Windows file layer, in the marks files of its own folder and
// of %PROGRAMDATA% and %APPDATA%, as fast as it can, while the other side does the same.
//   marks_worker FIRST COLOUR: days FIRST, FIRST+2, ... up to 20 of January to October 2026
// Prints what it could not mark; exits 0 when every mark was made.
#include "MarksStore.h"
#include "Win32Files.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int first = std::atoi(argv[1]);
    const auto colour = static_cast<core::DayMark>(std::atoi(argv[2]));
    files::Win32Files files;
    core::MarksStore marks(files, files::Win32MarksPlaces(files::RunningProgramDir()));
    int failed = 0;
    for (std::uint8_t month = 1; month <= 10; ++month) {
        for (int day = first; day <= 20; day += 2) {
            const std::string error = marks.Mark(calendar::TReckoning::Gregorian,
                { 2026, month, static_cast<std::uint8_t>(day) }, colour);
            if (!error.empty()) {
                std::printf("%d.%d: %s\n", day, month, error.c_str());
                ++failed;
            }
        }
    }
    return failed == 0 ? 0 : 1;
}
