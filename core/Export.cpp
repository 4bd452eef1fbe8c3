/*
 * Lays a month view out as text lines in one of two layouts and turns them into the export file's
 * bytes. Both layouts read the view's cells through cellAt and write each filled cell through
 * dayField, so a decorator changes only the digits and never the padding. ExportBytes joins the
 * undecorated lines with CR LF and encodes them once, at the end.
 */
#include "Export.h"

#include "Text.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace core {

namespace {

constexpr std::array<std::string_view, 7> kWeekDays { "Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс" };

// The cell in column c, row r.
const MonthCell& cellAt(const MonthView& view, int c, int r)
{
    // Cells are stored row by row, GridColumns to a row: column c of row r is at r * GridColumns +
    // c.
    return view.Cells[static_cast<std::size_t>(r * GridColumns + c)];
}

// A day right-aligned in three characters, as both layouts write a filled cell.
std::string dayField(const MonthCell& cell, const DayDecorator& decorate)
{
    std::string digits = std::to_string(cell.Day);
    // Day 7 becomes "  7" and day 17 " 17"; the padding is added outside the decorator, so
    // anything it wraps round the digits does not shift the columns.
    const char* pad = digits.size() < 2 ? "  " : " ";
    return pad + (decorate ? decorate(cell, std::move(digits)) : digits);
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
    // Enough for the lines of either layout.
    lines.reserve(12);
    lines.push_back("       Год " + std::to_string(View.Year));
    lines.emplace_back();
    if (Layout == ExportLayout::Vertical) {
        lines.push_back("        " + View.GroupTitle);
        lines.emplace_back();
        // Each line is one weekday, walking down the rows of that column.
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
        // Each two-letter weekday follows a space, so it sits over its three-character day field.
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
    // Every letter an export holds (month names, weekdays, "Год") is Cyrillic or ASCII.
    std::optional<std::string> bytes = EncodeText(text, TextEncoding::Windows1251);
    // EncodeText gives nothing when a character has no Windows-1251 byte, such as one in a group
    // title; the call then throws and returns no bytes.
    if (!bytes)
        throw std::invalid_argument("text the export cannot hold in Windows-1251");
    return std::move(*bytes);
}

} // namespace core
