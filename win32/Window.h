// The skeleton every window of the Windows program stands on.
//
// A Window owns one top-level HWND of its own class: the object is stored in the window at
// WM_NCCREATE, and every message reaches the virtual Handle(), inside a guard that shows an
// error escaping a handler in the error box and lets the program go on. Its child controls are
// laid out from positions at 96 pixels per inch (the Layout below), scaled for the monitor the
// window is on and laid out again at WM_DPICHANGED, with the system's message font at the size
// that monitor wants. A modal window runs its own message loop (RunModal) with the owner
// disabled, as the platform's dialogs do.
#pragma once

#include "Layout.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace win32 {

inline constexpr const wchar_t* AppTitle = L"Dalvorin";

// The error box: title "Dalvorin", the stop icon, one OK button. A message whose last
// character sorts after "." gets a full stop.
void ShowErrorBox(HWND Owner, std::string_view Message);
// The plain message box: no icon, title "Dalvorin", one OK button.
void ShowPlainMessage(HWND Owner, std::string_view Message);

std::wstring WindowText(HWND Window);
// Sets the text only when it differs, so an unchanged cell neither flickers nor notifies.
void SetWindowTextIfChanged(HWND Window, std::wstring_view Text);

enum class FontStyle { Normal, BoldItalic, Italic, Underline };

class Window
{
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const { return hwnd_; }
    UINT Dpi() const;
    int Scale(int Pixels96) const;

    // Runs a message loop until Close() is called on this window; Owner is disabled meanwhile.
    void RunModal(HWND Owner);
    void Close();
    // Keys and wheel turns a window takes before the dialog navigation does; true when
    // handled.
    virtual bool PreTranslate(MSG& Message);

protected:
    // Creates the window with a client area of Width x Height pixels at 96 dpi, centred on
    // the screen.
    void Create(const wchar_t* ClassName, std::wstring_view Title, DWORD Style, DWORD ExStyle,
        int Width, int Height, HWND Owner);
    // A child control at Left, Top, Width x Height (96 dpi, client coordinates), kept in the
    // layout. Children are created in tab order.
    HWND AddControl(const wchar_t* ClassName, std::wstring_view Text, DWORD Style, int Id, int Left,
        int Top, int Width, int Height, FontStyle Font = FontStyle::Normal, DWORD ExStyle = 0);
    // Sets every control's font for the window's DPI, then lays them out (FitLayout).
    void ApplyLayout(const POINT* At = nullptr);
    // Moves every control to its place at the window's DPI, each text given the room it takes
    // in the font it has (DPI and fonts differ between machines) with its neighbours moved
    // rather than covered (FitPlaces), and sizes the window to hold them. Done when the window
    // first shows and at every DPI change, then with the window's new top-left corner At.
    void FitLayout(const POINT* At = nullptr);

    virtual LRESULT OnMessage(UINT Message, WPARAM W, LPARAM L);
    // The focus when the window is first activated: its first tab stop.
    virtual void FirstActivation();

    HWND hwnd_ = nullptr;

private:
    struct Placed
    {
        HWND Control;
        RECT At; // left, top, width, height at 96 dpi
        FontStyle Font;
    };
    static LRESULT CALLBACK Procedure(HWND Hwnd, UINT Message, WPARAM W, LPARAM L);
    void DeleteFonts();
    HFONT FontFor(FontStyle Style);

    std::vector<Placed> placed_;
    HFONT fonts_[4] {};
    UINT dpi_ = 0; // from the last WM_DPICHANGED; 0: the window's own
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    bool closing_ = false;
    bool activated_ = false;
    bool fitted_ = false;
    HWND savedFocus_ = nullptr;
};

// The room Control needs for its text, Width wide at Dpi (device pixels): for a label, the
// size its text takes in its font, wrapped at Width when Wraps and the text has no lines of
// its own; for a button, its text with the box, frame or edges around it; nothing for a
// control without a text to fit.
std::optional<SIZE> TextNeed(HWND Control, int Width, bool Wraps, UINT Dpi);
// Which way Control takes more width: as its text is aligned.
Growth TextGrowth(HWND Control);

// The height of a line of text in the windows as they were drawn, at 96 dpi.
inline constexpr int DesignLineHeight = 13;

// Starts COM on this thread once, when first needed: the screen reader's questions, the file
// dialog and the mail link need it, the first window does not, and loading it early costs
// the start-up.
void StartCom();

// The program's message loop for its main window; returns the exit code of WM_QUIT.
int RunMessageLoop(Window& Main);
// Handles the messages waiting in this thread's queue as the loops do (keys first to the
// window they belong to, then the dialog navigation), and returns when none is left.
void PumpMessages();

} // namespace win32
