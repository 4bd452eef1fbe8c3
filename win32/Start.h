// What the Windows program's command line asks for before any window opens: a month to show,
// or the help ("/?" too), the version or a mistake, each said in a box (a program without a
// console has nowhere else to say it).
#pragma once

#include "MainForm.h"

#include <string>
#include <variant>
#include <vector>

namespace win32 {

// The main window's start for Arguments (the words after the program's name) on Today; or,
// once the message box the words asked for is closed, the status to end with: 0 after the help
// or the version, core::CommandLineFailure after a mistake.
std::variant<MainFormStart, int> StartFromCommandLine(
    const std::vector<std::wstring>& Arguments, calendar::TDate Today);

} // namespace win32
