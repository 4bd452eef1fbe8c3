#include "MarksEdit.h"

#include "CoreText.h"

TMarksEdit MarkDay(QByteArrayView File, const QString& Section, int Day, TDayMark Mark)
{
    const core::MarksEdit edit
        = core::MarkDay(platform::CoreBytes(File), platform::ToCore(Section), Day, Mark);
    return { edit.status, platform::CoreBytesToQt(edit.bytes), platform::FromCore(edit.key) };
}
