// What a screen reader hears of a control whose own words the system cannot know: the
// system's accessible object for the control (role, state, value, place, navigation), with the
// name and the description asked of the window when a reader wants them. A day cell is an edit
// box holding a number; its name says the date in words, its mark and whether it is today.
#pragma once

#include <string>
#include <windows.h>

namespace win32 {

// The words of Control: its name, or its description; empty for none. Called when a reader
// asks, with Control still a window.
using AccessibleText = std::wstring (*)(HWND Control, bool Description);

// The answer to WM_GETOBJECT for Control: for its client object, the system's object wrapped so
// that Text gives the name and the description; 0 (the system's answer) for any other object.
LRESULT AnswerGetObject(HWND Control, WPARAM W, LPARAM L, AccessibleText Text);

} // namespace win32
