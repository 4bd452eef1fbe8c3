// The Qt program's one edge to the core's text: the core takes and gives UTF-8 and bytes as
// std::string(_view), the program holds QString and QByteArray.
#pragma once

#include "core/Text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace platform {

inline std::string_view CoreBytes(QByteArrayView bytes)
{
    return { bytes.data(), static_cast<std::size_t>(bytes.size()) };
}

inline QByteArray CoreBytesToQt(std::string_view bytes)
{
    return { bytes.data(), static_cast<qsizetype>(bytes.size()) };
}

// A UTF-16 surrogate without its partner becomes U+FFFD, one code unit for one, so that
// positions in the text carry over.
inline std::string ToCore(QStringView text)
{
    return core::Utf16ToUtf8({ text.utf16(), static_cast<std::size_t>(text.size()) });
}

inline QString FromCore(std::string_view utf8)
{
    // QString::fromUtf8 drops a byte-order mark at the start; text holds it as a character.
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    if (utf8.starts_with(mark)) {
        utf8.remove_prefix(mark.size());
        return QChar(QChar::ByteOrderMark)
            + QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace platform
