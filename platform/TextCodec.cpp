/*
 * Gives the core's text decoding, encoding and detection a Qt face: each function turns Qt bytes
 * or text into the core's form with CoreBytes or ToCore, calls the core, and converts the answer
 * back.
 */
#include "TextCodec.h"

#include "CoreText.h"

#include <stdexcept>

namespace platform {

QString fromWindows1251(QByteArrayView bytes)
{
    return decodeText(bytes, core::TextEncoding::Windows1251);
}

QByteArray toWindows1251(const QString& text)
{
    return encodeText(text, core::TextEncoding::Windows1251);
}

TextFileEncoding detectTextFile(QByteArrayView bytes)
{
    const core::TextFile file = core::DetectTextFile(CoreBytes(bytes));
    // markSize is narrowed to qsizetype; kind and asciiOnly pass through unchanged.
    return { file.kind, static_cast<qsizetype>(file.markSize), file.asciiOnly };
}

QString decodeText(QByteArrayView bytes, TextFileEncoding::Kind kind)
{
    return FromCore(core::DecodeText(CoreBytes(bytes), kind));
}

QByteArray encodeText(const QString& text, TextFileEncoding::Kind kind)
{
    const std::optional<std::string> bytes = core::EncodeText(ToCore(text), kind);
    // An empty optional means the core could not encode; the message depends only on whether the
    // target was Windows-1251.
    if (!bytes)
        throw std::runtime_error(kind == core::TextEncoding::Windows1251
                ? "The text holds characters that Windows-1251 cannot represent"
                : "The text is not valid Unicode");
    return CoreBytesToQt(*bytes);
}

QString decodeTextFile(QByteArrayView bytes)
{
    return FromCore(core::DecodeTextFile(CoreBytes(bytes)));
}

} // namespace platform
