// The date number: the repeated digit sum of a date's year, month and day, and the message
// that reports it.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// The digit sum of the digits of |Year|, then Month, then Day (written without separators),
// summed again until one digit is left: 1..9. A year before 1 enters with its digits only.
int DateNumber(std::int32_t Year, int Month, int Day);

// "Дата: d.m.y\n\rЧисло дня: n". A Day past the month's length DaysCount (31 kept while
// February is shown) stands for its last day, so the message never names a date that does not
// exist; the year keeps its minus sign.
std::string DateNumberMessage(std::int32_t Year, int Month, int Day, int DaysCount);

} // namespace core
