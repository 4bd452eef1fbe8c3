// The bare Windows window that bench/startup-windows.sh times Dalvorin's Windows program
// against: the same controls in the same places (the month list with its twelve names, the
// year box and its arrows, 42 day cells, the labels, the reckoning and the three buttons) in
// the same font, with the same resources, and nothing else: no core, no marks file, no
// layout. What Dalvorin takes beyond it is the price of its own work.
#include <windows.h>

#include <commctrl.h>

namespace {

// The one font every control gets through Add; wWinMain must create it before the first Add, or
// the controls are sent a null font.
HFONT font = nullptr;

// Creates a visible child control of Parent at the given client coordinates and gives it the
// shared font; the handle is not kept, so a control needed later is fetched back from the window.
void Add(HWND Parent, const wchar_t* Class, const wchar_t* Text, DWORD Style, int Left, int Top,
    int Width, int Height, DWORD ExStyle = 0)
{
    const HWND control = CreateWindowExW(ExStyle, Class, Text, WS_CHILD | WS_VISIBLE | Style,
        Left, Top, Width, Height, Parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

LRESULT CALLBACK Procedure(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    // Posting the quit message makes GetMessageW return 0, which ends the loop in wWinMain once
    // the window is closed; every other message gets the default handling.
    if (Message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(Window, Message, W, L);
}

} // namespace

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR, int)
{
    INITCOMMONCONTROLSEX controls { sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES };
    InitCommonControlsEx(&controls);
    NONCLIENTMETRICSW metrics {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // A negative LOGFONT height asks for a character height of 11 pixels, replacing the system
    // message font's own size while keeping its face.
    metrics.lfMessageFont.lfHeight = -11;
    font = CreateFontIndirectW(&metrics.lfMessageFont);

    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = Instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.hIcon = LoadIconW(Instance, MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = L"MinimalWindow";
    RegisterClassExW(&windowClass);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame { 0, 0, 172, 282 };
    // 172 by 282 is the client area the controls are placed in; this grows the rectangle by the
    // caption and borders of this style, so the created window's outer size fits it.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const HWND window = CreateWindowExW(0, L"MinimalWindow", L"Далворин", style, CW_USEDEFAULT,
        CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
        Instance, nullptr);

    const wchar_t* months[] = { L"Январь", L"Февраль", L"Март", L"Апрель", L"Май", L"Июнь",
        L"Июль", L"Август", L"Сентябрь", L"Октябрь", L"Ноябрь", L"Декабрь" };
    Add(window, WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 5, 5, 94, 181);
    // At this point the combo box is the window's only child, so the first child is the combo box;
    // adding any control before it would break this lookup.
    const HWND combo = GetWindow(window, GW_CHILD);
    for (const wchar_t* month : months)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(month));
    SendMessageW(combo, CB_SETCURSEL, 2, 0);
    // The up-down control below has no buddy style, so it sits next to this box only by its
    // coordinates: 106 + 50 = 156.
    Add(window, WC_EDITW, L"2 001", ES_AUTOHSCROLL | WS_TABSTOP, 106, 5, 50, 21, WS_EX_CLIENTEDGE);
    Add(window, UPDOWN_CLASSW, L"", 0, 156, 5, 12, 21);
    Add(window, WC_BUTTONW, L" Март ", BS_GROUPBOX, 4, 30, 164, 170);
    const wchar_t* days[] = { L"Пн", L"Вт", L"Ср", L"Чт", L"Пт", L"Сб", L"Вс" };
    const int dayLeft[] = { 11, 34, 54, 75, 96, 116, 138 };
    for (int w = 0; w < 7; ++w)
        Add(window, WC_STATICW, days[w], SS_LEFT, 4 + dayLeft[w], 50, 14, 13);
    for (int p = 0; p < 42; ++p) {
        // The first three cells stay blank, so day 1 falls in cell 3, the Thursday column with
        // Monday first; p = 33 gives day 31, and cells 34..41 are blank again. Two digits and the
        // terminator fit in text.
        const int day = p - 3 + 1;
        wchar_t text[4] {};
        if (day >= 1 && day <= 31)
            wsprintfW(text, L"%d", day);
        Add(window, WC_EDITW, text, ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, 12 + 21 * (p % 7),
            65 + 21 * (p / 7), 21, 21, WS_EX_CLIENTEDGE);
    }
    Add(window, WC_STATICW, L"Дней в году:", SS_RIGHT, 82, 208, 64, 13);
    Add(window, WC_STATICW, L"365", SS_LEFT, 149, 208, 18, 13);
    Add(window, WC_BUTTONW, L" Стиль ", BS_GROUPBOX, 4, 202, 74, 50);
    // WS_GROUP on the first radio button starts the group that the arrow keys move through under
    // IsDialogMessageW.
    Add(window, WC_BUTTONW, L"Новый", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 217, 62, 15);
    Add(window, WC_BUTTONW, L"Старый", BS_AUTORADIOBUTTON, 12, 233, 62, 15);
    Add(window, WC_BUTTONW, L"Число дня...", BS_PUSHBUTTON | WS_TABSTOP, 83, 256, 85, 24);
    Add(window, WC_BUTTONW, L"Записать...", BS_PUSHBUTTON | WS_TABSTOP, 83, 228, 85, 24);
    Add(window, WC_BUTTONW, L"Автор...", BS_PUSHBUTTON | WS_TABSTOP, 4, 256, 76, 24);

    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Lets Tab and the arrow keys move between the WS_TABSTOP controls as in a dialog; a
        // message it handles must not be dispatched again.
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
