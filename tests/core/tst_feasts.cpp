// The marks of a shown month from every section that reaches it: month sections, sections in a
// stated reckoning, the Easter sections, and the names of days; and that a file of month
// sections reads exactly as the month sections alone read it.
#include "core/Feasts.h"
#include "core/Marks.h"
#include "core/MonthView.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using calendar::TReckoning;
using core::DayMark;
using core::MarkEntry;
using core::MarkSource;

// Checks core::ReadMonthMarks, which gathers for one shown month each day's colour, the entry that
// colour came from, and the day names, from month sections, sections dated in the old or new
// style, and offsets from Pascha or western Easter. ReadMonth rows give a file, a reckoning, a
// year and a month with every expected mark and name. MonthSectionsAsBefore checks, cell by cell,
// that files of month sections alone read the same as through MonthMarks. CellTexts follows the
// marks into the texts of a day cell, and EntryInWords checks how one entry is put in words.
constexpr TReckoning New = TReckoning::Gregorian;
constexpr TReckoning Old = TReckoning::Julian;

// Expected state of one marked day: its colour and the MarkEntry that gave it, which must match
// MarkFrom field for field.
struct Shown
{
    DayMark mark;
    MarkEntry from;
};

struct MonthRow
{
    const char* name;
    std::string_view file; // UTF-8
    TReckoning reckoning;
    std::int32_t year;
    int month;
    // An absent day must also carry a value-initialised MarkEntry as its source, not only
    // DayMark::None.
    std::map<int, Shown> marked; // every other day shows None
    std::vector<std::pair<int, std::string>> names; // day, name, in the order shown
};

// Lets gtest print a row by its name alone instead of dumping the file bytes.
void PrintTo(const MonthRow& row, std::ostream* out)
{
    *out << row.name;
}

class ReadMonth : public testing::TestWithParam<MonthRow>
{
};

TEST_P(ReadMonth, MarksAndNames)
{
    const MonthRow& row = GetParam();
    // ReadMonthMarks takes the file, the reckoning the month is shown in, and that year and month.
    // The rows show that a later colour key wins whatever the section. Within one key, the section
    // later in the order month, new style, old style, Pascha, western Easter wins, and names come
    // in that same order.
    const core::MarkedMonth read = core::ReadMonthMarks(
        core::Profile::FromBytes(row.file), row.reckoning, row.year, row.month);
    // All 32 slots are checked from 0, so slot 0 and the days past the month's end must stay None
    // with no source; a mark spilling outside the month's days fails here.
    for (int day = 0; day < 32; ++day) {
        const auto found = row.marked.find(day);
        const Shown expected
            = found == row.marked.end() ? Shown { DayMark::None, {} } : found->second;
        const auto d = static_cast<std::size_t>(day);
        EXPECT_EQ(static_cast<int>(read.Marks[d]), static_cast<int>(expected.mark))
            << "day " << day;
        EXPECT_EQ(read.MarkFrom[d], expected.from) << "day " << day;
    }
    std::vector<std::pair<int, std::string>> names;
    // Names are flattened to (day, text) pairs so their order and duplicates are compared exactly;
    // the rows take a name from the first key of an item (-0 before 0), give none for 09 or an
    // empty value, and leave a second same-named section in another case unread.
    for (const core::DayName& name : read.Names)
        names.emplace_back(name.Day, name.Text);
    EXPECT_EQ(names, row.names);
}

// Shown in the new style, the old-style 25 December lands in the following January, on the 6th,
// 7th or 8th as the gap grows from 12 to 13 to 14 days, so December 2024 in the new style shows
// nothing; shown in the old style it stays on the 25th.
constexpr std::string_view kChristmas
    = "[Декабрь по старому стилю]\nBlueDates=25\n25=Рождество Христово\n";
// In 2024 (5 May) offset 39 is 13 June, 26 days to 31 May and 13 more, and 49 is 23 June; shown in
// the old style, -7 lands on 15 April, a week before 22 April.
constexpr std::string_view kPascha
    = "[Пасха]\nRedDates=0\nBlueDates=-7,39,49\n0=Пасха\n49=Троица\n";
// Sections in the opposite order to the one their names are shown in.
constexpr std::string_view kEveryKind = "[Пасха западная]\n35=E\n[Пасха]\n0=D\n"
                                        "[Апрель по старому стилю]\n22=C\n"
                                        "[Май по новому стилю]\n5=B\n[Май]\n5=A\n";
// Every day of every month of the old style.
constexpr std::string_view kEveryOldDay
    = "[Январь по старому стилю]\nRedDates=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,"
      "21,22,23,24,25,26,27,28,29,30,31\n[Декабрь по старому стилю]\nRedDates=1,2,3,4,5,6,7,8,"
      "9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31\n";

// Entry of an old-style date, the month in the second field and the day in the third. Old-style 29
// February 2100 exists and falls on 14 March new style, while old-style 29 and 30 February 2023 do
// not exist and mark nothing.
constexpr MarkEntry oldStyle(int month, int day)
{
    return { MarkSource::OldStyle, static_cast<std::uint8_t>(month),
        static_cast<std::int16_t>(day) };
}
// Easter entries carry 0 as the month and the signed day offset in the third field. For example,
// -48 from the western Easter of 2008, 23 March, runs back past 29 February to 4 February, and the
// row names that section in capitals.
constexpr MarkEntry fromEaster(MarkSource source, int offset)
{
    return { source, 0, static_cast<std::int16_t>(offset) };
}
// An offset may reach across a year: 21 January 2024 less 280 days is 16 April 2023, so January
// draws on the previous year's Pascha, and 11 December 2024 plus 130 days reaches 20 April 2025.
constexpr MarkEntry Pascha(int offset)
{
    return fromEaster(MarkSource::Pascha, offset);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Feasts, ReadMonth, testing::Values(
    // 25 December old style falls on 6 January in 1900, on 7 January now, on 8 January from 2101.
    MonthRow { "old_style_christmas_1900", kChristmas, New, 1900, 1, { { 6, { DayMark::Blue, oldStyle(12, 25) } } }, { { 6, "Рождество Христово" } } },
    MonthRow { "old_style_christmas_2025", kChristmas, New, 2025, 1, { { 7, { DayMark::Blue, oldStyle(12, 25) } } }, { { 7, "Рождество Христово" } } },
    MonthRow { "old_style_christmas_2101", kChristmas, New, 2101, 1, { { 8, { DayMark::Blue, oldStyle(12, 25) } } }, { { 8, "Рождество Христово" } } },
    MonthRow { "old_style_christmas_shown_old", kChristmas, Old, 2024, 12, { { 25, { DayMark::Blue, oldStyle(12, 25) } } }, { { 25, "Рождество Христово" } } },
    MonthRow { "old_style_not_in_december_new", kChristmas, New, 2024, 12, {}, {} },
    MonthRow { "day_the_stated_month_lacks", "[Февраль по старому стилю]\nRedDates=29,30\n", New, 2023, 3, {}, {} },
    MonthRow { "old_leap_day_2100", "[Февраль по старому стилю]\nRedDates=29\n", New, 2100, 3, { { 14, { DayMark::Red, oldStyle(2, 29) } } }, {} },
    MonthRow { "new_style_shown_old", "[Январь по новому стилю]\nLimeDates=7\n7=x\n", Old, 2024, 12, { { 25, { DayMark::Lime, { MarkSource::NewStyle, 1, 7 } } } }, { { 25, "x" } } },
    // Pascha 2024: 5 May new style, 22 April old style.
    MonthRow { "pascha_may_2024", kPascha, New, 2024, 5, { { 5, { DayMark::Red, Pascha(0) } } }, { { 5, "Пасха" } } },
    MonthRow { "pascha_shown_old", kPascha, Old, 2024, 4, { { 15, { DayMark::Blue, Pascha(-7) } }, { 22, { DayMark::Red, Pascha(0) } } }, { { 22, "Пасха" } } },
    MonthRow { "ascension_and_trinity", kPascha, New, 2024, 6, { { 13, { DayMark::Blue, Pascha(39) } }, { 23, { DayMark::Blue, Pascha(49) } } }, { { 23, "Троица" } } },
    MonthRow { "western_good_friday", "[Пасха западная]\nRedDates=-2\n", New, 2024, 3, { { 29, { DayMark::Red, fromEaster(MarkSource::WesternEaster, -2) } } }, {} },
    MonthRow { "western_lent_in_february", "[ПАСХА ЗАПАДНАЯ]\nAquaDates=-48\n", New, 2008, 2, { { 4, { DayMark::Aqua, fromEaster(MarkSource::WesternEaster, -48) } } }, {} },
    // Offsets across a year: January 2024 from Pascha 2023, December 2024 from Pascha 2025.
    MonthRow { "from_the_year_before", "[Пасха]\nRedDates=+280\n", New, 2024, 1, { { 21, { DayMark::Red, Pascha(280) } } }, {} },
    MonthRow { "from_the_year_after", "[Пасха]\nRedDates=-130\n", New, 2024, 12, { { 11, { DayMark::Red, Pascha(-130) } } }, {} },
    // The later key wins over every section; within one key the later section.
    MonthRow { "later_key_of_month_section_wins", "[Январь]\nFuchsiaDates=7\n[Декабрь по старому стилю]\nRedDates=25\n", New, 2025, 1, { { 7, { DayMark::Fuchsia, { MarkSource::Month, 1, 7 } } } }, {} },
    MonthRow { "later_section_of_one_key_wins", "[Декабрь по старому стилю]\nBlueDates=25\n[Январь]\nBlueDates=7\n", New, 2025, 1, { { 7, { DayMark::Blue, oldStyle(12, 25) } } }, {} },
    MonthRow { "names_in_source_order", kEveryKind, New, 2024, 5, {}, { { 5, "A" }, { 5, "B" }, { 5, "C" }, { 5, "D" }, { 5, "E" } } },
    // Items: offsets with an optional sign and no leading zero; the first key of an item names it.
    MonthRow { "offset_items", "[Пасха]\nRedDates=+0,049,- 7,366,+39 ,--7\nBlueDates=-0\n-0=a\n0=b\n", New, 2024, 5, { { 5, { DayMark::Blue, Pascha(0) } } }, { { 5, "a" } } },
    MonthRow { "same_name_kept_by_each_entry", "[Январь по новому стилю]\n7=Рождество\n8=x\n[Декабрь по старому стилю]\n25=Рождество\n26=x\n", New, 2025, 1, {},
        { { 7, "Рождество" }, { 7, "Рождество" }, { 8, "x" }, { 8, "x" } } },
    MonthRow { "name_without_colour", "[Май]\n9=День Победы\n09=x\n9=y\n10=\n", New, 2024, 5, {}, { { 9, "День Победы" } } },
    MonthRow { "second_section_of_a_name_unread", "[Пасха]\n0=a\n[пасха]\n0=b\nRedDates=0\n", New, 2024, 5, {}, { { 5, "a" } } },
    // At the ends of the calendar the stated dates and Easters lie outside it: not shown.
    MonthRow { "first_month_old_style_outside", kEveryOldDay, New, -32768, 1, {}, {} },
    MonthRow { "last_month_new_style_outside", "[Декабрь по новому стилю]\nRedDates=31\n[Пасха]\nRedDates=365\n", Old, 32767, 12, {}, {} },
    MonthRow { "month_outside_the_calendar", "[Январь]\nRedDates=1\n", New, 0, 1, {}, {} }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A file of month sections only reads exactly as it always has: the stored files, every
// month, both reckonings.
TEST(ReadMonth, MonthSectionsAsBefore)
{
    namespace fs = std::filesystem;
    // Counts the files read so that an empty data folder fails instead of passing with nothing
    // checked.
    int files = 0;
    for (const char* folder : { "marks-corpus", "ini" }) {
        for (const fs::directory_entry& entry :
            fs::directory_iterator(fs::path(DALVORIN_TEST_DATA) / folder)) {
            // Files named feasts- are left out, as this check covers only files read by month
            // sections alone.
            if (entry.path().filename().string().starts_with("feasts-"))
                continue;
            // Binary mode hands the bytes to Profile::FromBytes without newline translation.
            std::ifstream in(entry.path(), std::ios::binary);
            const core::Profile profile = core::Profile::FromBytes(
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
            ++files;
            for (int month = 1; month <= 12; ++month) {
                // The older result, MonthMarks on the plain month section, is built once per month
                // and reused for both reckonings.
                const auto old
                    = core::MonthMarks(profile, core::SectionName(MarkSource::Month, month));
                for (const TReckoning reckoning : { New, Old }) {
                    // Both results pass through MakeMonthView with the same reckoning, year 2023
                    // and month, so any difference shows as a cell whose Mark differs.
                    const core::MonthView before
                        = core::MakeMonthView(reckoning, 2023, month, old, std::nullopt);
                    const core::MonthView now = core::MakeMonthView(reckoning, 2023, month,
                        core::ReadMonthMarks(profile, reckoning, 2023, month), std::nullopt);
                    for (std::size_t p = 0; p < before.Cells.size(); ++p)
                        EXPECT_EQ(now.Cells[p].Mark, before.Cells[p].Mark)
                            << entry.path() << " month " << month << " cell " << p;
                    // The stored files are expected to yield no day names at all.
                    EXPECT_TRUE(now.Names.empty());
                }
            }
        }
    }
    EXPECT_GT(files, 0);
}

// A day of a new-style month view and the three texts a front end is expected to show for it.
struct CellRow
{
    const char* name;
    std::string_view file;
    std::int32_t year;
    int month;
    int day;
    std::string_view toolTip;
    std::string_view accessibleName;
    std::string_view menuTitle;
};

void PrintTo(const CellRow& row, std::ostream* out)
{
    *out << row.name;
}

class CellTexts : public testing::TestWithParam<CellRow>
{
};

// What a front-end shows of a day, through the month view: the names in the tooltip and the
// accessible name, and the day menu's first line.
TEST_P(CellTexts, OfTheDay)
{
    const CellRow& row = GetParam();
    // The view is always in the new style, so each tooltip carries the same day in the old style,
    // e.g. 29 March 2024 beside 16 March.
    const core::MonthView view = core::MakeMonthView(New, row.year, row.month,
        core::ReadMonthMarks(core::Profile::FromBytes(row.file), New, row.year, row.month),
        std::nullopt);
    // value() throws if the row's day has no cell in the view, failing the case rather than
    // reading a wrong cell.
    const int p = core::CellOfDay(view, row.day).value();
    // The rows show the tooltip dropping the colour line when the day has no colour, and the title
    // left empty when the only entry is the month section. They also show the title naming the
    // old-style entry when the colour comes from the month section and the name from there.
    EXPECT_EQ(core::CellToolTip(view, p), row.toolTip);
    EXPECT_EQ(core::CellAccessibleName(view, p), row.accessibleName);
    EXPECT_EQ(core::CellMenuTitle(view, p), row.menuTitle);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Feasts, CellTexts, testing::Values(
    CellRow { "old_style_feast", kChristmas, 2025, 1, 7,
        "Вторник, 7 января 2025 г.\nРождество Христово\nПо старому стилю: 25 декабря 2024 г.\nОтмечен синим",
        "Вторник, 7 января 2025 г., Рождество Христово, отмечен синим",
        "Рождество Христово \u2014 25 декабря по старому стилю" },
    CellRow { "movable_feast", "[Пасха]\nBlueDates=49\n+49=Троица\n", 2024, 6, 23,
        "Воскресенье, 23 июня 2024 г.\nТроица\nПо старому стилю: 10 июня 2024 г.\nОтмечен синим",
        "Воскресенье, 23 июня 2024 г., Троица, отмечен синим", "Троица \u2014 Пасха + 49" },
    CellRow { "colour_without_name", "[Пасха западная]\nRedDates=-2\n", 2024, 3, 29,
        "Пятница, 29 марта 2024 г.\nПо старому стилю: 16 марта 2024 г.\nОтмечен красным",
        "Пятница, 29 марта 2024 г., отмечен красным", "Пасха западная \u2212 2" },
    CellRow { "colour_of_month_name_of_old_style", "[Январь]\nRedDates=7\n[Декабрь по старому стилю]\n25=Рождество\n", 2025, 1, 7,
        "Вторник, 7 января 2025 г.\nРождество\nПо старому стилю: 25 декабря 2024 г.\nОтмечен красным",
        "Вторник, 7 января 2025 г., Рождество, отмечен красным", "Рождество \u2014 25 декабря по старому стилю" },
    CellRow { "month_section_alone_no_title", "[Май]\nRedDates=9\n9=День Победы\n[Пасха]\n0=Пасха\n", 2024, 5, 9,
        "Четверг, 9 мая 2024 г.\nДень Победы\nПо старому стилю: 26 апреля 2024 г.\nОтмечен красным",
        "Четверг, 9 мая 2024 г., День Победы, отмечен красным", "" },
    // A holiday of the new style that is also the feast giving the colour: the name said once,
    // the menu naming the feast's entry with it.
    CellRow { "same_name_twice_said_once", "[Январь по новому стилю]\nRedDates=7\n7=Рождество Христово\n[Декабрь по старому стилю]\nBlueDates=25\n25=Рождество Христово\n", 2025, 1, 7,
        "Вторник, 7 января 2025 г.\nРождество Христово\nПо старому стилю: 25 декабря 2024 г.\nОтмечен синим",
        "Вторник, 7 января 2025 г., Рождество Христово, отмечен синим",
        "Рождество Христово \u2014 25 декабря по старому стилю" },
    CellRow { "two_names", "[Май]\n5=Май\n[Пасха]\n0=Пасха\n", 2024, 5, 5,
        "Воскресенье, 5 мая 2024 г.\nМай\nПасха\nПо старому стилю: 22 апреля 2024 г.",
        "Воскресенье, 5 мая 2024 г., Май, Пасха", "Пасха" }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(EntryInWords, EachSource)
{
    // Dated entries read as day, month and reckoning; Easter entries as that Easter's name, then +
    // or U+2212 and the offset's size, with a zero offset leaving the name alone.
    EXPECT_EQ(core::EntryInWords(oldStyle(12, 25)), "25 декабря по старому стилю");
    EXPECT_EQ(core::EntryInWords({ MarkSource::NewStyle, 1, 7 }), "7 января по новому стилю");
    EXPECT_EQ(core::EntryInWords(Pascha(49)), "Пасха + 49");
    EXPECT_EQ(core::EntryInWords(Pascha(0)), "Пасха");
    EXPECT_EQ(
        core::EntryInWords(fromEaster(MarkSource::WesternEaster, -2)), "Пасха западная \u2212 2");
}

} // namespace
