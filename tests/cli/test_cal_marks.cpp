// dalvorin-cal marking days as a user runs it: --mark, --unmark and --marks-files over the
// layers of a system's file and the user's own, what a bad day or colour gets, the export
// through a link, and two programs marking at once with nothing lost.
#include "core/Marks.h"
#include "core/MarksStore.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Outcome
{
    int Status = -1;
    std::string Out;
    std::string Err;
};

// A file that cannot be opened reads as an empty string, so marksOf sees an empty user layer
// before the first mark is written.
std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

class CalMarks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer of name;
        // on success name holds the created folder's path.
        std::string name = (fs::temp_directory_path() / "dalvorin-cal-marks-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir_ = name;
        fs::create_directories(dir_ / "system" / "dalvorin");
        // The system layer starts with May's days 1 and 9 red, so the tests can see the user's
        // layer override and remove inherited marks.
        std::ofstream(system(), std::ios::binary) << "[Май]\nRedDates=1,9\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path system() const { return dir_ / "system" / "dalvorin" / "reddates.ini"; }
    fs::path user() const { return dir_ / "home" / "dalvorin" / "reddates.ini"; }
    std::string environment() const
    {
        // The paths are single-quoted because this text is pasted into a shell command line; the
        // two variables point the program at the test's own system and home folders.
        return "XDG_CONFIG_HOME='" + (dir_ / "home").string() + "' XDG_CONFIG_DIRS='"
            + (dir_ / "system").string() + "'";
    }

    // Runs "dalvorin-cal Arguments" in the shell with the test's folders.
    Outcome run(const std::string& arguments) const
    {
        const fs::path err = dir_ / "stderr";
        Outcome result;
        // Standard error goes to a file rather than a second pipe, so only standard output has to
        // be drained here.
        FILE* pipe = ::popen(("env " + environment() + " '" DALVORIN_CAL "' " + arguments + " 2>'"
                                 + err.string() + "'")
                                 .c_str(),
            "r");
        if (!pipe)
            return result;
        std::array<char, 4096> piece {};
        for (std::size_t n; (n = std::fread(piece.data(), 1, piece.size(), pipe)) > 0;)
            result.Out.append(piece.data(), n);
        const int status = ::pclose(pipe);
        // A run that ends by a signal, or a failed popen, leaves Status at -1.
        result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.Err = readAll(err);
        return result;
    }

    // The marks of month's section as the layers give them.
    std::array<core::DayMark, 32> marksOf(std::string_view section) const
    {
        const std::string low = readAll(system());
        const std::string high = readAll(user());
        // The system text comes first and the user's second, so the user's keys override the
        // system's.
        return core::MonthMarks(core::MergeMarksLayers({ low, high }), section);
    }

    fs::path dir_;
};

TEST_F(CalMarks, MarkAndUnmarkGoToTheUsersOwnFileOnlyTheChangedKeys)
{
    // "5" and "май" name the same month, and colour names match in any letter case. After these
    // runs, day 9 drops out of the inherited red list, leaving RedDates=1. A second unmark of the
    // same day still exits 0.
    EXPECT_EQ(run("--mark 12 СИНИЙ 5 2025").Status, 0);
    EXPECT_EQ(run("--mark 13 зеленый май 2025").Status, 0);
    EXPECT_EQ(run("--unmark 9 5 2025").Status, 0);
    EXPECT_EQ(run("--unmark 9 5 2025").Status, 0) << "already so";
    const auto marks = marksOf("Май");
    EXPECT_EQ(marks[1], core::DayMark::Red);
    EXPECT_EQ(marks[9], core::DayMark::None);
    EXPECT_EQ(marks[12], core::DayMark::Blue);
    EXPECT_EQ(marks[13], core::DayMark::Lime);
    EXPECT_EQ(readAll(system()), "[Май]\nRedDates=1,9\n");
    const std::string own = readAll(user());
    // Only the ending is checked, and it must hold just the May section's changed keys in this
    // order.
    EXPECT_TRUE(own.ends_with("\n[Май]\nBlueDates=12\nLimeDates=13\nRedDates=1\n")) << own;

    const Outcome files = run("--marks-files");
    EXPECT_EQ(files.Status, 0);
    // The read files are listed lowest layer first, followed by the file that marks are written
    // to.
    EXPECT_EQ(files.Out,
        "читается: " + system().string() + "\nчитается: " + user().string()
            + "\nотметка: " + user().string() + "\n");
}

TEST_F(CalMarks, AnOldStyleDayIsMarkedInTheShownReckoning)
{
    // 25 December of the old style is 7 January 2025 of the new.
    ASSERT_EQ(run("--old-style --mark 25 красный 12 2024").Status, 0);
    // The mark goes to the December section at the shown day 25, not to January 7.
    EXPECT_EQ(marksOf("Декабрь")[25], core::DayMark::Red);
}

struct BadRow
{
    const char* Arguments;
    const char* Message;
};

TEST_F(CalMarks, BadDayOrColourExitsWith2AndWritesNothing)
{
    // 31 fails because June has 30 days. A month number where the colour belongs counts as a
    // missing colour.
    for (const BadRow row : { BadRow { "--mark 31 красный 6 2025", "неверный день «31»" },
             BadRow { "--mark 3 чёрный", "неверный цвет «чёрный»" },
             BadRow { "--mark 3 5 2025", "у параметра «--mark» нет цвета" },
             BadRow { "--mark 3", "у параметра «--mark» нет цвета" },
             BadRow { "--unmark x", "неверный день «x»" },
             BadRow {
                 "--mark 3 красный --unmark 4", "можно указать либо --mark, либо --unmark" } }) {
        SCOPED_TRACE(row.Arguments);
        const Outcome result = run(row.Arguments);
        EXPECT_EQ(result.Status, 2);
        // Each message is prefixed with the program's name.
        EXPECT_TRUE(result.Err.starts_with("dalvorin-cal: " + std::string(row.Message)))
            << result.Err;
    }
    // No failed run may have created the user's file.
    EXPECT_FALSE(fs::exists(user()));
}

TEST_F(CalMarks, AFileThatCannotBeWrittenExitsWith1AndSaysWhy)
{
    // A folder standing at the file's path makes the write fail with exit 1 and a message naming
    // the path.
    fs::create_directories(user()); // a folder where the user's file goes
    const Outcome result = run("--mark 12 синий 5 2025");
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err, "На месте файла " + user().string() + " папка: день не отмечен.\n");
}

TEST_F(CalMarks, TheExportIsWrittenThroughALinkToTheUsersOwnFile)
{
    fs::create_directories(dir_ / "keep");
    std::ofstream(dir_ / "keep" / "may.cal") << "earlier";
    fs::create_symlink(dir_ / "keep" / "may.cal", dir_ / "may.cal");
    // The export follows the link and overwrites its target, and the link itself stays a link.
    ASSERT_EQ(run("--export '" + (dir_ / "may.cal").string() + "' 5 2025").Status, 0);
    EXPECT_TRUE(fs::is_symlink(dir_ / "may.cal"));
    EXPECT_NE(readAll(dir_ / "keep" / "may.cal"), "earlier");

    fs::create_symlink(dir_ / "nowhere.cal", dir_ / "dangling.cal");
    // A link to nothing makes the export fail, and the missing target is not created.
    const Outcome dangling = run("--export '" + (dir_ / "dangling.cal").string() + "' 5 2025");
    EXPECT_EQ(dangling.Status, 1);
    EXPECT_FALSE(fs::exists(dir_ / "nowhere.cal"));
}

// Two programs marking 25 days each at the same moment: every one of the 50 marks stays. (A
// hundred each, in two processes of the file layer's own test, tests/files.)
TEST_F(CalMarks, TwoProgramsMarkingAtOnceLoseNothing)
{
    const std::string cal = "env " + environment() + " '" DALVORIN_CAL "'";
    // Odd days red from one, even days blue from the other, in the same sections.
    const auto loop = [&](int first, const char* colour) {
        // One loop marks days 1, 3, 5, 7, 9 and the other days 2 to 10 in steps of two, each in
        // months 1 to 5 of 2026. The "|| exit 1" ends that loop's subshell at the first failing
        // run.
        return "for m in 1 2 3 4 5; do for d in $(seq " + std::to_string(first) + " 2 10); do "
            + cal + " --mark $d " + colour + " $m 2026 || exit 1; done; done";
    };
    const fs::path script = dir_ / "both.sh";
    std::ofstream(script) << "(" << loop(1, "красный") << ") & a=$!\n(" << loop(2, "синий")
                          << ") & b=$!\nwait $a && wait $b\n";
    // The script exits 0 only when both waits report success, that is, when every run of both
    // loops succeeded.
    ASSERT_EQ(std::system(("sh '" + script.string() + "'").c_str()), 0);
    static constexpr std::array<const char*, 5> kMonths { "Январь", "Февраль", "Март", "Апрель",
        "Май" };
    int kept = 0;
    for (const char* month : kMonths) {
        const auto marks = marksOf(month);
        for (int day = 1; day <= 10; ++day)
            kept += marks[static_cast<std::size_t>(day)]
                == (day % 2 ? core::DayMark::Red : core::DayMark::Blue);
    }
    EXPECT_EQ(kept, 50);
}

} // namespace
