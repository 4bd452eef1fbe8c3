// Marking a day in the bytes of a marks file, for the Qt program: a QByteArray and QString face
// of the core's edit (core/MarksEdit.h, which states the rules). util/MarksFile reads the file
// and writes the bytes this hands back.
#pragma once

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
};

// The marks file File with Day (1..31) of Section marked as Mark, or unmarked for
// TDayMark::None (core::MarkDay).
TMarksEdit MarkDay(QByteArrayView File, const QString& Section, int Day, TDayMark Mark);
