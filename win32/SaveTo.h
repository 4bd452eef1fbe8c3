// The export dialog, TSaveToForm: the layout to write, then the common save dialog, then the
// month as core::ExportBytes makes it, written so that a failure leaves no partial file and
// the earlier content of the target as it was.
#pragma once

#include "Export.h"
#include "Window.h"

#include <string>
#include <string_view>

namespace win32 {

enum SaveToControl : int {
    IdOrientation = 300,
    IdVertical,
    IdHorizontal,
    IdSave,
    IdCancel,
};

// Writes Bytes to FileName through a temporary file in the same folder that then replaces it.
// Throws std::runtime_error "Cannot create file <name>" when the target cannot be written,
// "Stream write error" when writing or the replacement fails; the earlier file stays as it was.
void SaveCalendar(const std::wstring& FileName, std::string_view Bytes);

class TSaveToForm final : public Window
{
public:
    TSaveToForm(HWND Owner, const core::MonthView& View);

protected:
    LRESULT OnMessage(UINT Message, WPARAM W, LPARAM L) override;

private:
    void btnSaveClick();

    const core::MonthView& view_;
    HWND rbVertical = nullptr;
    HWND rbHorizontal = nullptr;
    HWND btnSave = nullptr;
    HWND btnCancel = nullptr;
};

// Opens the export dialog modally over Owner, for the month View shows.
void ShowSaveToForm(HWND Owner, const core::MonthView& View);

} // namespace win32
