// Starts the Dalvorin that the installer put in place, as its Start-menu shortcut does (the
// program in its folder, the folder as the working one), on January 2025, and checks that it
// reads the shared marks file the installer wrote: 7 January, a Tuesday, is blue and named
// only by that file. Run by scripts/test-installer.sh under Wine:
//   win32_installed.exe PROGRAM.exe
// A plain harness like the windows' test: the last line is "N passed, N failed".
#include <cstdio>
#include <string>
#include <utility>
#include <windows.h>

namespace {

int passed = 0;
int failed = 0;

void Check(bool Ok, const char* What, const std::wstring& Detail = {})
{
    if (Ok) {
        ++passed;
        return;
    }
    ++failed;
    char detail[512] {};
    WideCharToMultiByte(CP_UTF8, 0, Detail.c_str(), -1, detail, sizeof detail - 1, nullptr, nullptr);
    std::printf("FAIL: %s%s%s\n", What, *detail ? ": " : "", detail);
}

struct Search
{
    DWORD Process;
    HWND Found;
};

HWND MainWindowOf(DWORD Process)
{
    Search search { Process, nullptr };
    EnumWindows(
        [](HWND Window, LPARAM Data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(Data);
            DWORD owner = 0;
            GetWindowThreadProcessId(Window, &owner);
            wchar_t name[64] {};
            GetClassNameW(Window, name, 64);
            if (owner == s.Process && std::wstring(name) == L"Dalvorin.MainForm"
                && IsWindowVisible(Window)) {
                s.Found = Window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// How many pixels of Colour the screen shows inside Window: the window drawn by another
// process is read from the screen.
int PixelsOf(HWND Window, COLORREF Colour)
{
    RECT area;
    GetWindowRect(Window, &area);
    const HDC screen = GetDC(nullptr);
    int count = 0;
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            count += GetPixel(screen, x, y) == Colour;
    ReleaseDC(nullptr, screen);
    return count;
}

// A value of the file's version details, as its properties show them (the Russian block).
std::wstring VersionValue(const std::wstring& File, const wchar_t* Name)
{
    DWORD ignored = 0;
    std::wstring data(GetFileVersionInfoSizeW(File.c_str(), &ignored) / sizeof(wchar_t) + 1, L'\0');
    if (!GetFileVersionInfoW(File.c_str(), 0, static_cast<DWORD>(data.size() * sizeof(wchar_t)),
            data.data()))
        return L"(no version details)";
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\041904B0\\") + Name;
    if (!VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length)
        || !value)
        return L"(none)";
    return value;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::printf("usage: win32_installed PROGRAM.exe\n0 passed, 1 failed\n");
        return 2;
    }
    const std::wstring program = argv[1];
    const std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
    const std::pair<const wchar_t*, std::wstring> details[] = {
        { L"ProductName", L"Dalvorin" },
        { L"FileDescription", L"Далворин, настольный календарь" },
        { L"CompanyName", L"Dalvorin developers" },
        { L"LegalCopyright", L"\u00A9 2000-2026 Dalvorin developers" },
    };
    for (const auto& [name, expected] : details)
        Check(VersionValue(program, name) == expected, "the program's version details",
            std::wstring(name) + L": " + VersionValue(program, name));
    Check(VersionValue(program, L"FileVersion").find(L'.') != std::wstring::npos,
        "the program's version details name its version", VersionValue(program, L"FileVersion"));
    std::wstring line = L"\"" + program + L"\" Январь 2025";
    STARTUPINFOW start {};
    start.cb = sizeof start;
    PROCESS_INFORMATION process {};
    const bool started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0,
        nullptr, folder.c_str(), &start, &process);
    Check(started, "the installed program starts", program);
    if (!started) {
        std::printf("%d passed, %d failed\n", passed, failed);
        return 1;
    }
    WaitForInputIdle(process.hProcess, 30000);
    HWND main = nullptr;
    for (int i = 0; i < 300 && !main; ++i) {
        Sleep(100);
        main = MainWindowOf(process.dwProcessId);
    }
    Check(main != nullptr, "the installed program opens its window");
    if (main) {
        // January 2025 begins on a Wednesday, in the third cell: the 7th is the ninth, the 8th
        // the tenth. The 7th is blue by the shared file alone; the 8th is no feast.
        Sleep(1500); // drawn, and the pointer's tooltip, if any, gone
        SetForegroundWindow(main);
        RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Sleep(500);
        const COLORREF blue = RGB(0, 0, 255);
        const int christmas = PixelsOf(GetDlgItem(main, 200 + 8), blue);
        const int plain = PixelsOf(GetDlgItem(main, 200 + 9), blue);
        Check(christmas > 4 && plain == 0, "the installed program reads the shared marks file",
            std::to_wstring(christmas) + L" blue pixels on the 7th, " + std::to_wstring(plain)
                + L" on the 8th");
        PostMessageW(main, WM_CLOSE, 0, 0);
    }
    const bool ended = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    Check(ended && status == 0, "the installed program closes with status 0");
    if (!ended)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
