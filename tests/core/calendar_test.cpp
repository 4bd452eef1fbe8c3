// The calendar unit without Qt: the weekday of 1 January and the year's length in both
// reckonings, the same day in both, and one walk over every day of the range in which the year
// layout (calendar_year) and the day numbers (calendar_convert) must agree day by day.
#include "calendar_convert.h"
#include "calendar_year.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace {

using namespace calendar;

enum Weekday : std::uint8_t { Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };

// Day number 0 (1 January 4713 BC, Julian) was a Monday.
std::uint8_t WeekdayOfDayNumber(std::int64_t Number)
{
    return static_cast<std::uint8_t>((Number % 7 + 7) % 7);
}

std::int32_t Astronomical(std::int32_t Y)
{
    return Y < 0 ? Y + 1 : Y;
}

std::string Describe(const TDate& Date)
{
    std::ostringstream Text;
    Text << Date.Year << '-' << int { Date.Month } << '-' << int { Date.Day };
    return Text.str();
}

struct Reckoning
{
    const char* Name;
    TReckoning Which;
    void (*Layout)(TYear&, std::int16_t);
    std::int16_t (*YearLength)(std::int16_t);
};

constexpr Reckoning Gregorian { "Gregorian", TReckoning::Gregorian, SetDaysCountYearNewStyle,
    YearDaysCount };
constexpr Reckoning Julian { "Julian", TReckoning::Julian, SetDaysCountYearOldStyle,
    YearDaysCountOldStyle };

struct YearStart
{
    Weekday FirstWeekDay;
    std::int16_t Length;
};

struct YearRow
{
    const char* Name;
    std::int16_t Year;
    YearStart InGregorian;
    YearStart InJulian;
};

// Both anchors of each reckoning (1 and -32768), the years that bound both ranges, and the
// years where the two leap rules part (1900, -101, astronomical -100) or meet (2000, -401).
constexpr std::array YearRows {
    // name, year, Gregorian: weekday of 1 January and length, Julian: the same
    YearRow { "Y2001", 2001, { Monday, 365 }, { Sunday, 365 } },
    YearRow { "Y2000", 2000, { Saturday, 366 }, { Friday, 366 } },
    YearRow { "Y1900", 1900, { Monday, 365 }, { Saturday, 366 } },
    YearRow { "Y1582", 1582, { Friday, 365 }, { Monday, 365 } },
    YearRow { "Y1", 1, { Monday, 365 }, { Saturday, 365 } },
    YearRow { "Yminus1", -1, { Saturday, 366 }, { Thursday, 366 } },
    YearRow { "Yminus101", -101, { Monday, 365 }, { Friday, 366 } },
    YearRow { "Yminus401", -401, { Saturday, 366 }, { Monday, 366 } },
    YearRow { "Yminus32768", -32768, { Saturday, 365 }, { Wednesday, 365 } },
    YearRow { "Y32767", 32767, { Sunday, 365 }, { Saturday, 365 } },
};

// A failing row is named by its name, not its bytes.
void PrintTo(const YearRow& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class FirstOfJanuary : public testing::TestWithParam<YearRow>
{
};

void ExpectYearStart(const Reckoning& In, std::int16_t Y, YearStart Expected)
{
    SCOPED_TRACE(In.Name);
    TYear Year {};
    In.Layout(Year, Y);
    EXPECT_EQ(Year.Months[0].FirstWeekDay, Expected.FirstWeekDay);
    EXPECT_EQ(CurrentYearDaysCount(Year), Expected.Length);
    EXPECT_EQ(In.YearLength(Y), Expected.Length);
    EXPECT_EQ(Year.Number, Astronomical(Y));
    EXPECT_EQ(WeekdayOfDayNumber(DayNumber(In.Which, { Y, 1, 1 })), Expected.FirstWeekDay);
}

TEST_P(FirstOfJanuary, WeekdayAndYearLength)
{
    const YearRow& Row = GetParam();
    ExpectYearStart(Gregorian, Row.Year, Row.InGregorian);
    ExpectYearStart(Julian, Row.Year, Row.InJulian);
}

INSTANTIATE_TEST_SUITE_P(Years, FirstOfJanuary, testing::ValuesIn(YearRows),
    [](const testing::TestParamInfo<YearRow>& Info) { return std::string { Info.param.Name }; });

struct ConversionRow
{
    const char* Name;
    const Reckoning* From;
    TDate Date;
    TDate Other; // the same day in the other reckoning
    bool OtherInRange; // whether the program shows that day's year
};

constexpr std::array ConversionRows {
    ConversionRow { "Gregorian7Jan2001", &Gregorian, { 2001, 1, 7 }, { 2000, 12, 25 }, true },
    ConversionRow { "Julian25Dec2000", &Julian, { 2000, 12, 25 }, { 2001, 1, 7 }, true },
    ConversionRow { "Gregorian15Oct1582", &Gregorian, { 1582, 10, 15 }, { 1582, 10, 5 }, true },
    ConversionRow { "Julian4Oct1582", &Julian, { 1582, 10, 4 }, { 1582, 10, 14 }, true },
    // At the ends of the range the reckonings lie eight months apart: the Julian date of every
    // Gregorian day is shown, and some Julian days have no Gregorian date the program shows.
    ConversionRow { "GregorianFirst", &Gregorian, { -32768, 1, 1 }, { -32768, 9, 6 }, true },
    ConversionRow { "GregorianLast", &Gregorian, { 32767, 12, 31 }, { 32767, 5, 1 }, true },
    ConversionRow { "JulianFirst", &Julian, { -32768, 1, 1 }, { -32769, 4, 28 }, false },
    ConversionRow { "JulianLast", &Julian, { 32767, 12, 31 }, { 32768, 8, 31 }, false },
};

void PrintTo(const ConversionRow& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class SameDay : public testing::TestWithParam<ConversionRow>
{
};

TEST_P(SameDay, InTheOtherReckoning)
{
    const ConversionRow& Row = GetParam();
    const TReckoning From = Row.From->Which;
    const TReckoning To
        = From == TReckoning::Gregorian ? TReckoning::Julian : TReckoning::Gregorian;
    EXPECT_EQ(DateOfDayNumber(To, DayNumber(From, Row.Date)), Row.Other);
    EXPECT_EQ(InOtherReckoning(From, Row.Date),
        Row.OtherInRange ? std::optional { Row.Other } : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Anchors, SameDay, testing::ValuesIn(ConversionRows),
    [](const testing::TestParamInfo<ConversionRow>& Info) {
        return std::string { Info.param.Name };
    });

// Every day from 1 January -32768 to 31 December 32767, laid out month by month by the year
// arithmetic: its day number is one more than the day before's, the number reads back as the
// same date, and each month's first weekday is the weekday of its 1st's day number. Only the
// first disagreement is reported: one fault would otherwise repeat millions of times.
void PrintTo(const Reckoning* In, std::ostream* Out)
{
    *Out << In->Name;
}

class EveryDay : public testing::TestWithParam<const Reckoning*>
{
};

TEST_P(EveryDay, CountsUpByOneAndReadsBack)
{
    const Reckoning& In = *GetParam();
    std::int64_t Expected = DayNumber(In.Which, { MinYear, 1, 1 });
    std::int64_t Disagreements = 0;
    std::string First;
    const auto Disagree = [&](const TDate& Date, const char* What) {
        if (Disagreements++ == 0)
            First = Describe(Date) + ": " + What;
    };

    TYear Year {};
    for (std::int32_t Y = MinYear; Y <= MaxYear; ++Y) {
        if (Y == 0)
            continue;
        In.Layout(Year, static_cast<std::int16_t>(Y));
        for (std::uint8_t M = 1; M <= 12; ++M) {
            const TMonth& Month = Year.Months[M - 1];
            if (Month.FirstWeekDay != WeekdayOfDayNumber(Expected))
                Disagree({ Y, M, 1 }, "the layout's first weekday is not the day number's");
            for (std::uint8_t D = 1; D <= Month.DaysCount; ++D) {
                const TDate Date { Y, M, D };
                if (DayNumber(In.Which, Date) != Expected)
                    Disagree(Date, "the day number is not one more than the day before's");
                else if (DateOfDayNumber(In.Which, Expected) != Date)
                    Disagree(Date, "the day number reads back as another date");
                ++Expected;
            }
        }
    }
    EXPECT_EQ(Disagreements, 0) << "first at " << First;
    EXPECT_EQ(Expected, DayNumber(In.Which, { MaxYear, 12, 31 }) + 1);
}

INSTANTIATE_TEST_SUITE_P(Reckonings, EveryDay, testing::Values(&Gregorian, &Julian),
    [](const testing::TestParamInfo<const Reckoning*>& Info) {
        return std::string { Info.param->Name };
    });

} // namespace
