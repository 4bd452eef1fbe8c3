/*
 * Builds the about box as a fixed layout of static labels and a close button, then answers its
 * messages. The close button closes the box. A click on the address label opens a mailto link for
 * the contact address. That label also gets a hand cursor and blue text. ShowAboutForm shows the
 * box modally over its owner.
 */
#include "About.h"

#include "Text.h"

#include <commctrl.h>
#include <shellapi.h>

namespace win32 {

namespace {

const std::wstring ContactAddress = Widen(DALVORIN_CONTACT_EMAIL);

} // namespace

TFormAbout::TFormAbout(HWND Owner)
{
    // A captioned popup with a modal dialog frame and no system menu or resize border, owned by
    // Owner.
    Create(L"Dalvorin.FormAbout", L"Автор", WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, 172, 196,
        Owner);
    // The handle is kept because OnMessage recognises the click by the control's handle, not by
    // IdClose.
    btnClose
        = AddControl(WC_BUTTONW, L"Закрыть", BS_PUSHBUTTON | WS_TABSTOP, IdClose, 36, 166, 100, 24);
    // SS_NOPREFIX shows "&" in a label as itself rather than as a mnemonic underline.
    const DWORD label = SS_NOPREFIX;
    AddControl(WC_STATICW, L"Dalvorin", label | SS_CENTER, 0, 35, 5, 101, 13,
        FontStyle::BoldItalic);
    AddControl(WC_STATICW, L"Далворин", label | SS_CENTER, 0, 27, 20, 119, 13,
        FontStyle::BoldItalic);
    // The lines break where the other Dalvorin window breaks them, and never inside a date,
    // whatever the font: a line too long for the label widens it instead.
    AddControl(WC_STATICW,
        L"Эта программа была сделана\nв период с 30 декабря 2000\nгода по 3 января 2001 года",
        label | SS_CENTER, 0, 6, 40, 161, 39);
    AddControl(WC_STATICW, L"Программист: Quellmar", label, 0, 16, 121, 140, 13, FontStyle::Italic);
    AddControl(WC_STATICW, L"e-mail:", label | SS_RIGHT, 0, 14, 142, 37, 13);
    // SS_NOTIFY makes the label send STN_CLICKED through WM_COMMAND; without it a click on the
    // address would never arrive. The handle also picks this label out for the cursor and the text
    // colour.
    lquellmar = AddControl(WC_STATICW, ContactAddress, label | SS_NOTIFY, IdMail, 54, 142, 99, 13,
        FontStyle::Underline);
    AddControl(WC_STATICW, L"Доработана в период с 25\nпо 26 февраля 2001 года",
        label | SS_CENTER, 0, 14, 86, 137, 26);
}

void TFormAbout::lquellmarClick()
{
    // Without a mail program the click does nothing: the box has no other way to offer.
    const std::wstring link = L"mailto:" + ContactAddress;
    // COM is started first because ShellExecuteW may need it for the mail handler.
    StartCom();
    ShellExecuteW(hwnd_, L"open", link.c_str(), nullptr, nullptr, SW_SHOW);
}

LRESULT TFormAbout::OnMessage(UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    case WM_COMMAND:
        // Both the sender's handle and the notification code must match, so other notifications
        // from these controls are ignored.
        if (reinterpret_cast<HWND>(L) == btnClose && HIWORD(W) == BN_CLICKED)
            Close();
        else if (reinterpret_cast<HWND>(L) == lquellmar && HIWORD(W) == STN_CLICKED)
            lquellmarClick();
        // Every WM_COMMAND is consumed here and never reaches Window::OnMessage.
        return 0;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(W) == lquellmar) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            // TRUE stops the system from setting the class cursor over this label; any other
            // window falls through to the default handling.
            return TRUE;
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        const auto dc = reinterpret_cast<HDC>(W);
        // Only the address label is blue; every other label and the button use the system button
        // text colour.
        SetTextColor(dc,
            reinterpret_cast<HWND>(L) == lquellmar ? RGB(0, 0, 255) : GetSysColor(COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        // The brush returned paints the control's background; a system colour brush needs no
        // freeing.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    default:
        break;
    }
    return Window::OnMessage(Message, W, L);
}

void ShowAboutForm(HWND Owner)
{
    // The form lives on the stack and is destroyed once RunModal returns.
    TFormAbout form(Owner);
    form.RunModal(Owner);
}

} // namespace win32
