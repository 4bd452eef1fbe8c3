/*
 * Turns the argument words of a front-end into a CommandLine. ParseCommandLine sorts each argument
 * into a word or an option and stops at the first bad option through failure. Only after the whole
 * scan does it give help precedence over version, and then read the first two words with
 * MonthOfWord and YearOfWord. The help, usage and failure texts are all built from the same
 * CommandLineSyntax; the usage line picks its options part by whether Extras is empty. Month names
 * are matched after lowerCase folds both the word and each entry of MonthNames.
 */
#include "CommandLine.h"

#include "MonthView.h"
#include "Text.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace core {

namespace {

// Only ASCII digits: a locale's digits or a Unicode minus sign are no number here.
bool isDigits(std::string_view word)
{
    // An empty word is not digits, so "" is neither a month number nor a year.
    return !word.empty()
        && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isNegativeNumber(std::string_view word)
{
    // At least one digit must follow the minus, so "-" alone and "--" are not numbers; only the
    // ASCII hyphen counts as a minus here.
    return word.size() > 1 && word.front() == '-' && isDigits(word.substr(1));
}

// Word in lower case for the letters a month's name can hold: ASCII and the Russian alphabet
// (А..Я and Ё, two bytes each in UTF-8). Other bytes stay as they are.
std::string lowerCase(std::string_view word)
{
    std::string lower(word);
    for (std::size_t i = 0; i < lower.size(); ++i) {
        // Viewed as unsigned so the comparisons with 0x90 and above hold whether plain char is
        // signed or not.
        auto& b = reinterpret_cast<unsigned char&>(lower[i]);
        if (b >= 'A' && b <= 'Z') {
            b = static_cast<unsigned char>(b + 0x20);
        } else if ((b == 0xD0) && i + 1 < lower.size()) {
            auto& next = reinterpret_cast<unsigned char&>(lower[i + 1]);
            if (next >= 0x90 && next <= 0x9F) { // А..П -> а..п
                next = static_cast<unsigned char>(next + 0x20);
            } else if (next >= 0xA0 && next <= 0xAF) { // Р..Я -> р..я
                // The lower case of Р..Я lives under lead byte 0xD1, so both bytes change: Р, D0
                // A0, becomes р, D1 80.
                b = 0xD1;
                next = static_cast<unsigned char>(next - 0x20);
            } else if (next == 0x81) { // Ё -> ё
                b = 0xD1;
                next = 0x91;
            }
            // The pair is handled whole, so its second byte is never examined again as a lead
            // byte.
            ++i;
        }
    }
    return lower;
}

// All other fields keep their defaults, so options gathered before the failure are dropped;
// badOption marks an option unknown here, which a front-end may still recognise itself.
CommandLine failure(std::string text, bool badOption = false)
{
    CommandLine line;
    line.What = CommandLine::Action::Fail;
    line.Text = std::move(text);
    line.BadOption = badOption;
    return line;
}

std::string quoted(std::string_view word)
{
    return "«" + std::string(word) + "»";
}

} // namespace

int MonthOfWord(std::string_view Word)
{
    // "007" reads as 7. "0" and "13" give 0, and so does a digit string too long for an int,
    // because from_chars then reports an error.
    if (isDigits(Word)) {
        int number = 0;
        const auto [end, error] = std::from_chars(Word.data(), Word.data() + Word.size(), number);
        return error == std::errc() && end == Word.data() + Word.size() && number >= 1
                && number <= 12
            ? number
            : 0;
    }
    const std::string lower = lowerCase(Word);
    // Entry k of MonthNames is month k+1. A word that matches no folded name, such as one in
    // another script, gives 0.
    for (std::size_t k = 0; k < MonthNames.size(); ++k) {
        if (lower == lowerCase(MonthNames[k]))
            return static_cast<int>(k) + 1;
    }
    return 0;
}

std::int32_t YearOfWord(std::string_view Word)
{
    // Plain digits, or a hyphen-minus followed by digits; from_chars reads the sign itself.
    if (!isDigits(Word) && !isNegativeNumber(Word))
        return 0;
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(Word.data(), Word.data() + Word.size(), number);
    if (error != std::errc() || end != Word.data() + Word.size())
        return 0;
    // 0 is both the result for "none" and a year nobody can give: "0" and "-0" yield 0, and so do
    // "40000" and "-40000".
    return number >= -32768 && number <= 32767 ? number : 0;
}

CommandLineSyntax WindowProgramSyntax(std::string_view Version, std::string_view Notes)
{
    // Fields in CommandLineSyntax order: Program, Version, Description, no Extras, Notes, Title.
    // The version line shows the Title "Dalvorin" rather than the Program.
    return { "dalvorin", Version,
        "Далворин, настольный календарь: открывается на месяце МЕСЯЦ года ГОД или на текущем "
        "месяце.",
        {}, Notes, "Dalvorin" };
}

std::string CommandLineUsage(const CommandLineSyntax& Syntax)
{
    // With no extras: "Использование: dalvorin [--old-style] [МЕСЯЦ [ГОД]]".
    return "Использование: " + std::string(Syntax.Program)
        + (Syntax.Extras.empty() ? " [--old-style]" : " [параметры]") + " [МЕСЯЦ [ГОД]]";
}

std::string CommandLineFailureReport(const CommandLineSyntax& Syntax, const CommandLine& Line)
{
    // Both lines end in a newline, so the front-end prints the report as it stands.
    return std::string(Syntax.Program) + ": " + Line.Text + '\n' + CommandLineUsage(Syntax) + '\n';
}

std::string CommandLineHelp(const CommandLineSyntax& Syntax)
{
    struct Row
    {
        std::string Left;
        std::string_view Help;
    };
    std::vector<Row> rows {
        { "-h, -?, --help", "Показать эту справку." },
        { "-v, --version", "Показать версию." },
        { "--old-style",
            "Показать календарь по старому (юлианскому) стилю, а не по новому "
            "(григорианскому)." },
    };
    for (const ExtraOption& extra : Syntax.Extras) {
        // Extras are listed in their long form only, "--Name VALUE".
        std::string left = "--" + std::string(extra.Name);
        if (!extra.ValueName.empty())
            (left += ' ') += extra.ValueName;
        rows.push_back({ std::move(left), extra.Help });
    }
    std::string text = CommandLineUsage(Syntax) + '\n';
    if (!Syntax.Description.empty())
        (text += std::string(Syntax.Description)) += '\n';
    text += "\nПараметры:\n";
    // Columns counted in characters: a value's name is Cyrillic.
    std::size_t width = 0;
    for (const Row& row : rows)
        width = std::max(width, Utf16Length(row.Left));
    // The longest left column gets two spaces. With no extras the width is 14, from "-h, -?,
    // --help", so "-v, --version" (13) gets 14 - 13 + 2 = 3.
    for (const Row& row : rows)
        text += "  " + row.Left + std::string(width - Utf16Length(row.Left) + 2, ' ')
            + std::string(row.Help) + '\n';
    text += "\nАргументы:\n"
            "  МЕСЯЦ  Месяц: от 1 до 12 или его название, от Январь до Декабрь, в любом регистре.\n"
            "  ГОД    Год: от -32768 до 32767, года 0 нет (-1 — год перед 1-м).\n";
    if (!Syntax.Notes.empty())
        ((text += '\n') += Syntax.Notes) += '\n';
    return text;
}

CommandLine ParseCommandLine(
    std::span<const std::string_view> Arguments, const CommandLineSyntax& Syntax)
{
    CommandLine line;
    std::vector<std::string_view> words;
    bool help = false;
    bool version = false;
    bool wordsOnly = false;
    for (std::size_t i = 0; i < Arguments.size(); ++i) {
        const std::string_view argument = Arguments[i];
        // "-" alone is a word: a bad month or year, said as such.
        if (wordsOnly || argument.size() < 2 || argument.front() != '-'
            || isNegativeNumber(argument)) {
            words.push_back(argument);
            continue;
        }
        // A second "--" is caught as a word by the test above, because wordsOnly is already set.
        if (argument == "--") {
            wordsOnly = true;
        } else if (argument == "-h" || argument == "-?" || argument == "--help") {
            help = true;
        } else if (argument == "-v" || argument == "--version") {
            version = true;
        } else if (argument == "--old-style") {
            line.OldStyle = true;
        } else if (const std::string_view own = argument.substr(0, argument.find('='));
                   own == "--help" || own == "--version" || own == "--old-style") {
            return failure("параметр " + quoted(own) + " не принимает значения");
        } else {
            const std::size_t equals = argument.find('=');
            // Two dashes or one are stripped, but find_if matches only an argument that starts
            // with "--". Any single-dash form such as "-x" therefore ends as an unknown option
            // with BadOption set.
            const std::string_view name
                = argument.substr(0, equals).substr(argument.starts_with("--") ? 2 : 1);
            const auto extra = std::find_if(Syntax.Extras.begin(), Syntax.Extras.end(),
                [&](const ExtraOption& o) { return argument.starts_with("--") && o.Name == name; });
            if (extra == Syntax.Extras.end())
                return failure("неизвестный параметр " + quoted(argument.substr(0, equals)), true);
            if (extra->ValueName.empty()) {
                if (equals != std::string_view::npos)
                    return failure("параметр " + quoted(argument.substr(0, equals))
                        + " не принимает значения");
                // operator[] inserts the name with an empty value: its presence is the switch.
                line.Options[std::string(name)];
            } else if (equals != std::string_view::npos) {
                // Whatever follows "=" is taken, so "--name=" gives an empty value.
                line.Options[std::string(name)] = argument.substr(equals + 1);
            } else if (i + 1 < Arguments.size()) {
                // The next argument is taken whatever it looks like, even "--help"; ++i keeps it
                // from being parsed again.
                line.Options[std::string(name)] = Arguments[++i];
            } else {
                return failure("у параметра " + quoted(argument) + " нет значения: нужен "
                    + std::string(extra->ValueName));
            }
        }
    }
    // The flags are checked only after the scan. A bad option anywhere still fails first, but help
    // outranks version, and both outrank bad month or year words.
    if (help) {
        line.What = CommandLine::Action::Help;
        line.Text = CommandLineHelp(Syntax);
        return line;
    }
    if (version) {
        line.What = CommandLine::Action::Version;
        line.Text = std::string(Syntax.Title.empty() ? Syntax.Program : Syntax.Title) + ' '
            + std::string(Syntax.Version) + '\n';
        return line;
    }
    if (!words.empty()) {
        // The first word is the month and the second the year. Either stays 0 when absent, which
        // means the current one.
        line.Month = MonthOfWord(words[0]);
        if (line.Month == 0)
            return failure("неверный месяц " + quoted(words[0])
                + ": нужно число от 1 до 12 или название месяца, от Январь до Декабрь");
    }
    if (words.size() > 1) {
        line.Year = YearOfWord(words[1]);
        if (line.Year == 0)
            return failure("неверный год " + quoted(words[1])
                + ": нужно число от -32768 до -1 или от 1 до 32767 (года 0 нет)");
    }
    // A third word is reported only once the first two are valid, so the failure names the first
    // problem in order.
    if (words.size() > 2)
        return failure(
            "лишний аргумент " + quoted(words[2]) + ": можно указать только месяц и год");
    return line;
}

} // namespace core
