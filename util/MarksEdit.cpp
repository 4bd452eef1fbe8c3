/*
 * Wraps the core's MarkShownDay for Qt: the file's bytes go in, and the status, bytes, key and
 * section come back as Qt types.
 */
#include "MarksEdit.h"

#include "CoreText.h"

TMarksEdit MarkShownDay(
    QByteArrayView File, calendar::TReckoning Reckoning, calendar::TDate Shown, TDayMark Mark)
{
    const core::MarksEdit edit
        = core::MarkShownDay(platform::CoreBytes(File), Reckoning, Shown, Mark);
    return { edit.status, platform::CoreBytesToQt(edit.bytes), platform::FromCore(edit.key),
        platform::FromCore(edit.section) };
}
