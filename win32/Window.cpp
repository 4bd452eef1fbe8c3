#include "Window.h"

#include "Text.h"

#include <algorithm>
#include <commctrl.h>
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

} // namespace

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

void Window::ApplyLayout()
{
    // Fonts of the old DPI stay selected until every control has its new one.
    HFONT old[4];
    std::copy(std::begin(fonts_), std::end(fonts_), old);
    std::fill(std::begin(fonts_), std::end(fonts_), nullptr);
    for (const Placed& p : placed_)
        SendMessageW(p.Control, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(p.Font)), FALSE);
    FitLayout();
    for (HFONT font : old)
        if (font)
            DeleteObject(font);
}

void Window::FitLayout()
{
    std::vector<RECT> places;
    for (const Placed& p : placed_) {
        const int left = Scale(p.At.left);
        const int top = Scale(p.At.top);
        places.push_back({ left, top, left + Scale(p.At.right), top + Scale(p.At.bottom) });
    }
    // A label grows to its text: sideways about its middle, as far as the window allows, and
    // a wrapping one downwards, pushing what lies below it down by as much.
    const int clientWidth = Scale(clientWidth_);
    int growth = 0;
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        const auto need = TextNeed(placed_[i].Control, places[i]);
        if (!need)
            continue;
        RECT& place = places[i];
        if (const int wider = need->cx - (place.right - place.left); wider > 0) {
            place.left = std::max(0L, place.left - wider / 2);
            place.right = place.left + need->cx;
            if (place.right > clientWidth)
                OffsetRect(&place, clientWidth - place.right, 0);
        }
        if (const int taller = need->cy - (place.bottom - place.top); taller > 0) {
            for (RECT& below : places)
                if (below.top >= place.bottom)
                    OffsetRect(&below, 0, taller);
            place.bottom += taller;
            growth += taller;
        }
    }
    for (std::size_t i = 0; i < placed_.size(); ++i)
        SetWindowPos(placed_[i].Control, nullptr, places[i].left, places[i].top,
            places[i].right - places[i].left, places[i].bottom - places[i].top,
            SWP_NOZORDER | SWP_NOACTIVATE);

    RECT frame { 0, 0, clientWidth, Scale(clientHeight_) + growth };
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
    AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, Dpi());
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (std::size_t i = 0; i < placed_.size(); ++i)
        InvalidateRect(placed_[i].Control, nullptr, TRUE);
}

std::optional<SIZE> TextNeed(HWND Control, const RECT& Place)
{
    wchar_t className[16] {};
    GetClassNameW(Control, className, 16);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Control, GWL_STYLE));
    const DWORD kind = style & SS_TYPEMASK;
    if (_wcsicmp(className, WC_STATICW) != 0
        || (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_LEFTNOWORDWRAP))
        return std::nullopt;
    const std::wstring text = WindowText(Control);
    if (text.empty())
        return std::nullopt;
    const HDC dc = GetDC(Control);
    const HGDIOBJ oldFont
        = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(Control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics {};
    GetTextMetricsW(dc, &metrics);
    // As the label draws itself: a label of one line keeps its text on it, a taller one wraps
    // at its width, and needs more width only for a word longer than that.
    UINT format = DT_CALCRECT | DT_EXPANDTABS | (style & SS_NOPREFIX ? DT_NOPREFIX : 0);
    const bool wraps
        = kind != SS_LEFTNOWORDWRAP && Place.bottom - Place.top >= 2 * metrics.tmHeight;
    if (wraps)
        format |= DT_WORDBREAK | (kind == SS_CENTER ? DT_CENTER : 0);
    else
        format |= DT_SINGLELINE;
    RECT need { 0, 0, Place.right - Place.left, 0 };
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need, format);
    SelectObject(dc, oldFont);
    ReleaseDC(Control, dc);
    return SIZE { need.right, need.bottom };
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

// One message through the loop: the owning window's keys, then the dialog navigation.
void Pump(MSG& Message)
{
    Window* target = OwningWindow(Message.hwnd);
    if (target && Message.message >= WM_KEYFIRST && Message.message <= WM_KEYLAST) {
        if (target->PreTranslate(Message))
            return;
        if (IsDialogMessageW(target->Handle(), &Message))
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
        dpi_ = HIWORD(W);
        const RECT* suggested = reinterpret_cast<const RECT*>(L);
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
            suggested->right - suggested->left, suggested->bottom - suggested->top,
            SWP_NOZORDER | SWP_NOACTIVATE);
        ApplyLayout();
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
