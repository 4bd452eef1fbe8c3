// Any bytes may sit in reddates.ini: users edit it by hand, in any editor and encoding. The
// window reads every colour key of the shown month from it at each redraw, so whatever the
// bytes, the answers must stay within what the drawing code relies on. This target stops at
// the first answer that does not. It drives the core's reader (core/Profile.h), which every
// front-end reads the marks file with.
#include "core/Feasts.h"
#include "core/Marks.h"
#include "core/MonthView.h"
#include "core/Profile.h"
#include "core/Text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "Январь",
    "Февраль",
    "Март",
    "Апрель",
    "Май",
    "Июнь",
    "Июль",
    "Август",
    "Сентябрь",
    "Октябрь",
    "Ноябрь",
    "Декабрь",
};
// The same names in lower case: names match without regard to case.
constexpr std::array<std::string_view, 12> kMonthsLower = {
    "январь",
    "февраль",
    "март",
    "апрель",
    "май",
    "июнь",
    "июль",
    "август",
    "сентябрь",
    "октябрь",
    "ноябрь",
    "декабрь",
};

[[noreturn]] void fail(
    const char* what, std::string_view section, std::string_view key, std::string_view value)
{
    std::fprintf(stderr,
        "fuzz_marks: %s\n  section [%.*s], key %.*s\n  value (%zu UTF-16 units): \"%.*s\"\n", what,
        static_cast<int>(section.size()), section.data(), static_cast<int>(key.size()), key.data(),
        core::Utf16Length(value), static_cast<int>(value.size()), value.data());
    std::abort();
}

std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i ? "," : "") + items[i];
    return text;
}

// What the drawing code assumes of a value before it turns its items into day numbers.
void checkValue(std::string_view section, std::string_view key, std::string_view value)
{
    if (core::Utf16Length(value) > core::Profile::MaxValueLength)
        fail("value longer than the reader's limit", section, key, value);
    // Lines end at CR or LF, so a value that holds one was read across a line end.
    if (value.find_first_of("\r\n") != std::string_view::npos)
        fail("value holds a line end", section, key, value);
    // The text is UTF-8, whatever the file's bytes were.
    if (!core::EncodeText(value, core::TextEncoding::Utf8))
        fail("value is not valid UTF-8", section, key, value);

    const std::vector<std::string> items = core::SplitString(value, ',');
    // Even an empty value is one (empty) item; a redraw counts on at least one.
    if (items.empty())
        fail("SplitString gave no items", section, key, value);
    for (const std::string& item : items) {
        if (item.find(',') != std::string::npos)
            fail("an item of SplitString holds the delimiter", section, key, value);
    }
    // Empty items are kept and only a trailing delimiter gives none, so joining the items
    // back restores the value less that one trailing delimiter.
    const std::string_view expected
        = value.ends_with(',') ? value.substr(0, value.size() - 1) : value;
    if (joined(items) != expected)
        fail("SplitString items do not join back to the value", section, key, value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const core::Profile profile = core::Profile::FromBytes(bytes);

    // Every lookup scans the whole text, and under the sanitizers that dominates the time per
    // input; so the checks that ask again are made for one month per input. The choice follows
    // the bytes, with a fixed hash, so that a failure reproduces from its input alone and a
    // corpus spreads the checks over every month.
    const std::size_t askedAgain = std::hash<std::string_view> {}(bytes) % kMonths.size();

    for (std::size_t m = 0; m < kMonths.size(); ++m) {
        const std::string_view section = kMonths[m];
        const std::array<core::DayMark, 32> marks = core::MonthMarks(profile, section);
        for (std::size_t k = 0; k < core::MarkKeys.size(); ++k) {
            const std::string_view key = core::MarkKeys[k];
            const std::string value = profile.Value(section, key);
            checkValue(section, key, value);
            // A day shows a key's mark only when that key's list names it.
            for (unsigned day = 1; day <= 31; ++day) {
                if (marks[day] == static_cast<core::DayMark>(k)) {
                    const std::vector<std::string> items = core::SplitString(value, ',');
                    if (std::find(items.begin(), items.end(), std::to_string(day)) == items.end())
                        fail("a day shows a mark its list does not name", section, key, value);
                }
            }
            if (m != askedAgain)
                continue;
            if (profile.Value(section, key) != value)
                fail("asking twice gave another answer", section, key, value);
            if (profile.Value(kMonthsLower[m], key) != value)
                fail("the lower-case section name gave another answer", section, key, value);
        }
    }

    // The month as the window reads it with every section that reaches it, for one month and
    // year per input, the ends of the calendar among them: a coloured day says where its colour
    // comes from, an uncoloured one does not, and the names lie on the month's days, in order.
    constexpr std::array<std::int32_t, 5> Years { 2024, 1900, -1, -32768, 32767 };
    const std::size_t pick = std::hash<std::string_view> {}(bytes) / kMonths.size();
    const auto reckoning
        = pick % 2 == 0 ? calendar::TReckoning::Gregorian : calendar::TReckoning::Julian;
    const std::int32_t year = Years[pick / 2 % Years.size()];
    const int month = static_cast<int>(askedAgain) + 1;
    const core::MarkedMonth read = core::ReadMonthMarks(profile, reckoning, year, month);
    const core::MonthView view = core::MakeMonthView(reckoning, year, month, read, std::nullopt);
    const std::string_view section = kMonths[askedAgain];
    for (std::size_t day = 1; day <= 31; ++day) {
        const bool marked = read.Marks[day] != core::DayMark::None;
        if (marked != (read.MarkFrom[day].Source != core::MarkSource::None))
            fail("a day's colour and its source disagree", section, "", std::to_string(day));
        if (marked && static_cast<int>(day) > view.DaysCount)
            fail("a day the month lacks is coloured", section, "", std::to_string(day));
    }
    for (std::size_t i = 0; i < read.Names.size(); ++i) {
        const core::DayName& name = read.Names[i];
        if (name.Day < 1 || name.Day > view.DaysCount || name.Text.empty()
            || (i > 0 && read.Names[i - 1].Day > name.Day))
            fail("a name off the month's days or out of order", section, "", name.Text);
        if (core::CellToolTip(view, *core::CellOfDay(view, name.Day)).find(name.Text)
            == std::string::npos)
            fail("a day's tooltip lacks its name", section, "", name.Text);
    }
    return 0;
}
