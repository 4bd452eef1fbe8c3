// The five colours a marks file can give a day, in the order they are applied: a day listed
// under several keys shows the latest. The core names the mark; each front-end picks its colour.
#pragma once

#include <array>
#include <string_view>

namespace core {

enum class DayMark { None = -1, Red, Blue, Lime, Aqua, Fuchsia };

// The marks file's key of each colour, indexed by DayMark.
inline constexpr std::array<std::string_view, 5> MarkKeys { "RedDates", "BlueDates", "LimeDates",
    "AquaDates", "FuchsiaDates" };

} // namespace core
