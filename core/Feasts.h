// Feasts in both styles: the marks file's sections beyond the month sections, and the names of
// days. A month section ([Май]) marks day D of that month in whichever reckoning is shown; a
// section in a stated reckoning ([Май по новому стилю], [Декабрь по старому стилю]) marks the
// day that is that date of that reckoning, wherever the shown reckoning puts it; an Easter
// section ([Пасха] from the Orthodox Pascha, [Пасха западная] from the western Easter, see
// Easter.h) marks days by their offset from Easter Sunday. Each holds the five colour keys, and
// any of them names days by keys that are a day ("9=День Победы") or, in an Easter section, an
// offset ("-7=Вход Господень в Иерусалим"). A reader that knows only month sections passes
// the others over, so an older file reads as it always has.
//
// ReadMonthMarks reads, in one pass over the file, every section that can reach the shown
// month: a shown month spans days of up to three months (and two years) of the other reckoning,
// and offsets of ±365 days reach it from Easter of the year before, the same year and the year
// after. The colours are applied key by key, each key over all sections in the order month,
// new style, old style, Pascha, western Easter, so the later key wins as it does between the
// keys of one section, and among sections of one key the later section.
#pragma once

#include "DayMark.h"
#include "Profile.h"
#include "calendar_convert.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Where a day's colour or name comes from, in the order the sections apply.
enum class MarkSource : std::uint8_t { None, Month, NewStyle, OldStyle, Pascha, WesternEaster };

// One item of a section: Item is the day 1..31 of month Month (1..12) for a month section or a
// section in a stated reckoning, the offset -365..365 from Easter Sunday for an Easter one.
struct MarkEntry
{
    MarkSource Source = MarkSource::None;
    std::uint8_t Month = 0; // of the section; 0 for the Easter sections
    std::int16_t Item = 0;

    friend bool operator==(const MarkEntry&, const MarkEntry&) = default;
};

// The name a section gives a day of the shown month.
struct DayName
{
    std::uint8_t Day = 0; // of the shown month
    MarkEntry From;
    std::string Text; // UTF-8, as written after "="

    friend bool operator==(const DayName&, const DayName&) = default;
};

// What the marks file says about one shown month.
struct MarkedMonth
{
    // Of day 1..31; [0] unused.
    std::array<DayMark, 32> Marks = [] {
        std::array<DayMark, 32> none {};
        none.fill(DayMark::None);
        return none;
    }();
    std::array<MarkEntry, 32> MarkFrom {}; // the entry that gives the day its shown colour
    // By day; a day's names in the order month section, new style, old style, Pascha, western
    // Easter, each in its file order. Every entry keeps its name, so that the day menu can say
    // the name of the entry it acts on; a text says a name once (DayNames).
    std::vector<DayName> Names;
};

// The section of Source ("Май", "Май по новому стилю", "Май по старому стилю", "Пасха",
// "Пасха западная"); Month (1..12) is read for the first three only.
std::string SectionName(MarkSource Source, int Month);

// The day 1..31 that item is exactly the decimal text of ("7", not "07" or " 7"), or nothing.
std::optional<int> DayNamed(std::string_view Item);
// The offset -365..365 that item is: an optional "+" or "-", then exactly the decimal text of
// the number ("49", "+49", "-7", "0"; not "049", "+ 7", "7 " or "--7"), or nothing.
std::optional<int> OffsetNamed(std::string_view Item);

// The marks and names of Month (1..12) of Year (-32768..-1, 1..32767) shown in Reckoning. No
// marks for a month outside the calendar; days whose date in a stated reckoning, or whose
// Easter, lies outside the calendar's years are not reached.
MarkedMonth ReadMonthMarks(
    const Profile& Marks, calendar::TReckoning Reckoning, std::int32_t Year, int Month);

// How the menu names an entry: "25 декабря по старому стилю", "Пасха + 49", "Пасха западная − 2",
// "Пасха"; a month section's item is its day and month, "9 мая".
std::string EntryInWords(const MarkEntry& Entry);

} // namespace core
