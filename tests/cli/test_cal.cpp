// dalvorin-cal as a user runs it: the file --export writes, the colours on a terminal and none
// elsewhere, and what a bad argument gets. The program runs through the shell; a pseudo
// terminal comes from script(1).
#include "Export.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using calendar::TReckoning;
using core::ExportLayout;

struct Outcome
{
    int Status = -1;
    std::string Out;
    std::string Err;
};

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

class Cal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char name[] = "/tmp/dalvorin-cal-test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs "dalvorin-cal Arguments" in the shell, with Environment before it.
    Outcome run(const std::string& arguments, const std::string& environment = "") const
    {
        const fs::path err = dir_ / "stderr";
        Outcome result = capture("env " + environment + " '" DALVORIN_CAL "' " + arguments + " 2>'"
            + err.string() + "'");
        result.Err = readAll(err);
        return result;
    }

    // The same on a pseudo terminal, which takes standard output and error together.
    Outcome runOnTerminal(const std::string& arguments, const std::string& environment = "") const
    {
        return capture("script -qec \"env " + environment + " TERM=xterm '" DALVORIN_CAL "' "
            + arguments + "\" /dev/null");
    }

    fs::path dir_;

private:
    static Outcome capture(const std::string& command)
    {
        Outcome result;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return result;
        std::array<char, 4096> piece {};
        for (std::size_t n; (n = std::fread(piece.data(), 1, piece.size(), pipe)) > 0;)
            result.Out.append(piece.data(), n);
        const int status = ::pclose(pipe);
        result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
};

std::array<core::DayMark, 32> noMarks()
{
    std::array<core::DayMark, 32> marks {};
    marks.fill(core::DayMark::None);
    return marks;
}

struct ExportRow
{
    std::string_view Arguments;
    TReckoning Reckoning;
    std::int32_t Year;
    int Month;
    ExportLayout Layout;
};

constexpr std::array kExports {
    ExportRow { "1 2001", TReckoning::Gregorian, 2001, 1, ExportLayout::Vertical },
    ExportRow {
        "--horizontal Январь 2001", TReckoning::Gregorian, 2001, 1, ExportLayout::Horizontal },
    ExportRow { "--old-style 10 1582", TReckoning::Julian, 1582, 10, ExportLayout::Vertical },
    ExportRow {
        "--old-style --horizontal март -44", TReckoning::Julian, -44, 3, ExportLayout::Horizontal },
    ExportRow { "-- 1 -32768", TReckoning::Gregorian, -32768, 1, ExportLayout::Vertical },
    ExportRow { "--horizontal 1 2023", TReckoning::Gregorian, 2023, 1, ExportLayout::Horizontal },
    ExportRow { "--old-style 12 32767", TReckoning::Julian, 32767, 12, ExportLayout::Vertical },
};

TEST_F(Cal, ExportWritesTheCoresBytes)
{
    for (const ExportRow& row : kExports) {
        SCOPED_TRACE(row.Arguments);
        const fs::path file = dir_ / "month.cal";
        const Outcome result
            = run("--export '" + file.string() + "' " + std::string(row.Arguments));
        ASSERT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(result.Out, "");
        const core::MonthView view
            = core::MakeMonthView(row.Reckoning, row.Year, row.Month, noMarks(), {});
        EXPECT_EQ(readAll(file), core::ExportBytes(view, row.Layout));
    }
}

// The files the window's export is held to, January 2001 as the example file shows it.
TEST_F(Cal, ExportIsTheWindowsFile)
{
    for (const std::string_view layout : { "vertical", "horizontal" }) {
        const fs::path file = dir_ / "Calendar1.cal";
        const std::string option = layout == "horizontal" ? " --horizontal" : "";
        const Outcome result = run("--export=" + file.string() + option + " 1 2001");
        ASSERT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(readAll(file),
            readAll(
                std::string(DALVORIN_TEST_DATA "/export/2001-01-") + std::string(layout) + ".cal"))
            << layout;
    }
}

TEST_F(Cal, ExportKeepsPermissionsAndFailsWithoutDamage)
{
    const fs::path file = dir_ / "kept.cal";
    std::ofstream(file) << "earlier";
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(run("--export " + file.string() + " 5 2001").Status, 0);
    struct stat info = {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640U);

    // Nobody may write it: refused, whoever runs the test, and left as it was.
    std::ofstream(file, std::ios::trunc) << "earlier";
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    Outcome result = run("--export " + file.string() + " 5 2001");
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err, "Cannot create file " + file.string() + ".\n");
    EXPECT_EQ(readAll(file), "earlier");

    const fs::path nowhere = dir_ / "missing" / "x.cal";
    result = run("--export " + nowhere.string() + " 5 2001");
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err, "Cannot create file " + nowhere.string() + ".\n");
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()),
        2); // kept.cal, stderr
}

TEST_F(Cal, PrintsTheVerticalLayoutPlainWhenPiped)
{
    const core::MonthView view = core::MakeMonthView(TReckoning::Gregorian, 2001, 1, noMarks(), {});
    std::string expected;
    for (const std::string& line : core::ExportLines(view, ExportLayout::Vertical))
        expected += line + '\n';
    const Outcome result = run("1 2001");
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out, expected);
}

TEST_F(Cal, ColoursOnlyOnATerminalThatWantsThem)
{
    // January 2001: Sundays are the 7th, 14th, 21st and 28th.
    const Outcome coloured = runOnTerminal("1 2001");
    ASSERT_EQ(coloured.Status, 0);
    for (const std::string_view sunday : { "7", "14", "21", "28" })
        EXPECT_NE(
            coloured.Out.find("\x1b[91m" + std::string(sunday) + "\x1b[0m"), std::string::npos)
            << sunday;
    EXPECT_EQ(coloured.Out.find("\x1b[91m1\x1b"), std::string::npos); // a Monday

    const Outcome plain = runOnTerminal("1 2001", "NO_COLOR=1");
    ASSERT_EQ(plain.Status, 0);
    EXPECT_NE(plain.Out.find("Январь"), std::string::npos);
    EXPECT_EQ(plain.Out.find('\x1b'), std::string::npos);
}

TEST_F(Cal, MarkedDaysInTheWindowsColoursFromTheSameFile)
{
    // The user's own marks file, in Windows-1251 as the window's files often are: 9 May in
    // fuchsia over red (the later key wins), 12 May in blue, 6 May (a Sunday) in aqua.
    fs::create_directories(dir_ / "dalvorin");
    std::ofstream(dir_ / "dalvorin" / "reddates.ini", std::ios::binary)
        << "[\xCC\xE0\xE9]\r\nRedDates=1,9\r\nBlueDates=12\r\nAquaDates=6\r\n"
           "FuchsiaDates=9\r\n";
    const std::string config = "XDG_CONFIG_HOME='" + dir_.string() + "' XDG_CONFIG_DIRS=/nowhere";
    const Outcome coloured = runOnTerminal("5 2001", config);
    ASSERT_EQ(coloured.Status, 0);
    for (const std::string_view expected :
        { "\x1b[91m1\x1b[0m", "\x1b[95m9\x1b[0m", "\x1b[94m12\x1b[0m", "\x1b[96m6\x1b[0m",
            "\x1b[91m13\x1b[0m" /* an unmarked Sunday */ })
        EXPECT_NE(coloured.Out.find(expected), std::string::npos) << expected;
    EXPECT_EQ(coloured.Out.find("\x1b[91m9\x1b"), std::string::npos);
}

TEST_F(Cal, ListsTheNamedDaysUnderTheMonth)
{
    // January 2025 new style: names from the month section, from the old style (25 December is
    // 7 January) and from Pascha 2024 (5 May) + 250 = 10 January; a day of two names.
    fs::create_directories(dir_ / "dalvorin");
    std::ofstream(dir_ / "dalvorin" / "reddates.ini", std::ios::binary)
        << "[Январь]\nRedDates=1\n1=Новый год\n7=Святки\n"
           "[Декабрь по старому стилю]\nBlueDates=25\n25=Рождество Христово\n"
           "[Пасха]\n+250=Двести пятьдесят дней\n";
    const std::string config = "XDG_CONFIG_HOME='" + dir_.string() + "' XDG_CONFIG_DIRS=/nowhere";
    const Outcome result = run("1 2025", config);
    ASSERT_EQ(result.Status, 0);
    const std::string list = "\n\n1  Новый год\n7  Святки; Рождество Христово\n"
                             "10  Двести пятьдесят дней\n";
    ASSERT_GE(result.Out.size(), list.size());
    EXPECT_EQ(result.Out.substr(result.Out.size() - list.size()), list) << result.Out;
    // The export stays the window's file, without the names.
    EXPECT_EQ(run("--export '" + (dir_ / "m.cal").string() + "' 1 2025", config).Status, 0);
    EXPECT_EQ(readAll(dir_ / "m.cal"),
        core::ExportBytes(core::MakeMonthView(TReckoning::Gregorian, 2025, 1, noMarks(), {}),
            ExportLayout::Vertical));
}

struct BadRow
{
    std::string_view Arguments;
    std::string_view Message;
};

constexpr std::array kBad {
    BadRow { "13", "неверный месяц «13»" },
    BadRow { "1 0", "неверный год «0»" },
    BadRow { "1 32768", "неверный год «32768»" },
    BadRow { "--vertical", "неизвестный параметр «--vertical»" },
    BadRow { "--export", "у параметра «--export» нет значения" },
    BadRow { "1 2001 3", "лишний аргумент «3»" },
};

TEST_F(Cal, BadArgumentsSayWhatIsWrongAndExitWith2)
{
    for (const BadRow& row : kBad) {
        SCOPED_TRACE(row.Arguments);
        const Outcome result = run(std::string(row.Arguments));
        EXPECT_EQ(result.Status, 2);
        EXPECT_EQ(result.Out, "");
        EXPECT_TRUE(result.Err.starts_with("dalvorin-cal: " + std::string(row.Message)))
            << result.Err;
        EXPECT_TRUE(
            result.Err.ends_with("\nИспользование: dalvorin-cal [параметры] [МЕСЯЦ [ГОД]]\n"))
            << result.Err;
    }
    const Outcome help = run("--help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.starts_with("Использование: dalvorin-cal")) << help.Out;
}

} // namespace
