// Every stored marks file, edited in every month for a handful of days in every colour, one
// edit at a time and in chains that go on editing what the edits made; each result is held to
// the property in MarksEditProperty.h. The last test shows that the property does catch the
// faults it is there for.
#include "MarksEditProperty.h"
#include "core/Profile.h"
#include "core/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using core::DayMark;
using marksproperty::AllMarks;
using marksproperty::checkMarkDay;
using marksproperty::Months;

struct MarksFile
{
    std::string name;
    std::string bytes;
};

std::string cp1251(std::string_view text)
{
    return core::EncodeText(text, core::TextEncoding::Windows1251).value();
}

// The stored files of tests/data/marks-corpus and tests/data/ini, by name, then what they do
// not show.
std::vector<MarksFile> filesToEdit()
{
    namespace fs = std::filesystem;
    std::vector<MarksFile> files;
    for (const char* folder : { "marks-corpus", "ini" }) {
        std::vector<fs::path> paths;
        for (const fs::directory_entry& entry :
            fs::directory_iterator(fs::path(DALVORIN_TEST_DATA) / folder)) {
            if (entry.is_regular_file())
                paths.push_back(entry.path());
        }
        std::sort(paths.begin(), paths.end());
        for (const fs::path& path : paths) {
            std::ifstream in(path, std::ios::binary);
            files.push_back({ std::string(folder) + "/" + path.filename().string(),
                std::string(
                    std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) });
        }
    }
    // Nothing at all, ASCII only (new text goes in UTF-8) without a final line end, and a last
    // line of a DOS editor's Ctrl-Z, which stays last.
    files.push_back({ "empty file", "" });
    files.push_back({ "ASCII, LF, no final line end", "; marks\n[Other]\nRedDates=1\n\n; end" });
    files.push_back({ "Ctrl-Z last line", cp1251("[Май]\r\nBlueDates=7\r\n\x1A") });
    // Taking 7 off must take both of its items, and leaves lists with blanks at an end,
    // which only quotes keep.
    files.push_back(
        { "repeats, blanks by commas", cp1251("[Май]\r\nRedDates=7, 1,7\r\nBlueDates=1 ,7\r\n") });
    // Text added right after a lone CR, or ending in a CR right before a lone LF, must not
    // join them into one CR LF; and UTF-8 cut short inside its last character still reads,
    // so it must still take an edit.
    files.push_back({ "LF file, last line ends in CR", "; marks\nRedDates=1\r" });
    files.push_back({ "CR file, then a blank line in LF", "[Май]\rRedDates=1\n\n" });
    const std::string cut = "[Май]\nRedDates=1\n; Примечание";
    files.push_back({ "UTF-8 cut inside its last character", cut.substr(0, cut.size() - 1) });
    return files;
}

// The days every month is edited on: the first, one inside, the last ones, and a day the
// section already lists, so that every colour meets a day that is there as well as one that
// is not.
std::vector<int> daysFor(const std::string& file, std::string_view section)
{
    std::vector<int> days { 1, 7, 25, 31 };
    const core::Profile profile = core::Profile::FromBytes(file);
    for (const std::string_view key : core::MarkKeys) {
        for (const std::string& item : core::SplitString(profile.Value(section, key), ',')) {
            int day = 0;
            const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), day);
            if (error == std::errc() && end == item.data() + item.size() && day >= 1 && day <= 31
                && item == std::to_string(day)) {
                if (std::find(days.begin(), days.end(), day) == days.end())
                    days.push_back(day);
                return days;
            }
        }
    }
    return days;
}

void PrintTo(const MarksFile& file, std::ostream* out)
{
    *out << file.name;
}

class Property : public testing::TestWithParam<MarksFile>
{
};

TEST_P(Property, EveryEdit)
{
    const std::string& file = GetParam().bytes;
    std::size_t failed = 0;
    std::string first;
    for (const std::string_view section : Months) {
        for (const int day : daysFor(file, section)) {
            for (const DayMark mark : AllMarks) {
                const std::string failure = checkMarkDay(file, section, day, mark);
                if (!failure.empty() && failed++ == 0)
                    first = failure;
            }
        }
    }
    EXPECT_EQ(failed, 0U) << "the first: " << first;
}

// One chain through the whole file: in each month each day is marked, marked again in another
// colour and in the same one, and unmarked twice, so that later edits work on lines, keys and
// sections that earlier ones wrote.
TEST_P(Property, Chains)
{
    const std::string& file = GetParam().bytes;
    std::string current = file;
    for (const std::string_view section : Months) {
        for (const int day : daysFor(file, section)) {
            const auto first = static_cast<DayMark>(day % 5);
            const auto second = static_cast<DayMark>((day + 2) % 5);
            for (const DayMark mark : { first, second, second, DayMark::None, DayMark::None }) {
                std::string next;
                const std::string failure = checkMarkDay(current, section, day, mark, &next);
                ASSERT_EQ(failure, "");
                current = std::move(next);
            }
        }
    }
}

// The days of the shown months of a year edited through MarkShownDay: 1 January and every day whose colour comes from a section in a stated reckoning or an Easter section, in
// both reckonings, each in every colour; then a chain that recolours and unmarks those days.
TEST_P(Property, ShownDays)
{
    const std::string& file = GetParam().bytes;
    const core::Profile profile = core::Profile::FromBytes(file);
    std::size_t failed = 0;
    std::string first;
    std::string current = file;
    for (const calendar::TReckoning reckoning :
        { calendar::TReckoning::Gregorian, calendar::TReckoning::Julian }) {
        for (int month = 1; month <= 12; ++month) {
            const core::MarkedMonth read = core::ReadMonthMarks(profile, reckoning, 2024, month);
            // Month sections alone are EveryEdit's: one of their days here.
            std::vector<int> days;
            if (month == 1)
                days.push_back(1);
            for (int day = 1; day <= 31; ++day) {
                const core::MarkSource source = read.MarkFrom[static_cast<std::size_t>(day)].Source;
                if (source != core::MarkSource::None && source != core::MarkSource::Month)
                    days.push_back(day);
            }
            for (const int day : days) {
                const calendar::TDate shown { 2024, static_cast<std::uint8_t>(month),
                    static_cast<std::uint8_t>(day) };
                for (const DayMark mark : AllMarks) {
                    const std::string failure
                        = marksproperty::checkMarkShownDay(file, reckoning, shown, mark);
                    if (!failure.empty() && failed++ == 0)
                        first = failure;
                }
                for (const DayMark mark : { static_cast<DayMark>(day % 5), DayMark::None }) {
                    std::string next;
                    const std::string failure
                        = marksproperty::checkMarkShownDay(current, reckoning, shown, mark, &next);
                    if (!failure.empty() && failed++ == 0)
                        first = "chain: " + failure;
                    current = std::move(next);
                }
            }
        }
    }
    EXPECT_EQ(failed, 0U) << "the first: " << first;
}

INSTANTIATE_TEST_SUITE_P(
    MarksFiles, Property, testing::ValuesIn(filesToEdit()), [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

TEST(Property, FindsTheStoredFiles)
{
    const std::vector<MarksFile> files = filesToEdit();
    for (const char* folder : { "marks-corpus/", "ini/" }) {
        EXPECT_TRUE(std::any_of(files.begin(), files.end(),
            [&](const MarksFile& f) { return f.name.starts_with(folder); }))
            << DALVORIN_TEST_DATA "/" << folder;
    }
}

// Answers of MarkDay that break the promise in one way each, for a file that MarkDay would
// change into "; note\r\n[Май]\r\nRedDates=1,5\r\nNote=x\r\n" on marking day 5 red.
struct ForgedRow
{
    const char* name;
    std::string file;
    core::MarksEdit::Status status;
    std::string bytes;
    std::string_view named;
};

void PrintTo(const ForgedRow& row, std::ostream* out)
{
    *out << row.name;
}

class PropertyCatches : public testing::TestWithParam<ForgedRow>
{
};

TEST_P(PropertyCatches, Forged)
{
    const ForgedRow& row = GetParam();
    core::MarksEdit forged;
    forged.status = row.status;
    forged.bytes = row.bytes;
    if (forged.status == core::MarksEdit::Status::ListTooLong)
        forged.key = core::MarkKeys[0];
    const std::string failure
        = marksproperty::checkMarksEdit(row.file, "Май", 5, DayMark::Red, forged);
    EXPECT_NE(failure.find(row.named), std::string::npos) << failure;
}

using Status = core::MarksEdit::Status;
const std::string Note = cp1251("; note\r\n[Май]\r\nRedDates=1\r\nNote=x\r\n");

// clang-format off
INSTANTIATE_TEST_SUITE_P(MarksEdit, PropertyCatches, testing::Values(
    ForgedRow { "another_key_changed", Note, Status::Changed, cp1251("; note\r\n[Май]\r\nRedDates=1,5\r\nNote=y\r\n"), "Note" },
    ForgedRow { "day_listed_twice", Note, Status::Changed, cp1251("; note\r\n[Май]\r\nRedDates=1,5,5\r\nNote=x\r\n"), "RedDates went from" },
    ForgedRow { "comment_dropped", Note, Status::Changed, cp1251("[Май]\r\nRedDates=1,5\r\nNote=x\r\n"), "; note" },
    ForgedRow { "key_line_moved", Note, Status::Changed, cp1251("; note\r\n[Май]\r\nNote=x\r\nRedDates=1,5\r\n"), "moved" },
    ForgedRow { "line_end_changed", Note, Status::Changed, cp1251("; note\r\n[Май]\r\nRedDates=1,5\n\r\nNote=x\r\n"), "ended in" },
    ForgedRow { "blank_line_added", Note, Status::Changed, cp1251("; note\r\n\r\n[Май]\r\nRedDates=1,5\r\nNote=x\r\n"), "not in the old file" },
    ForgedRow { "final_line_end_dropped", Note, Status::Changed, cp1251("; note\r\n[Май]\r\nRedDates=1,5\r\nNote=x"), "ended in" },
    ForgedRow { "encoding_changed", Note, Status::Changed, "; note\r\n[Май]\r\nRedDates=1,5\r\nNote=x\r\n", "UTF-8" },
    ForgedRow { "unchanged_though_not_marked", Note, Status::Unchanged, "", "Unchanged" },
    ForgedRow { "too_long_though_it_fits", Note, Status::ListTooLong, "", "fits" },
    ForgedRow { "not_editable", Note, Status::NotEditable, "", "NotEditable" },
    ForgedRow { "changed_though_already_marked", cp1251("[Май]\r\nRedDates=5\r\n"), Status::Changed, cp1251("[Май]\r\nRedDates=5,5\r\n"), "already reads" }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
