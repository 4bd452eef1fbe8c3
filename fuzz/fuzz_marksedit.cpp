// Marking a day rewrites the user's own reddates.ini, which may hold any bytes in any encoding.
// Whatever it holds, the edit must change only what it promises and read back as asked
// (tests/MarksEditProperty.h says what that is); this target stops at the first edit that
// does not.
#include "MarksEditProperty.h"

#include <QByteArrayView>
#include <QHashFunctions>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));

    // The edit asked for follows the bytes, with a fixed seed, so that a failure reproduces
    // from its input alone and a corpus spreads the edits over every month, day and mark. The
    // reader matches section names in any letter case, and so must the edit.
    std::size_t pick = qHash(bytes, 0);
    const auto next = [&pick](std::size_t count) {
        const std::size_t value = pick % count;
        pick /= count;
        return value;
    };
    QString section = marksproperty::Months[next(marksproperty::Months.size())];
    const int day = static_cast<int>(next(31)) + 1;
    const TDayMark mark = marksproperty::AllMarks[next(marksproperty::AllMarks.size())];
    switch (next(4)) {
    case 0:
        section = section.toLower();
        break;
    case 1:
        section = section.toUpper();
        break;
    default:
        break;
    }

    const QString failure = marksproperty::checkMarkDay(bytes, section, day, mark);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "fuzz_marksedit: %s\n", qUtf8Printable(failure));
        std::abort();
    }
    return 0;
}
