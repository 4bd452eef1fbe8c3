// What dalvorin-cal asks of the system it runs on, one implementation per platform
// (PlatformPosix.cpp, PlatformWin32.cpp): its arguments and output in UTF-8, today's date, the
// terminal's colours, and the file layer and marks files of that platform.
#pragma once

#include "MarksStore.h"
#include "calendar_convert.h"

#ifdef _WIN32
#include "Win32Files.h"
#else
#include "PosixFiles.h"
#endif

#include <string>
#include <vector>

namespace cli {

#ifdef _WIN32
using PlatformFiles = files::Win32Files;
#else
using PlatformFiles = files::PosixFiles;
#endif

// The command line as UTF-8 words, the program's name first. On Windows they come from the
// UTF-16 command line (the ANSI argv would lose every letter outside the code page), and the
// console is set to take UTF-8 output.
std::vector<std::string> StartUp(int argc, char** argv);

// Today in the user's time zone.
calendar::TDate Today();

// Whether standard output is a terminal that shows colour escapes (on Windows, a console
// that takes them once asked to).
bool TerminalShowsColours();

// Where the marks files of this platform are, for the program's own folder.
core::MarksPlaces MarksPlaces();

} // namespace cli
