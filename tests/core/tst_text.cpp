// Encodings at the file boundaries: which encoding a marks file is read in, how broken bytes
// read, the way back to bytes, and how section and key names compare. Fixtures from
// tests/data/ini and tests/data/marks-edit, one of each kind, and small byte strings for the
// details.
#include "core/Text.h"

#include <array>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using core::TextEncoding;

// Reads the fixture in binary mode so line ends and every byte, NULs included, reach the decoder
// unchanged; the folder comes from the DALVORIN_TEST_DATA macro.
std::string readFixture(std::string_view name)
{
    const std::string path = std::string(DALVORIN_TEST_DATA "/") + std::string(name);
    std::ifstream file(path, std::ios::binary);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value: a
    // missing fixture is reported and the test goes on with an empty string.
    EXPECT_TRUE(file.is_open()) << path;
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

const char* kindName(TextEncoding kind)
{
    // The index is the enumerator's value, so the names must stay in the enum's order. Comparing
    // names with EXPECT_STREQ makes a failure print readable kinds instead of numbers.
    constexpr std::array names = { "Windows1251", "Utf8", "Utf8AfterMark", "Utf16LE", "Utf16BE" };
    return names[static_cast<std::size_t>(kind)];
}

// One fixture file and what detection and decoding must give for it.
struct FixtureRow
{
    const char* file;
    TextEncoding kind;
    // Bytes of byte order mark that detection reports; the test decodes from this offset.
    std::size_t markSize;
    // Detection's asciiOnly flag is expected true for the ASCII-only fixture and for the empty
    // file.
    bool asciiOnly;
    const char* starts; // the decoded text starts so (UTF-8)
};

class FixtureTest : public testing::TestWithParam<FixtureRow>
{
};

TEST_P(FixtureTest, DetectsAndDecodes)
{
    const FixtureRow& row = GetParam();
    const std::string bytes = readFixture(row.file);
    // Detection looks only at the bytes and returns the kind, mark size and unit size checked
    // below.
    const core::TextFile file = core::DetectTextFile(bytes);
    EXPECT_STREQ(kindName(file.kind), kindName(row.kind));
    EXPECT_EQ(file.markSize, row.markSize);
    EXPECT_EQ(file.asciiOnly, row.asciiOnly);
    // Both UTF-16 kinds read two bytes per unit, and every other kind reads one.
    EXPECT_EQ(file.UnitSize(),
        row.kind == TextEncoding::Utf16LE || row.kind == TextEncoding::Utf16BE ? 2 : 1);
    const std::string text = core::DecodeTextFile(bytes);
    // Only a prefix as long as row.starts is compared, so each fixture needs just its first
    // characters listed.
    EXPECT_EQ(text.substr(0, std::string_view(row.starts).size()), row.starts);
    // Ties the two entry points together: decoding a whole file must equal skipping markSize bytes
    // and decoding the rest with the detected kind.
    EXPECT_EQ(text, core::DecodeText(std::string_view(bytes).substr(row.markSize), row.kind));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTest, testing::Values(
    FixtureRow { "ini/marks-cp1251.ini", TextEncoding::Windows1251, 0, false, "; " },
    FixtureRow { "marks-edit/cp1251-crlf-missing-section-appended.ini", TextEncoding::Windows1251, 0, false, "[Июль]\r\n" },
    FixtureRow { "marks-edit/cr-only-add-to-list.ini", TextEncoding::Windows1251, 0, false, "[Ноябрь]\r" },
    FixtureRow { "marks-edit/ascii-file-gains-utf8-section.ini", TextEncoding::Windows1251, 0, true, "; " },
    FixtureRow { "marks-edit/empty-file.ini", TextEncoding::Windows1251, 0, true, "" },
    FixtureRow { "ini/marks-utf8.ini", TextEncoding::Utf8, 0, false, "[Январь]" },
    FixtureRow { "marks-edit/utf8-cut-short-character-stays-last.ini", TextEncoding::Utf8, 0, false, "[Май]\nRedDates=1" },
    FixtureRow { "ini/marks-utf8-bom.ini", TextEncoding::Utf8AfterMark, 3, false, "[Март]\rLimeDates=8\r[апрель]" },
    FixtureRow { "marks-edit/utf8-bom-crlf-unmark.ini", TextEncoding::Utf8AfterMark, 3, false, "[Май]\r\nRedDates=1,9" },
    FixtureRow { "marks-edit/utf16le-bom-move-to-blue.ini", TextEncoding::Utf16LE, 2, false, "[Июнь]\r\nRedDates=12" },
    FixtureRow { "marks-edit/utf16be-bom-lf-missing-section-appended.ini", TextEncoding::Utf16BE, 2, false, "[Июль]\nRedDates=4" }),
    [](const auto& info) {
        // gtest takes parameter names of letters, digits and underscores only, so
        // "ini/marks-cp1251.ini" becomes "ini_marks_cp1251_ini".
        std::string name = info.param.file;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });
// clang-format on

TEST(TextFile, CutShortUtf8FileEndsWithoutTheCutCharacter)
{
    // The file ends in the first byte of "М": a reader waiting for the rest drops it.
    const std::string text
        = core::DecodeTextFile(readFixture("marks-edit/utf8-cut-short-character-stays-last.ini"));
    // Only the end is checked: the text must stop right after the last whole character, with no
    // replacement character after it.
    EXPECT_TRUE(text.ends_with("RedDates=1")) << text;
}

// A short byte string and the kind and mark size detection must report for it.
struct DetectRow
{
    const char* name;
    std::string_view bytes;
    TextEncoding kind;
    std::size_t markSize;
};

class DetectTest : public testing::TestWithParam<DetectRow>
{
};

TEST_P(DetectTest, Kind)
{
    // The bytes come from a string_view, so embedded NULs in a row count only if the view was
    // built with an explicit length.
    const core::TextFile file = core::DetectTextFile(GetParam().bytes);
    EXPECT_STREQ(kindName(file.kind), kindName(GetParam().kind));
    EXPECT_EQ(file.markSize, GetParam().markSize);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bytes, DetectTest, testing::Values(
    DetectRow { "two_utf8_marks_both_dropped", "\xEF\xBB\xBF\xEF\xBB\xBFx", TextEncoding::Utf8AfterMark, 6 },
    DetectRow { "utf8_mark_beats_broken_bytes", "\xEF\xBB\xBF\xFF", TextEncoding::Utf8AfterMark, 3 },
    DetectRow { "utf16le_mark", "\xFF\xFE[\0", TextEncoding::Utf16LE, 2 },
    DetectRow { "utf16be_mark", "\xFE\xFF\0[", TextEncoding::Utf16BE, 2 },
    DetectRow { "cyrillic_1251_is_never_utf8", "\xDF\xED\xE2\xE0\xF0\xFC", TextEncoding::Windows1251, 0 },
    DetectRow { "valid_utf8", "\xD0\xAF", TextEncoding::Utf8, 0 },
    DetectRow { "utf8_cut_short_at_end_is_still_utf8", "\xD0\xAF\xE2\x82", TextEncoding::Utf8, 0 },
    DetectRow { "lead_byte_before_non_continuation", "\xE2\x82x", TextEncoding::Windows1251, 0 },
    DetectRow { "overlong_form", "\xC0\xAF", TextEncoding::Windows1251, 0 },
    DetectRow { "encoded_surrogate", "\xED\xA0\x80", TextEncoding::Windows1251, 0 },
    DetectRow { "beyond_U10FFFF", "\xF4\x90\x80\x80", TextEncoding::Windows1251, 0 }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct DecodeRow
{
    // Bytes, the kind they are decoded as, and the UTF-8 text expected back.
    const char* name;
    std::string_view bytes;
    TextEncoding kind;
    std::string_view utf8;
};

class DecodeTest : public testing::TestWithParam<DecodeRow>
{
};

TEST_P(DecodeTest, Text)
{
    // Calls DecodeText directly with the row's kind, without detection and without skipping any
    // mark.
    EXPECT_EQ(core::DecodeText(GetParam().bytes, GetParam().kind), GetParam().utf8);
}

// The UTF-8 bytes of the replacement character, used below where a lone surrogate turns into text.
constexpr std::string_view kFFFD = "\xEF\xBF\xBD";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bytes, DecodeTest, testing::Values(
    DecodeRow { "utf8_stray_continuation_byte", "a\x80z", TextEncoding::Utf8, "a\xEF\xBF\xBDz" },
    DecodeRow { "utf8_each_byte_of_an_overlong_form", "\xE0\x80\xAF", TextEncoding::Utf8, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
    DecodeRow { "utf8_lead_before_ascii_then_ascii", "\xE2\x82x", TextEncoding::Utf8, "\xEF\xBF\xBD\xEF\xBF\xBDx" },
    DecodeRow { "utf8_cut_short_end_dropped", "ok\xF0\x9F\x98", TextEncoding::Utf8, "ok" },
    DecodeRow { "utf8_cut_short_beyond_range_dropped", "ok\xF4\x90", TextEncoding::Utf8, "ok" },
    DecodeRow { "utf8_byte_that_leads_nothing_at_end", "ok\xF5", TextEncoding::Utf8, "ok\xEF\xBF\xBD" },
    DecodeRow { "after_mark_cut_short_end_one_per_byte", "ok\xF0\x9F\x98", TextEncoding::Utf8AfterMark, "ok\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
    DecodeRow { "utf8_mark_inside_kept", "\xEF\xBB\xBFx", TextEncoding::Utf8, "\xEF\xBB\xBFx" },
    DecodeRow { "utf8_nul_kept", std::string_view("a\0b", 3), TextEncoding::Utf8, std::string_view("a\0b", 3) },
    DecodeRow { "utf8_four_bytes", "\xF0\x9F\x98\x80", TextEncoding::Utf8, "\xF0\x9F\x98\x80" },
    DecodeRow { "utf16le_odd_last_byte_dropped", std::string_view("\x1F\x04\x30", 3), TextEncoding::Utf16LE, "\xD0\x9F" },
    DecodeRow { "utf16be_pair", std::string_view("\xD8\x3D\xDE\x00", 4), TextEncoding::Utf16BE, "\xF0\x9F\x98\x80" },
    DecodeRow { "utf16le_lone_high_surrogate", std::string_view("\x3D\xD8x\0", 4), TextEncoding::Utf16LE, "\xEF\xBF\xBDx" },
    DecodeRow { "utf16le_lone_low_surrogate_last", std::string_view("\x00\xDE", 2), TextEncoding::Utf16LE, "\xEF\xBF\xBD" },
    DecodeRow { "utf16le_mark_inside_kept", "\xFF\xFE", TextEncoding::Utf16LE, "\xEF\xBB\xBF" },
    DecodeRow { "cp1251_unassigned_98", "\x98", TextEncoding::Windows1251, "\xC2\x98" },
    DecodeRow { "cp1251_yo_and_euro", "\xA8\xB8\x88", TextEncoding::Windows1251, "Ёё€" }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(Windows1251, EveryByteDecodesAndEncodesBack)
{
    // All 256 byte values in order, 0 to 255.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string text = core::DecodeText(all, TextEncoding::Windows1251);
    // 256 UTF-16 units for 256 bytes: each byte decodes to exactly one character, none is dropped
    // and none needs a surrogate pair.
    EXPECT_EQ(core::Utf16Length(text), 256U);
    // Encoding back gives the same 256 bytes, so no byte is lost on the way through the text.
    EXPECT_EQ(core::EncodeText(text, TextEncoding::Windows1251), all);
    EXPECT_EQ(core::DecodeText("\xC0\xC1\xC2\xFF", TextEncoding::Windows1251), "АБВя");
    // Each character of the upper half is there once, so the way back is unambiguous.
    for (std::size_t i = 0; i < 128; ++i) {
        for (std::size_t j = i + 1; j < 128; ++j)
            EXPECT_NE(core::Windows1251HighHalf[i], core::Windows1251HighHalf[j]) << i << " " << j;
    }
}

TEST(EncodeText, NothingForWhatTheEncodingCannotHold)
{
    // Text holding a character Windows-1251 has no byte for gives no bytes at all, not a partial
    // result.
    EXPECT_EQ(core::EncodeText("Январь ✓", TextEncoding::Windows1251), std::nullopt);
    EXPECT_EQ(core::EncodeText("\xF0\x9F\x98\x80", TextEncoding::Windows1251), std::nullopt);
    for (const TextEncoding kind :
        { TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Windows1251 })
        EXPECT_EQ(core::EncodeText("a\xD0", kind), std::nullopt) << kindName(kind);
}

TEST(EncodeText, RoundTripsEveryKind)
{
    // Mixes Cyrillic, CRLF, a character above ASCII and a four-byte character, so the UTF-16 kinds
    // must write a surrogate pair.
    const std::string text = "[Январь]\r\nRedDates=1,7 ✓ \xF0\x9F\x98\x80";
    for (const TextEncoding kind : { TextEncoding::Utf8, TextEncoding::Utf8AfterMark,
             TextEncoding::Utf16LE, TextEncoding::Utf16BE }) {
        const std::optional<std::string> bytes = core::EncodeText(text, kind);
        // ASSERT stops the test, because dereferencing an empty optional on the next line would be
        // undefined.
        ASSERT_TRUE(bytes) << kindName(kind);
        EXPECT_EQ(core::DecodeText(*bytes, kind), text) << kindName(kind);
    }
    // This line and the next encode the same text; the two results differ only in the byte order
    // inside each two-byte unit.
    EXPECT_EQ(core::EncodeText("Яa", TextEncoding::Utf16LE), std::string_view("\x2F\x04\x61\0", 4));
    EXPECT_EQ(core::EncodeText("Яa", TextEncoding::Utf16BE), std::string_view("\x04\x2F\0\x61", 4));
}

TEST(Utf16, FrontEndConversions)
{
    const std::string text = "Май ✓ \xF0\x9F\x98\x80";
    // The four-byte character becomes two UTF-16 units, so units.size() is one more than the
    // number of characters.
    const std::u16string units = core::Utf8ToUtf16(text);
    EXPECT_EQ(units, u"Май ✓ \U0001F600");
    EXPECT_EQ(core::Utf16ToUtf8(units), text);
    // Utf16Length must agree with the size of the actual conversion.
    EXPECT_EQ(core::Utf16Length(text), units.size());
    // The literal is split because "b" is a hex digit and would otherwise run into the \xD800
    // escape.
    EXPECT_EQ(core::Utf16ToUtf8(std::u16string_view(u"a\xD800"
                                                    u"b")),
        std::string("a") + std::string(kFFFD) + "b");
    // An invalid UTF-8 byte becomes one replacement unit and the text before it is kept.
    EXPECT_EQ(core::Utf8ToUtf16("a\xFF"), u"a\xFFFD");
}

TEST(Utf16, PrefixLeavesOutASplitPairWhole)
{
    // Split so the hex escape does not swallow the "c", which is a hex digit; the text is 2 + 2 +
    // 1 = 5 UTF-16 units.
    const std::string text = "ab\xF0\x9F\x98\x80"
                             "c";
    EXPECT_EQ(core::Utf16Prefix(text, 2), "ab");
    // A limit of 3 would end inside the surrogate pair, so the whole pair is left out and only
    // "ab" stays.
    EXPECT_EQ(core::Utf16Prefix(text, 3), "ab");
    EXPECT_EQ(core::Utf16Prefix(text, 4), "ab\xF0\x9F\x98\x80");
    // Each two-byte UTF-8 character here is one UTF-16 unit, so a limit of 2 keeps two of the
    // three characters.
    EXPECT_EQ(core::Utf16Prefix("ЯЯЯ", 2), "ЯЯ");
    // A limit past the end returns the whole text.
    EXPECT_EQ(core::Utf16Prefix(text, 100), text);
}

// Two names and whether they must compare equal when case is ignored.
struct NameRow
{
    const char* name;
    std::string_view a;
    std::string_view b;
    bool same;
};

class NameTest : public testing::TestWithParam<NameRow>
{
};

TEST_P(NameTest, Compare)
{
    // Checked both ways round, so the comparison must not depend on argument order.
    EXPECT_EQ(core::SameNameIgnoringCase(GetParam().a, GetParam().b), GetParam().same);
    EXPECT_EQ(core::SameNameIgnoringCase(GetParam().b, GetParam().a), GetParam().same);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, NameTest, testing::Values(
    NameRow { "ascii_case", "RedDates", "reddATES", true },
    NameRow { "ascii_differs", "RedDates", "RedDate", false },
    NameRow { "ascii_punctuation_not_folded", "[", "{", false },
    NameRow { "cyrillic_case", "Январь", "яНВАРЬ", true },
    NameRow { "cyrillic_yo", "Ёлка", "ёЛКА", true },
    NameRow { "cyrillic_ukrainian_ghe", "Ґ", "ґ", true },
    NameRow { "ye_is_not_yo", "Е", "ё", false },
    NameRow { "ascii_prefix_then_cyrillic", "Key Я", "KEY я", true },
    NameRow { "kelvin_sign_folds_to_k", "\xE2\x84\xAA", "k", true },
    NameRow { "long_s_folds_to_s", "\xC5\xBF", "S", true },
    NameRow { "final_sigma", "ς", "Σ", true },
    NameRow { "sharp_s_is_not_ss", "ß", "ss", false },
    NameRow { "dotted_capital_i_has_no_simple_fold", "İ", "i", false },
    NameRow { "dotless_i_unfolded", "ı", "I", false },
    NameRow { "deseret_pair", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", true },
    NameRow { "empty", "", "", true },
    NameRow { "empty_and_not", "", "a", false }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(FoldCase, Anchors)
{
    EXPECT_EQ(core::FoldCase(U'A'), U'a');
    EXPECT_EQ(core::FoldCase(U'a'), U'a');
    EXPECT_EQ(core::FoldCase(U'Я'), U'я');
    EXPECT_EQ(core::FoldCase(U'Ё'), U'ё');
    // Uppercase and lowercase alternate here, so the uppercase one folds to the next code point.
    EXPECT_EQ(core::FoldCase(U'\u0100'), U'\u0101'); // every other one in Latin Extended-A
    EXPECT_EQ(core::FoldCase(U'\u0101'), U'\u0101');
    EXPECT_EQ(core::FoldCase(U'µ'), U'μ');
    EXPECT_EQ(core::FoldCase(U'\U00010400'), U'\U00010428');
    // The last code point has no fold and maps to itself.
    EXPECT_EQ(core::FoldCase(U'\U0010FFFF'), U'\U0010FFFF');
    // Every code point folds to one that folds to itself.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const char32_t folded = core::FoldCase(c);
        if (core::FoldCase(folded) != folded)
            ADD_FAILURE() << std::hex << static_cast<unsigned>(c);
    }
}

// What reaches a terminal from a file or an argument: every control shown, nothing lost.
TEST(ShowControls, ControlsAreShownAndTheRestKept)
{
    // Name labels a failure, Text is the input, and Shown is what ShowControls must return.
    struct Row
    {
        std::string_view Name;
        std::string_view Text;
        std::string_view Shown;
    };
    // Covers C0 controls, DEL, C1 controls written as UTF-8, a raw high byte that is not UTF-8,
    // and literal carets that must pass through unchanged.
    constexpr std::array kRows {
        Row { "plain Cyrillic stays", "Рождество Христово", "Рождество Христово" },
        Row { "escape sequence setting the title", "\x1b]0;pwned\x07", "^[]0;pwned^G" },
        Row { "clear screen", "a\x1b[2Jb", "a^[[2Jb" },
        Row { "NUL cuts nothing", std::string_view("x\0y", 3), "x^@y" },
        Row { "tab, line end, carriage return", "\t\n\r", "^I^J^M" },
        Row { "DEL", "\x7f", "^?" },
        Row { "C1 CSI as UTF-8",
            "\xc2\x9b"
            "31m",
            "M-^[31m" },
        Row { "the last C1 and the first character after", "\xc2\x9f\xc2\xa0", "M-^_\u00a0" },
        Row { "a raw CSI byte is no UTF-8",
            "\x9b"
            "2J",
            "\ufffd2J" },
        Row { "carets in the text stay", "^[", "^[" },
        Row { "empty", "", "" },
    };
    // Each failure prints the row's Name, so a broken case is named without an index.
    for (const Row& row : kRows)
        EXPECT_EQ(core::ShowControls(row.Text), row.Shown) << row.Name;
}

TEST(TextColumns, CountsCharactersNotBytes)
{
    // The empty string is zero columns.
    EXPECT_EQ(core::TextColumns(""), 0U);
    // Nine ASCII characters plus four Cyrillic letters make 13 columns, although the Cyrillic
    // letters take two bytes each.
    EXPECT_EQ(core::TextColumns("--export ФАЙЛ"), 13U);
    // The en dash is three bytes in UTF-8 but one column, so the total is 5.
    EXPECT_EQ(core::TextColumns("1–366"), 5U);
}

} // namespace
