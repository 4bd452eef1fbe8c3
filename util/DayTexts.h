// The words the window says about a day of the grid: its date in full in the shown reckoning,
// the same day in the other one, its mark, and the year with its era. Made when a tooltip or
// a screen reader asks for them, never while the grid is drawn.
#pragma once

#include "MarksEdit.h"
#include "calendar_convert.h"

#include <QString>

// "2001 г." from year 1 on, "44 г. до н. э." before it (the year -44); plain digits.
QString YearInWords(std::int32_t Year);

// "7 января 2001 г.": the month in the genitive.
QString DateInWords(calendar::TDate Date);

// "Воскресенье, 7 января 2001 г.": Date of Reckoning with its weekday in full.
QString DayInWords(calendar::TReckoning Reckoning, calendar::TDate Date);

// "По старому стилю: 25 декабря 2000 г." for a day shown in the new style ("По новому стилю:
// ..." for the old one), or "...: вне диапазона календаря" when that date's year lies outside
// the years the calendar shows.
QString OtherReckoningInWords(calendar::TReckoning Reckoning, calendar::TDate Date);

// "красным", "синим", "зелёным", "голубым", "пурпурным"; empty for TDayMark::None.
QString MarkInWords(TDayMark Mark);

// The day's tooltip: its date in words, the other reckoning's date and, for a marked day,
// "Отмечен <colour>", one per line.
QString DayToolTip(calendar::TReckoning Reckoning, calendar::TDate Date, TDayMark Mark);

// The day's name for a screen reader: its date in words and ", отмечен <colour>" when marked.
QString DayAccessibleName(calendar::TReckoning Reckoning, calendar::TDate Date, TDayMark Mark);

// The year box's tooltip: "2001 г. н. э.", or "44 г. до н. э. (астрономический год −43)".
QString YearToolTip(std::int32_t Year);
