// Marking a day rewrites the user's own reddates.ini, which may hold any bytes in any encoding.
// Whatever it holds, the edit must change only what it promises and read back as asked
// (tests/core/MarksEditProperty.h says what that is); this target stops at the first edit that
// does not.
#include "MarksEditProperty.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

namespace {

// The months as the user may have written them: the reader matches section names in any
// letter case, and so must the edit.
constexpr std::array<std::string_view, 12> MonthsLower = { "январь", "февраль", "март", "апрель",
    "май", "июнь", "июль", "август", "сентябрь", "октябрь", "ноябрь", "декабрь" };
constexpr std::array<std::string_view, 12> MonthsUpper = { "ЯНВАРЬ", "ФЕВРАЛЬ", "МАРТ", "АПРЕЛЬ",
    "МАЙ", "ИЮНЬ", "ИЮЛЬ", "АВГУСТ", "СЕНТЯБРЬ", "ОКТЯБРЬ", "НОЯБРЬ", "ДЕКАБРЬ" };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The edit asked for follows the bytes, with a fixed seed, so that a failure reproduces
    // from its input alone and a corpus spreads the edits over every month, day and mark.
    std::size_t pick = std::hash<std::string_view> {}(bytes);
    const auto next = [&pick](std::size_t count) {
        const std::size_t value = pick % count;
        pick /= count;
        return value;
    };
    const std::size_t month = next(marksproperty::Months.size());
    const int day = static_cast<int>(next(31)) + 1;
    const core::DayMark mark = marksproperty::AllMarks[next(marksproperty::AllMarks.size())];
    std::string_view section = marksproperty::Months[month];
    switch (next(4)) {
    case 0:
        section = MonthsLower[month];
        break;
    case 1:
        section = MonthsUpper[month];
        break;
    default:
        break;
    }

    std::string failure;
    switch (next(3)) {
    case 0:
        failure = marksproperty::checkMarkDay(bytes, section, day, mark);
        break;
    case 1: {
        // A section in a stated reckoning takes the same edit as a month section.
        const std::string stated = std::string(section)
            + (next(2) == 0 ? " по новому стилю" : " по старому стилю");
        failure = marksproperty::checkMarkDay(bytes, stated, day, mark);
        break;
    }
    default: {
        // A day of a shown month, edited where its colour comes from: an Easter section too.
        constexpr std::array<std::int32_t, 6> Years { 2024, 2025, 1900, -1, -32768, 32767 };
        const auto reckoning
            = next(2) == 0 ? calendar::TReckoning::Gregorian : calendar::TReckoning::Julian;
        calendar::TDate shown { Years[next(Years.size())], static_cast<std::uint8_t>(month + 1),
            static_cast<std::uint8_t>(day) };
        if (calendar::DateOfDayNumber(reckoning, calendar::DayNumber(reckoning, shown)) != shown)
            shown.Day = 28; // a day every month has
        failure = marksproperty::checkMarkShownDay(bytes, reckoning, shown, mark);
        break;
    }
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "fuzz_marksedit: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
