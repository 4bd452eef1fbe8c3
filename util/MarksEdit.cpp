#include "MarksEdit.h"

#include "CoreText.h"

const std::array<QString, 5> MarkKeys = {
    QStringLiteral("RedDates"),
    QStringLiteral("BlueDates"),
    QStringLiteral("LimeDates"),
    QStringLiteral("AquaDates"),
    QStringLiteral("FuchsiaDates"),
};

TMarksEdit MarkDay(QByteArrayView File, const QString& Section, int Day, TDayMark Mark)
{
    const core::MarksEdit edit
        = core::MarkDay(platform::CoreBytes(File), platform::ToCore(Section), Day, Mark);
    return { edit.status, platform::CoreBytesToQt(edit.bytes), platform::FromCore(edit.key) };
}
