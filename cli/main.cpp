// dalvorin-cal: the terminal calendar. A month, several months or a year in either reckoning
// with the marks file's colours and the named days under them, the Easter dates, or the
// window's export of one month; or, with --mark, --unmark or --marks-files, a day marked as the
// window marks it (Mark.h). The core decides every line (CalendarPage.h); this file reads the
// command line, the clock and the marks files, colours the days and prints.
#include "CalendarPage.h"
#include "CommandLine.h"
#include "Export.h"
#include "Mark.h"
#include "Marks.h"
#include "MonthView.h"
#include "Platform.h"
#include "Text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The options of dalvorin-cal beyond the shared ones. A new option is a row here and, where it
// changes what is shown, a line in main().
constexpr std::array kExtras {
    core::ExtraOption { "year", "", "Показывает весь год: текущий или ГОД.", 'y' },
    core::ExtraOption { "three", "", "Показывает ещё предыдущий и следующий месяцы.", '3' },
    core::ExtraOption {
        "after", "N", "Добавляет N месяцев после показанных (при отрицательном N убирает).", 'A' },
    core::ExtraOption { "before", "N",
        "Добавляет N месяцев перед показанными (при отрицательном N убирает).", 'B' },
    core::ExtraOption { "week", "",
        "Показывает номера недель по ISO 8601 под неделями (по новому стилю; в старом стиле "
        "— номера тех же недель по новому).",
        'w' },
    core::ExtraOption {
        "day-of-year", "", "Нумерует дни от начала года (1–366), а не от начала месяца.", 'j' },
    core::ExtraOption { "today", "ДАТА",
        "Показывает ДАТУ (ГГГГ-ММ-ДД, в показанном стиле) как сегодняшний день.", 'H' },
    core::ExtraOption { "color", "КОГДА",
        "Цвета: auto (на терминале без NO_COLOR; так по умолчанию), always (так без КОГДА) "
        "или never.",
        0, true },
    core::ExtraOption { "easter", "",
        "Показывает даты Пасхи за ГОД (или с первого ГОДА по второй): православной по "
        "юлианской пасхалии в обоих стилях и западной." },
    core::ExtraOption { "horizontal", "", "Показывает месяцы по неделям, а не по дням недели." },
    core::ExtraOption { "export", "ФАЙЛ",
        "Записывает месяц в ФАЙЛ, как его записывает окно (Windows-1251, CR LF); «-» — на "
        "стандартный вывод." },
    cli::MarkOption,
    cli::UnmarkOption,
    cli::MarksFilesOption,
};

constexpr std::string_view kWords
    = "  МЕСЯЦ  От 1 до 12 или название, от Январь до Декабрь, в любом регистре.\n"
      "  ГОД    От -32768 до 32767, года 0 нет (-1 — год перед 1-м).\n"
      "         Один ГОД без МЕСЯЦА показывает весь год: так читается число больше 12\n"
      "         или отрицательное; год от 1 до 12 — с -y. Год -3 — после «--»\n"
      "         (-3 — параметр). С --easter: ГОД или первый и последний ГОД.\n";

constexpr std::string_view kNotes
    = "Параметры -y, -3, -A, -B, -j, -w и -H значат то же, что у cal и ncal. Где cal и ncal "
      "расходятся, dalvorin-cal следует cal из util-linux: -h — справка (у ncal -h выключает "
      "выделение сегодняшнего дня, здесь это --color=never); -w — номера недель по ISO 8601, "
      "как у ncal. Неделя всегда начинается с понедельника.";

constexpr core::CommandLineSyntax kSyntax { "dalvorin-cal", DALVORIN_VERSION,
    "Показывает в терминале месяц, несколько месяцев или год по новому или старому стилю, с "
    "отмеченными и названными днями; без аргументов — текущий месяц.",
    kExtras, kNotes, {}, true, "[[МЕСЯЦ] ГОД]", kWords };

enum class Colours { Auto, Always, Never };

// https://no-color.org: a set, non-empty NO_COLOR turns colours off, unless asked for.
bool useColours(Colours asked)
{
    if (asked != Colours::Auto)
        return asked == Colours::Always;
    const char* noColor = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    return cli::TerminalShowsColours() && !(noColor && *noColor)
        && !(term && std::string_view(term) == "dumb");
}

// The terminal's colours nearest the window's: bright red, blue, green, cyan, magenta.
std::string colourOf(const core::MonthCell& cell)
{
    static constexpr std::array<std::string_view, 5> kMarks { "91", "94", "92", "96", "95" };
    std::string codes;
    if (cell.Mark != core::DayMark::None)
        codes = kMarks[static_cast<std::size_t>(cell.Mark)];
    else if (cell.Sunday)
        codes = kMarks[0];
    if (cell.Today)
        codes += codes.empty() ? "7" : ";7";
    return codes;
}

// Writes all of Text, NULs included; false when standard output failed.
bool print(const std::string& text, std::FILE* to = stdout)
{
    return std::fwrite(text.data(), 1, text.size(), to) == text.size() && std::fflush(to) == 0;
}

int usageError(const std::string& what)
{
    core::CommandLine failed;
    failed.Text = what;
    print(core::CommandLineFailureReport(kSyntax, failed), stderr);
    return core::CommandLineFailure;
}

// The page and the named days, or the Easter table, as lines; a line end after each.
int printLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        (text += line) += '\n';
    if (print(text))
        return 0;
    std::fputs("dalvorin-cal: не удалось вывести календарь\n", stderr);
    return 1;
}

std::optional<std::string> option(const core::CommandLine& line, std::string_view name)
{
    const auto found = line.Options.find(name);
    return found == line.Options.end() ? std::nullopt : std::optional(found->second);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments = cli::StartUp(argc, argv);
    std::vector<std::string_view> words(
        arguments.begin() + std::min<std::size_t>(arguments.size(), 1), arguments.end());
    const std::string colour = cli::TakeMarkColour(words);
    const core::CommandLine line = core::ParseCommandLine(words, kSyntax);
    switch (line.What) {
    case core::CommandLine::Action::Help:
    case core::CommandLine::Action::Version:
        return print(line.Text) ? 0 : 1;
    case core::CommandLine::Action::Fail:
        print(core::CommandLineFailureReport(kSyntax, line), stderr);
        return core::CommandLineFailure;
    case core::CommandLine::Action::Open:
        break;
    }

    const auto reckoning
        = line.OldStyle ? calendar::TReckoning::Julian : calendar::TReckoning::Gregorian;
    Colours colours = Colours::Auto;
    if (const auto when = option(line, "color")) {
        if (when->empty() || *when == "always")
            colours = Colours::Always;
        else if (*when == "never")
            colours = Colours::Never;
        else if (*when != "auto")
            return usageError("неверное значение " + core::QuotedWord(*when)
                + " параметра «--color»: нужно auto, always или never");
    }

    // Today by the clock, in the new style; -H names it in the reckoning shown.
    std::optional<calendar::TDate> today = cli::Today();
    std::optional<calendar::TDate> todayShown = line.OldStyle
        ? calendar::InOtherReckoning(calendar::TReckoning::Gregorian, *today)
        : today;
    if (const auto word = option(line, "today")) {
        todayShown = core::DateOfWord(*word, reckoning);
        if (!todayShown)
            return usageError("неверная дата " + core::QuotedWord(*word)
                + ": нужна ГГГГ-ММ-ДД, дата показанного стиля от -32768 до 32767 года");
        today = line.OldStyle ? calendar::InOtherReckoning(reckoning, *todayShown) : todayShown;
    }

    core::PageChoice choice;
    choice.Words = line.Words;
    choice.WholeYear = line.Options.contains("year");
    choice.Three = line.Options.contains("three");
    choice.Today = todayShown.value_or(calendar::TDate { 1, 1, 1 });
    for (const auto& [name, count] :
        { std::pair { "after", &choice.After }, std::pair { "before", &choice.Before } }) {
        if (const auto word = option(line, name)) {
            const std::optional<std::int32_t> months = core::MonthCountOfWord(*word);
            if (!months)
                return usageError("неверное число месяцев " + core::QuotedWord(*word) + " у «--"
                    + name + "»: нужно целое число");
            *count = *months;
        }
    }

    const std::optional<std::string> target = option(line, "export");
    if (target) {
        // The export is the window's file of one month: nothing that changes the page goes with it.
        for (const std::string_view page :
            { "year", "three", "after", "before", "week", "day-of-year", "easter" }) {
            if (line.Options.contains(page))
                return usageError("«--export» записывает один месяц, как окно: «--"
                    + std::string(page) + "» с ним не сочетается");
        }
    }

    if (line.Options.contains("easter")) {
        const core::ChosenYears years = core::ChooseEasterYears(line.Words, choice.Today.Year);
        if (!years.Error.empty())
            return usageError(years.Error);
        return printLines(core::EasterLines(years.First, years.Last));
    }

    const core::ChosenMonths chosen = core::ChooseMonths(choice);
    if (!chosen.Error.empty())
        return usageError(chosen.Error);
    if (target && chosen.Months.size() != 1)
        return usageError("«--export» записывает один месяц, как окно, а не год");

    cli::PlatformFiles files;
    core::MarksStore store(files, cli::MarksPlaces());
    // The marks of each month, as the window reads them from the same files.
    const core::Profile& marks = store.Read();
    std::vector<core::MonthView> views;
    views.reserve(chosen.Months.size());
    for (const auto& [year, month] : chosen.Months)
        views.push_back(core::MakeMonthView(
            reckoning, year, month, core::ReadMonthMarks(marks, reckoning, year, month), today));
    if ((line.Options.contains("mark") || line.Options.contains("unmark"))
        && chosen.Months.size() != 1)
        return usageError("«--mark» и «--unmark» отмечают день одного месяца, а не нескольких");
    if (const std::optional<int> status
        = cli::RunMarkOptions(line, colour, views.front(), store, kSyntax))
        return *status;

    const auto layout = line.Options.contains("horizontal") ? core::ExportLayout::Horizontal
                                                            : core::ExportLayout::Vertical;
    if (target) {
        const std::string bytes = core::ExportBytes(views.front(), layout);
        std::string error;
        if (*target == "-")
            error = print(bytes) ? "" : "Stream write error";
        else
            error = core::SaveExport(files, *target, bytes);
        if (error.empty())
            return 0;
        // As the window's error box says it: a full stop after a message that has none.
        print(core::ShowControls(error) + (error.back() > '.' ? "." : "") + '\n', stderr);
        return 1;
    }

    const core::DayDecorator decorate = [](const core::MonthCell& cell, std::string text) {
        const std::string codes = colourOf(cell);
        return codes.empty() ? text : "\x1b[" + codes + 'm' + text + "\x1b[0m";
    };
    const core::DayDecorator& dress = useColours(colours) ? decorate : core::DayDecorator();
    core::PageStyle style;
    style.Layout = layout;
    style.WeekNumbers = line.Options.contains("week");
    style.DayOfYear = line.Options.contains("day-of-year");
    std::vector<std::string> lines = core::PageLines(views, style, dress);
    std::vector<std::string> named = core::NamedDayLines(views, dress);
    if (!named.empty()) {
        lines.emplace_back();
        lines.insert(lines.end(), std::make_move_iterator(named.begin()),
            std::make_move_iterator(named.end()));
    }
    return printLines(lines);
}
