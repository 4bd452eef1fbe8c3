/*
 * Builds the Russian words the window shows for a day: the weekday, the date with its month in the
 * genitive, the year with its era, the same day in the other reckoning, and the colour of the
 * day's mark. DayToolTip and DayAccessibleName are made from DayInWords, OtherReckoningInWords and
 * MarkInWords. The weekday comes from the calendar's day number through weekdayOf. The tables are
 * read with at(), so a month or mark outside a table throws std::out_of_range instead of reading
 * past it.
 */
#include "DayTexts.h"

#include <array>

namespace {

using calendar::TDate;
using calendar::TReckoning;

constexpr std::array<const char16_t*, 7> kWeekdays { u"Понедельник", u"Вторник", u"Среда",
    u"Четверг", u"Пятница", u"Суббота", u"Воскресенье" };

constexpr std::array<const char16_t*, 12> kMonthsGenitive { u"января", u"февраля", u"марта",
    u"апреля", u"мая", u"июня", u"июля", u"августа", u"сентября", u"октября", u"ноября",
    u"декабря" };

constexpr std::array<const char16_t*, 5> kMarks { u"красным", u"синим", u"зелёным", u"голубым",
    u"пурпурным" };

// Weekday 0 = Monday .. 6 = Sunday of a day number: day number 0 was a Monday.
int weekdayOf(std::int64_t dayNumber)
{
    // Adding 7 before the second modulo keeps negative day numbers in 0..6: day −1 gives (−1 % 7 +
    // 7) % 7 = 6, a Sunday.
    return static_cast<int>((dayNumber % 7 + 7) % 7);
}

} // namespace

// The era is negated in 64 bits, so even the lowest int32 year prints as a positive number. Year
// −44 gives "44 г. до н. э.".
QString YearInWords(std::int32_t Year)
{
    // QString::number never groups digits, whatever the locale.
    return Year >= 1
        ? QString::number(Year) + QStringLiteral(" г.")
        : QString::number(-static_cast<std::int64_t>(Year)) + QStringLiteral(" г. до н. э.");
}

QString DateInWords(TDate Date)
{
    // Month runs 1..12 and indexes 0..11; a Month outside that range makes at() throw.
    return QString::number(Date.Day) + u' '
        + QString::fromUtf16(kMonthsGenitive.at(static_cast<std::size_t>(Date.Month - 1))) + u' '
        + YearInWords(Date.Year);
}

QString DayInWords(TReckoning Reckoning, TDate Date)
{
    // The day number depends on the reckoning, so the same Date of two reckonings can fall on
    // different weekdays.
    const int weekday = weekdayOf(calendar::DayNumber(Reckoning, Date));
    return QString::fromUtf16(kWeekdays.at(static_cast<std::size_t>(weekday)))
        + QStringLiteral(", ") + DateInWords(Date);
}

QString OtherReckoningInWords(TReckoning Reckoning, TDate Date)
{
    const QString caption = Reckoning == TReckoning::Gregorian
        ? QStringLiteral("По старому стилю: ")
        : QStringLiteral("По новому стилю: ");
    // Empty when that day's year in the other reckoning lies outside the calendar's range.
    const std::optional<TDate> other = calendar::InOtherReckoning(Reckoning, Date);
    return caption + (other ? DateInWords(*other) : QStringLiteral("вне диапазона календаря"));
}

QString MarkInWords(TDayMark Mark)
{
    if (Mark == TDayMark::None)
        return {};
    // Each colour mark's enum value is used as its index in kMarks, so the table must follow
    // TDayMark's order. None is answered before the lookup.
    return QString::fromUtf16(kMarks.at(static_cast<std::size_t>(Mark)));
}

QString DayToolTip(TReckoning Reckoning, TDate Date, TDayMark Mark)
{
    QString text = DayInWords(Reckoning, Date) + u'\n' + OtherReckoningInWords(Reckoning, Date);
    if (Mark != TDayMark::None)
        text += QStringLiteral("\nОтмечен ") + MarkInWords(Mark);
    return text;
}

QString DayAccessibleName(TReckoning Reckoning, TDate Date, TDayMark Mark)
{
    QString name = DayInWords(Reckoning, Date);
    if (Mark != TDayMark::None)
        name += QStringLiteral(", отмечен ") + MarkInWords(Mark);
    return name;
}

QString YearToolTip(std::int32_t Year)
{
    if (Year >= 1)
        return YearInWords(Year) + QStringLiteral(" н. э.");
    // Astronomers count a year 0, the year 1 BC; the minus sign is the typographic one.
    const std::int64_t astronomical = static_cast<std::int64_t>(Year) + 1;
    const QString number = astronomical < 0
        ? QStringLiteral("\u2212") + QString::number(-astronomical)
        : QString::number(astronomical);
    return YearInWords(Year) + QStringLiteral(" (астрономический год ") + number + u')';
}
