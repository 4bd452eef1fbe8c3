#include "CommandLine.h"

#include "MonthView.h"
#include "Text.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace core {

namespace {

// Only ASCII digits: a locale's digits are no number here.
bool isDigits(std::string_view word)
{
    return !word.empty()
        && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isNegativeNumber(std::string_view word)
{
    return word.size() > 1 && word.front() == '-' && isDigits(word.substr(1));
}

// Word in lower case for the letters a month's name can hold: ASCII and the Russian alphabet
// (А..Я and Ё, two bytes each in UTF-8). Other bytes stay as they are.
std::string lowerCase(std::string_view word)
{
    std::string lower(word);
    for (std::size_t i = 0; i < lower.size(); ++i) {
        auto& b = reinterpret_cast<unsigned char&>(lower[i]);
        if (b >= 'A' && b <= 'Z') {
            b = static_cast<unsigned char>(b + 0x20);
        } else if ((b == 0xD0) && i + 1 < lower.size()) {
            auto& next = reinterpret_cast<unsigned char&>(lower[i + 1]);
            if (next >= 0x90 && next <= 0x9F) { // А..П -> а..п
                next = static_cast<unsigned char>(next + 0x20);
            } else if (next >= 0xA0 && next <= 0xAF) { // Р..Я -> р..я
                b = 0xD1;
                next = static_cast<unsigned char>(next - 0x20);
            } else if (next == 0x81) { // Ё -> ё
                b = 0xD1;
                next = 0x91;
            }
            ++i;
        }
    }
    return lower;
}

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
    return QuotedWord(word);
}

// Text wrapped into lines of at most width columns where it has blanks, each line after the
// first indented by indent blanks.
std::string wrapped(std::string_view text, std::size_t indent, std::size_t width)
{
    std::string out;
    std::size_t column = indent;
    bool first = true;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        const std::size_t size = TextColumns(word);
        if (!first && column + 1 + size > width) {
            (out += '\n') += std::string(indent, ' ');
            column = indent;
        } else if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += size;
        first = false;
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    }
    return out;
}

// Help lines stay within the 80 columns of a terminal.
constexpr std::size_t kHelpWidth = 79;

} // namespace

std::string QuotedWord(std::string_view Word)
{
    return "«" + ShowControls(Word) + "»";
}

int MonthOfWord(std::string_view Word)
{
    if (isDigits(Word)) {
        int number = 0;
        const auto [end, error] = std::from_chars(Word.data(), Word.data() + Word.size(), number);
        return error == std::errc() && end == Word.data() + Word.size() && number >= 1
                && number <= 12
            ? number
            : 0;
    }
    const std::string lower = lowerCase(Word);
    for (std::size_t k = 0; k < MonthNames.size(); ++k) {
        if (lower == lowerCase(MonthNames[k]))
            return static_cast<int>(k) + 1;
    }
    return 0;
}

bool IsMinusSign(char32_t c)
{
    return c == U'-' || c == U'\u2212';
}

std::int32_t YearOfWord(std::string_view Word)
{
    // The typographic minus is three bytes in UTF-8; read as the ASCII one, the rest is digits.
    constexpr std::string_view typographicMinus = "\u2212";
    std::string ascii;
    if (Word.starts_with(typographicMinus)) {
        ascii = '-' + std::string(Word.substr(typographicMinus.size()));
        Word = ascii;
    }
    if (!isDigits(Word) && !isNegativeNumber(Word))
        return 0;
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(Word.data(), Word.data() + Word.size(), number);
    if (error != std::errc() || end != Word.data() + Word.size())
        return 0;
    return number >= -32768 && number <= 32767 ? number : 0;
}

CommandLineSyntax WindowProgramSyntax(std::string_view Version, std::string_view Notes)
{
    return { "dalvorin", Version,
        "Далворин, настольный календарь: открывается на месяце МЕСЯЦ года ГОД или на текущем "
        "месяце.",
        {}, Notes, "Dalvorin" };
}

std::string CommandLineUsage(const CommandLineSyntax& Syntax)
{
    return "Использование: " + std::string(Syntax.Program)
        + (Syntax.Extras.empty() ? " [--old-style] " : " [параметры] ")
        + std::string(Syntax.Usage.empty() ? "[МЕСЯЦ [ГОД]]" : Syntax.Usage);
}

std::string CommandLineFailureReport(const CommandLineSyntax& Syntax, const CommandLine& Line)
{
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
        { "-h, -?, --help", "Показывает эту справку." },
        { "-v, --version", "Показывает версию." },
        { "--old-style",
            "Показывает календарь по старому (юлианскому) стилю, а не по новому "
            "(григорианскому)." },
    };
    for (const ExtraOption& extra : Syntax.Extras) {
        std::string left = extra.Short ? std::string { '-', extra.Short } + ", " : "    ";
        left += "--" + std::string(extra.Name);
        if (!extra.ValueName.empty())
            left += extra.ValueOptional ? "[=" + std::string(extra.ValueName) + ']'
                                        : ' ' + std::string(extra.ValueName);
        rows.push_back({ std::move(left), extra.Help });
    }
    std::string text = CommandLineUsage(Syntax) + '\n';
    if (!Syntax.Description.empty())
        (text += wrapped(Syntax.Description, 0, kHelpWidth)) += '\n';
    text += "\nПараметры:\n";
    std::size_t width = 0;
    for (const Row& row : rows)
        width = std::max(width, TextColumns(row.Left));
    for (const Row& row : rows)
        text += "  " + row.Left + std::string(width - TextColumns(row.Left) + 2, ' ')
            + wrapped(row.Help, width + 4, kHelpWidth) + '\n';
    text += "\nАргументы:\n";
    text += Syntax.WordsHelp.empty()
        ? "  МЕСЯЦ  Месяц: от 1 до 12 или его название, от Январь до Декабрь, в любом регистре.\n"
          "  ГОД    Год: от -32768 до 32767, года 0 нет (-1 — год перед 1-м).\n"
        : std::string(Syntax.WordsHelp);
    if (!Syntax.Notes.empty())
        ((text += '\n') += wrapped(Syntax.Notes, 0, kHelpWidth)) += '\n';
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
    const bool shortLetters = std::any_of(
        Syntax.Extras.begin(), Syntax.Extras.end(), [](const ExtraOption& o) { return o.Short; });
    // Takes the value of extra, named as given: from "=" or the letters after a short option
    // (attached, nothing when absent), else from the next word. Empty when it failed.
    std::string failed;
    const auto take = [&](const ExtraOption& extra, std::string_view given,
                          std::optional<std::string_view> attached, std::size_t& i) {
        std::string& value = line.Options[std::string(extra.Name)];
        if (extra.ValueName.empty()) {
            if (attached)
                failed = "параметр " + quoted(given) + " не принимает значения";
            return;
        }
        if (attached)
            value = *attached;
        else if (extra.ValueOptional)
            return;
        else if (i + 1 < Arguments.size())
            value = Arguments[++i];
        else
            failed = "у параметра " + quoted(given) + " нет значения: нужен "
                + std::string(extra.ValueName);
        if (failed.empty() && value.empty())
            failed = "у параметра " + quoted(given) + " пустое значение: нужен "
                + std::string(extra.ValueName);
    };
    for (std::size_t i = 0; i < Arguments.size() && failed.empty(); ++i) {
        const std::string_view argument = Arguments[i];
        // "-" alone is a word: a bad month or year, said as such. A negative number is a year,
        // unless it is one of the program's own letters ("-3").
        const bool ownLetter = shortLetters && argument.size() == 2
            && std::any_of(Syntax.Extras.begin(), Syntax.Extras.end(),
                [&](const ExtraOption& o) { return o.Short == argument[1]; });
        if (wordsOnly || argument.size() < 2 || argument.front() != '-'
            || (isNegativeNumber(argument) && !ownLetter)) {
            words.push_back(argument);
            continue;
        }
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
        } else if (argument.starts_with("--")) {
            const std::size_t equals = argument.find('=');
            const std::string_view name = argument.substr(2, equals - 2);
            const auto extra = std::find_if(Syntax.Extras.begin(), Syntax.Extras.end(),
                [&](const ExtraOption& o) { return o.Name == name; });
            if (extra == Syntax.Extras.end())
                return failure("неизвестный параметр " + quoted(argument.substr(0, equals)), true);
            std::optional<std::string_view> attached;
            if (equals != std::string_view::npos)
                attached = argument.substr(equals + 1);
            take(*extra, argument.substr(0, equals), attached, i);
        } else {
            // Letters together: each a switch, but for the last, which may take a value.
            const std::string_view named = argument.substr(0, argument.find('='));
            if (!shortLetters)
                return failure("неизвестный параметр " + quoted(named), true);
            for (std::size_t k = 1; k < argument.size() && failed.empty(); ++k) {
                const char letter = argument[k];
                if (letter == 'h' || letter == '?') {
                    help = true;
                    continue;
                }
                if (letter == 'v') {
                    version = true;
                    continue;
                }
                const auto extra = std::find_if(Syntax.Extras.begin(), Syntax.Extras.end(),
                    [&](const ExtraOption& o) { return o.Short == letter; });
                if (extra == Syntax.Extras.end())
                    return failure("неизвестный параметр " + quoted(named), true);
                const std::string given { '-', letter };
                if (extra->ValueName.empty() || extra->ValueOptional) {
                    take(*extra, given, std::nullopt, i);
                    continue;
                }
                std::optional<std::string_view> attached;
                if (k + 1 < argument.size())
                    attached = argument.substr(k + 1);
                take(*extra, given, attached, i);
                break;
            }
        }
    }
    if (!failed.empty())
        return failure(std::move(failed));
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
    if (Syntax.WordsAsGiven) {
        line.Words.assign(words.begin(), words.end());
        return line;
    }
    if (!words.empty()) {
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
    if (words.size() > 2)
        return failure(
            "лишний аргумент " + quoted(words[2]) + ": можно указать только месяц и год");
    return line;
}

} // namespace core
