#include "Platform.h"

// windows.h first: shellapi.h builds on what it defines.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace cli {

std::vector<std::string> StartUp(int, char**)
{
    // The console shows the month and its names as the UTF-8 they are written in.
    SetConsoleOutputCP(CP_UTF8);
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (!words)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(files::ToUtf8(words[i]));
    LocalFree(words);
    return arguments;
}

calendar::TDate Today()
{
    SYSTEMTIME local {};
    GetLocalTime(&local);
    return { local.wYear, static_cast<std::uint8_t>(local.wMonth),
        static_cast<std::uint8_t>(local.wDay) };
}

bool TerminalShowsColours()
{
    // A console takes colour escapes once asked to (Windows 10 and later); a pipe, a file or
    // an older console does not.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return GetConsoleMode(output, &mode)
        && ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING)
            || SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING));
}

core::MarksPlaces MarksPlaces()
{
    return files::Win32MarksPlaces(files::RunningProgramDir());
}

} // namespace cli
