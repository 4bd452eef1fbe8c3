// Program entry of the Windows program: the command line, the main window, the message loop.
#include "CommandLine.h"
#include "MainForm.h"
#include "Text.h"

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
    std::vector<std::string> words;
    for (int i = 1; i < count; ++i)
        words.push_back(Narrow(arguments[i]));
    LocalFree(arguments);
    const std::vector<std::string_view> views(words.begin(), words.end());
    const core::CommandLineSyntax syntax { "dalvorin", DALVORIN_VERSION,
        "Далворин, настольный календарь: открывается на МЕСЯЦЕ ГОДА или на сегодняшнем месяце.",
        {} };
    const core::CommandLine line = core::ParseCommandLine(views, syntax);
    switch (line.What) {
    case core::CommandLine::Action::Help:
    case core::CommandLine::Action::Version:
        ShowPlainMessage(nullptr, line.Text);
        return 0;
    case core::CommandLine::Action::Fail:
        ShowErrorBox(nullptr, line.Text);
        return core::CommandLineFailure;
    case core::CommandLine::Action::Open:
        break;
    }

    SYSTEMTIME now;
    GetLocalTime(&now);
    const calendar::TDate today { now.wYear, static_cast<std::uint8_t>(now.wMonth),
        static_cast<std::uint8_t>(now.wDay) };
    const MainFormStart start { line.Year ? line.Year : today.Year,
        line.Month ? line.Month : today.Month, today.Day, line.OldStyle, today };
    try {
        TMainForm form(start);
        return RunMessageLoop(form);
    } catch (const std::exception& error) {
        ShowErrorBox(nullptr, error.what());
        return 1;
    }
}
