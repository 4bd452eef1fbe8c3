#include "DayMenu.h"

#include <array>
#include <vector>

namespace win32 {

namespace {

struct MarkItem
{
    core::DayMark Mark;
    const wchar_t* Text;
    COLORREF Colour;
};

// In the order the window applies the colours, which the menu keeps.
constexpr std::array<MarkItem, 5> Items { {
    { core::DayMark::Red, L"Красный", 0x0000FF },
    { core::DayMark::Blue, L"Синий", 0xFF0000 },
    { core::DayMark::Lime, L"Зелёный", 0x00FF00 },
    { core::DayMark::Aqua, L"Голубой", 0xFFFF00 },
    { core::DayMark::Fuchsia, L"Пурпурный", 0xFF00FF },
} };

// The command of an item: none of them may be 0, which TrackPopupMenu returns for no choice.
UINT CommandOf(core::DayMark Mark)
{
    return static_cast<UINT>(static_cast<int>(Mark) + 2);
}

// A square of the colour in a dark frame, so that the light colours show on a light menu, at
// the size of the menu's check marks, with a gap before the text; without a colour, only the
// gap's width of menu, so that every text starts at the same place.
HBITMAP Swatch(std::optional<COLORREF> Colour, int Size)
{
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const int gap = Size / 3;
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, Size + gap, Size);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all { 0, 0, Size + gap, Size };
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    if (Colour) {
        RECT square { 1, 1, Size - 1, Size - 1 };
        const HBRUSH fill = CreateSolidBrush(*Colour);
        FillRect(dc, &square, fill);
        DeleteObject(fill);
        const HBRUSH frame = CreateSolidBrush(RGB(0x40, 0x40, 0x40));
        FrameRect(dc, &square, frame);
        DeleteObject(frame);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

} // namespace

COLORREF MarkColour(core::DayMark Mark)
{
    for (const MarkItem& item : Items)
        if (item.Mark == Mark)
            return item.Colour;
    return GetSysColor(COLOR_WINDOWTEXT);
}

std::optional<core::DayMark> ChooseDayMark(
    HWND Owner, core::DayMark Current, const std::wstring& Title, POINT At)
{
    const HMENU menu = CreatePopupMenu();
    // Only read, never chosen: a greyed item cannot be, and its command 0 is "no choice".
    if (!Title.empty()) {
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 0, Title.c_str());
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    std::vector<HBITMAP> swatches;
    const int size = GetSystemMetrics(SM_CYMENUCHECK);
    auto add
        = [&](core::DayMark Mark, const wchar_t* Text, std::optional<COLORREF> Colour, UINT State) {
              AppendMenuW(menu, MF_STRING | State, CommandOf(Mark), Text);
              MENUITEMINFOW info {};
              info.cbSize = sizeof info;
              info.fMask = MIIM_BITMAP;
              info.hbmpItem = swatches.emplace_back(Swatch(Colour, size));
              SetMenuItemInfoW(menu, CommandOf(Mark), FALSE, &info);
          };
    for (const MarkItem& item : Items)
        add(item.Mark, item.Text, item.Colour, item.Mark == Current ? MF_CHECKED : MF_UNCHECKED);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // A day without a mark has none to take off.
    add(core::DayMark::None, L"Снять отметку", std::nullopt,
        Current == core::DayMark::None ? MF_GRAYED : MF_ENABLED);

    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu,
        TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, At.x, At.y,
        0, Owner, nullptr));
    DestroyMenu(menu);
    for (const HBITMAP swatch : swatches)
        DeleteObject(swatch);
    if (chosen == 0)
        return std::nullopt;
    return static_cast<core::DayMark>(static_cast<int>(chosen) - 2);
}

} // namespace win32
