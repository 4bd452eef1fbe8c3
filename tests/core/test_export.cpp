// The export's bytes: the files the window's export writes, byte for byte.
#include "Export.h"

#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string_view>

namespace {

using calendar::TReckoning;
using core::ExportLayout;

// Builds the view the export reads, with every mark set and today put on 1 January of the shown
// year; since the expected bytes carry neither, the comparisons also show that marks and the today
// flag do not reach the file.
core::MonthView view(TReckoning reckoning, std::int32_t year, int month)
{
    // Slots are indexed by day number, so 32 slots cover days 1 to 31 directly.
    std::array<core::DayMark, 32> marks {};
    marks.fill(core::DayMark::Blue); // colours are not exported
    return core::MakeMonthView(reckoning, year, month, marks, calendar::TDate { year, 1, 1 });
}

// January 2001 as the example file of the export shows it: Windows-1251, CR LF.
constexpr std::string_view kJanuary2001Vertical = "       \xC3\xEE\xE4 2001\r\n"
                                                  "\r\n"
                                                  "         \xDF\xED\xE2\xE0\xF0\xFC \r\n"
                                                  "\r\n"
                                                  "  \xCF\xED  1  8 15 22 29\r\n"
                                                  "  \xC2\xF2  2  9 16 23 30\r\n"
                                                  "  \xD1\xF0  3 10 17 24 31\r\n"
                                                  "  \xD7\xF2  4 11 18 25  \r\n"
                                                  "  \xCF\xF2  5 12 19 26  \r\n"
                                                  "  \xD1\xE1  6 13 20 27  \r\n"
                                                  "  \xC2\xF1  7 14 21 28  \r\n";

// The horizontal layout puts the weekday names on one line and each week on its own line; January
// 2001 needs five weeks, yet a sixth, blank week line is still written at the end.
constexpr std::string_view kJanuary2001Horizontal
    = "       \xC3\xEE\xE4 2001\r\n"
      "\r\n"
      "          \xDF\xED\xE2\xE0\xF0\xFC \r\n"
      "\r\n"
      "  \xCF\xED \xC2\xF2 \xD1\xF0 \xD7\xF2 \xCF\xF2 \xD1\xE1 \xC2\xF1\r\n"
      "\r\n"
      "   1  2  3  4  5  6  7\r\n"
      "   8  9 10 11 12 13 14\r\n"
      "  15 16 17 18 19 20 21\r\n"
      "  22 23 24 25 26 27 28\r\n"
      "  29 30 31        \r\n"
      "               \r\n";

// Both layouts must match the constants exactly, trailing spaces and CR LF included.
TEST(Export, January2001AsTheExampleFile)
{
    EXPECT_EQ(core::ExportBytes(view(TReckoning::Gregorian, 2001, 1), ExportLayout::Vertical),
        kJanuary2001Vertical);
    EXPECT_EQ(core::ExportBytes(view(TReckoning::Gregorian, 2001, 1), ExportLayout::Horizontal),
        kJanuary2001Horizontal);
}

// ExportLines gives the same lines without CR LF. Vertical is title, blank, month name, blank,
// then seven weekday lines, 11 in all; horizontal adds the names line, a blank and six week lines,
// 12 in all.
TEST(Export, LinesAreUtf8WithoutLineEnds)
{
    const std::vector<std::string> lines
        = core::ExportLines(view(TReckoning::Julian, -44, 3), ExportLayout::Vertical);
    ASSERT_EQ(lines.size(), 11U);
    EXPECT_EQ(lines[0], "       Год -44");
    EXPECT_EQ(lines[2], "         Март ");
    // March -44 of the old style starts on a Wednesday.
    EXPECT_EQ(lines[4], "  Пн     6 13 20 27");
    EXPECT_EQ(
        core::ExportLines(view(TReckoning::Julian, -44, 3), ExportLayout::Horizontal).size(), 12U);
}

struct GoldenRow
{
    std::string_view File; // in tests/data/export, the files the window's export is held to
    TReckoning Reckoning;
    std::int32_t Year;
    int Month;
    ExportLayout Layout;
};

// The golden files cover both layouts of January and February 2001, January 2023, October 1582 of
// the old style laid out vertically, and March -44 of the old style laid out horizontally.
constexpr std::array kGolden {
    GoldenRow { "2001-01-vertical.cal", TReckoning::Gregorian, 2001, 1, ExportLayout::Vertical },
    GoldenRow {
        "2001-01-horizontal.cal", TReckoning::Gregorian, 2001, 1, ExportLayout::Horizontal },
    GoldenRow { "2001-02-vertical.cal", TReckoning::Gregorian, 2001, 2, ExportLayout::Vertical },
    GoldenRow {
        "2001-02-horizontal.cal", TReckoning::Gregorian, 2001, 2, ExportLayout::Horizontal },
    GoldenRow { "2023-01-vertical.cal", TReckoning::Gregorian, 2023, 1, ExportLayout::Vertical },
    GoldenRow {
        "2023-01-horizontal.cal", TReckoning::Gregorian, 2023, 1, ExportLayout::Horizontal },
    GoldenRow {
        "1582-10-julian-vertical.cal", TReckoning::Julian, 1582, 10, ExportLayout::Vertical },
    GoldenRow {
        "-44-03-julian-horizontal.cal", TReckoning::Julian, -44, 3, ExportLayout::Horizontal },
};

TEST(Export, SameBytesAsTheWindowsExport)
{
    for (const GoldenRow& row : kGolden) {
        SCOPED_TRACE(row.File);
        // Binary mode keeps CR LF unchanged when read on Windows, where text mode would turn them
        // into single line feeds.
        std::ifstream file(
            std::string(DALVORIN_TEST_DATA "/export/") + std::string(row.File), std::ios::binary);
        // A missing file stops the test here instead of comparing against an empty string.
        ASSERT_TRUE(file);
        // istreambuf_iterator reads raw characters and skips no whitespace, so the string holds
        // the file's bytes exactly.
        const std::string golden { std::istreambuf_iterator<char>(file), {} };
        EXPECT_EQ(core::ExportBytes(view(row.Reckoning, row.Year, row.Month), row.Layout), golden);
    }
}

} // namespace
