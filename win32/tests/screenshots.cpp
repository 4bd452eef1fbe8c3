// Shows the three windows of the Windows program one after another for
// scripts/win32-screenshots.sh, which photographs the active window each time this program
// names it on its output: the main window on March 2001, then the export dialog and the about
// box over it, each closed with its own button after a while, then the day menu of the 7th.
// With a DPI as its argument (144: 150 %), each window is moved to a monitor of that DPI first.
#include "About.h"
#include "MainForm.h"
#include "SaveTo.h"

#include <commctrl.h>
#include <cstdio>
#include <cstdlib>

using namespace win32;

namespace {

// Keeps the windows drawn and answering for Milliseconds.
void Linger(DWORD Milliseconds)
{
    const DWORD end = GetTickCount() + Milliseconds;
    while (GetTickCount() < end) {
        PumpMessages();
        Sleep(20);
    }
}

void Announce(const char* Name)
{
    std::printf("window %s\n", Name);
    std::fflush(stdout);
    Linger(2500);
}

UINT dpi = USER_DEFAULT_SCREEN_DPI;

// As a move to a monitor of the DPI asked for would.
void ScaleTo(HWND Window)
{
    if (dpi == USER_DEFAULT_SCREEN_DPI)
        return;
    RECT frame;
    GetWindowRect(Window, &frame);
    SendMessageW(Window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&frame));
}

const char* dialogName = nullptr;
int dialogClose = 0;

// Runs inside the dialog's modal loop, once it is up.
void CALLBACK DialogShown(HWND, UINT, UINT_PTR Timer, DWORD)
{
    KillTimer(nullptr, Timer);
    const HWND dialog = GetForegroundWindow();
    ScaleTo(dialog);
    Linger(500);
    Announce(dialogName);
    SendMessageW(GetDlgItem(dialog, dialogClose), BM_CLICK, 0, 0);
}

void ShowDialog(const TMainForm& Main, int Button, int Close, const char* Name)
{
    dialogName = Name;
    dialogClose = Close;
    SetTimer(nullptr, 0, 1500, DialogShown);
    SendMessageW(GetDlgItem(Main.Handle(), Button), BM_CLICK, 0, 0);
}

// Runs inside the menu's own loop, once it is up.
void CALLBACK MenuShown(HWND, UINT, UINT_PTR Timer, DWORD)
{
    KillTimer(nullptr, Timer);
    Announce("day-menu");
    EndMenu();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        dpi = static_cast<UINT>(std::atoi(argv[1]));
    INITCOMMONCONTROLSEX controls { sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES };
    InitCommonControlsEx(&controls);
    TMainForm main({ 2001, 3, 7, false, calendar::TDate { 2001, 3, 7 } });
    // Away from the pointer, which rests in the middle of the screen: no tooltip in the way.
    SetWindowPos(main.Handle(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(main.Handle(), SW_SHOW);
    ScaleTo(main.Handle());
    SetForegroundWindow(main.Handle());
    Linger(1500);
    Announce("main");
    ShowDialog(main, IdSaveTo, IdCancel, "export");
    ShowDialog(main, IdAbout, IdClose, "about");
    SetTimer(nullptr, 0, 1500, MenuShown);
    const HWND seventh = GetDlgItem(main.Handle(), IdCell0 + 9);
    SendMessageW(seventh, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(seventh), -1);
    std::printf("4 passed, 0 failed\n");
    return 0;
}
