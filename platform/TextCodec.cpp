#include "TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <stdexcept>

namespace platform {
namespace {

constexpr const char* kWindows1251 = "windows-1251";

[[noreturn]] void noCodec()
{
    throw std::runtime_error("This build of Qt cannot convert Windows-1251 text");
}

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
    QStringDecoder decoder(kWindows1251);
    if (!decoder.isValid())
        noCodec();
    return decoder.decode(bytes);
}

QByteArray toWindows1251(const QString& text)
{
    QStringEncoder encoder(kWindows1251);
    if (!encoder.isValid())
        noCodec();
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        throw std::runtime_error("The text holds characters that Windows-1251 cannot represent");
    return bytes;
}

QString decodeTextFile(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The UTF-16 decoder takes the byte order from the mark and drops the mark.
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16.decode(bytes);
    }
    if (hasNonAscii(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return fromWindows1251(bytes);
}

} // namespace platform
