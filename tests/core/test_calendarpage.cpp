// The terminal calendar's page: which months the words and options choose, dates typed after
// -H, days of the year and ISO weeks, the page's exact lines in both layouts, the named days in
// columns and the Easter table.
#include "CalendarPage.h"
#include "Profile.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using calendar::TDate;
using calendar::TReckoning;

// One case for ChooseMonths. The words and options go in, and what comes out is either the first
// chosen month as (year, month) with a count, or the start of an error message. Because the loop
// fixes today at 17 December 2026, rows that give no year take theirs from 2026.
struct ChoiceRow
{
    std::string_view Name;
    std::vector<std::string> Words;
    bool WholeYear;
    bool Three;
    std::int32_t After;
    std::int32_t Before;
    std::pair<std::int32_t, int> First; // ignored when Error is set
    std::size_t Count;
    std::string_view Error; // the start of the message; empty: none
};

// Each case is traced against that fixed today. -3 alone gives November 2026 to January 2027, so
// the first month is {2026, 11} and the count is 3. "-A and -B over year 0" starts at January -1;
// -B1 steps back to December -2, since there is no year 0, and -A2 adds two months, for 1 + 1 + 2
// = 4. A count of 1 + 11999 = 12000 months is still accepted, while -A 12000 gives 12001 and is
// refused.
TEST(ChooseMonths, WordsAndOptions)
{
    // A lone 13 is taken as a year because it cannot be a month, but 13 in front of a year is a
    // bad month. "-B -1 takes from -3": -3 around January 2025 gives December 2024 to February
    // 2025, and a negative -B removes the month before, leaving January and February. "-y -B2 -A2"
    // widens 2025 to November 2024 and gives 12 + 4 = 16 months.
    const std::vector<ChoiceRow> rows {
        { "nothing: this month", {}, false, false, 0, 0, { 2026, 12 }, 1, "" },
        { "a month of this year", { "5" }, false, false, 0, 0, { 2026, 5 }, 1, "" },
        { "a year alone is the whole year", { "2025" }, false, false, 0, 0, { 2025, 1 }, 12, "" },
        { "13 is a year", { "13" }, false, false, 0, 0, { 13, 1 }, 12, "" },
        { "a negative year alone", { "-44" }, false, false, 0, 0, { -44, 1 }, 12, "" },
        { "-y takes 12 for a year", { "12" }, true, false, 0, 0, { 12, 1 }, 12, "" },
        { "-y alone: this year", {}, true, false, 0, 0, { 2026, 1 }, 12, "" },
        { "-y with month and year", { "5", "2025" }, true, false, 0, 0, { 2025, 1 }, 12, "" },
        { "-3 crosses the year", {}, false, true, 0, 0, { 2026, 11 }, 3, "" },
        { "-3 around January", { "1", "2025" }, false, true, 0, 0, { 2024, 12 }, 3, "" },
        { "-A and -B over year 0", { "1", "-1" }, false, false, 2, 1, { -2, 12 }, 4, "" },
        { "-B -1 takes from -3", { "1", "2025" }, false, true, 0, -1, { 2025, 1 }, 2, "" },
        { "-y -B2 -A2", { "2025" }, true, false, 2, 2, { 2024, 11 }, 16, "" },
        { "to the last month", { "11", "32767" }, false, false, 1, 0, { 32767, 11 }, 2, "" },
        { "past the last month", { "12", "32767" }, false, false, 1, 0, {}, 0, "месяцы выходят" },
        { "before the first", { "1", "-32768" }, false, false, 0, 1, {}, 0, "месяцы выходят" },
        { "nothing left", { "5" }, false, false, -1, 0, {}, 0, "после -A и -B не осталось" },
        { "a thousand years", { "1", "1" }, false, false, 11999, 0, { 1, 1 }, 12000, "" },
        { "more than a thousand years", { "1", "1" }, false, false, 12000, 0, {}, 0,
            "слишком много месяцев (12001)" },
        { "neither month nor year", { "x" }, false, false, 0, 0, {}, 0,
            "неверный месяц или год «x»" },
        { "-y wants a year", { "Май" }, true, false, 0, 0, {}, 0, "неверный год «Май»" },
        { "a bad month before a year", { "13", "2025" }, false, false, 0, 0, {}, 0,
            "неверный месяц «13»" },
        { "year 0", { "1", "0" }, false, false, 0, 0, {}, 0, "неверный год «0»" },
        { "three words", { "1", "2", "3" }, false, false, 0, 0, {}, 0, "лишний аргумент «3»" },
    };
    for (const ChoiceRow& row : rows) {
        SCOPED_TRACE(row.Name);
        core::PageChoice choice;
        choice.Words = row.Words;
        choice.WholeYear = row.WholeYear;
        choice.Three = row.Three;
        choice.After = row.After;
        choice.Before = row.Before;
        // Pinning today keeps the "this month" and "this year" rows the same on every day the test
        // is run.
        choice.Today = TDate { 2026, 12, 17 };
        const core::ChosenMonths chosen = core::ChooseMonths(choice);
        // Error rows match only the start of the message, so the detail that follows may change.
        // They also require that no months come back with an error.
        if (!row.Error.empty()) {
            EXPECT_TRUE(chosen.Error.starts_with(row.Error)) << chosen.Error;
            EXPECT_TRUE(chosen.Months.empty());
            continue;
        }
        // This is an ASSERT and not an EXPECT so that front() below is never called on an empty
        // vector when the counts differ.
        ASSERT_EQ(chosen.Error, "");
        ASSERT_EQ(chosen.Months.size(), row.Count);
        EXPECT_EQ(chosen.Months.front(), row.First);
        // Consecutive months, with no year 0.
        for (std::size_t k = 1; k < chosen.Months.size(); ++k)
            EXPECT_EQ(chosen.Months[k],
                *core::StepMonths(chosen.Months[k - 1].first, chosen.Months[k - 1].second, 1));
    }
}

// The second argument is this year, which is used when no words are given. One word gives that
// single year. Two words give the range as written, even across year 0, but only in increasing
// order, because a backwards pair fails. Year 0 is refused with the same message that ChooseMonths
// gives.
TEST(ChooseMonths, EasterYears)
{
    const std::vector<std::string> none;
    const std::vector<std::string> one { "2025" };
    const std::vector<std::string> range { "-2", "3" };
    const std::vector<std::string> backwards { "2030", "2020" };
    const std::vector<std::string> bad { "0" };
    EXPECT_EQ(core::ChooseEasterYears(none, 2026).First, 2026);
    EXPECT_EQ(core::ChooseEasterYears(one, 2026).Last, 2025);
    const core::ChosenYears years = core::ChooseEasterYears(range, 2026);
    EXPECT_EQ(std::pair(years.First, years.Last), std::pair(-2, 3));
    EXPECT_NE(core::ChooseEasterYears(backwards, 2026).Error, "");
    EXPECT_TRUE(core::ChooseEasterYears(bad, 2026).Error.starts_with("неверный год «0»"));
}

// Only an optional single sign followed by decimal digits is accepted, and zero counts. The bound
// is inclusive at 786420. A leading blank, an empty word, two signs or exponent notation give
// nullopt.
TEST(MonthCountOfWord, SignedWholeNumbersWithinTheCalendar)
{
    const std::array<std::pair<std::string_view, std::optional<std::int32_t>>, 10> rows {
        { { "2", 2 }, { "+2", 2 }, { "-6", -6 }, { "0", 0 }, { "786420", 786420 },
            { "786421", std::nullopt }, { "+-6", std::nullopt }, { "1e3", std::nullopt },
            { "", std::nullopt }, { " 2", std::nullopt } }
    };
    for (const auto& [word, count] : rows)
        EXPECT_EQ(core::MonthCountOfWord(word), count) << word;
}

// The word must be year-month-day joined by hyphens, and the year may have a leading minus. A
// month or day may be one or two digits, but three digits, trailing characters and other orders
// are refused. Whether a date exists depends on the reckoning passed in: 29 February 1900 is valid
// only in the Julian one. Year 0 and 32768 fall outside the accepted years.
TEST(DateOfWord, IsoDatesOfTheShownReckoning)
{
    struct Row
    {
        std::string_view Word;
        TReckoning Reckoning;
        std::optional<TDate> Date;
    };
    const std::array rows {
        Row { "2025-01-07", TReckoning::Gregorian, TDate { 2025, 1, 7 } },
        Row { "2025-1-7", TReckoning::Gregorian, TDate { 2025, 1, 7 } },
        Row { "-44-03-15", TReckoning::Julian, TDate { -44, 3, 15 } },
        Row { "1900-02-29", TReckoning::Julian, TDate { 1900, 2, 29 } },
        Row { "1900-02-29", TReckoning::Gregorian, std::nullopt },
        Row { "2025-04-31", TReckoning::Gregorian, std::nullopt },
        Row { "0-01-01", TReckoning::Gregorian, std::nullopt },
        Row { "32768-01-01", TReckoning::Gregorian, std::nullopt },
        Row { "2025-001-07", TReckoning::Gregorian, std::nullopt },
        Row { "2025-01-07x", TReckoning::Gregorian, std::nullopt },
        Row { "2025-13-01", TReckoning::Gregorian, std::nullopt },
        Row { "07.01.2025", TReckoning::Gregorian, std::nullopt },
        Row { "2025", TReckoning::Gregorian, std::nullopt },
        Row { "", TReckoning::Gregorian, std::nullopt },
    };
    for (const Row& row : rows)
        EXPECT_EQ(core::DateOfWord(row.Word, row.Reckoning), row.Date) << row.Word;
}

// 1 March 1900 is day 60 in the Gregorian reckoning, where 1900 is not leap: 31 + 28 + 1. It is
// day 61 in the Julian reckoning, where it is. 31 December of year -1 is day 366 because that year
// is leap.
TEST(DayOfYear, Anchors)
{
    EXPECT_EQ(core::DayOfYear(TReckoning::Gregorian, { 2025, 1, 1 }), 1);
    EXPECT_EQ(core::DayOfYear(TReckoning::Gregorian, { 2024, 12, 31 }), 366);
    EXPECT_EQ(core::DayOfYear(TReckoning::Gregorian, { 1900, 3, 1 }), 60);
    EXPECT_EQ(core::DayOfYear(TReckoning::Julian, { 1900, 3, 1 }), 61);
    EXPECT_EQ(core::DayOfYear(TReckoning::Gregorian, { -1, 12, 31 }), 366); // astronomical 0
}

// IsoWeek takes a day number, not a date. It therefore gives one week for a day whichever
// reckoning named it.
TEST(IsoWeek, AnchorsAndASweep)
{
    // The lambda turns a new-style date into the day number that IsoWeek expects.
    const auto week = [](TDate date) {
        return core::IsoWeek(calendar::DayNumber(TReckoning::Gregorian, date));
    };
    EXPECT_EQ(week({ 2021, 1, 3 }), 53);
    EXPECT_EQ(week({ 2021, 1, 4 }), 1);
    EXPECT_EQ(week({ 2024, 12, 30 }), 1);
    EXPECT_EQ(week({ 2025, 1, 1 }), 1);
    EXPECT_EQ(week({ 2026, 12, 31 }), 53);
    EXPECT_EQ(week({ 2027, 1, 1 }), 53);
    EXPECT_EQ(week({ 32767, 12, 31 }), 52); // a Friday of the calendar's last year
    // The same day in the old style is the same week: 1 January 2025 old style is 14 January.
    EXPECT_EQ(core::IsoWeek(calendar::DayNumber(TReckoning::Julian, { 2025, 1, 1 })), 3);
    // Weeks change on Mondays only, by one or back to 1 after week 52 or 53, around year 1
    // and at the calendar's first years.
    for (const TDate start : { TDate { -3, 1, 1 }, TDate { -32768, 1, 1 } }) {
        // The sweep runs 3000 days from each start, about eight years. One start lies around year
        // 1 and the other at the calendar's first year.
        const std::int64_t first = calendar::DayNumber(TReckoning::Gregorian, start);
        int previous = core::IsoWeek(first);
        for (std::int64_t n = first + 1; n < first + 3000; ++n) {
            const int now = core::IsoWeek(n);
            // The remainder is normalised so that negative day numbers also give 0 to 6. This test
            // treats remainder 0 as the Monday on which a week may change. On every other day the
            // week must stay as it was.
            if ((n % 7 + 7) % 7 != 0)
                ASSERT_EQ(now, previous) << n;
            else
                ASSERT_TRUE(now == previous + 1 || (now == 1 && previous >= 52)) << n;
            previous = now;
        }
    }
}

// Builds a month view with every day unmarked and no today, for tests that compare only the
// layout.
core::MonthView plainMonth(TReckoning reckoning, std::int32_t year, int month)
{
    // The array is indexed by day number, so 32 slots cover days 1 to 31. fill sets every slot to
    // None explicitly instead of relying on what value-initialisation gives.
    std::array<core::DayMark, 32> marks {};
    marks.fill(core::DayMark::None);
    return core::MakeMonthView(reckoning, year, month, marks, std::nullopt);
}

// Each PageStyle holds the layout, then whether week numbers are shown, then whether days of the
// year stand in place of dates. February 2021 starts on a Monday and has 28 days, so it fills
// exactly four weeks. Its days of the year run from 31 + 1 = 32 to 59. In the old-style pair, 1
// December 2024 is 14 December in the new style, which falls in ISO week 50. 1 January 2025 old
// style is a Tuesday in ISO week 3.
TEST(PageLines, ExactPages)
{
    struct Row
    {
        std::string_view Name;
        std::vector<core::MonthView> Months;
        core::PageStyle Style;
        std::vector<std::string> Lines;
    };
    const core::MonthView february = plainMonth(TReckoning::Gregorian, 2021, 2);
    const std::vector<Row> rows {
        { "by weekday with week numbers", { february },
            { core::ExportLayout::Vertical, true, false },
            { "Год 2021 по новому стилю", "", "         Февраль", "  Пн  1  8 15 22",
                "  Вт  2  9 16 23", "  Ср  3 10 17 24", "  Чт  4 11 18 25", "  Пт  5 12 19 26",
                "  Сб  6 13 20 27", "  Вс  7 14 21 28", " Нед  5  6  7  8" } },
        { "by week, days of the year", { february },
            { core::ExportLayout::Horizontal, false, true },
            { "  Год 2021 по новому стилю", "", "           Февраль",
                "   Пн  Вт  Ср  Чт  Пт  Сб  Вс", "   32  33  34  35  36  37  38",
                "   39  40  41  42  43  44  45", "   46  47  48  49  50  51  52",
                "   53  54  55  56  57  58  59" } },
        { "two months over the new year, old style, by week with week numbers",
            { plainMonth(TReckoning::Julian, 2024, 12), plainMonth(TReckoning::Julian, 2025, 1) },
            { core::ExportLayout::Horizontal, true, false },
            { "Годы 2024–2025 по старому стилю, номера недель по новому", "",
                "       Декабрь 2024               Январь 2025",
                " Нед Пн Вт Ср Чт Пт Сб Вс   Нед Пн Вт Ср Чт Пт Сб Вс",
                "  50                 1  2     3     1  2  3  4  5  6",
                "  51  3  4  5  6  7  8  9     4  7  8  9 10 11 12 13",
                "  52 10 11 12 13 14 15 16     5 14 15 16 17 18 19 20",
                "   1 17 18 19 20 21 22 23     6 21 22 23 24 25 26 27",
                "   2 24 25 26 27 28 29 30     7 28 29 30 31", "   3 31" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Passing nullptr as the decorator leaves the day digits as they are.
        EXPECT_EQ(core::PageLines(row.Months, row.Style, nullptr), row.Lines);
    }
}

// A default-constructed PageStyle lays out a whole year in bands of three months.
TEST(PageLines, AYearStandsThreeMonthsARow)
{
    std::vector<core::MonthView> year;
    for (int month = 1; month <= 12; ++month)
        year.push_back(plainMonth(TReckoning::Gregorian, 2025, month));
    // With 12 months in bands of three there are 4 bands of 9 lines each. Band k therefore starts
    // with its blank line at index 1 + 9k and has its titles at 2 + 9k. That puts October to
    // December's titles at 29.
    const std::vector<std::string> lines = core::PageLines(year, {}, nullptr);
    // A header, then four rows of a blank line, the titles and seven weekdays.
    ASSERT_EQ(lines.size(), 1 + 4 * 9U);
    EXPECT_EQ(lines[0], "                   Год 2025 по новому стилю");
    EXPECT_EQ(lines[2], "          Январь             Февраль               Март");
    EXPECT_EQ(lines[3], "  Пн     6 13 20 27          3 10 17 24          3 10 17 24 31");
    EXPECT_EQ(lines[29], "         Октябрь              Ноябрь             Декабрь");
    // The columns stand where the first row has them, whatever a day's colour adds.
    const core::DayDecorator dress
        = [](const core::MonthCell&, std::string digits) { return "<" + digits + ">"; };
    // The decorator's output is inserted around the digits, while the padding is still worked out
    // from the plain digits. The gaps between cells and between months therefore stay exactly as
    // they are without colour.
    const std::vector<std::string> dressed = core::PageLines(year, {}, dress);
    EXPECT_EQ(dressed[3],
        "  Пн     <6> <13> <20> <27>          <3> <10> <17> <24>          <3> <10> <17> <24> <31>");
}

// The profile has a [Январь] section that holds in both styles. It also has one section qualified
// as old style and one as new style, and a name that contains a raw escape sequence.
TEST(NamedDayLines, ColumnsWithTheOtherStylesDate)
{
    const core::Profile marks = core::Profile::FromBytes("[Январь]\n1=Новый год\n7=Святки\n"
                                                         "[Декабрь по старому стилю]\n"
                                                         "25=Рождество Христово\n"
                                                         "[Январь по новому стилю]\n"
                                                         "13=Плохое\x1b[2Jимя\n14=Новый год по "
                                                         "новому\n");
    // Marks are read for the given reckoning, so the same profile gives different named days in
    // each style.
    const auto view = [&](TReckoning reckoning) {
        return core::MakeMonthView(
            reckoning, 2025, 1, core::ReadMonthMarks(marks, reckoning, 2025, 1), std::nullopt);
    };
    // In the new style, 7 January also carries the old-style 25 December, and the other style's
    // date is shown after it. The escape byte is printed visibly as ^[. The new-style 13 January
    // is 31 December 2024 in the old style, so it does not appear in the old-style January below.
    const std::vector<core::MonthView> newStyle { view(TReckoning::Gregorian) };
    EXPECT_EQ(core::NamedDayLines(newStyle, nullptr),
        (std::vector<std::string> { " 1 января  Ср  Новый год",
            " 7 января  Вт  Святки; Рождество Христово  25 декабря 2024 г. ст. ст.",
            "13 января  Пн  Плохое^[[2Jимя", "14 января  Вт  Новый год по новому" }));
    // In the old style the new style's dates are said: 1 January is 14 January there.
    const std::vector<core::MonthView> oldStyle { view(TReckoning::Julian) };
    EXPECT_EQ(core::NamedDayLines(oldStyle, nullptr),
        (std::vector<std::string> {
            " 1 января  Вт  Новый год; Новый год по новому  14 января н. ст.",
            " 7 января  Пн  Святки" }));
}

// There is one header line, then one line per year. For each year the line gives Easter by the
// old-style computus, the same day in the new style, and western Easter. In 2024, 22 April old
// style is 5 May new style.
TEST(EasterLines, BothComputusesInColumns)
{
    EXPECT_EQ(core::EasterLines(2024, 2025),
        (std::vector<std::string> {
            "Год   Пасха по старому стилю  Пасха по новому стилю  Пасха западная (по новому стилю)",
            "2024  22 апреля               5 мая                  31 марта",
            "2025  7 апреля                20 апреля              20 апреля" }));
    // No year 0 between -1 and 1.
    const std::vector<std::string> around = core::EasterLines(-1, 1);
    // -1 to 1 gives the header and two years, because no line is made for year 0.
    ASSERT_EQ(around.size(), 3U);
    EXPECT_TRUE(around[1].starts_with("-1 "));
    EXPECT_TRUE(around[2].starts_with("1 "));
}

} // namespace
