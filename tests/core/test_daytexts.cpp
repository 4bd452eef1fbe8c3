// The words said about a day and a year, as the window's tooltips and screen reader say them.
#include "DayTexts.h"
#include "MonthView.h"

#include <array>
#include <gtest/gtest.h>
#include <string_view>

namespace {

using calendar::TReckoning;
using core::DayMark;

// Year and Month choose the month view, and Day picks its cell. Today places today on that day
// when set.
struct DayRow
{
    std::string_view Name;
    std::int32_t Year;
    int Month;
    TReckoning Reckoning;
    int Day;
    DayMark Mark;
    bool Today;
    std::string_view ToolTip;
    std::string_view AccessibleName;
};

// A mark adds a line to the tooltip and a clause to the accessible name, and today adds its word
// only to the accessible name. The Julian 31 December 32767 has no new-style day inside the
// calendar, so the second line says the date is out of range.
constexpr std::array kDays {
    DayRow { "new style", 2001, 1, TReckoning::Gregorian, 7, DayMark::None, false,
        "Воскресенье, 7 января 2001 г.\nПо старому стилю: 25 декабря 2000 г.",
        "Воскресенье, 7 января 2001 г." },
    DayRow { "old style", 2000, 12, TReckoning::Julian, 25, DayMark::None, false,
        "Воскресенье, 25 декабря 2000 г.\nПо новому стилю: 7 января 2001 г.",
        "Воскресенье, 25 декабря 2000 г." },
    DayRow { "before year 1", -44, 3, TReckoning::Julian, 15, DayMark::None, false,
        "Среда, 15 марта 44 г. до н. э.\nПо новому стилю: 13 марта 44 г. до н. э.",
        "Среда, 15 марта 44 г. до н. э." },
    DayRow { "marked day", 2001, 5, TReckoning::Gregorian, 9, DayMark::Fuchsia, false,
        "Среда, 9 мая 2001 г.\nПо старому стилю: 26 апреля 2001 г.\nОтмечен пурпурным",
        "Среда, 9 мая 2001 г., отмечен пурпурным" },
    DayRow { "unmarked Sunday", 2001, 5, TReckoning::Gregorian, 6, DayMark::None, false,
        "Воскресенье, 6 мая 2001 г.\nПо старому стилю: 23 апреля 2001 г.",
        "Воскресенье, 6 мая 2001 г." },
    DayRow { "other reckoning past the range", 32767, 12, TReckoning::Julian, 31, DayMark::None,
        false, "Суббота, 31 декабря 32767 г.\nПо новому стилю: вне диапазона календаря",
        "Суббота, 31 декабря 32767 г." },
    DayRow { "today, marked", 2001, 1, TReckoning::Gregorian, 7, DayMark::Lime, true,
        "Воскресенье, 7 января 2001 г.\nПо старому стилю: 25 декабря 2000 г.\nОтмечен зелёным",
        "Воскресенье, 7 января 2001 г., отмечен зелёным, сегодня" },
};

// Through the month view, as a front-end asks: the cell of the day, its mark and today placed
// by MakeMonthView.
TEST(DayTexts, CellTextsOfADay)
{
    for (const DayRow& row : kDays) {
        SCOPED_TRACE(row.Name);
        std::array<DayMark, 32> marks {};
        marks.fill(DayMark::None);
        // Only the row's own day carries the mark.
        marks[static_cast<std::size_t>(row.Day)] = row.Mark;
        const std::optional<calendar::TDate> today = row.Today
            ? std::optional(calendar::TDate { row.Year, static_cast<std::uint8_t>(row.Month),
                static_cast<std::uint8_t>(row.Day) })
            : std::nullopt;
        const core::MonthView view
            = core::MakeMonthView(row.Reckoning, row.Year, row.Month, marks, today);
        // value() throws if the day has no cell, which makes the test fail instead of reading a
        // bad index.
        const int p = core::CellOfDay(view, row.Day).value();
        EXPECT_EQ(core::CellToolTip(view, p), row.ToolTip);
        EXPECT_EQ(core::CellAccessibleName(view, p), row.AccessibleName);
        // The description is the tooltip's second line.
        const std::string_view tip = row.ToolTip;
        // The description is compared with the tooltip's second line, that is, the text between
        // the first and second newlines.
        const std::size_t from = tip.find('\n') + 1;
        EXPECT_EQ(core::CellDescription(view, p), tip.substr(from, tip.find('\n', from) - from));
    }
}

// Cell 0 comes before February's first day, and cell 41 comes after its 28 days. Both give an
// empty tooltip and description, and the accessible name still says that the cell is empty.
TEST(DayTexts, EmptyCellSaysItIsEmpty)
{
    std::array<DayMark, 32> marks {};
    marks.fill(DayMark::None);
    // February 2001 starts on a Thursday: the cells before it are empty.
    const core::MonthView view = core::MakeMonthView(TReckoning::Gregorian, 2001, 2, marks, {});
    EXPECT_EQ(core::CellAccessibleName(view, 0), "Пустая клетка");
    EXPECT_EQ(core::CellToolTip(view, 0), "");
    EXPECT_EQ(core::CellDescription(view, 41), "");
}

struct YearRow
{
    std::string_view Name;
    std::int32_t Year;
    std::string_view ToolTip;
};

// A year before 1 is shown as a count before the era, with the astronomical year beside it, which
// is the year plus 1. For example, -44 gives 44 before the era and astronomical −43.
constexpr std::array kYears {
    YearRow { "from year 1", 2001, "2001 г. н. э." },
    YearRow { "before year 1", -44, "44 г. до н. э. (астрономический год \u221243)" },
    YearRow { "the year before 1", -1, "1 г. до н. э. (астрономический год 0)" },
    YearRow { "the last year", 32767, "32767 г. н. э." },
    YearRow { "the first year", -32768, "32768 г. до н. э. (астрономический год \u221232767)" },
};

TEST(DayTexts, YearToolTip)
{
    for (const YearRow& row : kYears) {
        EXPECT_EQ(core::YearToolTip(row.Year), row.ToolTip) << row.Name;
        std::array<DayMark, 32> marks {};
        marks.fill(DayMark::None);
        // The month view carries the same year tooltip that YearToolTip gives, here checked on a
        // Julian June.
        EXPECT_EQ(core::MakeMonthView(TReckoning::Julian, row.Year, 6, marks, {}).YearToolTip,
            row.ToolTip)
            << row.Name;
    }
}

} // namespace
