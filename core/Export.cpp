#include "Export.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace core {

namespace {

constexpr std::array<std::string_view, 7> kWeekDays { "Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс" };

// The cell in column c, row r.
const MonthCell& cellAt(const MonthView& view, int c, int r)
{
    return view.Cells[static_cast<std::size_t>(r * GridColumns + c)];
}

// A day right-aligned in three characters, as both layouts write a filled cell.
std::string dayField(const MonthCell& cell, const DayDecorator& decorate)
{
    std::string digits = std::to_string(cell.Day);
    const char* pad = digits.size() < 2 ? "  " : " ";
    return pad + (decorate ? decorate(cell, std::move(digits)) : digits);
}

// TODO(text): the shared encoder of the text unit replaces this once it is in; until then the
// few letters an export holds (the month names and weekday abbreviations, all of them in
// А..я) are mapped by their fixed place in Windows-1251.
std::string toWindows1251(std::string_view utf8)
{
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            bytes += static_cast<char>(lead);
            continue;
        }
        if (i + 1 >= utf8.size() || (lead & 0xE0) != 0xC0)
            throw std::invalid_argument("text the export cannot hold");
        const unsigned code
            = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        if (code < 0x410 || code > 0x44F)
            throw std::invalid_argument("text the export cannot hold");
        bytes += static_cast<char>(code - 0x410 + 0xC0);
    }
    return bytes;
}

} // namespace

std::vector<std::string> ExportLines(const MonthView& View, ExportLayout Layout)
{
    return ExportLines(View, Layout, nullptr);
}

std::vector<std::string> ExportLines(
    const MonthView& View, ExportLayout Layout, const DayDecorator& Decorate)
{
    std::vector<std::string> lines;
    lines.reserve(12);
    lines.push_back("       Год " + std::to_string(View.Year));
    lines.emplace_back();
    if (Layout == ExportLayout::Vertical) {
        lines.push_back("        " + View.GroupTitle);
        lines.emplace_back();
        for (int w = 0; w < GridColumns; ++w) {
            std::string line = "  " + std::string(kWeekDays[static_cast<std::size_t>(w)]);
            for (int r = 0; r < GridRows; ++r) {
                const MonthCell& cell = cellAt(View, w, r);
                // Leading gaps keep the columns; trailing ones only shorten the line.
                if (cell.Day != 0)
                    line += dayField(cell, Decorate);
                else if (r == 0)
                    line += "   ";
                else if (r < GridRows - 1)
                    line += "  ";
            }
            lines.push_back(std::move(line));
        }
    } else {
        lines.push_back("         " + View.GroupTitle);
        lines.emplace_back();
        std::string header = " ";
        for (const std::string_view day : kWeekDays)
            (header += ' ') += day;
        lines.push_back(std::move(header));
        lines.emplace_back();
        for (int r = 0; r < GridRows; ++r) {
            std::string line = " ";
            for (int w = 0; w < GridColumns; ++w) {
                const MonthCell& cell = cellAt(View, w, r);
                if (cell.Day != 0)
                    line += dayField(cell, Decorate);
                else
                    line += r == 0 ? "   " : "  ";
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::string ExportBytes(const MonthView& View, ExportLayout Layout)
{
    std::string text;
    for (const std::string& line : ExportLines(View, Layout))
        (text += line) += "\r\n";
    return toWindows1251(text);
}

} // namespace core
