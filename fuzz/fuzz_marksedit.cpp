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

    const std::string failure = marksproperty::checkMarkDay(bytes, section, day, mark);
    if (!failure.empty()) {
        std::fprintf(stderr, "fuzz_marksedit: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
