/*
 * POSIX side of Platform.h: argv passes through unchanged, today comes from localtime_r, and
 * colours depend only on isatty of standard output.
 */
#include "Platform.h"

#include <ctime>
#include <unistd.h>

namespace cli {

std::vector<std::string> StartUp(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

calendar::TDate Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return { local.tm_year + 1900, static_cast<std::uint8_t>(local.tm_mon + 1),
        static_cast<std::uint8_t>(local.tm_mday) };
}

bool TerminalShowsColours()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

core::MarksPlaces MarksPlaces()
{
    return files::PosixMarksPlaces(files::RunningProgramDir());
}

} // namespace cli
