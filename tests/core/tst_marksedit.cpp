// Marking a day in the bytes of a marks file. Each fixture case in tests/data/marks-edit is a
// small file <case>.ini and, written out by hand, the exact file <case>.expected.ini that one
// change must give; the limits and the changes that are no change use inline files.
#include "core/MarksEdit.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace {

using core::DayMark;
using Status = core::MarksEdit::Status;

// Tests core::MarkDay, which rewrites a marks file's bytes so that one day of a section takes a
// colour or none. It also tests core::MarkShownDay, which does the same for a date shown in a
// reckoning by editing the entry that gives that day its colour. Fixture cases pair an input file
// with a hand-written expected file and require Status::Changed with identical bytes. Statuses
// rows use inline files for the other answers and the limits, and ShownDay rows check which
// section gets edited. Failures print both byte strings escaped, with the offset where they first
// differ.
std::optional<std::string> readFixture(const std::string& name)
{
    std::ifstream file(DALVORIN_TEST_DATA "/marks-edit/" + name, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Bytes as a reader of a failure wants them: line ends and every byte outside printable ASCII
// shown escaped, a line break after each LF, and huge files cut short.
std::string escaped(std::string_view bytes)
{
    // At most 2000 bytes are escaped, so a 1 MiB case keeps the message readable; a byte such as
    // 0x1A becomes \x1a, high nibble first, from digits.
    constexpr std::size_t shown = 2000;
    constexpr std::string_view digits = "0123456789abcdef";
    std::string out;
    for (const char c : bytes.substr(0, shown)) {
        const auto byte = static_cast<unsigned char>(c);
        // LF is shown as \n followed by a real break, so the two dumps read line by line while CR
        // stays visible inline.
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n\n";
        else if (c == '\\')
            out += "\\\\";
        else if (byte >= 0x20 && byte < 0x7F)
            out += c;
        else
            out += { '\\', 'x', digits[byte >> 4], digits[byte & 0xF] };
    }
    // The full size is still given after the cut so a difference in length is visible.
    if (bytes.size() > shown)
        out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

testing::AssertionResult sameBytes(std::string_view actual, std::string_view expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    // mismatch stops at the end of the shorter range, so when one file is a prefix of the other,
    // the offset reported is the shorter length.
    const auto differ
        = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return testing::AssertionFailure()
        << "bytes differ from offset " << (differ.first - actual.begin()) << "\n--- actual:\n"
        << escaped(actual) << "\n--- expected:\n"
        << escaped(expected);
}

struct FixtureRow
{
    const char* file;
    std::string_view section;
    int day;
    DayMark mark;
};

// Fixture cases print by their file name.
void PrintTo(const FixtureRow& row, std::ostream* out)
{
    *out << row.file;
}

class Fixture : public testing::TestWithParam<FixtureRow>
{
};

TEST_P(Fixture, GivesTheExpectedFile)
{
    const FixtureRow& row = GetParam();
    const std::optional<std::string> file = readFixture(std::string(row.file) + ".ini");
    // ASSERT stops the case at once, naming the fixture file that could not be opened.
    ASSERT_TRUE(file) << row.file << ".ini";
    const std::optional<std::string> expected
        = readFixture(std::string(row.file) + ".expected.ini");
    ASSERT_TRUE(expected) << row.file << ".expected.ini";

    // Each fixture is a single MarkDay call on the whole file.
    const core::MarksEdit edit = core::MarkDay(*file, row.section, row.day, row.mark);
    EXPECT_EQ(edit.status, Status::Changed);
    EXPECT_TRUE(sameBytes(edit.bytes, *expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(MarksEdit, Fixture, testing::Values(
    // Encodings and line ends.
    FixtureRow { "cp1251-crlf-move-blue-to-red", "Январь", 3, DayMark::Red },
    FixtureRow { "cp1251-crlf-missing-section-appended", "Август", 15, DayMark::Fuchsia },
    FixtureRow { "utf8-lf-comments-kept-move-red-to-lime", "Март", 8, DayMark::Lime },
    FixtureRow { "utf8-bom-crlf-unmark", "Май", 9, DayMark::None },
    FixtureRow { "utf16le-bom-move-to-blue", "Июнь", 12, DayMark::Blue },
    FixtureRow { "utf16le-bom-missing-key-added", "Октябрь", 5, DayMark::Lime },
    FixtureRow { "utf16be-bom-lf-missing-section-appended", "Сентябрь", 1, DayMark::Aqua },
    FixtureRow { "cr-only-missing-section-appended", "Декабрь", 31, DayMark::Red },
    FixtureRow { "cr-only-add-to-list", "Ноябрь", 8, DayMark::Blue },
    FixtureRow { "mixed-line-ends-new-key-ends-as-its-neighbour", "Май", 2, DayMark::Blue },
    FixtureRow { "lone-cr-last-line-new-section-ends-in-cr", "Июнь", 5, DayMark::Red },
    FixtureRow { "utf8-cut-short-character-stays-last", "Май", 5, DayMark::Red },
    FixtureRow { "empty-file", "Январь", 1, DayMark::Red },
    FixtureRow { "ascii-file-gains-utf8-section", "Январь", 1, DayMark::Red },
    // Which line is the key, by the reader's rules.
    FixtureRow { "duplicate-section-first-changes", "Январь", 5, DayMark::Red },
    FixtureRow { "duplicate-section-key-only-in-second", "Январь", 5, DayMark::Red },
    FixtureRow { "duplicate-key-first-changes", "Май", 3, DayMark::None },
    FixtureRow { "comment-and-key-before-section-are-not-the-key", "Май", 5, DayMark::Red },
    FixtureRow { "blanks-and-letter-case-in-names", "Январь", 2, DayMark::Red },
    FixtureRow { "section-header-without-bracket", "Май", 2, DayMark::Red },
    FixtureRow { "bare-key-gets-equals-before-blanks", "Май", 4, DayMark::Red },
    // Quotes.
    FixtureRow { "quoted-value-keeps-quotes", "Май", 3, DayMark::Red },
    FixtureRow { "single-quoted-value-keeps-quotes", "Май", 2, DayMark::Blue },
    FixtureRow { "quoted-empty-value-becomes-day", "Май", 3, DayMark::Red },
    FixtureRow { "remove-leaving-leading-blank-gets-quotes", "Май", 5, DayMark::None },
    // Where new lines go, and the end of the file.
    FixtureRow { "missing-section-after-blank-last-line", "Июнь", 1, DayMark::Red },
    FixtureRow { "no-final-line-end-last-line-changed", "Май", 2, DayMark::Red },
    FixtureRow { "no-final-line-end-missing-key-added", "Май", 2, DayMark::Blue },
    FixtureRow { "no-final-line-end-missing-section-appended", "Июнь", 3, DayMark::Red },
    FixtureRow { "ctrl-z-last-line-stays-last", "Июнь", 3, DayMark::Red },
    // The items of a list.
    FixtureRow { "items-naming-no-day-stay-on-remove", "Май", 7, DayMark::None },
    FixtureRow { "padded-item-is-not-the-day", "Май", 1, DayMark::Red },
    FixtureRow { "day-listed-twice-removed-everywhere", "Май", 4, DayMark::Red },
    FixtureRow { "trailing-comma-day-follows", "Май", 2, DayMark::Red },
    FixtureRow { "empty-value-becomes-day", "Май", 3, DayMark::Red }),
    [](const auto& info) {
        // gtest parameter names may hold only letters, digits and underscores, so the hyphens of
        // the file names are replaced.
        std::string name = info.param.file;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });
// clang-format on

struct StatusRow
{
    const char* name;
    std::string file;
    std::string_view section;
    int day;
    DayMark mark;
    Status status;
    std::string_view key; // ListTooLong only
    std::string expected; // Changed only
};

void PrintTo(const StatusRow& row, std::ostream* out)
{
    *out << row.name;
}

class Statuses : public testing::TestWithParam<StatusRow>
{
};

TEST_P(Statuses, Answer)
{
    const StatusRow& row = GetParam();
    const core::MarksEdit edit = core::MarkDay(row.file, row.section, row.day, row.mark);
    // For every status but Changed the expected bytes are empty, so no bytes may come back; key is
    // checked too, empty except for ListTooLong.
    EXPECT_EQ(edit.status, row.status);
    EXPECT_EQ(edit.key, row.key);
    EXPECT_TRUE(sameBytes(edit.bytes, row.expected));
}

std::string repeated(std::string_view piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// ListPastCut runs to 1043 characters (2 + 1040 + 1). Taking its leading 3 to RedDates would pull
// characters past the 1023rd into the part the reader keeps, so that row expects ListTooLong
// naming BlueDates.
const std::string May = "[Май]\n";
// The reader reads 1023 characters of a value: a list may grow to that and no further.
const std::string List1021 = "1," + repeated("1,", 509) + "1";
// List1021 is 2 + 509 × 2 + 1 = 1021 characters, so appending ,2 reaches exactly 1023 and
// succeeds, while List1023 plus ,2 would be 1025 and is refused.
const std::string List1023 = List1021 + ",1";
// The limit is in UTF-16 code units, as the reader counts: Cyrillic counts one, not two bytes.
const std::string CyrillicList1021 = repeated("Б,", 510) + "1";
// Removing 3 would bring the part past the cut into view.
const std::string ListPastCut = "3," + repeated("1,", 520) + "1";

// The reader reads no file above 1 MiB: head, a comment line of x, to size bytes in all.
std::string padded(const std::string& head, std::size_t size)
{
    // head, ';', size - head.size() - 2 x's and '\n' add up to exactly size bytes; size must be at
    // least head.size() + 2.
    return head + ';' + std::string(size - head.size() - 2, 'x') + '\n';
}
// file_grows_to_1_mib starts 2 bytes short, so adding ,2 reaches exactly MiB and is accepted,
// while a file already of MiB would pass it and gets FileTooBig.
constexpr std::size_t MiB = 1024 * 1024;

// clang-format off
INSTANTIATE_TEST_SUITE_P(MarksEdit, Statuses, testing::Values(
    StatusRow { "day_already_in_chosen_key", May + "RedDates=1,2\nBlueDates=3\n", "Май", 2, DayMark::Red, Status::Unchanged, {}, {} },
    StatusRow { "day_already_in_quoted_padded_key", May + "RedDates = \"1,2\" \n", "май", 2, DayMark::Red, Status::Unchanged, {}, {} },
    StatusRow { "remove_day_no_key_lists", May + "RedDates=1,15\nBlueDates=51\n", "Май", 5, DayMark::None, Status::Unchanged, {}, {} },
    StatusRow { "remove_day_only_in_shadowed_duplicate_key", May + "RedDates=1\nRedDates=5\n", "Май", 5, DayMark::None, Status::Unchanged, {}, {} },
    StatusRow { "remove_from_missing_section", May + "RedDates=5\n", "Июнь", 5, DayMark::None, Status::Unchanged, {}, {} },
    StatusRow { "remove_from_empty_file", "", "Май", 5, DayMark::None, Status::Unchanged, {}, {} },
    StatusRow { "list_grows_to_1023", May + "RedDates=" + List1021 + "\n", "Май", 2, DayMark::Red, Status::Changed, {}, May + "RedDates=" + List1021 + ",2\n" },
    StatusRow { "cyrillic_list_grows_to_1023", May + "RedDates=" + CyrillicList1021 + "\n", "Май", 2, DayMark::Red, Status::Changed, {}, May + "RedDates=" + CyrillicList1021 + ",2\n" },
    StatusRow { "list_of_1023_gains_day", May + "RedDates=" + List1023 + "\n", "Май", 2, DayMark::Red, Status::ListTooLong, "RedDates", {} },
    StatusRow { "list_past_cut_must_lose_day", May + "BlueDates=" + ListPastCut + "\n", "Май", 3, DayMark::Red, Status::ListTooLong, "BlueDates", {} },
    StatusRow { "file_grows_to_1_mib", padded(May + "RedDates=1\n", MiB - 2), "Май", 2, DayMark::Red, Status::Changed, {}, padded(May + "RedDates=1,2\n", MiB) },
    StatusRow { "file_of_1_mib_gains_day", padded(May + "RedDates=1\n", MiB), "Май", 2, DayMark::Red, Status::FileTooBig, {}, {} }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(MarksEdit, LongListsHold1021Characters)
{
    // Checks the lengths the limit rows rely on: the Cyrillic list is 1531 bytes, 510 two-byte
    // letters and 510 commas plus the digit, yet 1021 UTF-16 units.
    ASSERT_EQ(List1021.size(), 1021U);
    ASSERT_EQ(CyrillicList1021.size(), 510U * 3 + 1);
}

} // namespace

namespace {

// One date given in the reckoning of the view, the colour chosen for it, and the expected answer.
struct ShownRow
{
    const char* name;
    std::string file;
    calendar::TReckoning reckoning;
    calendar::TDate shown;
    DayMark mark;
    Status status;
    std::string expected; // Changed only
};

void PrintTo(const ShownRow& row, std::ostream* out)
{
    *out << row.name;
}

class ShownDay : public testing::TestWithParam<ShownRow>
{
};

// Marking a day of the shown month edits the entry its colour comes from.
TEST_P(ShownDay, EditsTheEntryOfItsColour)
{
    const ShownRow& row = GetParam();
    // The edit keeps the entry's own text, such as +49 rather than 49, and the file's CRLF line
    // ends.
    const core::MarksEdit edit = core::MarkShownDay(row.file, row.reckoning, row.shown, row.mark);
    EXPECT_EQ(edit.status, row.status);
    // The rows show an emptied key kept as RedDates= with no value, and a day named only under
    // Pascha getting a new month section after a blank line. They also show 30 February answered
    // NotEditable with no bytes.
    EXPECT_TRUE(sameBytes(edit.bytes, row.expected));
}

constexpr auto New = calendar::TReckoning::Gregorian;
constexpr auto Old = calendar::TReckoning::Julian;
// Pascha 2024 is 5 May new style, 22 April old style: Trinity is 23 June new style.
const std::string Pascha = "[Пасха]\r\nRedDates=0\r\nBlueDates=-7,+49,39\r\n+49=Троица\r\n";
// 7 January 2025 new style is 25 December 2024 old style, so recolouring it takes 25 out of
// BlueDates in the old-style section and adds a LimeDates key at that section's end, while 1
// January keeps its edits in the month section.
const std::string Christmas
    = "[Январь]\nRedDates=1\n[Декабрь по старому стилю]\nBlueDates=24,25\n25=Рождество Христово\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(MarksEdit, ShownDay, testing::Values(
    ShownRow { "easter_offset_keeps_its_text", Pascha, New, { 2024, 6, 23 }, DayMark::Red, Status::Changed,
        "[Пасха]\r\nRedDates=0,+49\r\nBlueDates=-7,39\r\n+49=Троица\r\n" },
    ShownRow { "easter_offset_unmarked", Pascha, New, { 2024, 6, 23 }, DayMark::None, Status::Changed,
        "[Пасха]\r\nRedDates=0\r\nBlueDates=-7,39\r\n+49=Троица\r\n" },
    ShownRow { "easter_shown_old_style", Pascha, Old, { 2024, 4, 22 }, DayMark::Fuchsia, Status::Changed,
        "[Пасха]\r\nRedDates=\r\nBlueDates=-7,+49,39\r\n+49=Троица\r\nFuchsiaDates=0\r\n" },
    ShownRow { "easter_colour_already_chosen", Pascha, New, { 2024, 6, 23 }, DayMark::Blue, Status::Unchanged, {} },
    ShownRow { "old_style_day_recoloured", Christmas, New, { 2025, 1, 7 }, DayMark::Lime, Status::Changed,
        "[Январь]\nRedDates=1\n[Декабрь по старому стилю]\nBlueDates=24\n25=Рождество Христово\nLimeDates=25\n" },
    ShownRow { "old_style_day_unmarked", Christmas, New, { 2025, 1, 7 }, DayMark::None, Status::Changed,
        "[Январь]\nRedDates=1\n[Декабрь по старому стилю]\nBlueDates=24\n25=Рождество Христово\n" },
    ShownRow { "month_section_colour_stays_there", Christmas, New, { 2025, 1, 1 }, DayMark::Blue, Status::Changed,
        "[Январь]\nRedDates=\nBlueDates=1\n[Декабрь по старому стилю]\nBlueDates=24,25\n25=Рождество Христово\n" },
    ShownRow { "named_but_uncoloured_day_goes_to_the_month", "[Пасха]\n0=Пасха\n", New, { 2024, 5, 5 }, DayMark::Red, Status::Changed,
        "[Пасха]\n0=Пасха\n\n[Май]\nRedDates=5\n" },
    ShownRow { "not_a_day_of_the_calendar", Pascha, New, { 2024, 2, 30 }, DayMark::Red, Status::NotEditable, {} }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
