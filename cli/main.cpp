// dalvorin-cal [--old-style] [--horizontal] [--export FILE] [MONTH [YEAR]]: the month in the
// terminal, laid out as the window's export lays it out, with the marks file's colours and red
// Sundays when the output is a terminal; or, with --export, the export's very file; or, with
// --mark, --unmark or --marks-files, a day marked as the window marks it (Mark.h).
#include "CommandLine.h"
#include "Export.h"
#include "Mark.h"
#include "Marks.h"
#include "MonthView.h"
#include "PosixFiles.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::array kExtras {
    core::ExtraOption { "horizontal", "", "Показывает месяц по неделям, а не по дням недели." },
    core::ExtraOption { "export", "ФАЙЛ",
        "Записывает месяц в ФАЙЛ, как его записывает окно (Windows-1251, CR LF)." },
    cli::MarkOption,
    cli::UnmarkOption,
    cli::MarksFilesOption,
};

constexpr core::CommandLineSyntax kSyntax { "dalvorin-cal", DALVORIN_VERSION,
    "Показывает МЕСЯЦ года ГОД в терминале, или текущий месяц.", kExtras };

// The named days of the month, one line a day under it: "7  Рождество Христово", a day of
// several names with them joined by "; " in the order the window's tooltip shows them.
std::string namedDays(const core::MonthView& view)
{
    std::string text;
    for (int day = 1; day <= view.DaysCount; ++day) {
        const std::vector<std::string_view> names = core::DayNames(view, day);
        for (std::size_t k = 0; k < names.size(); ++k) {
            // The first line end leaves a blank line under the month, the others end a line.
            if (k == 0)
                ((text += '\n') += std::to_string(day)) += "  ";
            else
                text += "; ";
            text += names[k];
        }
    }
    return text.empty() ? text : text + '\n';
}

// Colours only for a terminal that wants them: https://no-color.org says a set, non-empty
// NO_COLOR turns them off.
bool useColours()
{
    const char* noColor = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    return ::isatty(STDOUT_FILENO) == 1 && !(noColor && *noColor)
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

int fail(const std::string& text)
{
    std::fputs(text.c_str(), stderr);
    return core::CommandLineFailure;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> words(argv + std::min(argc, 1), argv + argc);
    const std::string colour = cli::TakeMarkColour(words);
    const core::CommandLine line = core::ParseCommandLine(words, kSyntax);
    switch (line.What) {
    case core::CommandLine::Action::Help:
    case core::CommandLine::Action::Version:
        std::fputs(line.Text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case core::CommandLine::Action::Fail:
        return fail(core::CommandLineFailureReport(kSyntax, line));
    case core::CommandLine::Action::Open:
        break;
    }

    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    const calendar::TDate today { local.tm_year + 1900, static_cast<std::uint8_t>(local.tm_mon + 1),
        static_cast<std::uint8_t>(local.tm_mday) };
    const int month = line.Month != 0 ? line.Month : today.Month;
    const std::int32_t year = line.Year != 0 ? line.Year : today.Year;
    const auto reckoning
        = line.OldStyle ? calendar::TReckoning::Julian : calendar::TReckoning::Gregorian;
    const auto layout = line.Options.contains("horizontal") ? core::ExportLayout::Horizontal
                                                            : core::ExportLayout::Vertical;

    files::PosixFiles files;
    core::MarksStore marks(files, files::PosixMarksPlaces(files::RunningProgramDir()));
    // The marks of the month, as the window reads them from the same files.
    const core::MonthView view = core::MakeMonthView(
        reckoning, year, month, core::ReadMonthMarks(marks.Read(), reckoning, year, month), today);
    if (const std::optional<int> status = cli::RunMarkOptions(line, colour, view, marks, kSyntax))
        return *status;

    if (const auto target = line.Options.find("export"); target != line.Options.end()) {
        const std::string error
            = core::SaveExport(files, target->second, core::ExportBytes(view, layout));
        if (error.empty())
            return 0;
        // As the window's error box says it: a full stop after a message that has none.
        std::fprintf(stderr, "%s%s\n", error.c_str(), error.back() > '.' ? "." : "");
        return 1;
    }

    const bool colours = useColours();
    const core::DayDecorator decorate = [](const core::MonthCell& cell, std::string digits) {
        const std::string codes = colourOf(cell);
        return codes.empty() ? digits : "\x1b[" + codes + 'm' + digits + "\x1b[0m";
    };
    std::string text;
    for (const std::string& row : core::ExportLines(view, layout, colours ? decorate : nullptr))
        (text += row) += '\n';
    text += namedDays(view);
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
