// dalvorin-cal as a user runs it: the page for each option, the file --export writes, the
// colours on a terminal and none elsewhere, the named days, what a bad argument gets, and that no
// escape sequence from a marks file or an argument reaches the terminal. The program runs through
// the shell; a pseudo terminal comes from script(1).
#include "CalendarPage.h"
#include "Export.h"

#include <algorithm>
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

TEST_F(Cal, PrintsTheCoresPagePlainWhenPiped)
{
    for (const TReckoning reckoning : { TReckoning::Gregorian, TReckoning::Julian }) {
        const std::vector<core::MonthView> view { core::MakeMonthView(
            reckoning, 2001, 1, noMarks(), {}) };
        std::string expected;
        for (const std::string& line : core::PageLines(view, {}, nullptr))
            expected += line + '\n';
        const bool old = reckoning == TReckoning::Julian;
        const Outcome result = run(old ? "--old-style 1 2001" : "1 2001");
        EXPECT_EQ(result.Status, 0);
        EXPECT_EQ(result.Out, expected);
        // The header says which style is shown.
        EXPECT_TRUE(result.Out.starts_with(
            old ? "Год 2001 по старому стилю\n" : "Год 2001 по новому стилю\n"))
            << result.Out;
    }
}

struct PageRow
{
    std::string_view Arguments;
    std::vector<std::string_view> Present; // lines or pieces of the output, in this order
    std::vector<std::string_view> Absent;
};

// Each option as a user of cal types it; today is pinned with -H where it matters.
TEST_F(Cal, EachOptionShowsItsPage)
{
    const std::vector<PageRow> rows {
        { "2025",
            { "Год 2025 по новому стилю\n", "Январь", "Февраль", "Март\n", "Апрель", "Май",
                "Июнь\n", "Июль", "Август", "Сентябрь\n", "Октябрь", "Ноябрь", "Декабрь\n" },
            { "Год 2025\n" } },
        { "-y -H 2025-03-01", { "Год 2025 по новому стилю\n", "Январь", "Декабрь\n" }, {} },
        { "-y 12", { "Год 12 по новому стилю\n", "Декабрь\n" }, {} },
        { "-3 -H 2025-01-15", { "Годы 2024–2025", "Декабрь 2024", "Январь 2025", "Февраль 2025" },
            { "Ноябрь", "Март" } },
        { "-B 1 -A 1 2 2025", { "Год 2025", "Январь", "Февраль", "Март\n" },
            { "Декабрь", "Апрель" } },
        { "-A 2 -B -1 -3 1 2025", { "Январь", "Февраль", "Март", "Апрель" }, { "Декабрь", "Май" } },
        { "-w 2 2021", { "\n  Пн  1  8 15 22\n", "\n Нед  5  6  7  8\n" }, {} },
        { "--old-style -w 1 2025",
            { "Год 2025 по старому стилю, номера недель по новому\n", "\n Нед  3  4  5  6  7\n" },
            {} },
        { "-j 2 2021", { "\n  Пн  32  39  46  53\n" }, { "\n  Пн  1" } },
        { "--horizontal -jw 2 2021",
            { "\n  Нед  Пн  Вт  Ср  Чт  Пт  Сб  Вс\n", "\n    5  32  33  34  35  36  37  38\n" },
            {} },
        { "--easter 2025",
            { "Год   Пасха по старому стилю  Пасха по новому стилю  Пасха западная (по новому "
              "стилю)\n2025  7 апреля                20 апреля              20 апреля\n" },
            { "2024", "2026" } },
        { "--easter 2024 2026", { "\n2024  22 апреля", "\n2025  7 апреля", "\n2026  30 марта" },
            { "2027" } },
        { "-- 1 -3", { "Год -3 по новому стилю\n", "Январь\n" }, {} },
    };
    for (const PageRow& row : rows) {
        SCOPED_TRACE(row.Arguments);
        const Outcome result = run(std::string(row.Arguments));
        ASSERT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(result.Err, "");
        std::size_t at = 0;
        for (const std::string_view piece : row.Present) {
            at = result.Out.find(piece, at);
            ASSERT_NE(at, std::string::npos) << piece << "\n" << result.Out;
        }
        for (const std::string_view piece : row.Absent)
            EXPECT_EQ(result.Out.find(piece), std::string::npos) << piece << "\n" << result.Out;
    }
}

TEST_F(Cal, ColourOnDemandAndTheChosenToday)
{
    // Piped, yet asked for: 15 January 2025 (a Wednesday) in reverse video, Sundays red.
    const Outcome always = run("--color=always -H 2025-01-15 1 2025");
    ASSERT_EQ(always.Status, 0) << always.Err;
    EXPECT_NE(always.Out.find("\x1b[7m15\x1b[0m"), std::string::npos) << always.Out;
    EXPECT_NE(always.Out.find("\x1b[91m5\x1b[0m"), std::string::npos) << always.Out;
    // -H names a date of the style shown: 2 January old style.
    const Outcome old = run("--color --old-style -H 2025-01-02 1 2025");
    EXPECT_NE(old.Out.find("\x1b[7m2\x1b[0m"), std::string::npos) << old.Out;
    // Never, even on a terminal.
    const Outcome never = runOnTerminal("--color=never 1 2025");
    ASSERT_EQ(never.Status, 0);
    EXPECT_NE(never.Out.find("Январь"), std::string::npos);
    EXPECT_EQ(never.Out.find('\x1b'), std::string::npos);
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

TEST_F(Cal, ListsTheNamedDaysUnderTheMonthInColumns)
{
    // January 2025 new style: names from the month section, from the old style (25 December is
    // 7 January, said beside it) and from Pascha 2024 (5 May) + 250 = 10 January; a day of two
    // names.
    fs::create_directories(dir_ / "dalvorin");
    std::ofstream(dir_ / "dalvorin" / "reddates.ini", std::ios::binary)
        << "[Январь]\nRedDates=1\n1=Новый год\n7=Святки\n"
           "[Декабрь по старому стилю]\nBlueDates=25\n25=Рождество Христово\n"
           "[Пасха]\n+250=Двести пятьдесят дней\n";
    const std::string config = "XDG_CONFIG_HOME='" + dir_.string() + "' XDG_CONFIG_DIRS=/nowhere";
    const Outcome result = run("1 2025", config);
    ASSERT_EQ(result.Status, 0);
    const std::string list
        = "\n\n 1 января  Ср  Новый год\n"
          " 7 января  Вт  Святки; Рождество Христово  25 декабря 2024 г. ст. ст.\n"
          "10 января  Пт  Двести пятьдесят дней       28 декабря 2024 г. ст. ст.\n";
    EXPECT_TRUE(result.Out.ends_with(list)) << result.Out;
    // The marked day's date in its colour, on demand.
    EXPECT_NE(run("--color=always 1 2025", config).Out.find("\n \x1b[91m1 января\x1b[0m  Ср"),
        std::string::npos);
    // A year lists the year's named days in order.
    const Outcome year = run("2025", config);
    ASSERT_EQ(year.Status, 0);
    EXPECT_NE(year.Out.find("\n\n 1 января   Ср  Новый год\n 7 января   Вт"), std::string::npos)
        << year.Out;
    EXPECT_TRUE(
        year.Out.ends_with("\n10 января   Пт  Двести пятьдесят дней       28 декабря 2024 г. "
                           "ст. ст.\n26 декабря  Пт  Двести пятьдесят дней       13 "
                           "декабря ст. ст.\n"))
        << year.Out;
    // The export stays the window's file, without the names.
    EXPECT_EQ(run("--export '" + (dir_ / "m.cal").string() + "' 1 2025", config).Status, 0);
    EXPECT_EQ(readAll(dir_ / "m.cal"),
        core::ExportBytes(core::MakeMonthView(TReckoning::Gregorian, 2025, 1, noMarks(), {}),
            ExportLayout::Vertical));
}

// Nothing a marks file or an argument holds reaches the terminal as a control: an escape
// sequence is shown as text, a NUL cuts nothing, and the exit status stays honest.
TEST_F(Cal, ControlsFromFilesAndArgumentsAreShownNotObeyed)
{
    fs::create_directories(dir_ / "dalvorin");
    static constexpr char kFile[] = "[Январь]\nRedDates=9\n9=Плохое\x1b]0;pwned\x07имя\0после NUL\n"
                                    "10=Стёр\x1b[2Jэкран\n";
    std::ofstream(dir_ / "dalvorin" / "reddates.ini", std::ios::binary)
        << std::string(kFile, sizeof kFile - 1);
    const std::string config = "XDG_CONFIG_HOME='" + dir_.string() + "' XDG_CONFIG_DIRS=/nowhere";
    for (const bool terminal : { false, true }) {
        SCOPED_TRACE(terminal ? "on a terminal" : "piped");
        const Outcome result = terminal ? runOnTerminal("1 2025", config) : run("1 2025", config);
        EXPECT_EQ(result.Status, 0);
        EXPECT_NE(result.Out.find("Плохое^[]0;pwned^Gимя^@после NUL"), std::string::npos)
            << result.Out;
        EXPECT_NE(result.Out.find("Стёр^[[2Jэкран"), std::string::npos) << result.Out;
        // The only escapes are the program's own colours: ESC, "[", digits, ";" and "m".
        for (std::size_t at = result.Out.find('\x1b'); at != std::string::npos;
             at = result.Out.find('\x1b', at + 1)) {
            const std::size_t end = result.Out.find_first_not_of("0123456789;", at + 2);
            EXPECT_EQ(result.Out.substr(at + 1, 1) + result.Out.substr(end, 1), "[m")
                << result.Out.substr(at, 12);
        }
        EXPECT_EQ(result.Out.find('\a'), std::string::npos);
        EXPECT_EQ(result.Out.find('\0'), std::string::npos);
    }

    // A bad argument and a bad export name are said back visibly.
    const Outcome bad = run("'\x1b]0;pwned\x07'");
    EXPECT_EQ(bad.Status, 2);
    EXPECT_NE(bad.Err.find("«^[]0;pwned^G»"), std::string::npos) << bad.Err;
    const std::string nowhere = (dir_ / "missing" / "\x1b[2J.cal").string();
    const Outcome unwritable = run("--export '" + nowhere + "' 1 2025");
    EXPECT_EQ(unwritable.Status, 1);
    EXPECT_EQ(
        unwritable.Err, "Cannot create file " + (dir_ / "missing").string() + "/^[[2J.cal.\n");
    for (const Outcome* result : { &bad, &unwritable })
        EXPECT_EQ((result->Out + result->Err).find('\x1b'), std::string::npos);

    // Output that cannot be written is a failure, said on standard error.
    const Outcome full = run("1 2025 >/dev/full", config);
    EXPECT_EQ(full.Status, 1);
    EXPECT_NE(full.Err.find("не удалось вывести"), std::string::npos) << full.Err;
}

TEST_F(Cal, ExportsToStandardOutput)
{
    const fs::path file = dir_ / "m.cal";
    ASSERT_EQ(run("--export '" + file.string() + "' --horizontal 5 1945").Status, 0);
    const Outcome result = run("--export - --horizontal 5 1945");
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out, readAll(file));
    // No file named "-" (removed should one be made, so that it fails only once).
    EXPECT_FALSE(fs::remove("-"));
}

struct BadRow
{
    std::string_view Arguments;
    std::string_view Message;
};

constexpr std::array kBad {
    BadRow { "13 2025", "неверный месяц «13»" },
    BadRow { "Мартобря", "неверный месяц или год «Мартобря»" },
    BadRow { "1 0", "неверный год «0»" },
    BadRow { "1 32768", "неверный год «32768»" },
    BadRow { "--vertical", "неизвестный параметр «--vertical»" },
    BadRow { "--export", "у параметра «--export» нет значения" },
    BadRow { "--export= 1 2025", "у параметра «--export» пустое значение: нужен ФАЙЛ" },
    BadRow { "--export - 2025", "«--export» записывает один месяц" },
    BadRow { "--export - -3", "«--export» записывает один месяц" },
    BadRow { "1 2001 3", "лишний аргумент «3»" },
    BadRow { "-A x", "неверное число месяцев «x»" },
    BadRow { "-A 1 12 32767", "месяцы выходят за пределы календаря" },
    BadRow { "-H 2025-02-29", "неверная дата «2025-02-29»" },
    BadRow { "--color=maybe", "неверное значение «maybe» параметра «--color»" },
    BadRow { "--easter 2030 2020", "последний год 2020 раньше первого" },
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
            result.Err.ends_with("\nИспользование: dalvorin-cal [параметры] [[МЕСЯЦ] ГОД]\n"))
            << result.Err;
    }
    const Outcome help = run("--help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.starts_with("Использование: dalvorin-cal")) << help.Out;
}

// Every option the help names is in the manual page, with its letter where it has one.
TEST_F(Cal, TheManualPageNamesEveryOptionOfTheHelp)
{
    const Outcome help = run("--help");
    ASSERT_EQ(help.Status, 0);
    const std::string manual = readAll(DALVORIN_TEST_DATA "/../../data/dalvorin-cal.1");
    ASSERT_FALSE(manual.empty());
    const auto roff = [](std::string option) {
        std::string escaped;
        for (const char c : option)
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        return escaped;
    };
    std::vector<std::string> seen;
    const std::size_t first = help.Out.find("Параметры:\n");
    const std::size_t last = help.Out.find("\n\n", first);
    for (std::size_t at = help.Out.find('\n', first); at < last; at = help.Out.find('\n', at + 1)) {
        const std::size_t start = help.Out.find_first_not_of(' ', at + 1);
        if (help.Out[start] != '-')
            continue; // a description's second line
        const std::string left = help.Out.substr(start, help.Out.find("  ", start) - start);
        // "-A, --after N", "--color[=КОГДА]": each word that starts with a dash.
        for (std::size_t from = 0; from < left.size();) {
            const std::size_t end = std::min(left.find_first_of(" ,[", from), left.size());
            const std::string option = left.substr(from, end - from);
            if (option.starts_with('-')) {
                seen.push_back(option);
                EXPECT_NE(manual.find(roff(option)), std::string::npos) << option;
            }
            from = std::min(left.find('-', end), left.size());
        }
    }
    // The reading above found the options of both indents.
    for (const std::string_view option : { "-h", "--old-style", "-A", "--color", "--export" })
        EXPECT_NE(std::find(seen.begin(), seen.end(), option), seen.end()) << option;
}

} // namespace
