// The command line's words: months, years, options, and what is said when one is wrong.
#include "CommandLine.h"
#include "Text.h"

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Action = core::CommandLine::Action;

// Each extra option has a long name, a value name (empty for a switch that takes no value) and its
// help text.
constexpr std::array kExtras {
    core::ExtraOption { "horizontal", "", "Горизонтальная раскладка." },
    core::ExtraOption { "export", "ФАЙЛ", "Записывает месяц в файл." },
};
// The syntax holds the program name and version used in the help and version texts, the
// description line and the extras above.
const core::CommandLineSyntax kSyntax { "dalvorin-cal", "1.2.3", "Календарь в терминале.",
    kExtras };

// Every test in the first group parses against the same kSyntax.
core::CommandLine parse(std::vector<std::string_view> words)
{
    return core::ParseCommandLine(words, kSyntax);
}

// Month and Year are 0 when a word was not given.
struct GoodRow
{
    std::string_view Name;
    std::vector<std::string_view> Words;
    int Month;
    std::int32_t Year;
    bool OldStyle;
    bool Horizontal;
    std::string_view Export; // "-": not given
};

// For each row, the parse must give Open. When it fails, the message is printed. A switch counts
// as given if its name is a key in Options, and a value option holds its value under its name.
TEST(CommandLine, GoodArguments)
{
    // The typographic minus U+2212 is accepted as a year's sign. An option that takes a value
    // consumes the next word even when that word starts with dashes, and a value after = may
    // itself start with a dash.
    const std::vector<GoodRow> rows {
        { "nothing: this month", {}, 0, 0, false, false, "-" },
        { "month number", { "5" }, 5, 0, false, false, "-" },
        { "month name, any case", { "сЕнТяБрЬ" }, 9, 0, false, false, "-" },
        { "Ё-less name in capitals", { "ФЕВРАЛЬ", "2001" }, 2, 2001, false, false, "-" },
        { "a year before 1 is no option", { "3", "-44" }, 3, -44, false, false, "-" },
        { "the typographic minus", { "3", "\u221244" }, 3, -44, false, false, "-" },
        { "the range's ends", { "1", "-32768" }, 1, -32768, false, false, "-" },
        { "the last year", { "12", "32767" }, 12, 32767, false, false, "-" },
        { "old style anywhere", { "1", "--old-style", "2001" }, 1, 2001, true, false, "-" },
        { "words after --", { "--", "1", "-1" }, 1, -1, false, false, "-" },
        { "extras", { "--horizontal", "--export", "a.cal", "7" }, 7, 0, false, true, "a.cal" },
        { "an extra's value after =", { "--export=-x.cal" }, 0, 0, false, false, "-x.cal" },
        { "a value that looks like an option", { "--export", "--old-style" }, 0, 0, false, false,
            "--old-style" },
    };
    for (const GoodRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const core::CommandLine line = parse(row.Words);
        ASSERT_EQ(line.What, Action::Open) << line.Text;
        EXPECT_EQ(line.Month, row.Month);
        EXPECT_EQ(line.Year, row.Year);
        EXPECT_EQ(line.OldStyle, row.OldStyle);
        EXPECT_EQ(line.Options.contains("horizontal"), row.Horizontal);
        const auto exported = line.Options.find("export");
        // A missing export option is compared as "-", which is the notation the rows use for "not
        // given".
        EXPECT_EQ(exported == line.Options.end() ? std::string("-") : exported->second, row.Export);
    }
}

// BadOption is expected to be true only for an option the syntax does not know. A known option
// used wrongly leaves it false.
struct BadRow
{
    std::string_view Name;
    std::vector<std::string_view> Words;
    std::string_view Message;
    bool BadOption;
};

// Messages are matched by prefix, so only the first rows pin the full explanatory text. "+5" is
// refused as a month, and a year must fit in -32768 to 32767 with 0 excluded, however many digits
// it has.
TEST(CommandLine, BadArgumentsAreNamed)
{
    const std::vector<BadRow> rows {
        { "month 13", { "13" },
            "неверный месяц «13»: нужно число от 1 до 12 или название месяца, "
            "от Январь до Декабрь",
            false },
        { "month 0", { "0" }, "неверный месяц «0»", false },
        { "a month's prefix", { "Янв" }, "неверный месяц «Янв»", false },
        { "a lone minus", { "-" }, "неверный месяц «-»", false },
        { "a month with a sign", { "+5" }, "неверный месяц «+5»", false },
        { "year 0", { "1", "0" },
            "неверный год «0»: нужно число от -32768 до -1 или от 1 до 32767 "
            "(года 0 нет)",
            false },
        { "past the last year", { "1", "32768" }, "неверный год «32768»", false },
        { "before the first year", { "1", "-32769" }, "неверный год «-32769»", false },
        { "a huge year", { "1", "99999999999999999999" }, "неверный год «99999999999999999999»",
            false },
        { "a typographic minus alone", { "1", "\u2212" }, "неверный год «\u2212»", false },
        { "a typographic minus in a month", { "\u22125" }, "неверный месяц «\u22125»", false },
        { "two minus signs", { "1", "\u2212-44" }, "неверный год «\u2212-44»", false },
        { "a year with blanks", { "1", " 2001" }, "неверный год « 2001»", false },
        { "three words", { "1", "2001", "x" },
            "лишний аргумент «x»: можно указать только месяц и год", false },
        { "an unknown option", { "--vertical" }, "неизвестный параметр «--vertical»", true },
        { "an extra with one dash", { "-horizontal" }, "неизвестный параметр «-horizontal»", true },
        { "a value missing", { "--export" }, "у параметра «--export» нет значения: нужен ФАЙЛ",
            false },
        { "a switch with a value", { "--horizontal=yes" },
            "параметр «--horizontal» не принимает значения", false },
        { "a value for a built-in switch", { "--old-style=yes" },
            "параметр «--old-style» не принимает значения", false },
    };
    for (const BadRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const core::CommandLine line = parse(row.Words);
        ASSERT_EQ(line.What, Action::Fail);
        EXPECT_TRUE(line.Text.starts_with(row.Message)) << line.Text;
        EXPECT_EQ(line.BadOption, row.BadOption);
    }
}

TEST(CommandLine, HelpAndVersion)
{
    // --help comes after a bad month here and still gives Help, so a bad word does not stop the
    // help from being shown.
    const core::CommandLine help = parse({ "13", "--help" }); // help wins over a bad month
    ASSERT_EQ(help.What, Action::Help);
    EXPECT_TRUE(help.Text.starts_with("Использование: dalvorin-cal [параметры] [МЕСЯЦ [ГОД]]\n"
                                      "Календарь в терминале.\n"))
        << help.Text;
    // The help must mention every option, the value name of export, and both positional arguments.
    for (const std::string_view option :
        { "--old-style", "--horizontal", "--export ФАЙЛ", "МЕСЯЦ", "ГОД" })
        EXPECT_NE(help.Text.find(option), std::string::npos) << option;
    EXPECT_EQ(parse({ "-?" }).What, Action::Help);

    const core::CommandLine version = parse({ "-v" });
    ASSERT_EQ(version.What, Action::Version);
    // The version text is the program name, a blank, the version and a newline.
    EXPECT_EQ(version.Text, "dalvorin-cal 1.2.3\n");
}

} // namespace

// WindowProgramSyntax builds a syntax named "dalvorin" whose usage shows only --old-style. The
// extra paragraph comes last, after a blank line. The extras that dalvorin-cal has, such as
// --horizontal, are absent.
TEST(CommandLine, WindowProgramSaysItsOwnUsage)
{
    const core::CommandLineSyntax syntax = core::WindowProgramSyntax("1.2.3", "Ещё абзац.");
    const std::vector<std::string_view> words { "--help" };
    const std::string help = core::ParseCommandLine(words, syntax).Text;
    EXPECT_TRUE(help.starts_with("Использование: dalvorin [--old-style] [МЕСЯЦ [ГОД]]\n")) << help;
    EXPECT_TRUE(help.ends_with("\n\nЕщё абзац.\n")) << help;
    EXPECT_EQ(help.find("--horizontal"), std::string::npos) << help;

    const std::vector<std::string_view> bad { "13" };
    const core::CommandLine failed = core::ParseCommandLine(bad, syntax);
    // The failure report is the program name and a colon, then the parse's message, a newline and
    // the usage line.
    EXPECT_EQ(core::CommandLineFailureReport(syntax, failed),
        "dalvorin: " + failed.Text + "\nИспользование: dalvorin [--old-style] [МЕСЯЦ [ГОД]]\n");
}

namespace {

// A program with letters, an optional value and words taken as given, as dalvorin-cal has.
constexpr std::array kLetters {
    core::ExtraOption { "year", "", "Весь год.", 'y' },
    core::ExtraOption { "three", "", "Три месяца.", '3' },
    core::ExtraOption { "after", "N", "Ещё N месяцев после показанных.", 'A' },
    core::ExtraOption { "color", "КОГДА", "Цвета.", 0, true },
    core::ExtraOption { "export", "ФАЙЛ",
        "Записывает месяц в ФАЙЛ, как его записывает окно, в той же кодировке и с теми же "
        "концами строк." },
};
// This syntax is built from the letter options, two empty fields and a set flag, followed by the
// usage's argument part and the arguments' help text. With it, words are left in Words and Month
// and Year stay 0, as the test below checks.
const core::CommandLineSyntax kLettersSyntax { "dalvorin-cal", "1.2.3", "Календарь.", kLetters, {},
    {}, true, "[[МЕСЯЦ] ГОД]", "  ГОД  Год.\n" };

// Given holds the positional words that the parse is expected to leave in order.
struct LetterRow
{
    std::string_view Name;
    std::vector<std::string_view> Words;
    std::map<std::string, std::string, std::less<>> Options;
    std::vector<std::string> Given; // the words left
};

// Because '3' is a letter here, -3 is an option, but other negative numbers such as -44 stay
// words. After --, -3 is a word too. A value can be attached, even a negative one, or can be the
// next word after the last letter of a group. An optional value (color) is taken only after =, so
// "--color 5" leaves 5 as a word. An export value of "-" is kept as given.
TEST(CommandLine, LettersValuesAndWordsAsGiven)
{
    const std::vector<LetterRow> rows {
        { "-3 is an option here", { "-3" }, { { "three", "" } }, {} },
        { "letters together", { "-y3" }, { { "year", "" }, { "three", "" } }, {} },
        { "a value attached", { "-A2" }, { { "after", "2" } }, {} },
        { "a negative value attached", { "-A-6" }, { { "after", "-6" } }, {} },
        { "a negative value apart", { "-A", "-6", "5" }, { { "after", "-6" } }, { "5" } },
        { "the last letter takes the next word", { "-yA", "2" },
            { { "year", "" }, { "after", "2" } }, {} },
        { "an optional value left out", { "--color", "5" }, { { "color", "" } }, { "5" } },
        { "an optional value after =", { "--color=never" }, { { "color", "never" } }, {} },
        { "other negative numbers stay years", { "-44" }, {}, { "-44" } },
        { "-3 after -- is a year", { "--", "1", "-3" }, {}, { "1", "-3" } },
        { "words are not read here", { "2025" }, {}, { "2025" } },
        { "export to standard output", { "--export", "-" }, { { "export", "-" } }, {} },
    };
    for (const LetterRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const core::CommandLine line = core::ParseCommandLine(row.Words, kLettersSyntax);
        ASSERT_EQ(line.What, Action::Open) << line.Text;
        EXPECT_EQ(line.Options, row.Options);
        EXPECT_EQ(line.Words, row.Given);
        EXPECT_EQ(line.Month, 0);
        EXPECT_EQ(line.Year, 0);
    }
}

// An empty value is refused whether it follows = or comes as a separate word. For an unknown
// letter, the whole group is named. Control bytes in a bad word are shown as caret notation.
TEST(CommandLine, BadLettersAndValuesAreNamedSafely)
{
    const std::vector<BadRow> rows {
        { "an empty value after =", { "--export=" },
            "у параметра «--export» пустое значение: нужен ФАЙЛ", false },
        { "an empty value apart", { "--export", "" }, "у параметра «--export» пустое значение",
            false },
        { "an empty optional value", { "--color=" }, "у параметра «--color» пустое значение",
            false },
        { "an unknown letter", { "-x" }, "неизвестный параметр «-x»", true },
        { "an unknown letter among known ones", { "-yx" }, "неизвестный параметр «-yx»", true },
        { "a letter without its value", { "-A" }, "у параметра «-A» нет значения: нужен N", false },
        { "a switch given a value", { "--three=1" }, "параметр «--three» не принимает значения",
            false },
        { "an escape sequence is said visibly", { "--\x1b]0;title\x07" },
            "неизвестный параметр «--^[]0;title^G»", true },
    };
    for (const BadRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const core::CommandLine line = core::ParseCommandLine(row.Words, kLettersSyntax);
        ASSERT_EQ(line.What, Action::Fail);
        EXPECT_TRUE(line.Text.starts_with(row.Message)) << line.Text;
        // The echoed message must contain no raw escape byte, whatever the word held.
        EXPECT_EQ(line.Text.find('\x1b'), std::string::npos);
        EXPECT_EQ(line.BadOption, row.BadOption);
    }
}

// Every option's text starts in one column, counted in characters, and no line passes 79.
TEST(CommandLine, HelpStandsInColumns)
{
    const std::vector<std::string_view> words { "--help" };
    const std::string help = core::ParseCommandLine(words, kLettersSyntax).Text;
    EXPECT_TRUE(help.starts_with("Использование: dalvorin-cal [параметры] [[МЕСЯЦ] ГОД]\n"));
    EXPECT_NE(help.find("  -A, --after N"), std::string::npos) << help;
    EXPECT_NE(help.find("      --color[=КОГДА]"), std::string::npos) << help;
    const std::size_t options = help.find("Параметры:\n") + std::string_view("Параметры:\n").size();
    const std::size_t end = help.find("\n\n", options);
    std::size_t column = 0;
    for (std::size_t from = options; from < end;) {
        const std::size_t lineEnd = help.find('\n', from);
        const std::string line = help.substr(from, lineEnd - from);
        from = lineEnd + 1;
        // TextColumns counts characters, not bytes, so Cyrillic value names are measured as they
        // show.
        EXPECT_LE(core::TextColumns(line), 79U) << line;
        // The text after the option and two blanks or more; a continuation line starts there.
        const std::size_t start = line.find_first_not_of(' ');
        // On an option line, the text starts at the first non-blank after the first run of two
        // blanks following the option. A continuation line has no dash and starts at its first
        // non-blank.
        const std::size_t text
            = line[start] == '-' ? line.find_first_not_of(' ', line.find("  ", start)) : start;
        const std::size_t at = core::TextColumns(std::string_view(line).substr(0, text));
        // The first line fixes the column, and every later line must match it.
        if (column == 0)
            column = at;
        EXPECT_EQ(at, column) << line;
    }
    // The widest option, "    --color[=КОГДА]", after two blanks and before two more.
    EXPECT_EQ(column, 2 + core::TextColumns("    --color[=КОГДА]") + 2) << help;
    EXPECT_NE(help.find("\nАргументы:\n  ГОД  Год.\n"), std::string::npos) << help;
}

} // namespace
