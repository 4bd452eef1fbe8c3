#include "HelpBox.h"

#include "Text.h"

#include <algorithm>
#include <commctrl.h>
#include <string>
#include <vector>

namespace win32 {

namespace {

struct HelpLine
{
    std::wstring Left;
    std::wstring Right; // empty: Left is a line of its own
};

// A row of a table: two blanks, an entry, two or more blanks, what it does.
HelpLine Split(const std::wstring& Line)
{
    if (!Line.starts_with(L"  "))
        return { Line, {} };
    const std::size_t gap = Line.find(L"  ", 2);
    const std::size_t right = gap == std::wstring::npos ? gap : Line.find_first_not_of(L' ', gap);
    if (right == std::wstring::npos)
        return { Line, {} };
    return { Line.substr(2, gap - 2), Line.substr(right) };
}

// The places at 96 dpi. The left column holds the longest entry with room to spare, so no
// entry pushes its own right-hand text out of line; the right-hand texts and the lines of
// their own grow to their length when laid out, and the box with them.
constexpr int Margin = 8;
constexpr int Indent = 12;
constexpr int LeftWidth = 84;
constexpr int RightWidth = 300;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;

} // namespace

THelpBox::THelpBox(std::string_view Text)
{
    std::vector<HelpLine> lines;
    const std::wstring text = Widen(Text);
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find(L'\n', at), text.size());
        lines.push_back(Split(text.substr(at, end - at)));
        at = end + 1;
    }
    while (!lines.empty() && lines.back().Left.empty())
        lines.pop_back();
    const int width = Margin + Indent + LeftWidth + RightWidth + Margin;
    const int height
        = Margin + static_cast<int>(lines.size()) * DesignLineHeight + Margin + ButtonHeight + Margin;
    Create(L"Dalvorin.HelpBox", AppTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME,
        width, height, nullptr);
    AddControl(WC_BUTTONW, L"OK", BS_PUSHBUTTON | WS_TABSTOP, IdHelpOk,
        width - Margin - ButtonWidth, height - Margin - ButtonHeight, ButtonWidth, ButtonHeight);
    // One left column for every row, however far a long entry of one pushes its own right
    // entry: the right column starts after the widest of them.
    int top = Margin;
    int id = IdHelpLine0;
    for (const HelpLine& line : lines) {
        if (line.Right.empty()) {
            AddControl(WC_STATICW, line.Left, SS_LEFTNOWORDWRAP | SS_NOPREFIX, id, Margin, top,
                Indent + LeftWidth + RightWidth, DesignLineHeight);
        } else {
            AddControl(WC_STATICW, line.Left, SS_LEFTNOWORDWRAP | SS_NOPREFIX, id, Margin + Indent,
                top, LeftWidth, DesignLineHeight);
            AddControl(WC_STATICW, line.Right, SS_LEFTNOWORDWRAP | SS_NOPREFIX, id + 1,
                Margin + Indent + LeftWidth, top, RightWidth, DesignLineHeight);
        }
        top += DesignLineHeight;
        id += 2;
    }
}

LRESULT THelpBox::OnMessage(UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    case WM_COMMAND:
        // OK, or Escape (the dialog manager's IDCANCEL), as in a message box.
        if ((LOWORD(W) == IdHelpOk && HIWORD(W) == BN_CLICKED) || LOWORD(W) == IDCANCEL)
            Close();
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        SetTextColor(reinterpret_cast<HDC>(W), GetSysColor(COLOR_BTNTEXT));
        SetBkColor(reinterpret_cast<HDC>(W), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
        break;
    }
    return Window::OnMessage(Message, W, L);
}

void ShowHelpBox(std::string_view Text)
{
    THelpBox box(Text);
    box.RunModal(nullptr);
}

} // namespace win32
