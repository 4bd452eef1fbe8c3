#include "Marks.h"

#include <algorithm>

namespace core {
namespace {

// The day 1..31 that item is the decimal text of, or 0.
unsigned dayNamed(std::string_view item)
{
    if (item.empty() || item.size() > 2 || item.front() == '0')
        return 0;
    unsigned day = 0;
    for (const char c : item) {
        if (c < '0' || c > '9')
            return 0;
        day = day * 10 + static_cast<unsigned>(c - '0');
    }
    return day <= 31 ? day : 0;
}

} // namespace

std::array<DayMark, 32> MonthMarks(const Profile& marks, std::string_view section)
{
    std::array<DayMark, 32> days {};
    days.fill(DayMark::None);
    for (std::size_t k = 0; k < MarkKeys.size(); ++k) {
        const std::optional<std::string_view> value = marks.Find(section, MarkKeys[k]);
        if (!value)
            continue;
        // The items between commas, looked at in place.
        std::string_view rest = *value;
        while (true) {
            const std::size_t comma = rest.find(',');
            if (const unsigned day = dayNamed(rest.substr(0, comma)))
                days[day] = static_cast<DayMark>(k);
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
    const auto found = std::find_if(states.begin(), states.end(), CountsAsMarksFile);
    if (found == states.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - states.begin());
}

} // namespace core
