// Marking a day in the bytes of a marks file. The window colours a day of a month when one of
// the five colour keys of the month's section lists it; the last of the five that lists it
// wins. Marking a day in one colour lists it in that key and in none of the other four, and
// removing the mark lists it in none, so that the window then shows exactly what was chosen.
//
// A marks file is the user's own, often written by hand, so the change is made on its bytes:
// only the lines of the keys that change are rewritten (or one key, or one section with its
// key, is added), in the file's encoding and line ends, and every other byte stays as it was.
// Which line is changed is decided by the reader's own rules (Profile.h), and the result is
// read back with the reader before it is handed out. Bytes in, bytes out: the front-end reads
// and writes the file.
#pragma once

#include "DayMark.h"
#include "calendar_convert.h"

#include <string>
#include <string_view>

namespace core {

struct MarksEdit
{
    enum class Status {
        Changed, // bytes holds the new file
        Unchanged, // the file already says what was asked; nothing to write
        ListTooLong, // a list would grow past what the reader reads of a value
        FileTooBig, // the file would grow past what the reader reads of a file
        // The change cannot be made on the bytes without touching others, or would not read
        // back as asked (text the file's encoding cannot hold, broken byte sequences where the
        // line must change). No file the reader reads well comes to this.
        NotEditable,
    };
    Status status = Status::Unchanged;
    std::string bytes;
    std::string_view key; // ListTooLong: the key whose list is too long, one of MarkKeys
    std::string section; // ListTooLong: the section of that list, as the edit names it
};

// The marks file `file` with `day` (1..31) of `section` (UTF-8) marked as `mark`, or unmarked
// for DayMark::None. A day is named by an item of a list that is exactly its decimal number, as
// the window reads it; every other item stays, in its order.
MarksEdit MarkDay(std::string_view file, std::string_view section, int day, DayMark mark);

// The same for an offset (-365..365) from Easter in an Easter section: an item names it by the
// reader's rule for offsets ("49" and "+49" alike, Feasts.h). An item that is there keeps its
// text as it moves to the chosen list; a new one is written "49" or "-7".
MarksEdit MarkOffset(std::string_view file, std::string_view section, int offset, DayMark mark);

// The day Shown of the month shown in Reckoning marked as mark: the edit goes where the day's
// shown colour comes from (ReadMonthMarks, Feasts.h). When that is a section in a stated
// reckoning or an Easter section, the item there moves to the chosen list, or is taken off for
// DayMark::None; otherwise the day of the month section, as MarkDay. NotEditable for a date
// that is not a day of the calendar.
MarksEdit MarkShownDay(
    std::string_view file, calendar::TReckoning Reckoning, calendar::TDate Shown, DayMark mark);

// The file with key of section (UTF-8 names, matched as the reader matches them) set to value,
// as a whole: only the bytes of that key's value change, or, when the key is missing, its line
// is added after the last key of the section, or the section with the key at the end of the
// file. A value the reader would read otherwise (blanks or quotes at its ends) is written in
// quotes. Writes the keys a mark changes in the layers into the one file a mark goes to.
MarksEdit SetKeyValue(
    std::string_view file, std::string_view section, std::string_view key, std::string_view value);

} // namespace core
