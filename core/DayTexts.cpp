/*
 * Builds the Russian texts a front-end shows for a day and for a year: date phrases with the month
 * in the genitive, the weekday derived from calendar::DayNumber, the same day in the other
 * reckoning, and the mark's colour word. DayToolTip and DayAccessibleName both start from
 * DayInWords. The tooltip puts each part on a line of its own, while the accessible name joins
 * them with commas on one line and adds whether the day is today.
 */
#include "DayTexts.h"

#include <array>
#include <string_view>

namespace core {

namespace {

using calendar::TDate;
using calendar::TReckoning;

constexpr std::array<std::string_view, 7> kWeekdays { "Понедельник", "Вторник", "Среда", "Четверг",
    "Пятница", "Суббота", "Воскресенье" };

constexpr std::array<std::string_view, 12> kMonthsGenitive { "января", "февраля", "марта", "апреля",
    "мая", "июня", "июля", "августа", "сентября", "октября", "ноября", "декабря" };

constexpr std::array<std::string_view, 5> kMarks { "красным", "синим", "зелёным", "голубым",
    "пурпурным" };

// Weekday 0 = Monday .. 6 = Sunday of a day number: day number 0 was a Monday.
int weekdayOf(std::int64_t dayNumber)
{
    // The +7 turns the negative remainders of days before day 0 into a weekday. For example, -1
    // gives (-1 + 7) % 7 = 6, Sunday.
    return static_cast<int>((dayNumber % 7 + 7) % 7);
}

} // namespace

std::string YearInWords(std::int32_t Year)
{
    // The year is widened before negating so that the lowest int32 cannot overflow. -44 gives "44
    // г. до н. э.", and Year 0 also takes this branch.
    return Year >= 1 ? std::to_string(Year) + " г."
                     : std::to_string(-static_cast<std::int64_t>(Year)) + " г. до н. э.";
}

std::string DayOfMonthInWords(int Day, int Month)
{
    std::string text = std::to_string(Day);
    text += ' ';
    // at throws std::out_of_range for a Month outside 1..12 instead of reading past the table.
    return text += kMonthsGenitive.at(static_cast<std::size_t>(Month - 1));
}

std::string DateInWords(TDate Date)
{
    return DayOfMonthInWords(Date.Day, Date.Month) + ' ' + YearInWords(Date.Year);
}

std::string DayInWords(TReckoning Reckoning, TDate Date)
{
    const int weekday = weekdayOf(calendar::DayNumber(Reckoning, Date));
    std::string text(kWeekdays.at(static_cast<std::size_t>(weekday)));
    return text + ", " + DateInWords(Date);
}

std::string OtherReckoningInWords(TReckoning Reckoning, TDate Date)
{
    // The label names the style the date is shown in: a Gregorian date gets its old-style
    // counterpart.
    std::string text
        = Reckoning == TReckoning::Gregorian ? "По старому стилю: " : "По новому стилю: ";
    const std::optional<TDate> other = calendar::InOtherReckoning(Reckoning, Date);
    // When InOtherReckoning gives nothing, the date lies outside the calendar's range, and this
    // phrase stands in place of a date.
    return text + (other ? DateInWords(*other) : "вне диапазона календаря");
}

std::string MarkInWords(DayMark Mark)
{
    if (Mark == DayMark::None)
        return {};
    // kMarks follows the order of DayMark, Red to Fuchsia, so the enum value is the index. None
    // (-1) must return early above.
    return std::string(kMarks.at(static_cast<std::size_t>(Mark)));
}

std::string DayToolTip(
    TReckoning Reckoning, TDate Date, DayMark Mark, std::span<const std::string_view> Names)
{
    std::string text = DayInWords(Reckoning, Date);
    for (const std::string_view name : Names)
        (text += '\n') += name;
    text += '\n' + OtherReckoningInWords(Reckoning, Date);
    if (Mark != DayMark::None)
        text += "\nОтмечен " + MarkInWords(Mark);
    return text;
}

std::string DayAccessibleName(TReckoning Reckoning, TDate Date, DayMark Mark, bool Today,
    std::span<const std::string_view> Names)
{
    std::string name = DayInWords(Reckoning, Date);
    for (const std::string_view dayName : Names)
        (name += ", ") += dayName;
    if (Mark != DayMark::None)
        name += ", отмечен " + MarkInWords(Mark);
    if (Today)
        name += ", сегодня";
    return name;
}

std::string YearToolTip(std::int32_t Year)
{
    if (Year >= 1)
        return YearInWords(Year) + " н. э.";
    // Astronomers count a year 0, the year 1 BC; the minus sign is the typographic one.
    const std::int64_t astronomical = static_cast<std::int64_t>(Year) + 1;
    // Year -1 becomes astronomical 0, shown as "0"; Year -44 becomes -43, shown with the U+2212
    // minus as "−43".
    const std::string number = astronomical < 0 ? "\u2212" + std::to_string(-astronomical)
                                                : std::to_string(astronomical);
    return YearInWords(Year) + " (астрономический год " + number + ')';
}

} // namespace core
