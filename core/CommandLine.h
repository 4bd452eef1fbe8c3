// The command line's words, shared by every front-end: [--old-style] [MONTH [YEAR]], help and
// version, plus the options a front-end adds of its own (dalvorin-cal: --horizontal,
// --export FILE). A word that is a negative number ("-44") is a year, not an option, and so is
// every word after "--". The texts of help and of every failure are Russian.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// An option a front-end adds: "--Name", or "--Name VALUE" / "--Name=VALUE" when it takes one;
// with a Short letter also "-x", "-x VALUE" or "-xVALUE", and letters of switches together
// ("-3wj"). A value is never empty. An optional value is given with "=" only ("--color",
// "--color=never"), so that the word after the option stays a word.
struct ExtraOption
{
    std::string_view Name; // without the dashes
    std::string_view ValueName; // empty: a switch without a value
    std::string_view Help;
    char Short = 0; // 0: no short form
    bool ValueOptional = false;
};

// Who is asking: the program's name for the usage line and the version, and its options.
struct CommandLineSyntax
{
    std::string_view Program; // "dalvorin-cal"
    std::string_view Version; // "0.1.0"
    std::string_view Description; // one line under the usage
    std::span<const ExtraOption> Extras;
    std::string_view Notes = {}; // a paragraph at the end of the help, when not empty
    std::string_view Title = {}; // the name the version is given with; Program when empty
    // A program whose words mean more than [MONTH [YEAR]] takes them as given (CommandLine::
    // Words) and says in Usage and WordsHelp what they are; the others have them read here.
    bool WordsAsGiven = false;
    std::string_view Usage = {}; // the words of the usage line, "[[МЕСЯЦ] ГОД]"
    std::string_view WordsHelp = {}; // the help's "Аргументы:" lines, each ending in "\n"
};

// The window program's syntax, the same on every platform: dalvorin [--old-style] [MONTH [YEAR]].
CommandLineSyntax WindowProgramSyntax(std::string_view Version, std::string_view Notes = {});

struct CommandLine
{
    enum class Action {
        Open, // show the month
        Help, // print Text to standard output, exit 0
        Version, // the same
        Fail, // print Text to standard error, exit CommandLineFailure
    };

    Action What = Action::Open;
    int Month = 0; // 1..12; 0: this month
    std::int32_t Year = 0; // -32768..-1, 1..32767; 0: this year
    bool OldStyle = false; // the Julian reckoning
    std::map<std::string, std::string, std::less<>> Options; // the extras given, by name
    // The help or the version, to print as they stand; or what is wrong, naming the bad word, in
    // one line without a line end, starting in lower case (CommandLineFailureReport).
    std::string Text;
    bool BadOption = false; // Fail: an option nobody here knows (a front-end may know it)
    std::vector<std::string> Words; // with Syntax.WordsAsGiven: the words that are no option
};

// The exit status of a command line that fails.
inline constexpr int CommandLineFailure = 2;

// The month (1..12) a word names: its number or its name, Январь to Декабрь in any letter
// case; 0 for none.
int MonthOfWord(std::string_view Word);
// Whether c is a minus sign before a year: the ASCII hyphen-minus, or the typographic minus
// U+2212, which Dalvorin itself writes in a year (the year box's tooltip) and a user may copy.
bool IsMinusSign(char32_t c);

// The year a word names: ASCII digits with an optional leading minus sign (IsMinusSign), in
// -32768..-1 or 1..32767; 0 for none.
std::int32_t YearOfWord(std::string_view Word);

// The word quoted as every failure quotes it, «word», its control characters shown visibly
// (ShowControls): a bad argument is said back without reaching the terminal as an escape.
std::string QuotedWord(std::string_view Word);

// Arguments are the words after the program's name, UTF-8.
CommandLine ParseCommandLine(
    std::span<const std::string_view> Arguments, const CommandLineSyntax& Syntax);

// The help text of Syntax.
std::string CommandLineHelp(const CommandLineSyntax& Syntax);

// The usage line: "Использование: dalvorin [--old-style] [МЕСЯЦ [ГОД]]", or with "[параметры]"
// for a program with options of its own.
std::string CommandLineUsage(const CommandLineSyntax& Syntax);

// What a program prints for a Line that failed: its name and what is wrong, then the usage
// line.
std::string CommandLineFailureReport(const CommandLineSyntax& Syntax, const CommandLine& Line);

} // namespace core
