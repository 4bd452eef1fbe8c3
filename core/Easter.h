// The date of Easter Sunday in each reckoning, for the marks file's Easter sections: the
// Orthodox Pascha by the Julian computus, a date of the Julian calendar, and the western Easter
// by the Gregorian computus, a date of the Gregorian calendar. Both are the standard closed
// forms (Meeus's Julian algorithm; Meeus/Jones/Butcher) taken on the astronomical year with
// floor division, so that they hold before year 1 as after it: every result is a Sunday from
// 22 March to 25 April of its own reckoning.
#pragma once

#include "calendar_convert.h"

#include <cstdint>

namespace core {

// Year as the user numbers it (-32768..-1, 1..32767; no year 0).
calendar::TDate JulianEaster(std::int32_t Year);
calendar::TDate GregorianEaster(std::int32_t Year);

} // namespace core
