#include "TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace platform {
namespace {

// Windows-1251 bytes 0x80..0xFF as Unicode, as Windows converts them; the one unassigned byte,
// 0x98, stands for U+0098. A table of our own rather than a codec of the Qt build: the marks
// file is decoded at every redraw, and not every Qt build converts Windows-1251 at all.
// clang-format off
constexpr char16_t kHighHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
// clang-format on

bool hasNonAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

} // namespace

QString fromWindows1251(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte < 0x80 ? char16_t(byte) : kHighHalf[byte - 0x80]);
    }
    return text;
}

QByteArray toWindows1251(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
            continue;
        }
        const auto* found = std::find(std::begin(kHighHalf), std::end(kHighHalf), unit);
        if (found == std::end(kHighHalf))
            throw std::runtime_error(
                "The text holds characters that Windows-1251 cannot represent");
        *out++ = static_cast<char>(0x80 + (found - std::begin(kHighHalf)));
    }
    return bytes;
}

TextFileEncoding detectTextFile(QByteArrayView bytes)
{
    using Kind = TextFileEncoding::Kind;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        const bool second = bytes.sliced(3).startsWith("\xEF\xBB\xBF");
        return { Kind::Utf8AfterMark, second ? 6 : 3, false };
    }
    if (bytes.startsWith("\xFF\xFE"))
        return { Kind::Utf16LE, 2, false };
    if (bytes.startsWith("\xFE\xFF"))
        return { Kind::Utf16BE, 2, false };
    if (!hasNonAscii(bytes))
        return { Kind::Windows1251, 0, true };
    // Decoding happens when the result becomes a QString, and only then is an error seen.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);
    return { utf8.hasError() ? Kind::Windows1251 : Kind::Utf8, 0, false };
}

QString decodeText(QByteArrayView bytes, TextFileEncoding::Kind kind)
{
    using Kind = TextFileEncoding::Kind;
    // Decoders would drop a byte-order mark at the start of what they are given; one there is
    // text here, since the file's own mark is already gone.
    const auto keepMark = QStringConverter::Flag::ConvertInitialBom;
    switch (kind) {
    case Kind::Utf8:
        return QStringDecoder(QStringConverter::Utf8, keepMark).decode(bytes);
    case Kind::Utf8AfterMark:
        return QStringDecoder(QStringConverter::Utf8, keepMark | QStringConverter::Flag::Stateless)
            .decode(bytes);
    case Kind::Utf16LE:
        return QStringDecoder(QStringConverter::Utf16LE, keepMark).decode(bytes);
    case Kind::Utf16BE:
        return QStringDecoder(QStringConverter::Utf16BE, keepMark).decode(bytes);
    case Kind::Windows1251:
        break;
    }
    return fromWindows1251(bytes);
}

QByteArray encodeText(const QString& text, TextFileEncoding::Kind kind)
{
    using Kind = TextFileEncoding::Kind;
    switch (kind) {
    case Kind::Utf8:
    case Kind::Utf8AfterMark:
        return text.toUtf8();
    case Kind::Utf16LE:
        return QStringEncoder(QStringConverter::Utf16LE).encode(text);
    case Kind::Utf16BE:
        return QStringEncoder(QStringConverter::Utf16BE).encode(text);
    case Kind::Windows1251:
        break;
    }
    return toWindows1251(text);
}

QString decodeTextFile(QByteArrayView bytes)
{
    const TextFileEncoding encoding = detectTextFile(bytes);
    return decodeText(bytes.sliced(encoding.markSize), encoding.kind);
}

} // namespace platform
