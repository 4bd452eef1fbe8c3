// The month as a text file: the lines the export writes for a month view, in the vertical
// layout (one line per weekday) or the horizontal one (one line per week), and the file's
// bytes: Windows-1251, CR LF after every line, the last included, no byte-order mark. Files
// written by earlier versions compare byte for byte with these.
#pragma once

#include "MonthView.h"

#include <functional>
#include <string>
#include <vector>

namespace core {

enum class ExportLayout { Vertical, Horizontal };

// The lines, UTF-8, without line ends: 11 for the vertical layout, 12 for the horizontal one.
std::vector<std::string> ExportLines(const MonthView& View, ExportLayout Layout);

// The same lines with each day's digits as Decorate gives them back: a terminal dresses them in
// their colours, and the columns stay where the file has them.
using DayDecorator = std::function<std::string(const MonthCell& Cell, std::string Digits)>;
std::vector<std::string> ExportLines(
    const MonthView& View, ExportLayout Layout, const DayDecorator& Decorate);

// The whole file.
std::string ExportBytes(const MonthView& View, ExportLayout Layout);

} // namespace core
