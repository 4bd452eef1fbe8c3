// The profile-string reader's rules, on file bytes in memory: one table of texts and the value
// each gives for a section and key, the parts of one line, and splitting a value into items.
#include "core/Profile.h"
#include "core/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using core::Profile;

// A Windows-1251 file of the UTF-8 text, as a marks file from Windows is.
Profile fromWindows1251(std::string_view text)
{
    // The text is UTF-8 and is re-encoded, so every test row reads as a file saved in
    // Windows-1251.
    const std::optional<std::string> bytes
        = core::EncodeText(text, core::TextEncoding::Windows1251);
    // A text that Windows-1251 cannot hold fails the test, and the run goes on with an empty
    // profile.
    EXPECT_TRUE(bytes) << text;
    return Profile::FromBytes(bytes.value_or(""));
}

struct ValueRow
{
    const char* name;
    std::string_view text;
    std::string_view section;
    std::string_view key;
    // A value that is present but empty is distinct from nullopt, as in the empty_value and
    // bare-key rows.
    std::optional<std::string_view> value; // nothing: not found
};

class ValueTest : public testing::TestWithParam<ValueRow>
{
};

TEST_P(ValueTest, Find)
{
    const ValueRow& row = GetParam();
    const Profile profile = fromWindows1251(row.text);
    // Find and Value must agree: Value gives the default exactly when Find finds nothing, so an
    // empty found value stays empty.
    EXPECT_EQ(profile.Find(row.section, row.key), row.value);
    EXPECT_EQ(profile.Value(row.section, row.key, "default"), row.value.value_or("default"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Reader, ValueTest, testing::Values(
    ValueRow { "blanks_around_value_trimmed", "[Январь]\r\nRedDates =  1,7 \r\n", "Январь", "RedDates", "1,7" },
    ValueRow { "section_and_key_in_other_case", "[январь]\r\nreddates=1,7\r\n", "ЯНВАРЬ", "RedDates", "1,7" },
    ValueRow { "double_quotes_go", "[Январь]\r\nBlueDates=\"25\"\r\n", "Январь", "BlueDates", "25" },
    ValueRow { "single_quotes_go", "[Январь]\r\nLimeDates='3,4'\r\n", "Январь", "LimeDates", "3,4" },
    ValueRow { "only_one_pair_of_quotes_goes", "[Январь]\r\nAquaDates=\"\"twice\"\"\r\n", "Январь", "AquaDates", "\"twice\"" },
    ValueRow { "unmatched_quotes_stay", "[Январь]\r\nAquaDates=\"1,2'\r\n", "Январь", "AquaDates", "\"1,2'" },
    ValueRow { "first_of_duplicate_keys", "[Май]\r\nRedDates=1,2,9\r\nRedDates=3\r\n", "Май", "RedDates", "1,2,9" },
    ValueRow { "second_section_of_same_name_unread", "[Май]\r\nRedDates=1\r\n[Июнь]\r\n[май]\r\nBlueDates=2\r\n", "Май", "BlueDates", std::nullopt },
    ValueRow { "blanks_inside_brackets", "[  Июнь \t]\r\nBlueDates=12\r\n", "Июнь", "BlueDates", "12" },
    ValueRow { "text_after_bracket_ignored", "[Июнь] ; note\r\nBlueDates=12\r\n", "Июнь", "BlueDates", "12" },
    ValueRow { "missing_section", "[Июнь]\r\nRedDates=12\r\n", "Август", "RedDates", std::nullopt },
    ValueRow { "missing_key", "[Июнь]\r\nRedDates=12\r\n", "Июнь", "OrangeDates", std::nullopt },
    ValueRow { "key_before_any_section_is_in_none", "RedDates=1\r\n[Июнь]\r\n", "Июнь", "RedDates", std::nullopt },
    ValueRow { "comment_is_not_a_key", "[Июнь]\r\n;RedDates=1\r\nRedDates=2\r\n", "Июнь", "RedDates", "2" },
    ValueRow { "empty_value", "[Июнь]\r\nRedDates=\r\n", "Июнь", "RedDates", "" },
    ValueRow { "lf_and_cr_line_ends", "[Март]\rLimeDates=8\n[Апрель]\r\nAquaDates=12", "апрель", "AquaDates", "12" },
    ValueRow { "no_line_end_at_all", "[Март]", "Март", "LimeDates", std::nullopt },
    // A key without "=", a "[" without "]", and control characters left by old editors.
    ValueRow { "bare_key_hides_a_later_value", "[Январь]\r\nRedDates\r\nRedDates=1,9\r\n", "Январь", "RedDates", "" },
    ValueRow { "bare_key_in_other_case_with_blanks", "[Январь]\r\n  reddates \t\r\nRedDates=1,9\r\n", "Январь", "RedDates", "" },
    ValueRow { "bare_key_followed_by_ctrl_z", "[Январь]\r\nRedDates\x1A\r\nRedDates=1,9\r\n", "Январь", "RedDates", "" },
    ValueRow { "bare_key_of_another_name_hides_nothing", "[Апрель]\r\nRedDates=4\r\n[Май\r\nBlueDates\r\nRedDates=5\r\n", "Май", "RedDates", "5" },
    ValueRow { "unclosed_bracket_starts_its_section", "[Апрель]\r\nRedDates=4\r\n[Май\r\nRedDates=5\r\n", "Май", "RedDates", "5" },
    ValueRow { "keys_after_unclosed_bracket_leave_section_before", "[Апрель]\r\nBlueDates=4\r\n[Май\r\nRedDates=5\r\n", "Апрель", "RedDates", std::nullopt },
    ValueRow { "unclosed_bracket_name_trimmed_any_case", "[Апрель]\r\n[ \tмай  \r\nRedDates=5\r\n", "Май", "RedDates", "5" },
    ValueRow { "unclosed_bracket_repeating_a_section_not_searched", "[Май]\r\nBlueDates=1\r\n[Май\r\nRedDates=5\r\n", "Май", "RedDates", std::nullopt },
    ValueRow { "ctrl_z_right_after_the_value_ends_the_file", "[Январь]\r\nRedDates=1,7\x1A", "Январь", "RedDates", "1,7" },
    ValueRow { "tab_vertical_tab_form_feed_after_value", "[Январь]\r\nRedDates=1,7\t\v\f\r\n", "Январь", "RedDates", "1,7" },
    ValueRow { "form_feed_vertical_tab_before_value", "[Январь]\r\nRedDates=\f\v 1,7\r\n", "Январь", "RedDates", "1,7" },
    ValueRow { "quotes_go_once_ctrl_z_is_trimmed", "[Январь]\r\nRedDates=\"1,7\"\x1A\r\n", "Январь", "RedDates", "1,7" },
    ValueRow { "vertical_tabs_around_key_name", "[Январь]\r\n\vRedDates\v=1,7\r\n", "Январь", "RedDates", "1,7" },
    ValueRow { "form_feed_before_section_line", "\f[Январь]\r\nRedDates=1,7\r\n", "Январь", "RedDates", "1,7" },
    ValueRow { "ctrl_z_and_form_feed_inside_brackets", "[\x1AЯнварь\f]\r\nRedDates=1,7\r\n", "Январь", "RedDates", "1,7" }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(Profile, UnicodeFilesReadAlike)
{
    const std::string text = "[Январь]\r\nRedDates=1,7\r\n";
    for (const auto kind :
        { core::TextEncoding::Utf8, core::TextEncoding::Utf16LE, core::TextEncoding::Utf16BE }) {
        // Each encoding gets its byte-order mark: EF BB BF for UTF-8, FF FE for UTF-16LE and FE FF
        // for UTF-16BE. The lookup is done in another case.
        const std::string_view mark = kind == core::TextEncoding::Utf8 ? "\xEF\xBB\xBF"
            : kind == core::TextEncoding::Utf16LE                      ? "\xFF\xFE"
                                                                       : "\xFE\xFF";
        const Profile profile
            = Profile::FromBytes(std::string(mark) + core::EncodeText(text, kind).value());
        EXPECT_EQ(profile.Value("январь", "reddates"), "1,7");
    }
}

TEST(Profile, ValueCutToMaxLengthInUtf16Units)
{
    const std::string digits(2000, '7');
    // 2000 ASCII digits are cut to exactly Profile::MaxValueLength of them.
    EXPECT_EQ(fromWindows1251("[Long]\r\nKey=" + digits + "\r\n").Value("Long", "Key"),
        std::string(Profile::MaxValueLength, '7'));

    // Each "Я" is one UTF-16 unit but two UTF-8 bytes, so the cut keeps 2 × MaxValueLength bytes.
    // This file also ends with no line end after the value.
    std::string cyrillic;
    for (int i = 0; i < 1500; ++i)
        cyrillic += "Я";
    const std::string cut = fromWindows1251("[Long]\r\nKey=" + cyrillic).Value("Long", "Key");
    EXPECT_EQ(core::Utf16Length(cut), Profile::MaxValueLength);
    EXPECT_EQ(cut, cyrillic.substr(0, 2 * Profile::MaxValueLength));

    // A character outside the Basic Multilingual Plane that would straddle the limit.
    const std::string emoji = std::string(Profile::MaxValueLength - 1, '1') + "\xF0\x9F\x98\x80";
    // The four-byte sequence is two UTF-16 units. Placed after MaxValueLength − 1 digits, it would
    // end one unit past the limit, so it is dropped whole and never split.
    const Profile utf8 = Profile::FromBytes("[Long]\nKey=" + emoji);
    EXPECT_EQ(utf8.Value("Long", "Key"), std::string(Profile::MaxValueLength - 1, '1'));
}

TEST(Profile, FileAboveTheLimitIsNotRead)
{
    std::string bytes = "[Январь]\r\nRedDates=3\r\n";
    // atLimit is exactly MaxFileSize bytes and still reads. One more byte and nothing is read, and
    // Text() comes back empty as well.
    const std::string atLimit = bytes + std::string(Profile::MaxFileSize - bytes.size(), ' ');
    EXPECT_EQ(Profile::FromBytes(atLimit).Find("Январь", "RedDates"), "3");
    EXPECT_EQ(Profile::FromBytes(atLimit + " ").Find("Январь", "RedDates"), std::nullopt);
    EXPECT_TRUE(Profile::FromBytes(atLimit + " ").Text().empty());
}

TEST(Profile, BinaryJunkAroundASectionStillReads)
{
    std::string junk;
    // The top 8 bits of each 32-bit product give a fixed, repeatable spread of byte values, so
    // every run sees the same junk.
    for (unsigned i = 0; i < 4096; ++i)
        junk.push_back(static_cast<char>((i * 2654435761U) >> 24));
    const Profile profile
        = Profile::FromBytes(junk + "\n[\xDF\xED\xE2\xE0\xF0\xFC]\nRedDates=3\n" + junk);
    // The junk on both sides of the section must not stop its key from being found by name.
    EXPECT_EQ(profile.Value("Январь", "RedDates"), "3");
}

struct LineRow
{
    const char* name;
    std::string_view line;
    core::ProfileLine::Kind kind;
    // Named name_ because name holds the row's label for the test name.
    std::string_view name_;
    std::string_view value;
    // Counted in bytes from the line's start. " RedDates = 1,9 " has the leading blank at 0, the
    // name at 1–8, a blank at 9, "=" at 10, a blank at 11, so the value starts at 12.
    std::size_t valueAt; // where the value starts in the line
    bool hasEquals;
    bool quoted;
};

class LineTest : public testing::TestWithParam<LineRow>
{
};

TEST_P(LineTest, Parts)
{
    const LineRow& row = GetParam();
    const core::ProfileLine line = core::ParseProfileLine(row.line);
    EXPECT_EQ(line.kind, row.kind);
    EXPECT_EQ(line.name, row.name_);
    EXPECT_EQ(line.hasEquals, row.hasEquals);
    EXPECT_EQ(line.quoted, row.quoted);
    if (row.kind == core::ProfileLine::Kind::Key) {
        EXPECT_EQ(line.value, row.value);
        // The offset is a pointer difference, so line.value must be a view into the given line and
        // not a copy.
        EXPECT_EQ(static_cast<std::size_t>(line.value.data() - row.line.data()), row.valueAt);
    }
}

using Kind = core::ProfileLine::Kind;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, LineTest, testing::Values(
    LineRow { "blank", " \t\x1A", Kind::Blank, "", "", 0, false, false },
    LineRow { "comment", "  ; RedDates=1", Kind::Comment, "", "", 0, false, false },
    LineRow { "section", " [ Май ] x", Kind::Section, "Май", "", 0, false, false },
    LineRow { "section_without_bracket", "[Май x", Kind::Section, "Май x", "", 0, false, false },
    LineRow { "key", " RedDates = 1,9 ", Kind::Key, "RedDates", "1,9", 12, true, false },
    LineRow { "quoted", "RedDates=\" 1 \"", Kind::Key, "RedDates", " 1 ", 10, true, true },
    LineRow { "empty_value_right_after_equals", "RedDates=   ", Kind::Key, "RedDates", "", 9, true, false },
    LineRow { "bare_key_value_right_after_name", " RedDates \t", Kind::Key, "RedDates", "", 9, false, false },
    LineRow { "first_equals_splits", "a=b=c", Kind::Key, "a", "b=c", 2, true, false }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(SameProfileName, CyrillicAndLength)
{
    EXPECT_TRUE(core::SameProfileName("Январь", "ЯНВАРЬ"));
    EXPECT_TRUE(core::SameProfileName("RedDates", "REDDATES"));
    // Equal except for length, so the names differ.
    EXPECT_FALSE(core::SameProfileName("Январь", "Январ"));
}

struct SplitRow
{
    const char* name;
    std::string_view text;
    std::vector<std::string> items;
};

class SplitTest : public testing::TestWithParam<SplitRow>
{
};

TEST_P(SplitTest, Items)
{
    EXPECT_EQ(core::SplitString(GetParam().text, ','), GetParam().items);
    // The char and string_view delimiter overloads must split every row alike.
    EXPECT_EQ(core::SplitString(GetParam().text, std::string_view(",")), GetParam().items);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Split, SplitTest, testing::Values(
    SplitRow { "three_days", "1,7,23", { "1", "7", "23" } },
    SplitRow { "empty_inside_none_for_trailing_comma", "1,,3,", { "1", "", "3" } },
    SplitRow { "leading_comma", ",5", { "", "5" } },
    SplitRow { "empty_string_is_one_empty_item", "", { "" } },
    SplitRow { "no_delimiter", "12", { "12" } },
    SplitRow { "blank_kept", "1, 7", { "1", " 7" } },
    SplitRow { "only_a_comma", ",", { "" } },
    SplitRow { "two_commas", ",,", { "", "" } }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(SplitString, DelimiterOfSeveralBytes)
{
    // "№" is several bytes in UTF-8, and its trailing occurrence adds no empty item, as with
    // commas.
    EXPECT_EQ(
        core::SplitString("1№2№", std::string_view("№")), (std::vector<std::string> { "1", "2" }));
    // An empty delimiter splits nothing: the whole text comes back as one item.
    EXPECT_EQ(core::SplitString("1,2", std::string_view()), (std::vector<std::string> { "1,2" }));
}

} // namespace
