// The marks a month shows (the order of the colour keys and which items name a day), and
// which of the places looked in is the marks file.
#include "core/Marks.h"

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using core::DayMark;
using core::FileState;

// Checks MonthMarks, which reads one section's colour keys into 32 day slots, together with
// MarkKeys, the key name for each DayMark. It also checks ChooseMarksFile and CountsAsMarksFile,
// which pick the marks file from the states of the places looked in, in the order given. Each
// MonthRow pairs a file's text and a section name with the days expected to be marked.
struct MonthRow
{
    const char* name;
    std::string_view file; // UTF-8
    std::string_view section;
    std::map<int, DayMark> marked; // every other day shows None
};

class MonthMarksTest : public testing::TestWithParam<MonthRow>
{
};

TEST_P(MonthMarksTest, Days)
{
    const MonthRow& row = GetParam();
    // Slot 0 and unlisted days must be None. A day under several keys takes the colour of the key
    // last in the order Red, Blue, Lime, Aqua, Fuchsia, whatever the order of the lines.
    const std::array<DayMark, 32> days
        = core::MonthMarks(core::Profile::FromBytes(row.file), row.section);
    // An item counts only if it is a day from 1 to 31 in plain digits: 07, inner blanks, a sign,
    // 0, 32, 1e1 and empty items are all dropped, while blanks around the whole value are trimmed
    // and quotes removed.
    for (int day = 0; day < 32; ++day) {
        const auto found = row.marked.find(day);
        const DayMark expected = found == row.marked.end() ? DayMark::None : found->second;
        EXPECT_EQ(static_cast<int>(days[static_cast<std::size_t>(day)]), static_cast<int>(expected))
            << "day " << day;
    }
}

// 9 May sits under both RedDates and FuchsiaDates, so the later key gives it Fuchsia; the row
// asking for lower-case май shows that section names match in any case.
constexpr std::string_view kExample
    = "[Январь]\nRedDates=1,7\nBlueDates=25\n[Май]\nRedDates=1,2,9\nFuchsiaDates=9\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Months, MonthMarksTest, testing::Values(
    MonthRow { "example_january", kExample, "Январь", { { 1, DayMark::Red }, { 7, DayMark::Red }, { 25, DayMark::Blue } } },
    MonthRow { "later_key_wins", kExample, "май", { { 1, DayMark::Red }, { 2, DayMark::Red }, { 9, DayMark::Fuchsia } } },
    MonthRow { "no_section_no_marks", kExample, "Июнь", {} },
    MonthRow { "order_is_the_keys_not_the_lines",
        "[Март]\nFuchsiaDates=1\nAquaDates=1,2\nLimeDates=1,2,3\nBlueDates=1,2,3,4\nRedDates=1,2,3,4,5\n", "Март",
        { { 1, DayMark::Fuchsia }, { 2, DayMark::Aqua }, { 3, DayMark::Lime }, { 4, DayMark::Blue }, { 5, DayMark::Red } } },
    MonthRow { "items_that_are_not_exactly_a_day", "[Март]\nRedDates=07, 8,9 ,+10,0,32,1e1,31,,30,\n", "Март",
        { { 31, DayMark::Red }, { 30, DayMark::Red } } },
    MonthRow { "blanks_around_whole_value_trimmed", "[Март]\nBlueDates=  4,5  \n", "Март", { { 4, DayMark::Blue }, { 5, DayMark::Blue } } },
    MonthRow { "quoted_value", "[Март]\nLimeDates=\"6\"\n", "Март", { { 6, DayMark::Lime } } },
    MonthRow { "key_names_any_case", "[Март]\nreddates=6\nAQUADATES=7\n", "Март", { { 6, DayMark::Red }, { 7, DayMark::Aqua } } },
    MonthRow { "other_keys_ignored", "[Март]\nOrangeDates=6\n", "Март", {} },
    MonthRow { "empty_file", "", "Март", {} }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(MarkKeys, InMarkOrder)
{
    // Each DayMark indexes its own key name, so the enum order and this array must stay in step.
    EXPECT_EQ(core::MarkKeys[static_cast<std::size_t>(DayMark::Red)], "RedDates");
    EXPECT_EQ(core::MarkKeys[static_cast<std::size_t>(DayMark::Blue)], "BlueDates");
    EXPECT_EQ(core::MarkKeys[static_cast<std::size_t>(DayMark::Lime)], "LimeDates");
    EXPECT_EQ(core::MarkKeys[static_cast<std::size_t>(DayMark::Aqua)], "AquaDates");
    EXPECT_EQ(core::MarkKeys[static_cast<std::size_t>(DayMark::Fuchsia)], "FuchsiaDates");
}

struct ChooseRow
{
    const char* name;
    std::vector<FileState> states;
    // Index into states of the place chosen, or nullopt when none counts.
    std::optional<std::size_t> chosen;
};

class ChooseTest : public testing::TestWithParam<ChooseRow>
{
};

TEST_P(ChooseTest, FirstThatCounts)
{
    // The first state that counts ends the search even if it cannot be read: with Missing,
    // Unreadable, Read the answer is 1, not the readable 2.
    EXPECT_EQ(core::ChooseMarksFile(GetParam().states), GetParam().chosen);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lookup, ChooseTest, testing::Values(
    ChooseRow { "none_looked_in", {}, std::nullopt },
    ChooseRow { "nothing_anywhere", { FileState::Missing, FileState::Missing, FileState::Missing }, std::nullopt },
    ChooseRow { "beside_the_program_first", { FileState::Read, FileState::Read }, 0 },
    ChooseRow { "folder_and_missing_passed_over", { FileState::NotAFile, FileState::Missing, FileState::Read }, 2 },
    ChooseRow { "unreadable_file_stops_the_lookup", { FileState::Missing, FileState::Unreadable, FileState::Read }, 1 },
    ChooseRow { "too_big_file_stops_the_lookup", { FileState::TooBig, FileState::Read }, 0 },
    ChooseRow { "only_folders", { FileState::NotAFile, FileState::NotAFile }, std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(CountsAsMarksFile, EachState)
{
    // Only Missing and NotAFile let the lookup go on to the next place.
    EXPECT_FALSE(core::CountsAsMarksFile(FileState::Missing));
    EXPECT_FALSE(core::CountsAsMarksFile(FileState::NotAFile));
    EXPECT_TRUE(core::CountsAsMarksFile(FileState::Unreadable));
    EXPECT_TRUE(core::CountsAsMarksFile(FileState::TooBig));
    EXPECT_TRUE(core::CountsAsMarksFile(FileState::Read));
}

} // namespace
