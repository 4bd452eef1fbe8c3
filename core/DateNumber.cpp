#include "DateNumber.h"

#include <algorithm>
#include <cstdlib>

namespace core {

namespace {

int digitSum(std::int64_t number)
{
    int sum = 0;
    for (; number > 0; number /= 10)
        sum += static_cast<int>(number % 10);
    return sum;
}

} // namespace

int DateNumber(std::int32_t Year, int Month, int Day)
{
    // The sum of the digits of the joined text equals the sum of the parts' digit sums.
    int sum = digitSum(std::llabs(Year)) + digitSum(Month) + digitSum(Day);
    while (sum > 9)
        sum = digitSum(sum);
    return sum;
}

std::string DateNumberMessage(std::int32_t Year, int Month, int Day, int DaysCount)
{
    const int day = std::min(Day, DaysCount);
    return "Дата: " + std::to_string(day) + '.' + std::to_string(Month) + '.' + std::to_string(Year)
        + "\n\rЧисло дня: " + std::to_string(DateNumber(Year, Month, day));
}

} // namespace core
