// Drives the real Windows windows with messages, under Wine on a display with a window
// manager: the grid of a table of months in both reckonings, the year box and its spinner,
// the cells' colours, the date number's message, the export through both dialogs, the about
// box, the day menu and the marks file it writes, the cells' names for a screen reader, the
// Page keys, a change of DPI and the command line. The marks files live in a folder of the
// run, named by APPDATA and PROGRAMDATA for this process only. A plain harness: each check
// prints what failed, and the last line is "N passed, N failed"; an exception nobody caught
// ends the program with a non-zero status.
#include "About.h"
#include "HelpBox.h"
#include "MainForm.h"
#include "SaveTo.h"
#include "Start.h"
#include "Text.h"

#include <cmath>
#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ole2.h>
#include <oleacc.h>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace win32;

namespace {

int passed = 0;
int failed = 0;

void Check(bool Ok, const std::string& What, const std::string& Detail = {})
{
    if (Ok) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAIL: %s%s%s\n", What.c_str(), Detail.empty() ? "" : ": ", Detail.c_str());
}

void CheckEqual(const std::wstring& Actual, const std::wstring& Expected, const std::string& What)
{
    Check(Actual == Expected, What, "\"" + Narrow(Actual) + "\" != \"" + Narrow(Expected) + "\"");
}

// A window that the code under test opens modally is answered from a timer, which the modal
// loop runs: Action gets the first visible window of this thread that Match accepts. One that
// never comes ends the run, instead of leaving it waiting.
struct Answer
{
    std::function<bool(HWND)> Match;
    std::function<void(HWND)> Action;
    int Ticks = 0;
};
Answer pending;

void CALLBACK AnswerTick(HWND, UINT, UINT_PTR Timer, DWORD)
{
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Window, LPARAM Found) -> BOOL {
            if (IsWindowVisible(Window) && pending.Match(Window)) {
                *reinterpret_cast<HWND*>(Found) = Window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    if (found) {
        KillTimer(nullptr, Timer);
        auto action = std::move(pending.Action);
        action(found);
    } else if (++pending.Ticks > 400) {
        std::printf(
            "FAIL: the expected window did not open\n%d passed, %d failed\n", passed, failed + 1);
        std::fflush(stdout);
        ExitProcess(1);
    }
}

// A message box nobody expects (an error escaping a handler) fails the run's current check
// and is answered, so the run goes on instead of waiting for a click.
void CALLBACK Unexpected(HWND, UINT, UINT_PTR, DWORD)
{
    if (pending.Action)
        return;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Window, LPARAM) -> BOOL {
            wchar_t name[16] {};
            GetClassNameW(Window, name, 16);
            if (IsWindowVisible(Window) && std::wstring_view(name) == L"#32770") {
                Check(false, "an unexpected message box",
                    Narrow(WindowText(GetDlgItem(Window, 0xFFFF))));
                PostMessageW(Window, WM_COMMAND, IDOK, 0);
            }
            return TRUE;
        },
        0);
}

void WhenOpen(std::function<bool(HWND)> Match, std::function<void(HWND)> Action)
{
    pending = { std::move(Match), std::move(Action), 0 };
    SetTimer(nullptr, 0, 25, AnswerTick);
}

std::function<bool(HWND)> Titled(std::wstring Title)
{
    return [Title](HWND Window) { return WindowText(Window) == Title; };
}

void Click(HWND Button)
{
    SendMessageW(Button, BM_CLICK, 0, 0);
    PumpMessages();
}

// One key in Target as the keyboard gives it: down and up through the loop, which makes its
// character.
void Key(HWND Target, WPARAM Code)
{
    PostMessageW(Target, WM_KEYDOWN, Code, 1);
    PumpMessages();
    PostMessageW(Target, WM_KEYUP, Code, 0xC0000001);
    PumpMessages();
}

void Type(HWND Target, std::wstring_view Text)
{
    for (const wchar_t c : Text)
        Key(Target, c == L'-' ? VK_OEM_MINUS : static_cast<WPARAM>(std::towupper(c)));
}

std::wstring Environment(const wchar_t* Name)
{
    wchar_t value[MAX_PATH + 1] {};
    GetEnvironmentVariableW(Name, value, MAX_PATH);
    return value;
}

// The main window on 7 March 2001, today, in the new style.
struct Form
{
    TMainForm Main;
    explicit Form(MainFormStart Start = { 2001, 3, 7, false, calendar::TDate { 2001, 3, 7 } })
        : Main(Start)
    {
        ShowWindow(Main.Handle(), SW_SHOW);
        SetForegroundWindow(Main.Handle());
        PumpMessages();
    }
    HWND Item(int Id) const { return GetDlgItem(Main.Handle(), Id); }
    std::wstring CellText(int Position) const { return WindowText(Item(IdCell0 + Position)); }

    void PickMonth(int Month)
    {
        SendMessageW(Item(IdComboMonth), CB_SETCURSEL, static_cast<WPARAM>(Month - 1), 0);
        SendMessageW(Main.Handle(), WM_COMMAND, MAKEWPARAM(IdComboMonth, CBN_SELCHANGE),
            reinterpret_cast<LPARAM>(Item(IdComboMonth)));
    }
    void EnterYear(std::wstring_view Year)
    {
        SetFocus(Item(IdEdYear));
        SendMessageW(Item(IdEdYear), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        Type(Item(IdEdYear), Year);
        Key(Item(IdEdYear), VK_RETURN);
    }
    // A click on the spinner's upper or lower half.
    void Spin(bool Up)
    {
        const HWND spinner = Item(IdUdYear);
        RECT area;
        GetClientRect(spinner, &area);
        const LPARAM at = MAKELPARAM(area.right / 2, Up ? area.bottom / 4 : area.bottom * 3 / 4);
        PostMessageW(spinner, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(spinner, WM_LBUTTONUP, 0, at);
        PumpMessages();
    }
    std::int32_t YearInBox() const
    {
        std::wstring digits;
        for (const wchar_t c : WindowText(Item(IdEdYear)))
            if (c == L'-' || (c >= L'0' && c <= L'9'))
                digits += c;
        return digits.empty() ? 0 : std::stoi(digits);
    }
};

// The text colour the window gives Control, as it answers WM_CTLCOLORSTATIC.
COLORREF TextColour(const Form& Form, HWND Control)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    SendMessageW(Form.Main.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
        reinterpret_cast<LPARAM>(Control));
    const COLORREF colour = GetTextColor(dc);
    DeleteDC(dc);
    return colour;
}

void TestGrid()
{
    struct Row
    {
        const char* Name;
        bool OldStyle;
        const wchar_t* Year;
        int Month;
        int FirstWeekDay; // 0 = Monday
        int Days;
        const wchar_t* YearDays;
    };
    const Row rows[] = {
        { "January 2001, new style", false, L"2001", 1, 0, 31, L"365" },
        { "February 2000, new style", false, L"2000", 2, 1, 29, L"366" },
        { "February 1900, new style", false, L"1900", 2, 3, 28, L"365" },
        { "February 1900, old style", true, L"1900", 2, 1, 29, L"366" },
        { "October 1582, new style", false, L"1582", 10, 4, 31, L"365" },
        { "October 1582, old style", true, L"1582", 10, 0, 31, L"365" },
        { "January 2000, new style, Saturday start", false, L"2000", 1, 5, 31, L"366" },
        { "October 2000, new style, Sunday start", false, L"2000", 10, 6, 31, L"366" },
    };
    Form form;
    for (const Row& row : rows) {
        Click(form.Item(row.OldStyle ? IdStyleOld : IdStyleNew));
        form.PickMonth(row.Month);
        form.EnterYear(row.Year);
        std::wstring cells, expected;
        for (int p = 0; p < core::GridCells; ++p) {
            const int day = p - row.FirstWeekDay + 1;
            expected += (day >= 1 && day <= row.Days ? std::to_wstring(day) : L"") + L"|";
            cells += form.CellText(p) + L"|";
        }
        CheckEqual(cells, expected, std::string(row.Name) + ": the day cells");
        CheckEqual(WindowText(form.Item(IdYearDaysCnt)), row.YearDays,
            std::string(row.Name) + ": the year's length");
        CheckEqual(WindowText(form.Item(IdGBoxDays)),
            L" " + Widen(core::MonthNames[static_cast<std::size_t>(row.Month - 1)]) + L" ",
            std::string(row.Name) + ": the grid's title");
    }
}

void TestYearBox()
{
    Form form;
    const HWND box = form.Item(IdEdYear);
    form.EnterYear(L"1917");
    Check(form.Main.View().Year == 1917 && form.YearInBox() == 1917, "1917 typed and Enter");
    form.EnterYear(L"0");
    Check(form.Main.View().Year == 1 && form.YearInBox() == 1, "a typed 0 applies as year 1");
    form.Spin(false);
    Check(form.Main.View().Year == -1 && form.YearInBox() == -1, "down from 1 steps over 0");
    form.Spin(true);
    Check(form.Main.View().Year == 1, "up from -1 steps over 0");
    Key(box, VK_DOWN);
    Check(form.Main.View().Year == -1, "Down in the year box steps the year");
    form.EnterYear(L"-44");
    Check(form.Main.View().Year == -44, "a minus first is a year before 1");
    // Pasted with the typographic minus (U+2212), as the year box's tooltip writes a year.
    SetFocus(box);
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    if (OpenClipboard(box)) {
        EmptyClipboard();
        const std::wstring text = L"\u22121917";
        const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(data)));
        GlobalUnlock(data);
        SetClipboardData(CF_UNICODETEXT, data);
        CloseClipboard();
    }
    SendMessageW(box, WM_PASTE, 0, 0);
    Key(box, VK_RETURN);
    Check(form.Main.View().Year == -1917, "a year pasted with the typographic minus is taken",
        Narrow(WindowText(box)));
    form.EnterYear(L"32767");
    form.Spin(true);
    Check(form.Main.View().Year == 32767 && form.YearInBox() == 32767, "no step past 32767");
    form.EnterYear(L"-32768");
    form.Spin(false);
    Check(form.Main.View().Year == -32768, "no step before -32768");

    form.EnterYear(L"2001");
    const auto end = static_cast<WPARAM>(GetWindowTextLengthW(box));
    SendMessageW(box, EM_SETSEL, end, end);
    Type(box, L"x-");
    Check(form.YearInBox() == 2001, "a letter, and a minus after digits, are refused",
        Narrow(WindowText(box)));
    Type(box, L"5");
    Check(form.YearInBox() == 20015 && form.Main.View().Year == 2001,
        "after a refused key the box takes digits again, unapplied until Enter");
    SetFocus(form.Item(IdDateNumber));
    PumpMessages();
    Check(form.YearInBox() == 2001, "leaving the box shows the grid's year again");
}

void TestColours()
{
    Form form; // March 2001: the 4th is a Sunday, the 5th a Monday
    auto colour = [&](HWND Control) { return TextColour(form, Control); };
    Check(colour(form.Item(IdCell0 + 6)) == 0x0000FF, "a Sunday cell is red");
    Check(colour(form.Item(IdCell0 + 41)) == 0x0000FF, "an empty Sunday cell is red");
    Check(colour(form.Item(IdCell0 + 7)) == GetSysColor(COLOR_WINDOWTEXT),
        "a Monday has the window-text colour");
    Check(colour(form.Item(IdWeekDay0 + 6)) == 0x0000FF, "the label Вс is red");

    const std::pair<core::DayMark, COLORREF> marks[] = { { core::DayMark::Red, 0x0000FF },
        { core::DayMark::Blue, 0xFF0000 }, { core::DayMark::Lime, 0x00FF00 },
        { core::DayMark::Aqua, 0xFFFF00 }, { core::DayMark::Fuchsia, 0xFF00FF } };
    // A marks file in the user's folder, read at the next redraw.
    const std::wstring folder = Environment(L"APPDATA") + L"\\Dalvorin";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\reddates.ini";
    std::ofstream(std::filesystem::path(file), std::ios::binary)
        << "[\xD0\x9C\xD0\xB0\xD1\x80\xD1\x82]\r\nBlueDates=5,4\r\n"; // [Март]
    form.PickMonth(3);
    auto markColour = [&](int Position) { return colour(form.Item(IdCell0 + Position)); };
    Check(markColour(7) == 0xFF0000 && markColour(6) == 0xFF0000,
        "the days the user's marks file lists are blue, a Sunday too");
    Check(markColour(8) == GetSysColor(COLOR_WINDOWTEXT), "an unlisted day is not");
    DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());

    for (const auto& [mark, expected] : marks)
        Check(TMainForm::CellColour({ .Day = 4, .Mark = mark, .Sunday = true }) == expected,
            "a marked Sunday takes the mark's colour " + std::to_string(static_cast<int>(mark)));
}

std::wstring MessageText(HWND Box)
{
    return WindowText(GetDlgItem(Box, 0xFFFF));
}

void TestDateNumber()
{
    Form form;
    Check(GetFocus() == form.Item(IdCell0 + 9), "the window opens with today's cell focused");
    SetFocus(form.Item(IdCell0 + 25)); // the 23rd
    std::wstring text;
    WhenOpen(Titled(AppTitle), [&](HWND Box) {
        text = MessageText(Box);
        SendMessageW(Box, WM_COMMAND, IDOK, 0);
    });
    SendMessageW(form.Item(IdDateNumber), BM_CLICK, 0, 0);
    // 2 + 0 + 0 + 1 + 3 + 2 + 3 = 11, then 1 + 1.
    Check(text.find(L"Дата: 23.3.2001") == 0 && text.ends_with(L"Число дня: 2"),
        "the date number of 23 March 2001", Narrow(text));
}

std::string Cp1251(const std::vector<std::wstring>& Lines)
{
    std::string bytes;
    for (const std::wstring& line : Lines) {
        std::string encoded(line.size(), '\0');
        WideCharToMultiByte(1251, 0, line.data(), static_cast<int>(line.size()), encoded.data(),
            static_cast<int>(encoded.size()), nullptr, nullptr);
        bytes += encoded + "\r\n";
    }
    return bytes;
}

std::string FileBytes(const std::wstring& Name)
{
    std::ifstream file(std::filesystem::path(Name), std::ios::binary);
    return { std::istreambuf_iterator<char>(file), {} };
}

std::wstring TempFolder()
{
    wchar_t folder[MAX_PATH + 1] {};
    GetTempPathW(MAX_PATH, folder);
    return folder;
}

// Name holds Bytes, or is gone for nothing.
void PutFile(const std::wstring& Name, const std::optional<std::string>& Bytes)
{
    SetFileAttributesW(Name.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(Name.c_str());
    RemoveDirectoryW(Name.c_str());
    if (Bytes) {
        CreateDirectoryW(Name.substr(0, Name.find_last_of(L'\\')).c_str(), nullptr);
        std::ofstream(std::filesystem::path(Name), std::ios::binary) << *Bytes;
    }
}

std::optional<std::string> FileIfAny(const std::wstring& Name)
{
    const DWORD attributes = GetFileAttributesW(Name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return FileBytes(Name);
}

// The three places of the marks file, in the order they are looked in.
struct MarksPlaces
{
    std::wstring Beside = [] {
        wchar_t program[MAX_PATH + 1] {};
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        const std::wstring name = program;
        return name.substr(0, name.find_last_of(L'\\') + 1) + L"reddates.ini";
    }();
    std::wstring User = Environment(L"APPDATA") + L"\\Dalvorin\\reddates.ini";
    std::wstring System = Environment(L"PROGRAMDATA") + L"\\Dalvorin\\reddates.ini";

    void Clear() const
    {
        for (const std::wstring* place : { &Beside, &User, &System })
            PutFile(*place, std::nullopt);
    }
};

// The popup menu open in this thread, read: its items' texts joined by "|" with the checked
// one in brackets and a greyed one in parentheses.
std::wstring MenuItems(HWND Popup)
{
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(Popup, MN_GETHMENU, 0, 0));
    std::wstring items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        std::wstring item = text;
        if (state & MF_CHECKED)
            item = L"[" + item + L"]";
        if ((state & MF_GRAYED) && !(state & MF_SEPARATOR))
            item = L"(" + item + L")";
        items += (i ? L"|" : L"") + item;
    }
    return items;
}

bool IsMenu(HWND Window)
{
    wchar_t name[16] {};
    GetClassNameW(Window, name, 16);
    return std::wstring_view(name) == L"#32768";
}

// Opens the day menu with Open, reads it and answers it with Keys (Escape: no choice); then
// the message box that the choice brings, if ExpectBox, is read and closed. Returns the menu
// read and the box's text.
std::pair<std::wstring, std::wstring> UseDayMenu(
    const std::function<void()>& Open, std::vector<WPARAM> Keys, bool ExpectBox = false)
{
    std::wstring items, box;
    WhenOpen(IsMenu, [&, Keys](HWND Popup) {
        items = MenuItems(Popup);
        for (const WPARAM key : Keys)
            PostMessageW(Popup, WM_KEYDOWN, key, 0);
        if (ExpectBox)
            WhenOpen(Titled(AppTitle), [&](HWND Box) {
                box = WindowText(GetDlgItem(Box, 0xFFFF));
                SendMessageW(Box, WM_COMMAND, IDOK, 0);
            });
    });
    Open();
    PumpMessages();
    return { items, box };
}

// Key in Target with the modifier Held down, as the thread's keyboard state says.
void KeyWith(HWND Target, int Held, UINT Message, WPARAM Code)
{
    BYTE keys[256] {};
    GetKeyboardState(keys);
    keys[Held] = 0x80;
    SetKeyboardState(keys);
    PostMessageW(Target, Message, Code, 1);
    PumpMessages();
    PostMessageW(Target, Message == WM_KEYDOWN ? WM_KEYUP : WM_SYSKEYUP, Code, 0xC0000001);
    PumpMessages();
    keys[Held] = 0;
    SetKeyboardState(keys);
}

void TestDayMenu()
{
    const MarksPlaces places;
    places.Clear();
    // 7 March 2001 is red, the 8th unmarked.
    PutFile(places.User, "[\xD0\x9C\xD0\xB0\xD1\x80\xD1\x82]\r\nRedDates=7\r\n");
    Form form;
    const HWND marked = form.Item(IdCell0 + 9);
    const HWND plain = form.Item(IdCell0 + 10);
    const std::wstring colours = L"Красный|Синий|Зелёный|Голубой|Пурпурный|";
    const std::pair<const char*, std::function<void()>> ways[] = {
        { "a right click",
            [&] {
                PostMessageW(marked, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
                PostMessageW(marked, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
            } },
        { "the Menu key",
            [&] {
                SetFocus(marked);
                Key(marked, VK_APPS);
            } },
        { "Shift+F10",
            [&] {
                SetFocus(marked);
                KeyWith(marked, VK_SHIFT, WM_SYSKEYDOWN, VK_F10);
            } },
    };
    for (const auto& [name, open] : ways)
        CheckEqual(UseDayMenu(open, { VK_ESCAPE }).first,
            L"[Красный]|" + colours.substr(8) + L"|Снять отметку",
            std::string(name) + " opens the day menu of a marked day");
    CheckEqual(
        UseDayMenu(
            [&] { SendMessageW(plain, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(plain), -1); },
            { VK_ESCAPE })
            .first,
        colours + L"|(Снять отметку)", "an unmarked day's menu has nothing to take off");
    Check(FileBytes(places.User) == "[\xD0\x9C\xD0\xB0\xD1\x80\xD1\x82]\r\nRedDates=7\r\n",
        "a menu closed without a choice writes nothing");
    // A menu that opens would hold the call until this closes it.
    static bool opened = false;
    const UINT_PTR guard = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR, DWORD) {
        if (const HWND menu = FindWindowW(L"#32768", nullptr); menu && IsWindowVisible(menu)) {
            opened = true;
            EndMenu();
        }
    });
    SendMessageW(
        form.Item(IdCell0), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form.Item(IdCell0)), -1);
    KillTimer(nullptr, guard);
    Check(!opened, "an empty cell has no day menu");
    places.Clear();
}

// Marking a day writes the file beside the program when its folder is a portable one, else
// the user's own file: only the changed key, in a new file under a line that says what it
// is, the system's file untouched. Unmarking takes the day off that key again.
void TestMarksWrite()
{
    const MarksPlaces places;
    const std::string march = "[\xCC\xE0\xF0\xF2]\r\n"; // [Март] in Windows-1251
    const std::string base = march + "RedDates=1\r\n";
    const std::string marked = march + "RedDates=1,7\r\n";
    const std::string other = "[\xC0\xEF\xF0\xE5\xEB\xFC]\r\nBlueDates=2\r\n"; // [Апрель]
    // A new user's file: its first line, then what the mark changed ([Март] in UTF-8).
    const std::string newFile = "; ";
    const std::string newMarch = "\n[\xD0\x9C\xD0\xB0\xD1\x80\xD1\x82]\n";
    enum class Written { Beside, User };
    struct Row
    {
        const char* Name;
        std::optional<std::string> Beside, User, System;
        Written Target;
        std::string Marked, Unmarked; // the target's bytes, or the end of a new file's
    };
    const Row rows[] = {
        { "a file beside the program", base, other, other, Written::Beside, marked, base },
        { "the user's own file", std::nullopt, base, other, Written::User, marked, base },
        { "only the system's file", std::nullopt, std::nullopt, base, Written::User,
            newMarch + "RedDates=1,7\n", newMarch + "RedDates=1\n" },
        { "no marks file", std::nullopt, std::nullopt, std::nullopt, Written::User,
            newMarch + "RedDates=7\n", newMarch + "RedDates=\n" },
    };
    for (const Row& row : rows) {
        const std::string name = row.Name;
        places.Clear();
        PutFile(places.Beside, row.Beside);
        PutFile(places.User, row.User);
        PutFile(places.System, row.System);
        const bool made = row.Target == Written::User && !row.User;
        const std::wstring& target = row.Target == Written::Beside ? places.Beside : places.User;
        const auto written = [&](const std::string& Expected) {
            const std::string bytes = FileIfAny(target).value_or("(none)");
            return made ? bytes.starts_with(newFile) && bytes.ends_with(Expected)
                        : bytes == Expected;
        };
        Form form;
        const HWND cell = form.Item(IdCell0 + 9); // 7 March 2001
        auto open = [&] { SendMessageW(cell, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(cell), -1); };
        UseDayMenu(open, { VK_DOWN, VK_RETURN }); // Красный
        Check(form.Main.View().Cells[9].Mark == core::DayMark::Red, name + ": the day shows red");
        Check(written(row.Marked), name + ": the file marks the day",
            FileIfAny(target).value_or("(none)"));
        Check(FileIfAny(places.System) == row.System, name + ": the system's file stays");
        if (row.Target == Written::Beside)
            Check(FileIfAny(places.User) == row.User, name + ": the user's file stays");
        else
            Check(!FileIfAny(places.Beside), name + ": no file is made beside the program");

        UseDayMenu(open, { VK_UP, VK_RETURN }); // Снять отметку
        Check(form.Main.View().Cells[9].Mark == core::DayMark::None,
            name + ": the day shows unmarked");
        Check(written(row.Unmarked), name + ": unmarking takes the day off the key",
            FileIfAny(target).value_or("(none)"));
    }

    // A mark the file cannot take is refused with the reason, and the files stay as they were.
    const std::wstring userFolder = places.User.substr(0, places.User.find_last_of(L'\\'));
    const std::string tooLong = march + "RedDates=1" + [] {
        std::string list;
        for (int i = 0; i < 511; ++i)
            list += ",1";
        return list;
    }() + "\r\n";
    struct Failure
    {
        const char* Name;
        std::function<void()> Setup;
        std::wstring Message;
    };
    const Failure failures[] = {
        { "a read-only file",
            [&] {
                PutFile(places.User, base);
                SetFileAttributesW(places.User.c_str(), FILE_ATTRIBUTE_READONLY);
            },
            L"Файл " + places.User + L" только для чтения: день не отмечен." },
        { "a list that would grow too long", [&] { PutFile(places.User, tooLong); },
            L"Список RedDates в разделе [Март] файла " + places.User
                + L" был бы длиннее 1023 знаков: день не отмечен." },
        { "a folder where the user's file goes",
            [&] {
                PutFile(places.System, base);
                CreateDirectoryW(userFolder.c_str(), nullptr);
                CreateDirectoryW(places.User.c_str(), nullptr);
            },
            L"На месте файла " + places.User + L" папка: день не отмечен." },
        { "a file where the user's folder goes",
            [&] {
                PutFile(places.System, base);
                PutFile(userFolder, "");
            },
            L"Папка " + userFolder
                + L" не создана, на её пути файл, а не папка: день не отмечен." },
    };
    for (const Failure& failure : failures) {
        const std::string name = failure.Name;
        places.Clear();
        RemoveDirectoryW(userFolder.c_str());
        PutFile(userFolder, std::nullopt);
        failure.Setup();
        const auto before = std::make_tuple(
            FileIfAny(places.Beside), FileIfAny(places.User), FileIfAny(places.System));
        Form form;
        const HWND cell = form.Item(IdCell0 + 9);
        const std::wstring box = UseDayMenu(
            [&] { SendMessageW(cell, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(cell), -1); },
            { VK_DOWN, VK_RETURN }, true)
                                     .second;
        CheckEqual(box, failure.Message, name + ": the error box");
        Check(before
                == std::make_tuple(
                    FileIfAny(places.Beside), FileIfAny(places.User), FileIfAny(places.System)),
            name + ": no file changes");
    }
    places.Clear();
    RemoveDirectoryW(places.User.c_str());
    PutFile(userFolder, std::nullopt);
}

void TestExport()
{
    const std::string vertical
        = Cp1251({ L"       Год 2001", L"", L"         Январь ", L"", L"  Пн  1  8 15 22 29",
            L"  Вт  2  9 16 23 30", L"  Ср  3 10 17 24 31", L"  Чт  4 11 18 25  ",
            L"  Пт  5 12 19 26  ", L"  Сб  6 13 20 27  ", L"  Вс  7 14 21 28  " });
    const std::string horizontal
        = Cp1251({ L"       Год 2001", L"", L"          Январь ", L"", L"  Пн Вт Ср Чт Пт Сб Вс",
            L"", L"   1  2  3  4  5  6  7", L"   8  9 10 11 12 13 14", L"  15 16 17 18 19 20 21",
            L"  22 23 24 25 26 27 28", L"  29 30 31        ", L"               " });
    Form form({ 2001, 1, 1, false, std::nullopt });
    const std::wstring folder = TempFolder();
    for (const bool across : { false, true }) {
        const std::wstring name = folder + (across ? L"across" : L"down");
        DeleteFileW((name + L".cal").c_str());
        // The export dialog, then the system's save dialog, named without an extension.
        WhenOpen(Titled(L"Записать в файл"), [&](HWND Dialog) {
            if (across)
                Click(GetDlgItem(Dialog, IdHorizontal));
            WhenOpen([Dialog](HWND Window) { return GetWindow(Window, GW_OWNER) == Dialog; },
                [&](HWND Save) {
                    HWND edit = GetDlgItem(Save, 0x47C); // the file name
                    if (!edit)
                        edit = GetDlgItem(Save, 0x480);
                    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
                    PostMessageW(Save, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(Save, IDOK)));
                });
            PostMessageW(GetDlgItem(Dialog, IdSave), BM_CLICK, 0, 0);
        });
        SendMessageW(form.Item(IdSaveTo), BM_CLICK, 0, 0);
        PumpMessages();
        const std::string bytes = FileBytes(name + L".cal");
        Check(bytes == (across ? horizontal : vertical),
            across ? "the horizontal file of January 2001" : "the vertical file of January 2001",
            bytes);
        Check(IsWindowEnabled(form.Main.Handle()), "the main window takes input again");
        DeleteFileW((name + L".cal").c_str());
    }

    // Cancel closes the dialog and writes nothing.
    WhenOpen(Titled(L"Записать в файл"), [](HWND Dialog) { Click(GetDlgItem(Dialog, IdCancel)); });
    SendMessageW(form.Item(IdSaveTo), BM_CLICK, 0, 0);
    Check(!FindWindowW(nullptr, L"Записать в файл")
            || !IsWindowVisible(FindWindowW(nullptr, L"Записать в файл")),
        "Отмена closes the export dialog");
}

void TestSaveFailures()
{
    const std::wstring folder = TempFolder();
    auto failure = [](const std::wstring& Name) -> std::string {
        try {
            SaveCalendar(Name, "new");
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    };
    const std::wstring missing = folder + L"no such folder\\Calendar1.cal";
    Check(failure(missing) == "Cannot create file " + Narrow(missing),
        "a missing folder: Cannot create file", failure(missing));

    // A file another program holds open without sharing it.
    const std::wstring locked = folder + L"locked.cal";
    SaveCalendar(locked, "old");
    const HANDLE holder = CreateFileW(
        locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    Check(failure(locked) == "Cannot create file " + Narrow(locked),
        "a target held open: Cannot create file");
    CloseHandle(holder);
    Check(FileBytes(locked) == "old", "a target held open keeps its content");
    SaveCalendar(locked, "new");
    Check(FileBytes(locked) == "new", "a file is replaced without a question");
    DeleteFileW(locked.c_str());

    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"locked.cal*").c_str(), &found);
    Check(search == INVALID_HANDLE_VALUE, "no temporary file is left behind");
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

// What of Window's layout is not whole: each control's text measured in the font the control
// draws it with against the room the control gives it (a label wraps its words at its width
// as it draws them, unless it keeps its text on one line), and every two controls that meet
// where neither holds the other (a frame and what lies in it). Empty when all is whole.
std::string LayoutFaults(HWND Window)
{
    std::string faults;
    std::vector<HWND> children;
    for (HWND child = GetWindow(Window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child))
            children.push_back(child);
    for (const HWND child : children) {
        wchar_t name[16] {};
        GetClassNameW(child, name, 16);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        std::wstring text = WindowText(child);
        const bool combo = _wcsicmp(name, L"ComboBox") == 0;
        if (combo) // the longest of its items
            for (int i = 0; i < SendMessageW(child, CB_GETCOUNT, 0, 0); ++i) {
                std::wstring item(
                    static_cast<std::size_t>(SendMessageW(child, CB_GETLBTEXTLEN, i, 0)), L'\0');
                SendMessageW(child, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
                if (item.size() > text.size())
                    text = item;
            }
        const bool label = _wcsicmp(name, L"Static") == 0;
        const bool button = _wcsicmp(name, L"Button") == 0;
        if (text.empty() || (!label && !button && !combo))
            continue;
        RECT room;
        GetClientRect(child, &room);
        const HDC dc = GetDC(child);
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics {};
        GetTextMetricsW(dc, &metrics);
        // The check box or radio circle is as tall as the font's line, and a gap follows it.
        const int box = metrics.tmHeight + metrics.tmAveCharWidth / 2;
        RECT need { 0, 0, room.right, 0 };
        const bool oneLine = !label || (style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP;
        DrawTextW(dc, text.c_str(), -1, &need,
            DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (oneLine ? DT_SINGLELINE : DT_WORDBREAK));
        ReleaseDC(child, dc);
        SIZE extra {};
        if (button) {
            switch (style & BS_TYPEMASK) {
            case BS_GROUPBOX:
                extra = { 2 * metrics.tmAveCharWidth, 0 };
                break;
            case BS_AUTORADIOBUTTON:
            case BS_RADIOBUTTON:
            case BS_AUTOCHECKBOX:
            case BS_CHECKBOX:
                extra = { box, 0 };
                break;
            default: // the edges and the focus rectangle
                extra = { metrics.tmAveCharWidth, 4 };
                break;
            }
        } else if (combo) {
            extra = { GetSystemMetrics(SM_CXVSCROLL), 0 };
        }
        if (need.right + extra.cx > room.right || need.bottom + extra.cy > room.bottom)
            faults += "\"" + Narrow(text) + "\" needs " + std::to_string(need.right + extra.cx)
                + "x" + std::to_string(need.bottom + extra.cy) + ", has "
                + std::to_string(room.right) + "x" + std::to_string(room.bottom) + "; ";
    }
    for (std::size_t a = 0; a < children.size(); ++a) {
        for (std::size_t b = a + 1; b < children.size(); ++b) {
            RECT ra, rb, both;
            GetWindowRect(children[a], &ra);
            GetWindowRect(children[b], &rb);
            UnionRect(&both, &ra, &rb);
            if (!IntersectRect(&both, &ra, &rb) || EqualRect(&both, &ra) || EqualRect(&both, &rb))
                continue; // apart, or one holds the other
            faults += "\"" + Narrow(WindowText(children[a])) + "\" and \""
                + Narrow(WindowText(children[b])) + "\" overlap; ";
        }
    }
    return faults;
}

// The DPIs of the usual display scalings (100, 125, 150 and 200 %), each reached as a move to
// a monitor of that DPI.
constexpr UINT Dpis[] = { 96, 120, 144, 192 };

void MoveToDpi(HWND Window, UINT Dpi)
{
    RECT frame;
    GetWindowRect(Window, &frame);
    SendMessageW(Window, WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&frame));
    // The window manager's answer to the resize comes back before the next one.
    for (int i = 0; i < 5; ++i) {
        PumpMessages();
        Sleep(20);
    }
}

SIZE ClientSize(HWND Window)
{
    RECT client;
    GetClientRect(Window, &client);
    return { client.right, client.bottom };
}

// Window whole at each of the DPIs, and back at 96 dpi as it was.
void CheckWholeAtEveryDpi(HWND Window, const std::string& Name)
{
    const SIZE before = ClientSize(Window);
    for (const UINT dpi : Dpis) {
        MoveToDpi(Window, dpi);
        const std::string faults = LayoutFaults(Window);
        Check(faults.empty(), Name + " is whole at " + std::to_string(dpi) + " dpi", faults);
        // The proportions of 96 dpi: the window grows with the DPI, within what a wider font
        // takes.
        const SIZE size = ClientSize(Window);
        const double wide = size.cx * 96.0 / dpi / before.cx;
        const double tall = size.cy * 96.0 / dpi / before.cy;
        Check(wide > 0.97 && wide < 1.1 && tall > 0.97 && tall < 1.1,
            Name + " keeps its proportions at " + std::to_string(dpi) + " dpi",
            std::to_string(size.cx) + "x" + std::to_string(size.cy));
    }
    MoveToDpi(Window, 96);
    const SIZE after = ClientSize(Window);
    Check(after.cx == before.cx && after.cy == before.cy,
        Name + " comes back to its size at 96 dpi");
}

void TestWholeAtEveryDpi()
{
    Form form;
    CheckWholeAtEveryDpi(form.Main.Handle(), "the main window");
    const std::pair<int, const wchar_t*> dialogs[] = { { IdSaveTo, L"Записать в файл" },
        { IdAbout, L"Автор" } };
    for (const auto& [button, title] : dialogs) {
        WhenOpen(Titled(title), [&, title](HWND Dialog) {
            CheckWholeAtEveryDpi(Dialog, "\"" + Narrow(title) + "\"");
            PostMessageW(Dialog, WM_CLOSE, 0, 0);
            PumpMessages();
        });
        SendMessageW(form.Item(button), BM_CLICK, 0, 0);
        PumpMessages();
    }
}

// Presses Button of Dialog if Dialog is still open a while after a key should have closed it,
// so that the run goes on, and returns whether it had to.
struct CloseIfStuck
{
    static inline HWND dialog = nullptr;
    static inline int button = 0;
    static inline bool stuck = false;
    CloseIfStuck(HWND Dialog, int Button)
    {
        dialog = Dialog;
        button = Button;
        stuck = false;
        SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR Timer, DWORD) {
            KillTimer(nullptr, Timer);
            if (IsWindow(dialog) && IsWindowVisible(dialog)) {
                stuck = true;
                SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
            }
            dialog = nullptr;
        });
    }
};

void TestAbout()
{
    Form form;
    bool opened = false;
    WhenOpen(Titled(L"Автор"), [&](HWND About) {
        opened = WindowText(GetDlgItem(About, IdMail)) == Widen(DALVORIN_CONTACT_EMAIL)
            && !IsWindowEnabled(form.Main.Handle());
        const std::string clipped = LayoutFaults(About);
        Check(clipped.empty(), "every text of the about box fits its label", clipped);
        RECT client, button;
        GetClientRect(About, &client);
        GetWindowRect(GetDlgItem(About, IdClose), &button);
        MapWindowPoints(nullptr, About, reinterpret_cast<POINT*>(&button), 2);
        Check(button.bottom <= client.bottom, "the button stays inside the about box");
        Check(std::abs(client.bottom - 196) <= 4, "the about box is as high as the other one's",
            std::to_string(client.bottom));
        Key(GetDlgItem(About, IdClose), VK_ESCAPE);
        Check(IsWindowVisible(About), "Escape does not close the about box");
        // It opens with the focus on Закрыть, put there, not reached by Tab.
        Check(GetFocus() == GetDlgItem(About, IdClose), "the about box opens on Закрыть");
        CloseIfStuck(About, IdClose);
        Key(GetFocus(), VK_RETURN);
    });
    SendMessageW(form.Item(IdAbout), BM_CLICK, 0, 0);
    PumpMessages();
    Check(!CloseIfStuck::stuck, "Enter presses Закрыть");
    Check(opened, "the about box opens over a disabled main window with the address");
    Check(IsWindowEnabled(form.Main.Handle()), "the about box closes");
}

// The grid position of Day in the month the form shows.
int CellOfDay(const Form& Form, int Day)
{
    return *core::CellOfDay(Form.Main.View(), Day);
}

// Enter presses the push button with the focus, however the focus came there; Escape closes
// nothing, as in the other window.
void TestEnterAndEscape()
{
    Form form;
    SetFocus(form.Item(IdDateNumber));
    // The second time after the message box has given the focus back to the button.
    for (const char* when : { "", ", again after its message" }) {
        std::wstring text;
        WhenOpen(Titled(AppTitle), [&](HWND Box) {
            text = MessageText(Box);
            SendMessageW(Box, WM_COMMAND, IDOK, 0);
        });
        Key(GetFocus(), VK_RETURN);
        Check(text.find(L"Число дня: ") != std::wstring::npos,
            std::string("Enter on Число дня... shows the date number") + when);
    }
    Key(form.Item(IdCell0 + 9), VK_ESCAPE);
    Check(IsWindowVisible(form.Main.Handle()), "Escape leaves the main window open");

    WhenOpen(Titled(L"Записать в файл"), [&](HWND Dialog) {
        Key(GetFocus(), VK_ESCAPE);
        Check(IsWindowVisible(Dialog), "Escape does not close the export dialog");
        SetFocus(GetDlgItem(Dialog, IdCancel));
        CloseIfStuck(Dialog, IdCancel);
        Key(GetFocus(), VK_RETURN);
    });
    SendMessageW(form.Item(IdSaveTo), BM_CLICK, 0, 0);
    PumpMessages();
    Check(!CloseIfStuck::stuck, "Enter presses Отмена");
}

// The wheel turned over the year box or its arrows steps the year, a year a notch, whichever
// control has the focus; anywhere else it leaves the year.
void TestWheel()
{
    struct Row
    {
        const char* Name;
        int Over;
        int Delta;
        std::int32_t Year;
    };
    // From 2001, each row going on from where the one before it left.
    const Row rows[] = {
        { "a notch up over the year box", IdEdYear, WHEEL_DELTA, 2002 },
        { "two notches down over the arrows", IdUdYear, -2 * WHEEL_DELTA, 2000 },
        { "half a notch does not step yet", IdEdYear, WHEEL_DELTA / 2, 2000 },
        { "the other half does", IdEdYear, WHEEL_DELTA / 2, 2001 },
        { "over a day cell the year stays", IdCell0 + 10, WHEEL_DELTA, 2001 },
    };
    Form form;
    SetFocus(form.Item(IdCell0 + 10));
    for (const Row& row : rows) {
        RECT over;
        GetWindowRect(form.Item(row.Over), &over);
        PostMessageW(GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(row.Delta)),
            MAKELPARAM((over.left + over.right) / 2, (over.top + over.bottom) / 2));
        PumpMessages();
        Check(form.Main.View().Year == row.Year && form.YearInBox() == row.Year, row.Name,
            std::to_string(form.Main.View().Year));
    }
}

// The colour at Point of a control's window (its border included), as drawn.
COLORREF PixelOf(HWND Control, POINT Point)
{
    UpdateWindow(Control);
    RedrawWindow(Control, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    const HDC dc = GetWindowDC(Control);
    const COLORREF colour = GetPixel(dc, Point.x, Point.y);
    ReleaseDC(Control, dc);
    return colour;
}

// The selected day is drawn selected: tinted inside a frame of the selection colour, its text
// in its own colour; today keeps its own, thicker frame.
void TestSelectedDay()
{
    Form form; // 7 March 2001, today, selected; the 4th a Sunday
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // Inside the cell's border (the edge two pixels, the frames over it), clear of the text
    // and the caret, which stand at the left.
    auto inside = [&](int Position) {
        RECT cell;
        GetWindowRect(form.Item(IdCell0 + Position), &cell);
        return PixelOf(form.Item(IdCell0 + Position),
            { cell.right - cell.left - 4, cell.bottom - cell.top - 4 });
    };
    // Each of its channels between the window's and the selection colour's.
    auto tinted = [&](COLORREF Colour) {
        const auto between = [](int Value, int A, int B) {
            return Value >= std::min(A, B) && Value <= std::max(A, B);
        };
        return Colour != window && Colour != highlight
            && between(GetRValue(Colour), GetRValue(window), GetRValue(highlight))
            && between(GetGValue(Colour), GetGValue(window), GetGValue(highlight))
            && between(GetBValue(Colour), GetBValue(window), GetBValue(highlight));
    };
    auto frame = [&](int Position, int Depth) {
        return PixelOf(form.Item(IdCell0 + Position), { Depth, Depth }) == highlight;
    };
    const COLORREF tint = inside(9);
    Check(tinted(tint), "the selected day is tinted");
    Check(frame(9, 0) && frame(9, 1), "today, selected, keeps its frame of two pixels");
    Check(inside(10) == window && !frame(10, 0), "another day is neither tinted nor framed");
    SetFocus(form.Item(IdCell0 + 6)); // the 4th
    PumpMessages();
    Check(inside(6) == tint && frame(6, 0) && !frame(6, 1),
        "a day selected by the focus is tinted in a frame of one pixel");
    Check(TextColour(form, form.Item(IdCell0 + 6)) == 0x0000FF, "a selected Sunday stays red");
    Check(inside(9) == window && frame(9, 0) && frame(9, 1),
        "today, no longer selected, has its frame and no tint");
}

// Each colour's swatch in the day menu shows that colour, also while its item is highlighted.
void TestSwatches()
{
    const MarksPlaces places;
    places.Clear();
    Form form;
    const HWND cell = form.Item(IdCell0 + 10); // 8 March 2001, unmarked: no title line
    static const COLORREF colours[] = { 0x0000FF, 0xFF0000, 0x00FF00, 0xFFFF00, 0xFF00FF };
    static std::string faults;
    static HWND popup = nullptr;
    static int item = 0;
    faults.clear();
    item = 0;
    // Each tick looks at the item the last Down highlighted, then highlights the next.
    static const TIMERPROC look = [](HWND, UINT, UINT_PTR Timer, DWORD) {
        const auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
        if (item > 0) {
            const int at = item - 1;
            RECT r;
            GetMenuItemRect(nullptr, menu, static_cast<UINT>(at), &r);
            MapWindowPoints(nullptr, popup, reinterpret_cast<POINT*>(&r), 2);
            const HDC dc = GetDC(popup);
            int shown = 0;
            for (LONG y = r.top; y < r.bottom; ++y)
                for (LONG x = r.left; x < r.left + 2 * (r.bottom - r.top); ++x)
                    shown += GetPixel(dc, x, y) == colours[at];
            ReleaseDC(popup, dc);
            const bool lit = GetMenuState(menu, static_cast<UINT>(at), MF_BYPOSITION) & MF_HILITE;
            if (!lit || shown < 4)
                faults += "item " + std::to_string(at) + (lit ? "" : " not highlighted") + ", "
                    + std::to_string(shown) + " pixels of its colour; ";
        }
        if (item == 5) {
            KillTimer(nullptr, Timer);
            PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
            return;
        }
        ++item;
        PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    };
    WhenOpen(IsMenu, [](HWND Popup) {
        popup = Popup;
        SetTimer(nullptr, 0, 150, look);
    });
    SendMessageW(cell, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(cell), -1);
    PumpMessages();
    Check(faults.empty(), "each swatch keeps its colour when highlighted", faults);
}

void TestPageKeys()
{
    struct Row
    {
        const char* Name;
        WPARAM Key;
        bool Ctrl;
        std::int32_t Year;
        int Month;
        const wchar_t* MonthName;
    };
    // From December 2001, each row stepping from where the one before it left.
    const Row rows[] = {
        { "Page Down after December shows January of the next year", VK_NEXT, false, 2002, 1,
            L"Январь" },
        { "Page Up steps a month back", VK_PRIOR, false, 2001, 12, L"Декабрь" },
        { "Ctrl+Page Up steps a year back", VK_PRIOR, true, 2000, 12, L"Декабрь" },
        { "Ctrl+Page Down steps a year on", VK_NEXT, true, 2001, 12, L"Декабрь" },
    };
    Form form({ 2001, 12, 7, false, std::nullopt });
    const HWND cell = form.Item(IdCell0 + 10);
    SetFocus(cell);
    for (const Row& row : rows) {
        if (row.Ctrl)
            KeyWith(cell, VK_CONTROL, WM_KEYDOWN, row.Key);
        else
            Key(cell, row.Key);
        Check(form.Main.View().Year == row.Year && form.Main.View().Month == row.Month, row.Name);
        Check(WindowText(form.Item(IdComboMonth)) == row.MonthName && form.YearInBox() == row.Year,
            std::string(row.Name) + ": the month list and the year box follow");
    }
    // Across year 0, which does not exist.
    Form early({ 1, 6, 1, false, std::nullopt });
    SetFocus(early.Item(IdCell0 + 10));
    KeyWith(early.Item(IdCell0 + 10), VK_CONTROL, WM_KEYDOWN, VK_PRIOR);
    Check(early.Main.View().Year == -1 && early.Main.View().Month == 6,
        "Ctrl+Page Up from June 1 shows June of -1");

    // The focus goes with the selected day, which sits elsewhere in the next month's grid; a
    // 31st is kept through a shorter month, where its last day stands for it.
    Form may({ 2001, 5, 31, false, std::nullopt }); // 31 May 2001 at position 31, 30 June at 33
    SetFocus(may.Item(IdCell0 + CellOfDay(may, 31)));
    Key(GetFocus(), VK_NEXT);
    Check(GetFocus() == may.Item(IdCell0 + CellOfDay(may, 30)) && may.Main.CurrentDay() == 31,
        "after Page Down the focus is on 30 June, standing for the 31st");
    KeyWith(GetFocus(), VK_CONTROL, WM_KEYDOWN, VK_NEXT);
    Check(may.Main.View().Year == 2002 && GetFocus() == may.Item(IdCell0 + CellOfDay(may, 30)),
        "after Ctrl+Page Down the focus is on 30 June 2002");
    Key(GetFocus(), VK_NEXT);
    Check(GetFocus() == may.Item(IdCell0 + CellOfDay(may, 31)) && may.Main.CurrentDay() == 31,
        "and in July on the 31st");
}

// A move to a monitor of twice the DPI lays the controls out twice as big.
void TestDpiChange()
{
    Form form;
    const std::string clipped = LayoutFaults(form.Main.Handle());
    Check(clipped.empty(), "every text of the main window fits its label", clipped);
    auto size = [&](int Id) {
        RECT area;
        GetWindowRect(form.Item(Id), &area);
        return SIZE { area.right - area.left, area.bottom - area.top };
    };
    const SIZE cell = size(IdCell0 + 9);
    const SIZE button = size(IdSaveTo);
    RECT frame;
    GetWindowRect(form.Main.Handle(), &frame);
    RECT suggested { frame.left, frame.top, frame.left + 2 * (frame.right - frame.left),
        frame.top + 2 * (frame.bottom - frame.top) };
    SendMessageW(form.Main.Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192),
        reinterpret_cast<LPARAM>(&suggested));
    PumpMessages();
    auto twice = [](SIZE Before, SIZE After) {
        return std::abs(After.cx - 2 * Before.cx) <= 2 && std::abs(After.cy - 2 * Before.cy) <= 2;
    };
    Check(twice(cell, size(IdCell0 + 9)), "a day cell is twice as big at 192 dpi");
    Check(twice(button, size(IdSaveTo)), "a button is twice as big at 192 dpi");
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(form.Item(IdSaveTo), WM_GETFONT, 0, 0));
    LOGFONTW face {};
    GetObjectW(font, sizeof face, &face);
    Check(std::abs(face.lfHeight) == 22, "the font is twice as tall at 192 dpi",
        std::to_string(face.lfHeight));
    const std::string clippedThen = LayoutFaults(form.Main.Handle());
    Check(clippedThen.empty(), "every text fits its label at 192 dpi too", clippedThen);
}

// The words after the program's name: a month to open on, or a message box and a status.
void TestCommandLine()
{
    const calendar::TDate today { 2001, 3, 7 };
    auto run = [&](std::vector<std::wstring> Words, std::wstring* Box) {
        if (Box)
            WhenOpen(Titled(AppTitle), [Box](HWND Window) {
                *Box = WindowText(GetDlgItem(Window, 0xFFFF));
                SendMessageW(Window, WM_COMMAND, IDOK, 0);
            });
        return StartFromCommandLine(Words, today);
    };
    std::wstring box;
    const auto bad = run({ L"13" }, &box);
    Check(std::holds_alternative<int>(bad) && std::get<int>(bad) == 2,
        "a month that does not exist ends with status 2");
    Check(box.starts_with(L"Неверный месяц «13»"), "and says so in the error box", Narrow(box));
    // The help in a box whose columns line up and whose lines do not wrap, for "/?" as for
    // --help.
    for (const wchar_t* asked : { L"/?", L"--help" }) {
        const std::string name = Narrow(asked);
        std::string faults = "(no box)";
        std::vector<LONG> rightColumn;
        WhenOpen(Titled(AppTitle), [&](HWND Help) {
            faults = LayoutFaults(Help);
            for (int id = IdHelpLine0 + 1; GetDlgItem(Help, id - 1); id += 2) {
                if (const HWND right = GetDlgItem(Help, id)) {
                    RECT place;
                    GetWindowRect(right, &place);
                    rightColumn.push_back(place.left);
                }
            }
            box = WindowText(GetDlgItem(Help, IdHelpLine0));
            Key(GetFocus(), VK_RETURN);
        });
        const auto help = StartFromCommandLine({ asked }, today);
        Check(std::holds_alternative<int>(help) && std::get<int>(help) == 0,
            name + " ends with status 0");
        Check(box.starts_with(L"Использование: dalvorin"), name + " shows the help", Narrow(box));
        Check(faults.empty(), name + ": every line of the help is whole", faults);
        Check(rightColumn.size() >= 5
                && std::count(rightColumn.begin(), rightColumn.end(), rightColumn.front())
                    == static_cast<std::ptrdiff_t>(rightColumn.size()),
            name + ": the help's second column lines up", std::to_string(rightColumn.size()));
    }
    const auto version = run({ L"--version" }, &box);
    CheckEqual(box, L"Dalvorin " + Widen(DALVORIN_VERSION), "--version names the version");
    Check(std::holds_alternative<int>(version) && std::get<int>(version) == 0,
        "--version ends with status 0");
    const auto start = run({ L"--old-style", L"Октябрь", L"1917" }, nullptr);
    const auto* opened = std::get_if<MainFormStart>(&start);
    Check(opened && opened->Year == 1917 && opened->Month == 10 && opened->OldStyle
            && opened->Day == 7,
        "a month, a year and the old style open the window there");
}

// The tooltip text the window gives for a cell, and whether the tooltip is the window's own.
std::optional<std::wstring> ToolTipOf(const Form& Form, int Position)
{
    HWND ours = nullptr;
    for (HWND w = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); w;
         w = FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr))
        if (GetWindow(w, GW_OWNER) == Form.Main.Handle())
            ours = w;
    if (!ours)
        return std::nullopt;
    NMTTDISPINFOW info {};
    info.hdr.hwndFrom = ours;
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(Form.Item(IdCell0 + Position));
    info.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(Form.Main.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return info.lpszText ? info.lpszText : L"";
}

void TestToolTip()
{
    Form form;
    const std::wstring text = ToolTipOf(form, 9).value_or(L"(no tooltip of the window's own)");
    Check(text.find(L"7 марта 2001 г.") != std::wstring::npos,
        "a day cell's tooltip names its date", Narrow(text));
}

// What a screen reader gets of a window, through the system's own accessible object for it.
struct AccessibleRead
{
    HRESULT Found = E_FAIL;
    std::wstring Name, Description;
    LONG Role = 0;
};
AccessibleRead ReadAccessible(HWND Window)
{
    AccessibleRead read;
    IAccessible* object = nullptr;
    read.Found = AccessibleObjectFromWindow(
        Window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object));
    if (!object) {
        read.Found = FAILED(read.Found) ? read.Found : E_POINTER;
        return read;
    }
    VARIANT self {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    BSTR description = nullptr;
    object->get_accName(self, &name);
    object->get_accDescription(self, &description);
    read.Name = name ? name : L"";
    read.Description = description ? description : L"";
    VARIANT role {};
    object->get_accRole(self, &role);
    read.Role = role.vt == VT_I4 ? role.lVal : 0;
    SysFreeString(name);
    SysFreeString(description);
    object->Release();
    return read;
}

// The day keys on a focused day, each row from where the one before it left: the selected day
// moves, its month is shown, it has the focus and a screen reader hears its date.
void TestDayKeys()
{
    struct Row
    {
        const char* Name;
        WPARAM Key;
        bool Ctrl;
        std::int32_t Year;
        int Month;
        int Day;
    };
    const Row rows[] = {
        { "Right: a day on", VK_RIGHT, false, 2001, 3, 8 },
        { "Down: a week on", VK_DOWN, false, 2001, 3, 15 },
        { "Left: a day back", VK_LEFT, false, 2001, 3, 14 },
        { "End: the month's last day", VK_END, false, 2001, 3, 31 },
        { "Right from the 31st: into April", VK_RIGHT, false, 2001, 4, 1 },
        { "Up from 1 April: into March", VK_UP, false, 2001, 3, 25 },
        { "Home: the month's first day", VK_HOME, false, 2001, 3, 1 },
        { "Up from 1 March: into February", VK_UP, false, 2001, 2, 22 },
        { "Ctrl+Home: today", VK_HOME, true, 2001, 3, 7 },
    };
    Form form; // 7 March 2001 is today
    SetFocus(form.Item(IdCell0 + 9));
    for (const Row& row : rows) {
        if (row.Ctrl)
            KeyWith(GetFocus(), VK_CONTROL, WM_KEYDOWN, row.Key);
        else
            Key(GetFocus(), row.Key);
        Check(form.Main.View().Year == row.Year && form.Main.View().Month == row.Month
                && form.Main.CurrentDay() == row.Day,
            row.Name);
        Check(WindowText(form.Item(IdComboMonth))
                == Widen(core::MonthNames[static_cast<std::size_t>(row.Month - 1)]),
            std::string(row.Name) + ": the month list follows");
        const HWND cell = form.Item(IdCell0 + CellOfDay(form, row.Day));
        Check(GetFocus() == cell, std::string(row.Name) + ": the day has the focus");
        const std::wstring name = ReadAccessible(cell).Name;
        Check(name.find(L", " + std::to_wstring(row.Day) + L" ") != std::wstring::npos
                && name.find(std::to_wstring(row.Year) + L" г.") != std::wstring::npos,
            std::string(row.Name) + ": a screen reader hears the day", Narrow(name));
    }
}

// Today is selected in the reckoning shown, at start-up and after a switch, and the date
// number names it: 17 December 2026 is the 4th by the old style.
void TestTodayInShownReckoning()
{
    const calendar::TDate today { 2026, 12, 17 };
    const auto dateNumber = [](const Form& Form) {
        std::wstring text;
        WhenOpen(Titled(AppTitle), [&](HWND Box) {
            text = MessageText(Box);
            SendMessageW(Box, WM_COMMAND, IDOK, 0);
        });
        SendMessageW(Form.Item(IdDateNumber), BM_CLICK, 0, 0);
        return text.substr(0, text.find(L'\n'));
    };
    {
        Form old({ 2026, 12, 17, true, today });
        Check(old.Main.CurrentDay() == 4, "opened in the old style, the 4th is selected");
        CheckEqual(dateNumber(old), L"Дата: 4.12.2026", "and the date number names it");
    }
    Form form({ 2026, 12, 17, false, today });
    SetFocus(form.Item(IdCell0 + CellOfDay(form, 10))); // another day selected first
    Click(form.Item(IdStyleOld));
    Check(form.Main.CurrentDay() == 4, "switched to the old style, the 4th is selected");
    CheckEqual(dateNumber(form), L"Дата: 4.12.2026", "and the date number names it");
    Click(form.Item(IdStyleNew));
    Check(form.Main.CurrentDay() == 17, "switched back, the 17th is selected");
}

// What a screen reader reads of a day cell is the core's words.
void TestAccessibleNames()
{
    Form form; // 7 March 2001 is today
    for (const int p : { 9, 10, 0 }) {
        const AccessibleRead read = ReadAccessible(form.Item(IdCell0 + p));
        const std::string where = "cell " + std::to_string(p);
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(read.Found));
        Check(SUCCEEDED(read.Found), where + ": an accessible object", code);
        if (FAILED(read.Found))
            continue;
        CheckEqual(
            read.Name, Widen(core::CellAccessibleName(form.Main.View(), p)), where + ": the name");
        CheckEqual(read.Description, Widen(core::CellDescription(form.Main.View(), p)),
            where + ": the description");
        Check(read.Role == ROLE_SYSTEM_TEXT, where + ": the system's role");
    }
    CheckEqual(Widen(core::CellAccessibleName(form.Main.View(), 9)).substr(0, 20),
        L"Среда, 7 марта 2001 ", "today's name is the date in words");
}

// The shipped marks file in the system's place (the build puts it beside the test under a
// name the program does not look for): its feasts fall on dates of a stated style and on days
// from Pascha in either style shown, with their names, and a mark of one goes to its entry in
// the user's own file.
void TestFeasts()
{
    const MarksPlaces places;
    places.Clear();
    const std::string shipped = FileBytes(
        places.Beside.substr(0, places.Beside.find_last_of(L'\\') + 1) + L"shipped-reddates.ini");
    const std::string trinityBlue = "BlueDates=-7,0,39,49\n";
    const std::size_t trinityAt = shipped.rfind(trinityBlue);
    Check(trinityAt != std::string::npos && shipped.ends_with("=День Святой Троицы\n"),
        "the shipped file ends with the Pascha section, Trinity blue");
    PutFile(places.System, shipped);

    struct Row
    {
        const char* Name;
        bool OldStyle;
        const wchar_t* Year;
        int Month;
        int Day;
        const wchar_t* Feast;
        const wchar_t* Spoken;
    };
    const Row rows[] = {
        { "Christmas, new style", false, L"2025", 1, 7, L"Рождество Христово",
            L"Вторник, 7 января 2025 г., Рождество Христово, отмечен синим" },
        { "Christmas, old style", true, L"2024", 12, 25, L"Рождество Христово",
            L"Вторник, 25 декабря 2024 г., Рождество Христово, отмечен синим" },
        { "Pascha 2025, new style", false, L"2025", 4, 20, L"Пасха",
            L"Воскресенье, 20 апреля 2025 г., Пасха, отмечен синим" },
        { "Pascha 2025, old style", true, L"2025", 4, 7, L"Пасха",
            L"Воскресенье, 7 апреля 2025 г., Пасха, отмечен синим" },
    };
    Form form;
    for (const Row& row : rows) {
        const std::string name = row.Name;
        Click(form.Item(row.OldStyle ? IdStyleOld : IdStyleNew));
        form.PickMonth(row.Month);
        form.EnterYear(row.Year);
        const int p = core::CellOfDay(form.Main.View(), row.Day).value_or(0);
        Check(TextColour(form, form.Item(IdCell0 + p)) == 0xFF0000, name + ": the day is blue");
        const std::wstring tip = ToolTipOf(form, p).value_or(L"");
        Check(tip.find(L"\r\n" + std::wstring(row.Feast) + L"\r\n") != std::wstring::npos
                && tip.ends_with(L"\r\nОтмечен синим"),
            name + ": the tooltip names the feast and its colour", Narrow(tip));
        CheckEqual(ReadAccessible(form.Item(IdCell0 + p)).Name, row.Spoken,
            name + ": the accessible name");
    }

    // Trinity 2025 is 8 June new style, 49 days after Pascha.
    Click(form.Item(IdStyleNew));
    form.PickMonth(6);
    form.EnterYear(L"2025");
    const int trinityCell = core::CellOfDay(form.Main.View(), 8).value_or(0);
    const HWND trinity = form.Item(IdCell0 + trinityCell);
    auto shown = [&] { return form.Main.View().Cells[static_cast<std::size_t>(trinityCell)].Mark; };
    auto open
        = [&] { SendMessageW(trinity, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(trinity), -1); };
    CheckEqual(UseDayMenu(open, { VK_DOWN, VK_DOWN, VK_RETURN }).first,
        L"(День Святой Троицы \u2014 Пасха + 49)||Красный|[Синий]|Зелёный|Голубой|Пурпурный||"
        L"Снять отметку",
        "Trinity's menu opens with where its colour comes from");
    // The user's own file gets the two keys that change, in the Pascha section.
    const std::size_t header = shipped.rfind("\n[", trinityAt);
    const std::string section = shipped.substr(header, shipped.find('\n', header + 1) - header + 1);
    const std::string user = FileIfAny(places.User).value_or("");
    Check(user.starts_with("; ") && user.ends_with(section + "BlueDates=-7,0,39\nRedDates=49\n"),
        "red moves Trinity to RedDates of the Pascha section", user);
    Check(shown() == core::DayMark::Red, "Trinity shows red");
    UseDayMenu(open, { VK_UP, VK_RETURN }); // Снять отметку
    Check(FileIfAny(places.User).value_or("").ends_with(section + "BlueDates=-7,0,39\nRedDates=\n"),
        "unmarking takes Trinity off the Pascha section", FileIfAny(places.User).value_or(""));
    Check(shown() == core::DayMark::None, "Trinity shows unmarked");
    Check(FileIfAny(places.System) == shipped, "the shipped file stays");
    places.Clear();
}

LONG WINAPI Unhandled(EXCEPTION_POINTERS* Exception)
{
    std::printf("FAIL: unhandled exception 0x%08lx\n%d passed, %d failed\n",
        Exception->ExceptionRecord->ExceptionCode, passed, failed + 1);
    std::fflush(stdout);
    ExitProcess(3);
}

} // namespace

int main()
{
    SetUnhandledExceptionFilter(Unhandled);
    std::set_terminate([] {
        std::printf("FAIL: terminate\n%d passed, %d failed\n", passed, failed + 1);
        std::fflush(stdout);
        std::_Exit(3);
    });
    INITCOMMONCONTROLSEX controls { sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES };
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    SetTimer(nullptr, 0, 500, Unexpected);
    // The marks files the windows read and write live in a folder of this run, never in the
    // profile of the user running it.
    const std::wstring sandbox = TempFolder() + L"dalvorin-windows-test";
    for (const auto& [variable, folder] :
        { std::pair { L"APPDATA", L"\\appdata" }, { L"PROGRAMDATA", L"\\programdata" } }) {
        std::filesystem::create_directories(sandbox + folder);
        SetEnvironmentVariableW(variable, (sandbox + folder).c_str());
    }

    TestGrid();
    TestYearBox();
    TestColours();
    TestDateNumber();
    TestExport();
    TestSaveFailures();
    TestAbout();
    TestPageKeys();
    TestDayKeys();
    TestTodayInShownReckoning();
    TestEnterAndEscape();
    TestWheel();
    TestSelectedDay();
    TestSwatches();
    TestToolTip();
    TestDayMenu();
    TestMarksWrite();
    TestAccessibleNames();
    TestFeasts();
    TestDpiChange();
    TestWholeAtEveryDpi();
    TestCommandLine();

    std::printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
