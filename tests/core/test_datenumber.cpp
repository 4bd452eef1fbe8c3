// The date number and the message that reports it.
#include "DateNumber.h"

#include <array>
#include <gtest/gtest.h>
#include <string_view>

namespace {

// DaysCount is the length of the month being shown. A day past it is cut to it, so 31 with
// February 2001 gives 28.2.2001.
struct Row
{
    std::string_view Name;
    std::int32_t Year;
    int Month;
    int Day;
    int DaysCount; // of the month
    std::string_view Message;
};

// The number is the digit sum of year, month and day, repeated until one digit is left, and the
// sign is ignored. For 7.3.2001: 2+0+0+1+3+7 = 13, then 1+3 = 4. For -44, 15 March: 4+4+3+1+5 =
// 17, then 8.
constexpr std::array kRows {
    Row { "7 March 2001", 2001, 3, 7, 31, "Дата: 7.3.2001\n\rЧисло дня: 4" },
    Row { "29 February 2000: 15, then 6", 2000, 2, 29, 29, "Дата: 29.2.2000\n\rЧисло дня: 6" },
    Row { "31 December 2001: 10, then 1", 2001, 12, 31, 31, "Дата: 31.12.2001\n\rЧисло дня: 1" },
    Row { "31 kept while February is shown", 2001, 2, 31, 28, "Дата: 28.2.2001\n\rЧисло дня: 6" },
    Row { "a year before 1 keeps its sign", -44, 3, 15, 31, "Дата: 15.3.-44\n\rЧисло дня: 8" },
    Row { "the first year", -32768, 1, 1, 31, "Дата: 1.1.-32768\n\rЧисло дня: 1" },
    Row { "the last day", 32767, 12, 31, 31, "Дата: 31.12.32767\n\rЧисло дня: 5" },
};

TEST(DateNumber, MessageWithTheRepeatedDigitSum)
{
    for (const Row& row : kRows)
        EXPECT_EQ(core::DateNumberMessage(row.Year, row.Month, row.Day, row.DaysCount), row.Message)
            << row.Name;
}

// Against the digits of the joined text, summed as text until one is left.
TEST(DateNumber, SweepAgreesWithSummingTheText)
{
    // Stepping years by 7 and days by 5 keeps the sweep short while still reaching both ends of
    // the year range.
    for (std::int32_t year = -32768; year <= 32767; year += 7) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; day += 5) {
                // The year is widened to 64 bits before it is negated, so -32768 loses its sign
                // without overflow. Only its digits are then joined.
                std::string s = std::to_string(year < 0 ? -std::int64_t { year } : year)
                    + std::to_string(month) + std::to_string(day);
                while (s.size() > 1) {
                    int sum = 0;
                    for (const char c : s)
                        sum += c - '0';
                    s = std::to_string(sum);
                }
                // The expected value is the one digit left after summing the joined text.
                ASSERT_EQ(core::DateNumber(year, month, day), s[0] - '0')
                    << year << ' ' << month << ' ' << day;
            }
        }
    }
}

} // namespace
