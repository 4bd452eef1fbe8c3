#include "MainForm.h"

#include "About.h"
#include "Accessible.h"
#include "CommandLine.h"
#include "DayMenu.h"
#include "Marks.h"
#include "SaveTo.h"
#include "Text.h"

#include <algorithm>
#include <commctrl.h>
#include <string>
#include <windowsx.h>

namespace win32 {

namespace {

constexpr COLORREF Red = 0x0000FF;

// The user's thousands separator, or nothing where the locale has none of its own.
std::wstring ThousandsSeparator()
{
    wchar_t separator[8] {};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8);
    return separator;
}

// As the system's up-down control writes a position: 1917 as "1 917" where the separator is
// a blank.
std::wstring FormatYear(std::int32_t Year)
{
    std::wstring digits = std::to_wstring(Year < 0 ? -static_cast<std::int64_t>(Year) : Year);
    const std::wstring separator = ThousandsSeparator();
    if (!separator.empty())
        for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<std::size_t>(at), separator);
    return Year < 0 ? L"-" + digits : digits;
}

// The year box's text without its group separators and blanks: what the spinner reads.
std::wstring UngroupedYear(std::wstring_view Text)
{
    const std::wstring separator = ThousandsSeparator();
    std::wstring plain;
    for (const wchar_t c : Text)
        if (c != L' ' && c != 0x00A0 && c != 0x202F && separator.find(c) == std::wstring::npos)
            // The typographic minus, as the year box's tooltip writes one, is a minus too.
            plain += core::IsMinusSign(static_cast<char32_t>(c)) ? L'-' : c;
    return plain;
}

// Whether Text could become a year as it is typed on: a minus first, then at most five digits.
bool CouldBeYear(std::wstring_view Text)
{
    const std::wstring plain = UngroupedYear(Text);
    const std::size_t digits = !plain.empty() && plain.front() == L'-' ? 1 : 0;
    if (plain.size() - digits > 5)
        return false;
    for (std::size_t i = digits; i < plain.size(); ++i)
        if (plain[i] < L'0' || plain[i] > L'9')
            return false;
    return true;
}

// The position the year box's text names; nothing when it is no number in -32768..32767.
std::optional<std::int32_t> ParseYear(std::wstring_view Text)
{
    const std::wstring plain = UngroupedYear(Text);
    if (!CouldBeYear(plain) || plain.empty() || plain == L"-")
        return std::nullopt;
    const long value = std::stol(plain);
    if (value < calendar::MinYear || value > calendar::MaxYear)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The window a day cell belongs to, for a screen reader's questions, which come through an
// object that may outlive it: the property goes with the cell.
constexpr const wchar_t* CellFormProperty = L"Dalvorin.MainForm";

constexpr const wchar_t* WeekDayNames[7] = { L"Пн", L"Вт", L"Ср", L"Чт", L"Пт", L"Сб", L"Вс" };
constexpr int WeekDayLeft[7] = { 11, 34, 54, 75, 96, 116, 138 };
constexpr int WeekDayWidth[7] = { 14, 12, 13, 13, 13, 13, 13 };
// The grid's frame; the weekday labels and the cells sit at these offsets inside it.
constexpr int BoxLeft = 4;
constexpr int BoxTop = 30;

} // namespace

TMainForm::TMainForm(const MainFormStart& Start)
    : state_(core::StartState(
        Start.OldStyle ? calendar::TReckoning::Julian : calendar::TReckoning::Gregorian, Start.Year,
        Start.Month, Start.Day, Start.Today))
{
    Create(L"Dalvorin.MainForm", L"Далворин",
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 172, 282, nullptr);
    CreateControls();
    Redraw();
}

TMainForm::~TMainForm()
{
    for (const HWND cell : cells_)
        RemovePropW(cell, CellFormProperty);
    if (toolTip_)
        DestroyWindow(toolTip_);
    if (selectionBrush_)
        DeleteObject(selectionBrush_);
}

void TMainForm::CreateControls()
{
    ComboMonth = AddControl(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
        IdComboMonth, 5, 5, 94, 21 + 12 * 13 + 4);
    for (const std::string& name : core::MonthNames)
        SendMessageW(ComboMonth, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(name).c_str()));
    edYear = AddControl(WC_EDITW, L"0", ES_AUTOHSCROLL | WS_TABSTOP, IdEdYear, 106, 5, 50, 21,
        FontStyle::Normal, WS_EX_CLIENTEDGE);
    udYear = AddControl(UPDOWN_CLASSW, L"", 0, IdUdYear, 156, 5, 12, 21);
    SendMessageW(udYear, UDM_SETRANGE32, static_cast<WPARAM>(calendar::MinYear),
        static_cast<LPARAM>(calendar::MaxYear));

    gBoxDays
        = AddControl(WC_BUTTONW, L" Month ", BS_GROUPBOX, IdGBoxDays, BoxLeft, BoxTop, 164, 170);
    for (int w = 0; w < core::GridColumns; ++w) {
        const HWND label = AddControl(WC_STATICW, WeekDayNames[w], SS_LEFT | SS_NOPREFIX,
            IdWeekDay0 + w, BoxLeft + WeekDayLeft[w], BoxTop + 20, WeekDayWidth[w], 13);
        if (w == 6)
            lSun = label;
    }
    for (int p = 0; p < core::GridCells; ++p) {
        const int c = p % core::GridColumns;
        const int r = p / core::GridColumns;
        cells_[static_cast<std::size_t>(p)] = AddControl(WC_EDITW, L"",
            ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, IdCell0 + p, BoxLeft + 8 + 21 * c,
            BoxTop + 35 + 21 * r, 21, 21, FontStyle::Normal, WS_EX_CLIENTEDGE);
        SetWindowSubclass(Cell(p), CellProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
        SetPropW(Cell(p), CellFormProperty, this);
    }

    // Set against the number: a wider font takes room from the left, not the number's.
    AddControl(WC_STATICW, L"Дней в году:", SS_RIGHT | SS_NOPREFIX, IdYearLeap, 82, 208, 64, 13);
    lYearDaysCnt = AddControl(WC_STATICW, L"366", SS_LEFT, IdYearDaysCnt, 149, 208, 18, 13);
    const HWND rgStyle = AddControl(WC_BUTTONW, L" Стиль ", BS_GROUPBOX, IdRgStyle, 4, 202, 74, 50);
    rbNew = AddControl(WC_BUTTONW, L"Новый", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, IdStyleNew,
        12, 217, 62, 15);
    rbOld = AddControl(WC_BUTTONW, L"Старый", BS_AUTORADIOBUTTON, IdStyleOld, 12, 233, 62, 15);
    btnDateNumber = AddControl(WC_BUTTONW, L"Число дня...", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
        IdDateNumber, 83, 256, 85, 24);
    btnSaveTo = AddControl(
        WC_BUTTONW, L"Записать...", BS_PUSHBUTTON | WS_TABSTOP, IdSaveTo, 83, 228, 85, 24);
    btnAbout
        = AddControl(WC_BUTTONW, L"Автор...", BS_PUSHBUTTON | WS_TABSTOP, IdAbout, 4, 256, 76, 24);
    // The frames are drawn behind what they hold; the tab order stays the creation order.
    SetWindowPos(gBoxDays, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(rgStyle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    SetWindowSubclass(edYear, YearBoxProcedure, 0, reinterpret_cast<DWORD_PTR>(this));

    toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    // A width makes the tooltip break its text at line ends.
    SendMessageW(toolTip_, TTM_SETMAXTIPWIDTH, 0, Scale(400));
    auto addTool = [this](HWND Control) {
        TTTOOLINFOW tool {};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = reinterpret_cast<UINT_PTR>(Control);
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    };
    addTool(edYear);
    for (const HWND cell : cells_)
        addTool(cell);
}

COLORREF TMainForm::SelectionTint()
{
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF base = GetSysColor(COLOR_WINDOW);
    const auto mix = [](int A, int B) { return static_cast<BYTE>((A + 3 * B) / 4); };
    return RGB(mix(GetRValue(highlight), GetRValue(base)),
        mix(GetGValue(highlight), GetGValue(base)), mix(GetBValue(highlight), GetBValue(base)));
}

COLORREF TMainForm::CellColour(const core::MonthCell& Cell)
{
    if (Cell.Mark != core::DayMark::None)
        return MarkColour(Cell.Mark);
    return Cell.Sunday ? Red : GetSysColor(COLOR_WINDOWTEXT);
}

core::Moved TMainForm::TypedYear() const
{
    const std::optional<std::int32_t> year = ParseYear(WindowText(edYear));
    return core::TypeYear(state_, year ? *year : state_.YearBox);
}

void TMainForm::ShowYearInBox()
{
    if (state_.YearTyped)
        return;
    showingYear_ = true;
    SetWindowTextIfChanged(edYear, FormatYear(state_.YearBox));
    showingYear_ = false;
    SendMessageW(udYear, UDM_SETPOS32, 0, state_.YearBox);
}

bool TMainForm::DayCellFocused() const
{
    const HWND focus = GetFocus();
    return std::find(cells_.begin(), cells_.end(), focus) != cells_.end();
}

void TMainForm::Apply(const core::Moved& Moved, bool ForceRedraw)
{
    const core::WindowState before = state_;
    state_ = Moved.State;
    if (Moved.Write) {
        const std::string error
            = marks_.Mark(Moved.Write->Reckoning, Moved.Write->Date, Moved.Write->Mark);
        if (!error.empty())
            ShowErrorBox(hwnd_, error);
    }
    if (ForceRedraw || Moved.Write || state_.Reckoning != before.Reckoning
        || state_.Year != before.Year || state_.Month != before.Month
        || state_.Today != before.Today)
        Redraw();
    else
        ShowYearInBox();
    // The day selected before and the one now are drawn anew: the selection is drawn tinted.
    if (state_.Selected != before.Selected)
        for (const HWND cell : cells_)
            RedrawWindow(cell, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    // A chosen mark selects its day as a click would, focus and all; other moves carry the
    // focus along only when a day has it.
    if (Moved.Focus && (Moved.Write || DayCellFocused())) {
        const HWND cell = Cell(*Moved.Focus);
        if (GetFocus() == cell)
            // Another day in the same cell: a screen reader hears the cell's new name.
            NotifyWinEvent(EVENT_OBJECT_FOCUS, cell, OBJID_CLIENT, CHILDID_SELF);
        else
            SetFocus(cell);
    }
    if (!Moved.Message.empty())
        ShowPlainMessage(hwnd_, Moved.Message);
}

void TMainForm::Redraw()
{
    // The controls show the state; set from code, they send no command back.
    SendMessageW(ComboMonth, CB_SETCURSEL, static_cast<WPARAM>(state_.Month - 1), 0);
    const bool old = state_.Reckoning == calendar::TReckoning::Julian;
    SendMessageW(rbOld, BM_SETCHECK, old ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageW(rbNew, BM_SETCHECK, old ? BST_UNCHECKED : BST_CHECKED, 0);
    // The box shows the year as the grid has it: "01917" typed reads back as 1 917.
    ShowYearInBox();
    view_ = core::ViewOf(
        state_, core::ReadMonthMarks(marks_.Read(), state_.Reckoning, state_.Year, state_.Month));
    // A tooltip up over the year box asks for its text again.
    SendMessageW(toolTip_, TTM_UPDATE, 0, 0);
    SetWindowTextIfChanged(gBoxDays, Widen(view_.GroupTitle));
    for (int p = 0; p < core::GridCells; ++p) {
        const core::MonthCell& cell = view_.Cells[static_cast<std::size_t>(p)];
        SetWindowTextIfChanged(Cell(p), cell.Day ? std::to_wstring(cell.Day) : std::wstring());
        // The colour and today's frame may change while the text stays.
        RedrawWindow(Cell(p), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        // A reader keeping a cell's name asks again; it is made only then.
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Cell(p), OBJID_CLIENT, CHILDID_SELF);
    }
    SetWindowTextIfChanged(lYearDaysCnt, std::to_wstring(view_.YearDays));
}

void TMainForm::udYearClick(UpDownButton Button)
{
    Apply(core::ApplyYear(TypedYear().State,
              Button == UpDownButton::Up ? core::StepDirection::Up : core::StepDirection::Down),
        true);
}

void TMainForm::rgStyleClick()
{
    Apply(core::PickReckoning(TypedYear().State,
              SendMessageW(rbOld, BM_GETCHECK, 0, 0) == BST_CHECKED
                  ? calendar::TReckoning::Julian
                  : calendar::TReckoning::Gregorian),
        true);
}

void TMainForm::ComboMonthChange()
{
    Apply(
        core::PickMonth(state_, static_cast<int>(SendMessageW(ComboMonth, CB_GETCURSEL, 0, 0)) + 1),
        true);
}

void TMainForm::StepYear(int Delta)
{
    Apply(core::StepYear(TypedYear().State, Delta));
}

void TMainForm::StepMonths(int Months)
{
    Apply(core::StepMonths(state_, Months), true);
}

bool TMainForm::DayCellKey(WPARAM Key)
{
    // As in the system's month calendar: the arrows by a day and a week, Home and End to the
    // month's ends, Ctrl+Home to today.
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0 || (ctrl && Key != VK_HOME))
        return false;
    using enum core::DayKey;
    constexpr std::pair<WPARAM, core::DayKey> keys[] { { VK_LEFT, PreviousDay },
        { VK_RIGHT, NextDay }, { VK_UP, PreviousWeek }, { VK_DOWN, NextWeek },
        { VK_HOME, FirstDay }, { VK_END, LastDay } };
    const auto key = std::find_if(
        std::begin(keys), std::end(keys), [Key](const auto& k) { return k.first == Key; });
    if (key == std::end(keys))
        return false;
    Apply(core::PressDayKey(state_, ctrl ? core::DayKey::Today : key->second));
    return true;
}

void TMainForm::DayCellEnter(HWND CellWindow)
{
    const auto at = std::find(cells_.begin(), cells_.end(), CellWindow);
    if (at != cells_.end())
        Apply(core::SelectCell(state_, static_cast<int>(at - cells_.begin())));
}

bool TMainForm::IsSelected(int Position) const
{
    const int day = view_.Cells[static_cast<std::size_t>(Position)].Day;
    // A selected day beyond a shorter month shows as its last day.
    return day && day == std::min(state_.Selected, static_cast<int>(view_.DaysCount));
}

void TMainForm::DayCellMenu(int Position, POINT At)
{
    if (!core::DayMenuDate(state_, Position))
        return;
    const auto choice = ChooseDayMark(hwnd_, view_.Cells[static_cast<std::size_t>(Position)].Mark,
        Widen(core::CellMenuTitle(view_, Position)), At);
    if (choice)
        Apply(core::MarkDay(state_, Position, *choice));
}

void TMainForm::FirstActivation()
{
    SetFocus(Cell(core::SelectedCell(state_)));
}

void TMainForm::btnDateNumberClick()
{
    Apply(core::ShowDateNumber(state_));
}

void TMainForm::btnSaveToClick()
{
    ShowSaveToForm(hwnd_, view_);
}

void TMainForm::btnAboutClick()
{
    ShowAboutForm(hwnd_);
}

bool TMainForm::WheelOverYear(const MSG& Message)
{
    const POINT at { GET_X_LPARAM(Message.lParam), GET_Y_LPARAM(Message.lParam) };
    RECT box;
    RECT arrows;
    GetWindowRect(edYear, &box);
    GetWindowRect(udYear, &arrows);
    if (!PtInRect(&box, at) && !PtInRect(&arrows, at))
        return false;
    wheelDelta_ += GET_WHEEL_DELTA_WPARAM(Message.wParam);
    for (; wheelDelta_ >= WHEEL_DELTA; wheelDelta_ -= WHEEL_DELTA)
        StepYear(1);
    for (; wheelDelta_ <= -WHEEL_DELTA; wheelDelta_ += WHEEL_DELTA)
        StepYear(-1);
    return true;
}

bool TMainForm::PreTranslate(MSG& Message)
{
    // The wheel comes to the control with the focus; what it turns is the one under it.
    if (Message.message == WM_MOUSEWHEEL)
        return WheelOverYear(Message);
    // Through time from any control: Page Up / Page Down a month, with Ctrl a year. An open
    // month list keeps its own Page keys.
    if (Message.message == WM_KEYDOWN && (Message.wParam == VK_PRIOR || Message.wParam == VK_NEXT)
        && !SendMessageW(ComboMonth, CB_GETDROPPEDSTATE, 0, 0)) {
        const int months = GetKeyState(VK_CONTROL) < 0 ? 12 : 1;
        StepMonths(Message.wParam == VK_PRIOR ? -months : months);
        return true;
    }
    return false;
}

LRESULT TMainForm::OnColour(HDC Dc, HWND Control)
{
    for (int p = 0; p < core::GridCells; ++p) {
        if (Cell(p) == Control) {
            // Read-only, the cells keep the look of an edit box that takes text. The selected
            // day has a light tint of the selection colour behind a text that keeps its own
            // colour: a selected Sunday or marked day stays red or marked.
            SetTextColor(Dc, CellColour(view_.Cells[static_cast<std::size_t>(p)]));
            if (IsSelected(p)) {
                const COLORREF tint = SelectionTint();
                if (!selectionBrush_)
                    selectionBrush_ = CreateSolidBrush(tint);
                SetBkColor(Dc, tint);
                return reinterpret_cast<LRESULT>(selectionBrush_);
            }
            SetBkColor(Dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
    }
    if (Control == edYear) {
        SetTextColor(Dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(Dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    SetTextColor(Dc, Control == lSun ? Red : GetSysColor(COLOR_BTNTEXT));
    SetBkColor(Dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

std::wstring TMainForm::ToolTipText(HWND Tool) const
{
    std::string text;
    if (Tool == edYear) {
        text = view_.YearToolTip;
    } else {
        for (int p = 0; p < core::GridCells; ++p)
            if (Cell(p) == Tool)
                text = core::CellToolTip(view_, p);
    }
    std::wstring lines;
    for (const wchar_t c : Widen(text)) {
        if (c == L'\n')
            lines += L'\r';
        lines += c;
    }
    return lines;
}

LRESULT TMainForm::OnNotify(NMHDR& Header)
{
    if (Header.hwndFrom == udYear && Header.code == UDN_DELTAPOS) {
        StepYear(reinterpret_cast<NMUPDOWN&>(Header).iDelta > 0 ? 1 : -1);
        return TRUE; // the position is ours to set
    }
    if (Header.hwndFrom == toolTip_ && Header.code == TTN_GETDISPINFOW) {
        auto& info = reinterpret_cast<NMTTDISPINFOW&>(Header);
        toolTipText_ = ToolTipText(reinterpret_cast<HWND>(Header.idFrom));
        info.lpszText = toolTipText_.data();
        return 0;
    }
    return 0;
}

LRESULT TMainForm::OnMessage(UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    case WM_COMMAND: {
        const auto control = reinterpret_cast<HWND>(L);
        const int code = HIWORD(W);
        if (control == ComboMonth && code == CBN_SELCHANGE)
            ComboMonthChange();
        else if ((control == rbNew || control == rbOld) && code == BN_CLICKED)
            rgStyleClick();
        else if (control == btnDateNumber && code == BN_CLICKED)
            btnDateNumberClick();
        else if (control == btnSaveTo && code == BN_CLICKED)
            btnSaveToClick();
        else if (control == btnAbout && code == BN_CLICKED)
            btnAboutClick();
        else if (control == edYear && code == EN_CHANGE && !showingYear_)
            Apply(TypedYear());
        else if (code == EN_SETFOCUS && LOWORD(W) >= IdCell0
            && LOWORD(W) < IdCell0 + core::GridCells)
            DayCellEnter(control);
        return 0;
    }
    case WM_NOTIFY:
        return OnNotify(*reinterpret_cast<NMHDR*>(L));
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        return OnColour(reinterpret_cast<HDC>(W), reinterpret_cast<HWND>(L));
    case WM_CLOSE:
        DestroyWindow(hwnd_);
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return Window::OnMessage(Message, W, L);
}

LRESULT CALLBACK TMainForm::YearBoxProcedure(
    HWND Hwnd, UINT Message, WPARAM W, LPARAM L, UINT_PTR, DWORD_PTR Self)
{
    auto& form = *reinterpret_cast<TMainForm*>(Self);
    try {
        switch (Message) {
        case WM_GETDLGCODE:
            // Enter applies the year here, instead of pressing a default button.
            if (W == VK_RETURN)
                return DefSubclassProc(Hwnd, Message, W, L) | DLGC_WANTALLKEYS;
            break;
        case WM_KEYDOWN:
            if (W == VK_UP || W == VK_DOWN) {
                form.StepYear(W == VK_UP ? 1 : -1);
                return 0;
            } else {
                // A minus goes only where a year's sign goes, first: -44 is 44 BC.
                DWORD start = 0;
                SendMessageW(Hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
                if (!core::YearBoxTakesKey(static_cast<int>(W), start == 0))
                    form.refusing_ = true;
            }
            break;
        case WM_CHAR:
            // Control characters are the box's own commands (copy, paste, cut, undo, Backspace);
            // Enter has no character to give.
            if (W == L'\r' || W == L'\n')
                return 0;
            if (W >= L' ' && form.refusing_)
                return 0;
            break;
        case WM_PASTE: {
            // A paste is kept when the text could still be a year.
            DWORD start = 0;
            DWORD end = 0;
            SendMessageW(
                Hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            std::wstring pasted;
            if (OpenClipboard(Hwnd)) {
                if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
                        pasted = text;
                        GlobalUnlock(data);
                    }
                }
                CloseClipboard();
            }
            std::wstring result = WindowText(Hwnd);
            result.replace(start, end - start, pasted);
            if (!CouldBeYear(result)) {
                MessageBeep(MB_OK);
                return 0;
            }
            break;
        }
        case WM_KEYUP:
            if (W == VK_RETURN)
                form.udYearClick(UpDownButton::Up);
            form.refusing_ = false;
            break;
        case WM_KILLFOCUS: {
            form.refusing_ = false;
            // A year typed but not applied is dropped when the focus moves on within the
            // window; another window taking the focus for a while leaves the text alone.
            const auto next = reinterpret_cast<HWND>(W);
            if (next && IsChild(form.hwnd_, next))
                form.Apply(core::LeaveYearBox(form.state_));
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& error) {
        ShowErrorBox(form.hwnd_, error.what());
        return 0;
    }
    return DefSubclassProc(Hwnd, Message, W, L);
}

std::wstring TMainForm::CellAccessibleText(HWND CellWindow, bool Description)
{
    const auto* form = static_cast<const TMainForm*>(GetPropW(CellWindow, CellFormProperty));
    if (!form)
        return {};
    const int p = GetDlgCtrlID(CellWindow) - IdCell0;
    return Widen(Description ? core::CellDescription(form->view_, p)
                             : core::CellAccessibleName(form->view_, p));
}

LRESULT CALLBACK TMainForm::CellProcedure(
    HWND Hwnd, UINT Message, WPARAM W, LPARAM L, UINT_PTR, DWORD_PTR Self)
{
    auto& form = *reinterpret_cast<TMainForm*>(Self);
    const int p = GetDlgCtrlID(Hwnd) - IdCell0;
    // The Menu key asks for the menu itself, on its press; its release is swallowed so that the
    // system's own handling cannot open it a second time.
    if ((Message == WM_KEYDOWN || Message == WM_KEYUP) && W == VK_APPS) {
        if (Message == WM_KEYDOWN)
            SendMessageW(Hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Hwnd), -1);
        return 0;
    }
    if (Message == WM_KEYDOWN) {
        try {
            if (form.DayCellKey(W))
                return 0;
        } catch (const std::exception& error) {
            ShowErrorBox(form.hwnd_, error.what());
            return 0;
        }
    }
    if (Message == WM_GETOBJECT)
        return AnswerGetObject(Hwnd, W, L, CellAccessibleText);
    if (Message == WM_CONTEXTMENU) {
        // The marks menu replaces the edit box's own one; from the keyboard (the Menu key,
        // Shift+F10) it opens at the cell's centre.
        POINT at { GET_X_LPARAM(L), GET_Y_LPARAM(L) };
        if (at.x == -1 && at.y == -1) {
            RECT cell;
            GetWindowRect(Hwnd, &cell);
            at = { (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2 };
        }
        try {
            form.DayCellMenu(p, at);
        } catch (const std::exception& error) {
            ShowErrorBox(form.hwnd_, error.what());
        }
        return 0;
    }
    // The tint shows the selected day; the edit box's own selection would paint over its
    // colour, and its caret would blink in it.
    if (Message == WM_GETDLGCODE)
        return DefSubclassProc(Hwnd, Message, W, L) & ~DLGC_HASSETSEL;
    if (Message == EM_SETSEL)
        return 0;
    const LRESULT result = DefSubclassProc(Hwnd, Message, W, L);
    // The edit box makes its caret anew with the focus and with a new font (a DPI change).
    if (Message == WM_SETFOCUS || (Message == WM_SETFONT && GetFocus() == Hwnd))
        HideCaret(Hwnd);
    if (Message == WM_NCPAINT) {
        // Today's frame, two pixels, and the selected day's, one, are drawn over the cell's
        // border, which its text never repaints.
        const bool today = form.view_.Cells[static_cast<std::size_t>(p)].Today;
        if (today || form.IsSelected(p)) {
            RECT frame;
            GetWindowRect(Hwnd, &frame);
            OffsetRect(&frame, -frame.left, -frame.top);
            const HDC dc = GetWindowDC(Hwnd);
            const HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
            FrameRect(dc, &frame, brush);
            if (today) {
                InflateRect(&frame, -1, -1);
                FrameRect(dc, &frame, brush);
            }
            ReleaseDC(Hwnd, dc);
        }
    }
    return result;
}

} // namespace win32
