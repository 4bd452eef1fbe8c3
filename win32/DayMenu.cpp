#include "DayMenu.h"

#include <algorithm>
#include <array>
#include <commctrl.h>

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

// The swatches are drawn by the owner when the menu asks (HBMMENU_CALLBACK): a bitmap of the
// menu's own is drawn inverted while its item is highlighted, so red would show cyan. Each is
// a square of the colour in a dark frame, so that the light colours show on a light menu, at
// the size of the menu's check marks, with a gap before the text; "Снять отметку" has only
// the gap's width of menu, so that every text starts at the same place.
std::optional<COLORREF> SwatchColour(UINT Command)
{
    for (const MarkItem& item : Items)
        if (CommandOf(item.Mark) == Command)
            return item.Colour;
    return std::nullopt;
}

int SwatchSize()
{
    return GetSystemMetrics(SM_CYMENUCHECK);
}

void DrawSwatch(const DRAWITEMSTRUCT& Item)
{
    const auto colour = SwatchColour(Item.itemID);
    if (!colour)
        return;
    const int size = SwatchSize();
    const RECT& at = Item.rcItem;
    const int top = at.top + std::max(0L, (at.bottom - at.top - size) / 2);
    RECT square { at.left + 1, top + 1, at.left + size - 1, top + size - 1 };
    const HBRUSH fill = CreateSolidBrush(*colour);
    FillRect(Item.hDC, &square, fill);
    DeleteObject(fill);
    const HBRUSH frame = CreateSolidBrush(RGB(0x40, 0x40, 0x40));
    FrameRect(Item.hDC, &square, frame);
    DeleteObject(frame);
}

// Answers the menu's questions about the swatches in Owner's place while the menu is open.
LRESULT CALLBACK SwatchOwner(
    HWND Hwnd, UINT Message, WPARAM W, LPARAM L, UINT_PTR, DWORD_PTR)
{
    if (Message == WM_MEASUREITEM) {
        auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(L);
        if (item.CtlType == ODT_MENU) {
            const int size = SwatchSize();
            item.itemWidth = static_cast<UINT>(size + size / 3);
            item.itemHeight = static_cast<UINT>(size);
            return TRUE;
        }
    } else if (Message == WM_DRAWITEM) {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(L);
        if (item.CtlType == ODT_MENU) {
            DrawSwatch(item);
            return TRUE;
        }
    }
    return DefSubclassProc(Hwnd, Message, W, L);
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
    auto add = [&](core::DayMark Mark, const wchar_t* Text, UINT State) {
        AppendMenuW(menu, MF_STRING | State, CommandOf(Mark), Text);
        MENUITEMINFOW info {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_BITMAP;
        info.hbmpItem = HBMMENU_CALLBACK;
        SetMenuItemInfoW(menu, CommandOf(Mark), FALSE, &info);
    };
    for (const MarkItem& item : Items)
        add(item.Mark, item.Text, item.Mark == Current ? MF_CHECKED : MF_UNCHECKED);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // A day without a mark has none to take off.
    add(core::DayMark::None, L"Снять отметку",
        Current == core::DayMark::None ? MF_GRAYED : MF_ENABLED);

    SetWindowSubclass(Owner, SwatchOwner, 0, 0);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu,
        TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, At.x, At.y,
        0, Owner, nullptr));
    RemoveWindowSubclass(Owner, SwatchOwner, 0);
    DestroyMenu(menu);
    if (chosen == 0)
        return std::nullopt;
    return static_cast<core::DayMark>(static_cast<int>(chosen) - 2);
}

} // namespace win32
