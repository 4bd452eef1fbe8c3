/*
 * Handles the terminal calendar's options for marking a day, unmarking it and listing the marks
 * files. TakeMarkColour runs on the raw words and takes out the colour that follows the day after
 * --mark, so "--mark 5 синий" leaves "--mark 5" for the command-line parser. RunMarkOptions then
 * takes the parsed line, that colour and the month on show, and either lists the files, reports a
 * bad argument, or has MarksStore record the mark.
 */
#include "Mark.h"

#include "Feasts.h"
#include "Text.h"

#include <array>
#include <cstdio>

namespace cli {
namespace {

// The colours as the day menu names them, by DayMark. "Зеленый" is taken too: many keyboards
// and people write "е" for "ё".
constexpr std::array<std::string_view, 5> kColours { "красный", "синий", "зелёный", "голубой",
    "пурпурный" };

std::optional<core::DayMark> colourNamed(std::string_view word)
{
    // The position in kColours is cast straight to DayMark, so the order of this array must follow
    // the enum's.
    for (std::size_t k = 0; k < kColours.size(); ++k) {
        if (core::SameNameIgnoringCase(word, kColours[k]))
            return static_cast<core::DayMark>(k);
    }
    if (core::SameNameIgnoringCase(word, "зеленый"))
        return core::DayMark::Lime;
    return std::nullopt;
}

int badArgument(const core::CommandLineSyntax& Syntax, std::string text)
{
    // A Fail line is built only to reuse the common failure report, so these errors print like the
    // parser's own and exit with the same code.
    core::CommandLine failed;
    failed.What = core::CommandLine::Action::Fail;
    failed.Text = std::move(text);
    std::fputs(core::CommandLineFailureReport(Syntax, failed).c_str(), stderr);
    return core::CommandLineFailure;
}

int listFiles(core::MarksStore& Store)
{
    const core::MarksLayers layers = Store.Layers();
    std::string text;
    for (const std::string& name : layers.Read)
        ((text += "читается: ") += name) += '\n';
    text += layers.Target.empty()
        ? std::string("отметка: некуда, папка настроек пользователя неизвестна\n")
        : "отметка: " + layers.Target + '\n';
    std::fputs(text.c_str(), stdout);
    // A failed flush, for instance to a full or closed output, turns into exit code 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

std::string TakeMarkColour(std::vector<std::string_view>& Words)
{
    for (std::size_t i = 0; i < Words.size(); ++i) {
        // Words after "--" are not options, so no --mark is looked for there.
        if (Words[i] == "--")
            break;
        // "--mark 5 синий" puts the colour two words on, "--mark=5 синий" one word on; 0 means
        // this word is no --mark.
        const std::size_t colour = Words[i] == "--mark" ? i + 2
            : Words[i].starts_with("--mark=")           ? i + 1
                                                        : 0;
        if (colour == 0)
            continue;
        // A month or a year where the colour goes is one: the colour is missing.
        if (colour >= Words.size() || Words[colour].starts_with('-')
            || (!colourNamed(Words[colour])
                && (core::MonthOfWord(Words[colour]) != 0 || core::YearOfWord(Words[colour]) != 0)))
            return {};
        // Only the first --mark is looked at; on any return before this point, Words is left as it
        // was.
        std::string taken(Words[colour]);
        Words.erase(Words.begin() + static_cast<std::ptrdiff_t>(colour));
        return taken;
    }
    return {};
}

std::optional<int> RunMarkOptions(const core::CommandLine& Line, const std::string& Colour,
    const core::MonthView& View, core::MarksStore& Store, const core::CommandLineSyntax& Syntax)
{
    const auto mark = Line.Options.find(MarkOption.Name);
    const auto unmark = Line.Options.find(UnmarkOption.Name);
    const bool marking = mark != Line.Options.end();
    // nullopt means no option here applies, and the caller goes on with its own work.
    if (!marking && unmark == Line.Options.end()) {
        if (Line.Options.contains(MarksFilesOption.Name))
            return listFiles(Store);
        return std::nullopt;
    }
    if (marking && unmark != Line.Options.end())
        return badArgument(Syntax, "можно указать либо --mark, либо --unmark");

    const std::string& dayWord = marking ? mark->second : unmark->second;
    const std::optional<int> day = core::DayNamed(dayWord);
    // The day must lie within the month on show, for example 1..30 when View.DaysCount is 30.
    if (!day || *day > View.DaysCount)
        return badArgument(Syntax,
            "неверный день «" + dayWord + "»: нужно число от 1 до "
                + std::to_string(View.DaysCount));
    // --unmark records DayMark::None for the day.
    core::DayMark chosen = core::DayMark::None;
    if (marking) {
        if (Colour.empty())
            return badArgument(Syntax,
                "у параметра «--mark» нет цвета: нужен красный, синий, зелёный, голубой или "
                "пурпурный");
        const std::optional<core::DayMark> colour = colourNamed(Colour);
        if (!colour)
            return badArgument(Syntax,
                "неверный цвет «" + Colour
                    + "»: нужен красный, синий, зелёный, голубой или пурпурный");
        chosen = *colour;
    }
    const std::string error = Store.Mark(View.Reckoning,
        { View.Year, static_cast<std::uint8_t>(View.Month), static_cast<std::uint8_t>(*day) },
        chosen);
    if (error.empty())
        return 0;
    // As the window's error box says it: a full stop after a message that has none.
    std::fprintf(stderr, "%s%s\n", error.c_str(), error.back() == '.' ? "" : ".");
    return 1;
}

} // namespace cli
