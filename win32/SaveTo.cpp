/*
 * The export dialog: a modal popup with two radio buttons for the layout and Save and Cancel
 * buttons. Save marks the form to close, asks the common save dialog for a name, then writes the
 * month's export bytes for the checked layout through SaveCalendar, which throws when the save
 * fails. ShowSaveToForm runs the form modally from the stack, so the view it holds is only read
 * during that call.
 */
#include "SaveTo.h"

#include "MarksStore.h"
#include "Text.h"
#include "Win32Files.h"

#include <commctrl.h>
#include <commdlg.h>
#include <stdexcept>

namespace win32 {

void SaveCalendar(const std::wstring& FileName, std::string_view Bytes)
{
    // The core's save, by the rules a mark is written by (whole or not at all, a link written
    // through only to the user's own file).
    files::Win32Files files;
    // An empty string means saved; any other text is thrown, and Window::Procedure shows it in the
    // error box.
    if (const std::string error = core::SaveExport(files, Narrow(FileName), Bytes); !error.empty())
        throw std::runtime_error(error);
}

TSaveToForm::TSaveToForm(HWND Owner, const core::MonthView& View)
    : view_(View)
{
    Create(L"Dalvorin.SaveToForm", L"Записать в файл", WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME,
        206, 60, Owner);
    AddControl(WC_BUTTONW, L" Ориентация ", BS_GROUPBOX, IdOrientation, 3, 3, 120, 54);
    rbVertical = AddControl(WC_BUTTONW, L"Вертикальная", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
        IdVertical, 11, 19, 108, 15);
    rbHorizontal = AddControl(
        WC_BUTTONW, L"Горизонтальная", BS_AUTORADIOBUTTON, IdHorizontal, 11, 36, 108, 15);
    btnCancel = AddControl(
        WC_BUTTONW, L"Отмена", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, IdCancel, 128, 34, 75, 23);
    btnSave
        = AddControl(WC_BUTTONW, L"Запись...", BS_PUSHBUTTON | WS_TABSTOP, IdSave, 128, 7, 75, 23);
    // Vertical starts checked; WS_GROUP on it makes both radio buttons one auto-checked group.
    SendMessageW(rbVertical, BM_SETCHECK, BST_CHECKED, 0);
}

void TSaveToForm::btnSaveClick()
{
    // A buffer of zeros with the default name "Calendar1" over its first 9 characters, so a
    // terminator follows it.
    std::wstring file(MAX_PATH * 4, L'\0');
    file.replace(0, 9, L"Calendar1");
    OPENFILENAMEW dialog {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = hwnd_;
    dialog.lpstrFilter = L"Calendar (*.cal)\0*.cal\0";
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrDefExt = L"cal";
    // No question before replacing a file, no demand that it or its folder exist.
    dialog.Flags = OFN_HIDEREADONLY | OFN_EXPLORER;
    // The dialog closes whether the file was chosen, written or not.
    Close();
    StartCom();
    // Cancelled or failed: nothing is written.
    if (!GetSaveFileNameW(&dialog))
        return;
    // Cuts the buffer at its first zero, leaving just the chosen path.
    file.resize(file.find(L'\0'));
    const auto layout = SendMessageW(rbHorizontal, BM_GETCHECK, 0, 0) == BST_CHECKED
        ? core::ExportLayout::Horizontal
        : core::ExportLayout::Vertical;
    SaveCalendar(file, core::ExportBytes(view_, layout));
}

LRESULT TSaveToForm::OnMessage(UINT Message, WPARAM W, LPARAM L)
{
    if (Message == WM_COMMAND && HIWORD(W) == BN_CLICKED) {
        const auto control = reinterpret_cast<HWND>(L);
        if (control == btnSave)
            btnSaveClick();
        else if (control == btnCancel)
            Close();
        return 0;
    }
    if (Message == WM_CTLCOLORSTATIC || Message == WM_CTLCOLORBTN) {
        SetBkColor(reinterpret_cast<HDC>(W), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return Window::OnMessage(Message, W, L);
}

void ShowSaveToForm(HWND Owner, const core::MonthView& View)
{
    TSaveToForm form(Owner, View);
    form.RunModal(Owner);
}

} // namespace win32
