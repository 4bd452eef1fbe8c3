// The marks of a day as the Qt program names them: the core's DayMark (core/DayMark.h). Marking
// a day in the marks files is the core's transaction (core/MarksStore.h).
#pragma once

#include "core/DayMark.h"

using TDayMark = core::DayMark;
