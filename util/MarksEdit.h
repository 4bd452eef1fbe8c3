// Marking a day in the bytes of a marks file, for the Qt program: a QByteArray and QString face
// of the core's edit (core/MarksEdit.h, which states the rules). util/MarksFile reads the file
// and writes the bytes this hands back.
#pragma once

#include "calendar_convert.h"
#include "core/DayMark.h"
#include "core/MarksEdit.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

using TDayMark = core::DayMark;

struct TMarksEdit
{
    using Status = core::MarksEdit::Status;
    Status status = Status::Unchanged;
    QByteArray bytes; // Changed: the new file
    QString key; // ListTooLong: the key whose list is too long
    QString section; // ListTooLong: the section of that list
};

// The marks file File with the day Shown of the month shown in Reckoning marked as Mark, or
// unmarked for TDayMark::None, in the section its colour comes from (core::MarkShownDay).
TMarksEdit MarkShownDay(
    QByteArrayView File, calendar::TReckoning Reckoning, calendar::TDate Shown, TDayMark Mark);
