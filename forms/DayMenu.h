// The context menu of a day cell: a disabled first line saying where the day's colour or name
// comes from when the marks file gives it by a stated reckoning or Easter, then the five mark
// colours, each with a swatch of its colour and the day's present mark checked, then
// "Снять отметку".
#pragma once

#include "MarksEdit.h"

#include <QColor>
#include <QPoint>
#include <optional>

class QWidget;

// The text colour of a day marked so; TDayMark::None has none.
QColor DayMarkColor(TDayMark Mark);

// Shows the menu at Position (global) for a day whose mark is Current and waits for the
// choice: a colour, TDayMark::None for "Снять отметку", or nothing when the menu is closed
// without one. Title, when not empty, is the first line (core::CellMenuTitle).
std::optional<TDayMark> ChooseDayMark(
    QWidget* Parent, TDayMark Current, const QPoint& Position, const QString& Title = {});
