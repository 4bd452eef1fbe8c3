// Program entry of the Windows program: the command line, the main window, the message loop.
#include "MainForm.h"
#include "Start.h"

#include <algorithm>
#include <commctrl.h>
#include <exception>
#include <cstdlib>
#include <string>
#include <vector>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    using namespace win32;
    INITCOMMONCONTROLSEX controls { sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES };
    InitCommonControlsEx(&controls);
    // The words as the C runtime split them: the shell's splitter would load the shell's
    // library before the first window, which needs nothing else of it.
    const std::vector<std::wstring> words(__wargv + std::min(__argc, 1), __wargv + __argc);
    SYSTEMTIME now;
    GetLocalTime(&now);
    const calendar::TDate today { now.wYear, static_cast<std::uint8_t>(now.wMonth),
        static_cast<std::uint8_t>(now.wDay) };
    const auto start = StartFromCommandLine(words, today);
    if (const int* status = std::get_if<int>(&start))
        return *status;

    try {
        TMainForm form(std::get<MainFormStart>(start));
        return RunMessageLoop(form);
    } catch (const std::exception& error) {
        ShowErrorBox(nullptr, error.what());
        return 1;
    }
}
