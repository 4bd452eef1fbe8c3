// dalvorin-cal's marks options: --mark ДЕНЬ ЦВЕТ and --unmark ДЕНЬ mark and unmark a day of the
// month the command line names, through the core's one marks transaction (core/MarksStore.h),
// and --marks-files lists the files read and the file a mark goes to.
#pragma once

#include "CommandLine.h"
#include "MarksStore.h"
#include "MonthView.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The options, for the help and the parser.
inline constexpr core::ExtraOption MarkOption { "mark", "ДЕНЬ ЦВЕТ",
    "Отмечает ДЕНЬ месяца цветом ЦВЕТ: красный, синий, зелёный, голубой или пурпурный." };
inline constexpr core::ExtraOption UnmarkOption { "unmark", "ДЕНЬ", "Снимает отметку дня ДЕНЬ." };
inline constexpr core::ExtraOption MarksFilesOption { "marks-files", "",
    "Перечисляет файлы отметок, от нижнего к верхнему, и файл, куда пойдёт отметка." };

// The colour that follows the day of --mark, taken out of Words so that the parser, which
// gives an option one value, reads the rest as it always does; empty when --mark has none.
std::string TakeMarkColour(std::vector<std::string_view>& Words);

// Runs --mark, --unmark or --marks-files when Line has one, for the month View shows; nothing
// otherwise. The exit status: 0 done or already so, 1 the file could not be written (the
// message on standard error), 2 a bad day or colour (the report of Syntax on standard error).
std::optional<int> RunMarkOptions(const core::CommandLine& Line, const std::string& Colour,
    const core::MonthView& View, core::MarksStore& Store, const core::CommandLineSyntax& Syntax);

} // namespace cli
