/*
 * Reads the colours one month section gives its days, and picks which of several candidate files
 * is the marks file.
 */
#include "Marks.h"

#include <algorithm>

namespace core {

std::array<DayMark, 32> MonthMarks(const Profile& marks, std::string_view section)
{
    std::array<DayMark, 32> days {};
    days.fill(DayMark::None);
    // Keys are read in MarkKeys order and each item writes the key's index, so a day under two
    // keys keeps the later one; items that are not a day 1..31 are skipped.
    for (std::size_t k = 0; k < MarkKeys.size(); ++k) {
        const std::optional<std::string_view> value = marks.Find(section, MarkKeys[k]);
        if (!value)
            continue;
        // The items between commas, looked at in place.
        std::string_view rest = *value;
        while (true) {
            const std::size_t comma = rest.find(',');
            if (const std::optional<int> day = DayNamed(rest.substr(0, comma)))
                days[static_cast<std::size_t>(*day)] = static_cast<DayMark>(k);
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
    }
    return days;
}

bool CountsAsMarksFile(FileState state)
{
    return state != FileState::Missing && state != FileState::NotAFile;
}

std::optional<std::size_t> ChooseMarksFile(std::span<const FileState> states)
{
    // The first candidate neither missing nor a non-file wins; an empty span, or one without such,
    // gives nothing.
    const auto found = std::find_if(states.begin(), states.end(), CountsAsMarksFile);
    if (found == states.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - states.begin());
}

} // namespace core
