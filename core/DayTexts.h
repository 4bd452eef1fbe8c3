// The words said about a day of the grid: its date in full in the shown reckoning, the same
// day in the other one, its mark, and the year with its era. UTF-8. Made when a tooltip or a
// screen reader asks for them, never while the grid is drawn.
#pragma once

#include "DayMark.h"
#include "calendar_convert.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace core {

// "2001 г." from year 1 on, "44 г. до н. э." before it (the year -44); plain digits.
std::string YearInWords(std::int32_t Year);

// "7 января": Day (1..31) of Month (1..12), the month in the genitive.
std::string DayOfMonthInWords(int Day, int Month);

// "7 января 2001 г.": the month in the genitive.
std::string DateInWords(calendar::TDate Date);

// "Воскресенье, 7 января 2001 г.": Date of Reckoning with its weekday in full.
std::string DayInWords(calendar::TReckoning Reckoning, calendar::TDate Date);

// "По старому стилю: 25 декабря 2000 г." for a day shown in the new style ("По новому стилю:
// ..." for the old one), or "...: вне диапазона календаря" when that date's year lies outside
// the years the calendar shows.
std::string OtherReckoningInWords(calendar::TReckoning Reckoning, calendar::TDate Date);

// "красным", "синим", "зелёным", "голубым", "пурпурным"; empty for DayMark::None.
std::string MarkInWords(DayMark Mark);

// The day's tooltip: its date in words, the names the marks file gives it, the other
// reckoning's date and, for a marked day, "Отмечен <colour>", one per line.
std::string DayToolTip(calendar::TReckoning Reckoning, calendar::TDate Date, DayMark Mark,
    std::span<const std::string_view> Names = {});

// The day's name for a screen reader: its date in words, its names, ", отмечен <colour>" when
// marked and ", сегодня" for today, joined by ", ".
std::string DayAccessibleName(calendar::TReckoning Reckoning, calendar::TDate Date, DayMark Mark,
    bool Today = false, std::span<const std::string_view> Names = {});

// The year box's tooltip: "2001 г. н. э.", or "44 г. до н. э. (астрономический год −43)".
std::string YearToolTip(std::int32_t Year);

} // namespace core
