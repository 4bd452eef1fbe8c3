// The marks file as the window reads it: which of the five colours each day of a month shows,
// and which of the places looked in is the marks file. Deciding only: the front-end reads the
// files and draws the colours.
#pragma once

#include "DayMark.h"
#include "Feasts.h"
#include "Profile.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace core {

// The marks of one section read as a month section, without the other sections that reach a
// shown month (ReadMonthMarks, Feasts.h, reads them all). The mark of each day 1..31 of the
// month whose section is named section (index 0 is unused
// and None). The keys are applied in MarkKeys order and the later one wins; an item of a key's
// comma-separated list names a day when it is exactly the day's decimal text ("7", not "07"
// or " 7"); other items name nothing.
std::array<DayMark, 32> MonthMarks(const Profile& marks, std::string_view section);

// What was found at one place the marks file is looked for.
enum class FileState {
    Missing, // nothing of that name
    NotAFile, // a folder, a pipe, a device
    Unreadable, // a file that exists but cannot be read
    TooBig, // a file above Profile::MaxFileSize
    Read,
};

// Whether what was found is the marks file. A file that exists but cannot be read or is too
// big still is, and reads as no marks: a file the user cannot read should not silently hand
// the days over to a file further on.
bool CountsAsMarksFile(FileState state);

// The place of the marks file among the places looked in, in their order: the first that
// counts; nothing when none does.
std::optional<std::size_t> ChooseMarksFile(std::span<const FileState> states);

} // namespace core
