// Program entry of the Windows program: the command line, the main window, the message loop.
#include "MainForm.h"
#include "Start.h"

#include <algorithm>
#include <commctrl.h>
#include <exception>
#include <objbase.h>
#include <shellapi.h>
#include <string>
#include <vector>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    using namespace win32;
    INITCOMMONCONTROLSEX controls { sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES };
    InitCommonControlsEx(&controls);
    // A screen reader's questions come through COM, and the save dialog expects it too.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::vector<std::wstring> words(arguments + std::min(count, 1), arguments + count);
    LocalFree(arguments);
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
