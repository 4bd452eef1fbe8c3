#include "Window.h"

#include "Layout.h"
#include "Text.h"

#include <algorithm>
#include <commctrl.h>
#include <objbase.h>
#include <iterator>
#include <stdexcept>

namespace win32 {

namespace {

constexpr const wchar_t* WindowProperty = L"Dalvorin.Window";

Window* WindowOf(HWND Hwnd)
{
    return static_cast<Window*>(GetPropW(Hwnd, WindowProperty));
}

// A message that arrives for a control of one of our windows goes to that window's filter.
Window* OwningWindow(HWND Hwnd)
{
    return Hwnd ? WindowOf(GetAncestor(Hwnd, GA_ROOT)) : nullptr;
}

enum class ControlKind { Label, PushButton, CheckButton, GroupBox, Other };

ControlKind KindOf(HWND Control)
{
    wchar_t className[16] {};
    GetClassNameW(Control, className, 16);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Control, GWL_STYLE));
    if (_wcsicmp(className, WC_STATICW) == 0) {
        const DWORD kind = style & SS_TYPEMASK;
        return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_LEFTNOWORDWRAP
            ? ControlKind::Label
            : ControlKind::Other;
    }
    if (_wcsicmp(className, WC_BUTTONW) == 0) {
        switch (style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            return ControlKind::PushButton;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return ControlKind::CheckButton;
        case BS_GROUPBOX:
            return ControlKind::GroupBox;
        default:
            break;
        }
    }
    return ControlKind::Other;
}

} // namespace

void StartCom()
{
    static const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)started;
}

void ShowErrorBox(HWND Owner, std::string_view Message)
{
    std::string text(Message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    MessageBoxW(Owner, Widen(text).c_str(), AppTitle, MB_OK | MB_ICONERROR);
}

void ShowPlainMessage(HWND Owner, std::string_view Message)
{
    MessageBoxW(Owner, Widen(Message).c_str(), AppTitle, MB_OK);
}

std::wstring WindowText(HWND Window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(Window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void SetWindowTextIfChanged(HWND Window, std::wstring_view Text)
{
    if (WindowText(Window) != Text)
        SetWindowTextW(Window, std::wstring(Text).c_str());
}

Window::~Window()
{
    if (hwnd_) {
        RemovePropW(hwnd_, WindowProperty);
        DestroyWindow(hwnd_);
    }
    DeleteFonts();
}

UINT Window::Dpi() const
{
    if (dpi_)
        return dpi_;
    const UINT dpi = hwnd_ ? GetDpiForWindow(hwnd_) : 0;
    return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}

int Window::Scale(int Pixels96) const
{
    return MulDiv(Pixels96, static_cast<int>(Dpi()), USER_DEFAULT_SCREEN_DPI);
}

void Window::Create(const wchar_t* ClassName, std::wstring_view Title, DWORD Style, DWORD ExStyle,
    int Width, int Height, HWND Owner)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing {};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExW(instance, ClassName, &existing)) {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        windowClass.lpszClassName = ClassName;
        RegisterClassExW(&windowClass);
    }
    clientWidth_ = Width;
    clientHeight_ = Height;
    // Hidden and unsized: the size follows from the DPI of the monitor it opens on.
    CreateWindowExW(ExStyle, ClassName, std::wstring(Title).c_str(), Style, 0, 0, 0, 0, Owner,
        nullptr, instance, this);
    if (!hwnd_)
        throw std::runtime_error("Cannot create window");

    const UINT dpi = Dpi();
    RECT frame { 0, 0, Scale(Width), Scale(Height) };
    AdjustWindowRectExForDpi(&frame, Style, FALSE, ExStyle, dpi);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - width) / 2,
        work.top + (work.bottom - work.top - height) / 2, width, height,
        SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND Window::AddControl(const wchar_t* ClassName, std::wstring_view Text, DWORD Style, int Id,
    int Left, int Top, int Width, int Height, FontStyle Font, DWORD ExStyle)
{
    const HWND control = CreateWindowExW(ExStyle, ClassName, std::wstring(Text).c_str(),
        WS_CHILD | WS_VISIBLE | Style, Scale(Left), Scale(Top), Scale(Width), Scale(Height), hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)), GetModuleHandleW(nullptr), nullptr);
    if (!control)
        throw std::runtime_error("Cannot create window");
    placed_.push_back({ control, { Left, Top, Width, Height }, Font });
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(Font)), FALSE);
    return control;
}

HFONT Window::FontFor(FontStyle Style)
{
    HFONT& font = fonts_[static_cast<int>(Style)];
    if (!font) {
        // The system's message font, at the 8 points the windows were drawn for.
        NONCLIENTMETRICSW metrics {};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, Dpi());
        LOGFONTW face = metrics.lfMessageFont;
        face.lfHeight = -Scale(11);
        face.lfWidth = 0;
        face.lfWeight = Style == FontStyle::BoldItalic ? FW_BOLD : FW_NORMAL;
        face.lfItalic = Style == FontStyle::BoldItalic || Style == FontStyle::Italic;
        face.lfUnderline = Style == FontStyle::Underline;
        font = CreateFontIndirectW(&face);
    }
    return font;
}

void Window::DeleteFonts()
{
    for (HFONT& font : fonts_) {
        if (font)
            DeleteObject(font);
        font = nullptr;
    }
}

void Window::ApplyLayout(const POINT* At)
{
    // Fonts of the old DPI stay selected until every control has its new one.
    HFONT old[4];
    std::copy(std::begin(fonts_), std::end(fonts_), old);
    std::fill(std::begin(fonts_), std::end(fonts_), nullptr);
    for (const Placed& p : placed_)
        SendMessageW(p.Control, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(p.Font)), FALSE);
    FitLayout(At);
    for (HFONT font : old)
        if (font)
            DeleteObject(font);
}

void Window::FitLayout(const POINT* At)
{
    const UINT dpi = Dpi();
    std::vector<LayoutItem> items;
    for (const Placed& p : placed_) {
        LayoutItem& item = items.emplace_back();
        item.Design = { p.At.left, p.At.top, p.At.left + p.At.right, p.At.top + p.At.bottom };
        // A label of two lines or more at 96 dpi wraps its words at its width.
        const bool wraps = p.At.bottom >= 2 * DesignLineHeight;
        item.Need = TextNeed(p.Control, Scale(p.At.right), wraps, dpi);
        item.Grows = TextGrowth(p.Control);
    }
    const LayoutResult client = FitPlaces(items, { clientWidth_, clientHeight_ }, dpi);
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        const RECT& p = items[i].Place;
        SetWindowPos(placed_[i].Control, nullptr, p.left, p.top, p.right - p.left,
            p.bottom - p.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The frame as the window has it now: by the time a DPI change is announced, the system
    // has drawn the caption and borders for the new DPI already.
    RECT frame;
    RECT inside;
    GetWindowRect(hwnd_, &frame);
    GetClientRect(hwnd_, &inside);
    // One move and resize: a window manager answering two in a row may send the first back.
    SetWindowPos(hwnd_, nullptr, At ? At->x : 0, At ? At->y : 0,
        client.ClientWidth + (frame.right - frame.left) - inside.right,
        client.ClientHeight + (frame.bottom - frame.top) - inside.bottom,
        (At ? 0 : SWP_NOMOVE) | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const Placed& p : placed_)
        InvalidateRect(p.Control, nullptr, TRUE);
}


Growth TextGrowth(HWND Control)
{
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Control, GWL_STYLE));
    switch (KindOf(Control)) {
    case ControlKind::Label:
        if ((style & SS_TYPEMASK) == SS_RIGHT)
            return Growth::Left;
        return (style & SS_TYPEMASK) == SS_CENTER ? Growth::Both : Growth::Right;
    case ControlKind::PushButton:
        return Growth::Both;
    default:
        return Growth::Right;
    }
}

std::optional<SIZE> TextNeed(HWND Control, int Width, bool Wraps, UINT Dpi)
{
    const ControlKind kind = KindOf(Control);
    if (kind == ControlKind::Other)
        return std::nullopt;
    const std::wstring text = WindowText(Control);
    if (text.empty())
        return std::nullopt;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Control, GWL_STYLE));
    const HDC dc = GetDC(Control);
    const HGDIOBJ oldFont
        = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(Control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics {};
    GetTextMetricsW(dc, &metrics);
    // As the label draws itself: a text with lines of its own keeps them, each made wide
    // enough; a label drawn for one line keeps its text on it; a taller one wraps at its width
    // and needs more width only for a word longer than that.
    UINT format = DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX;
    const bool lines = text.find(L'\n') != std::wstring::npos;
    if (kind != ControlKind::Label || (!lines && (!Wraps || (style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP)))
        format |= DT_SINGLELINE;
    else if (!lines)
        format |= DT_WORDBREAK;
    RECT need { 0, 0, Width, 0 };
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need, format);
    SelectObject(dc, oldFont);
    ReleaseDC(Control, dc);
    SIZE room { need.right, need.bottom };
    const auto scale = [Dpi](int Pixels96) {
        return MulDiv(Pixels96, static_cast<int>(Dpi), USER_DEFAULT_SCREEN_DPI);
    };
    switch (kind) {
    case ControlKind::PushButton:
        // The button's edges and the focus rectangle inside them.
        room.cx += 2 * metrics.tmAveCharWidth;
        room.cy += scale(4);
        break;
    case ControlKind::CheckButton:
        // The box or circle, and the gap after it.
        room.cx += scale(13) + scale(4);
        break;
    case ControlKind::GroupBox:
        room.cx += scale(16); // the frame's line either side of the caption
        break;
    default:
        break;
    }
    return room;
}

void Window::Close()
{
    closing_ = true;
    PostMessageW(hwnd_, WM_NULL, 0, 0); // wakes the modal loop
}

void Window::FirstActivation()
{
    SetFocus(GetNextDlgTabItem(hwnd_, nullptr, FALSE));
}

bool Window::PreTranslate(MSG&)
{
    return false;
}

namespace {

// Enter on a push button with the focus presses it, however the focus came there. The dialog
// manager presses only the button it has made the default one, which it does when the focus
// arrives by Tab and not when a window puts it there.
bool PressFocusedButton(HWND Window, const MSG& Message)
{
    if (Message.message != WM_KEYDOWN || Message.wParam != VK_RETURN)
        return false;
    const HWND focus = GetFocus();
    if (!focus || !IsChild(Window, focus) || KindOf(focus) != ControlKind::PushButton
        || !IsWindowEnabled(focus))
        return false;
    SendMessageW(GetParent(focus), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
        reinterpret_cast<LPARAM>(focus));
    return true;
}

// One message through the loop: the owning window's keys and wheel, then the dialog
// navigation.
void Pump(MSG& Message)
{
    Window* target = OwningWindow(Message.hwnd);
    const bool key = Message.message >= WM_KEYFIRST && Message.message <= WM_KEYLAST;
    if (target && (key || Message.message == WM_MOUSEWHEEL)) {
        if (target->PreTranslate(Message))
            return;
        if (key && PressFocusedButton(target->Handle(), Message))
            return;
        if (key && IsDialogMessageW(target->Handle(), &Message))
            return;
    }
    TranslateMessage(&Message);
    DispatchMessageW(&Message);
}

} // namespace

void Window::RunModal(HWND Owner)
{
    closing_ = false;
    const bool ownerWasEnabled = Owner && !EnableWindow(Owner, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    MSG message;
    bool quit = false;
    while (!closing_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            quit = true;
            break;
        }
        Pump(message);
    }
    // The owner is enabled before this window hides, so the activation goes back to it.
    if (ownerWasEnabled)
        EnableWindow(Owner, TRUE);
    ShowWindow(hwnd_, SW_HIDE);
    if (Owner)
        SetActiveWindow(Owner);
    if (quit)
        PostQuitMessage(static_cast<int>(message.wParam));
}

int RunMessageLoop(Window& Main)
{
    ShowWindow(Main.Handle(), SW_SHOW);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        Pump(message);
    return static_cast<int>(message.wParam);
}

void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Pump(message);
    }
}

LRESULT Window::OnMessage(UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    case WM_DPICHANGED: {
        // The message names the new DPI; the window's own answer may lag behind it.
        // The place suggested, at the size the layout takes there.
        dpi_ = HIWORD(W);
        const RECT* suggested = reinterpret_cast<const RECT*>(L);
        const POINT at { suggested->left, suggested->top };
        ApplyLayout(&at);
        return 0;
    }
    case WM_SHOWWINDOW:
        // Every control is there by the time the window first shows.
        if (W && !fitted_) {
            fitted_ = true;
            FitLayout();
        }
        break;
    case WM_ACTIVATE:
        // As a dialog does: the focus leaves with the activation and comes back where it was.
        if (LOWORD(W) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(hwnd_, focus))
                savedFocus_ = focus;
        } else if (!activated_) {
            activated_ = true;
            FirstActivation();
        } else if (savedFocus_ && IsWindow(savedFocus_)) {
            SetFocus(savedFocus_);
        }
        return 0;
    case WM_CLOSE:
        if (!closing_) {
            Close();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, Message, W, L);
}

LRESULT CALLBACK Window::Procedure(HWND Hwnd, UINT Message, WPARAM W, LPARAM L)
{
    Window* self = WindowOf(Hwnd);
    if (Message == WM_NCCREATE) {
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(L)->lpCreateParams);
        self->hwnd_ = Hwnd;
        SetPropW(Hwnd, WindowProperty, self);
    }
    if (!self)
        return DefWindowProcW(Hwnd, Message, W, L);
    if (Message == WM_NCDESTROY) {
        RemovePropW(Hwnd, WindowProperty);
        self->hwnd_ = nullptr;
        return DefWindowProcW(Hwnd, Message, W, L);
    }
    // No exception may cross the system's message dispatch: it is shown here and the program
    // goes on, as after any handled message.
    try {
        return self->OnMessage(Message, W, L);
    } catch (const std::exception& error) {
        ShowErrorBox(Hwnd, error.what());
    } catch (...) {
        ShowErrorBox(Hwnd, "Unknown error");
    }
    return 0;
}

} // namespace win32
