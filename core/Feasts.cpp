/*
 * Reads what the marks file says about one shown month, and names and parses the sections and
 * items it uses. ReadMonthMarks lists every section that can reach the month as a Part, reads the
 * file once through ForEachKey to keep each part's colour lists and named items, then finds the
 * Easter Sundays near the month. Colours and names are then placed through forEachDay, comparing
 * day numbers, so sections dated in different reckonings meet on one scale.
 */
#include "Feasts.h"

#include "DayTexts.h"
#include "Easter.h"
#include "MonthView.h"
#include "Text.h"

#include <algorithm>
#include <bitset>

namespace core {
namespace {

using calendar::TDate;
using calendar::TReckoning;

constexpr std::string_view kNewStyle = " по новому стилю";
constexpr std::string_view kOldStyle = " по старому стилю";
constexpr std::string_view kPascha = "Пасха";
constexpr std::string_view kWesternEaster = "Пасха западная";
constexpr int kMaxOffset = 365;

bool inCalendar(std::int32_t year)
{
    // Year 0 does not exist in this numbering, so it is out even when MinYear lies below it.
    return year != 0 && year >= calendar::MinYear && year <= calendar::MaxYear;
}

std::int32_t nextYear(std::int32_t year)
{
    // Both step over year 0: after -1 comes 1, and before 1 comes -1.
    return year == -1 ? 1 : year + 1;
}

std::int32_t previousYear(std::int32_t year)
{
    return year == 1 ? -1 : year - 1;
}

// The days of the month that begins on day number first, month being its number 1..12.
int monthLength(TReckoning reckoning, std::int64_t first, int month)
{
    // Counts back from 31 until the last day still falls in month: for a February, first + 30
    // lands in March, so the loop stops at 28 or 29. first must be the month's 1st.
    int length = 31;
    while (calendar::DateOfDayNumber(reckoning, first + length - 1).Month != month)
        --length;
    return length;
}

// One section that can reach the shown month. A calendar section's items are days 1..length
// of the month whose 1st is day number first; an Easter section's are offsets from each of
// the Easter Sundays.
struct Part
{
    MarkSource source = MarkSource::None;
    int month = 0; // 1..12, calendar sections
    std::int64_t first = 0;
    int length = 0;
    // One list per mark key, indexed as MarkKeys; an empty optional means the section lacks that
    // key, as distinct from a key with an empty value.
    std::array<std::optional<std::string_view>, 5> lists;
    std::vector<std::pair<int, std::string_view>> names; // item, name; in the file's order
};

// The number 0..most that text is exactly the decimal text of: digits only, no leading zero.
std::optional<int> numberNamed(std::string_view text, int most)
{
    // At most three characters, and a leading zero only for "0" itself: "07" is refused, "0" gives
    // 0.
    if (text.empty() || text.size() > 3 || (text.front() == '0' && text.size() > 1))
        return std::nullopt;
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number <= most ? std::optional(number) : std::nullopt;
}

bool isEaster(MarkSource source)
{
    return source == MarkSource::Pascha || source == MarkSource::WesternEaster;
}

} // namespace

std::string SectionName(MarkSource Source, int Month)
{
    switch (Source) {
    case MarkSource::Pascha:
        return std::string(kPascha);
    case MarkSource::WesternEaster:
        return std::string(kWesternEaster);
    case MarkSource::None:
        return {};
    default:
        break;
    }
    std::string name = MonthNames.at(static_cast<std::size_t>(Month - 1));
    if (Source == MarkSource::NewStyle)
        name += kNewStyle;
    else if (Source == MarkSource::OldStyle)
        name += kOldStyle;
    return name;
}

std::optional<int> DayNamed(std::string_view Item)
{
    const std::optional<int> day = numberNamed(Item, 31);
    return day != 0 ? day : std::nullopt;
}

std::optional<int> OffsetNamed(std::string_view Item)
{
    int sign = 1;
    // Only one sign is taken off, so "--7" leaves "-7", which numberNamed refuses; "+" alone
    // leaves an empty text, also refused.
    if (!Item.empty() && (Item.front() == '+' || Item.front() == '-')) {
        sign = Item.front() == '-' ? -1 : 1;
        Item.remove_prefix(1);
    }
    const std::optional<int> offset = numberNamed(Item, kMaxOffset);
    return offset ? std::optional(sign * *offset) : std::nullopt;
}

MarkedMonth ReadMonthMarks(const Profile& Marks, TReckoning Reckoning, std::int32_t Year, int Month)
{
    MarkedMonth result;
    if (!inCalendar(Year) || Month < 1 || Month > 12)
        return result;
    const std::int64_t first
        = calendar::DayNumber(Reckoning, { Year, static_cast<std::uint8_t>(Month), 1 });
    const int length = monthLength(Reckoning, first, Month);
    const std::int64_t last = first + length - 1;

    // The sections in the order they apply. At most: the month section, one section of the
    // shown reckoning and three of the other, two Easter sections.
    std::array<Part, 7> parts;
    // The section names live here so that the string_views in sections stay valid through
    // ForEachKey.
    std::array<std::string, 7> names;
    std::size_t count = 0;
    const auto add = [&](MarkSource source, int month, std::int64_t start, int days) {
        parts[count] = { source, month, start, days, {}, {} };
        names[count] = SectionName(source, month);
        ++count;
    };
    add(MarkSource::Month, Month, first, length);
    for (const MarkSource source : { MarkSource::NewStyle, MarkSource::OldStyle }) {
        const TReckoning stated
            = source == MarkSource::NewStyle ? TReckoning::Gregorian : TReckoning::Julian;
        if (stated == Reckoning) {
            add(source, Month, first, length);
            continue;
        }
        // The months of the stated reckoning the shown days fall in; those of years outside
        // the calendar are passed over, a day at a time.
        for (std::int64_t day = first; day <= last;) {
            const TDate date = calendar::DateOfDayNumber(stated, day);
            if (!inCalendar(date.Year)) {
                ++day;
                continue;
            }
            // start is the day number of that month's 1st, which can lie before first; day then
            // jumps to the next month's 1st. Shown in the Gregorian reckoning, January 2001 begins
            // on 19 December 2000 Julian, so Julian December starts 18 days before first, and the
            // next part is Julian January.
            const std::int64_t start = day - (date.Day - 1);
            const int days = monthLength(stated, start, date.Month);
            add(source, date.Month, start, days);
            day = start + days;
        }
    }
    add(MarkSource::Pascha, 0, 0, 0);
    add(MarkSource::WesternEaster, 0, 0, 0);

    std::array<std::string_view, 7> sections;
    std::transform(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count),
        sections.begin(), [](const std::string& name) { return std::string_view(name); });
    // One bit per item -365..365 for each section, set at item + 365, so only the first key naming
    // an item is kept.
    std::array<std::bitset<2 * kMaxOffset + 1>, 7> named;
    Marks.ForEachKey(
        std::span(sections.data(), count), [&](std::size_t i, const ProfileLine& line) {
            Part& part = parts[i];
            for (std::size_t k = 0; k < MarkKeys.size(); ++k) {
                if (SameProfileName(line.name, MarkKeys[k])) {
                    // A colour key met twice in a section keeps its first value, and a colour key
                    // is never read as an item.
                    if (!part.lists[k])
                        part.lists[k] = Utf16Prefix(line.value, Profile::MaxValueLength);
                    return;
                }
            }
            const std::optional<int> item
                = isEaster(part.source) ? OffsetNamed(line.name) : DayNamed(line.name);
            if (!item || named[i].test(static_cast<std::size_t>(*item + kMaxOffset)))
                return;
            // The item is marked as seen before its text is checked, so a first key with an empty
            // value still hides later keys for the same item.
            named[i].set(static_cast<std::size_t>(*item + kMaxOffset));
            const std::string_view text = Utf16Prefix(line.value, Profile::MaxValueLength);
            if (!text.empty())
                part.names.emplace_back(*item, text);
        });

    // The day numbers of the Easter Sundays that offsets of ±365 days can carry into the shown
    // month: of the years before, of and after those the month's days fall in.
    std::array<std::array<std::int64_t, 4>, 2> easters {};
    std::array<std::size_t, 2> easterCount {};
    for (std::size_t e = 0; e < 2; ++e) {
        const TReckoning reckoning = e == 0 ? TReckoning::Julian : TReckoning::Gregorian;
        // The years from the one before first's year to the one after last's, skipping years
        // outside the calendar: three for days within one year, four when they straddle a new
        // year; index 0 holds Julian Paschas, 1 Gregorian Easters.
        const std::int32_t from = previousYear(calendar::DateOfDayNumber(reckoning, first).Year);
        const std::int32_t to = nextYear(calendar::DateOfDayNumber(reckoning, last).Year);
        for (std::int32_t year = from; easterCount[e] < 4; year = nextYear(year)) {
            if (inCalendar(year)) {
                const TDate easter = e == 0 ? JulianEaster(year) : GregorianEaster(year);
                // DayNumber puts each Easter on the same scale as first and last, whichever
                // reckoning it is dated in.
                easters[e][easterCount[e]++] = calendar::DayNumber(reckoning, easter);
            }
            if (year == to)
                break;
        }
    }

    // Calls onDay(day of the shown month) for each day item reaches in part.
    const auto forEachDay = [&](const Part& part, int item, auto onDay) {
        if (isEaster(part.source)) {
            const std::size_t e = part.source == MarkSource::Pascha ? 0 : 1;
            for (std::size_t y = 0; y < easterCount[e]; ++y) {
                const std::int64_t day = easters[e][y] + item;
                if (day >= first && day <= last)
                    onDay(static_cast<std::size_t>(day - first + 1));
            }
        } else if (item <= part.length) {
            // The length check drops an item past the section's end, such as 31 in a 30-day month.
            // With the Julian December above, item 25 is day first + 6, day 7 of the shown
            // January.
            const std::int64_t day = part.first + item - 1;
            if (day >= first && day <= last)
                onDay(static_cast<std::size_t>(day - first + 1));
        }
    };
    const auto itemOf = [](const Part& part, std::string_view text) {
        return isEaster(part.source) ? OffsetNamed(text) : DayNamed(text);
    };

    for (std::size_t k = 0; k < MarkKeys.size(); ++k) {
        for (std::size_t i = 0; i < count; ++i) {
            const Part& part = parts[i];
            if (!part.lists[k])
                continue;
            std::string_view rest = *part.lists[k];
            while (true) {
                const std::size_t comma = rest.find(',');
                // An item that does not parse for the section's kind, such as "07", "x" or an
                // empty one between two commas, is passed over and the list goes on.
                if (const std::optional<int> item = itemOf(part, rest.substr(0, comma))) {
                    forEachDay(part, *item, [&](std::size_t day) {
                        // MarkFrom is overwritten together with the colour, so it names the entry
                        // that wrote last; the colour is the key's index taken as a DayMark.
                        result.Marks[day] = static_cast<DayMark>(k);
                        result.MarkFrom[day] = { part.source, static_cast<std::uint8_t>(part.month),
                            static_cast<std::int16_t>(*item) };
                    });
                }
                if (comma == std::string_view::npos)
                    break;
                rest.remove_prefix(comma + 1);
            }
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        const Part& part = parts[i];
        for (const auto& named : part.names) {
            forEachDay(part, named.first, [&](std::size_t day) {
                result.Names.push_back({ static_cast<std::uint8_t>(day),
                    { part.source, static_cast<std::uint8_t>(part.month),
                        static_cast<std::int16_t>(named.first) },
                    std::string(named.second) });
            });
        }
    }
    // stable_sort keeps the part and file order the loops produced among names of the same day.
    std::stable_sort(result.Names.begin(), result.Names.end(),
        [](const DayName& a, const DayName& b) { return a.Day < b.Day; });
    return result;
}

std::string EntryInWords(const MarkEntry& Entry)
{
    if (isEaster(Entry.Source)) {
        std::string text(Entry.Source == MarkSource::Pascha ? kPascha : kWesternEaster);
        // Offset 0 is Easter Sunday itself and gets no number; -2 reads "− 2", the absolute value
        // after the sign.
        if (Entry.Item != 0) {
            // The typographic minus, as the year box's tooltip writes it.
            text += Entry.Item > 0 ? " + " : " \u2212 ";
            text += std::to_string(Entry.Item > 0 ? Entry.Item : -Entry.Item);
        }
        return text;
    }
    if (Entry.Source == MarkSource::None || Entry.Month < 1 || Entry.Month > 12)
        return {};
    std::string text = DayOfMonthInWords(Entry.Item, Entry.Month);
    if (Entry.Source == MarkSource::NewStyle)
        text += kNewStyle;
    else if (Entry.Source == MarkSource::OldStyle)
        text += kOldStyle;
    return text;
}

} // namespace core
