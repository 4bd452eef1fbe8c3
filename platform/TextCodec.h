// Windows-1251 and the other encodings of text files, for the Qt program: QString faces of the
// core's text (core/Text.h). Inside the program all text is QString; only the marks file and
// the export file carry an encoding of their own.
#pragma once

#include "core/Text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// Decodes Windows-1251 bytes; every byte has a character.
QString fromWindows1251(QByteArrayView bytes);

// Encodes to Windows-1251. Throws std::runtime_error when the text holds a character that
// Windows-1251 cannot represent.
QByteArray toWindows1251(const QString& text);

// How the bytes of a text file whose encoding is not declared are read (core::DetectTextFile).
struct TextFileEncoding
{
    using Kind = core::TextEncoding;
    Kind kind = Kind::Windows1251;
    // Bytes of the byte-order mark; the text starts after them.
    qsizetype markSize = 0;
    bool asciiOnly = false; // no byte-order mark and no byte above 127

    // Bytes per code unit: 2 for UTF-16, else 1. A line end is one code unit.
    int unitSize() const { return kind == Kind::Utf16LE || kind == Kind::Utf16BE ? 2 : 1; }
};
TextFileEncoding detectTextFile(QByteArrayView bytes);

// Bytes of such a file, after its byte-order mark, decoded as kind (core::DecodeText).
QString decodeText(QByteArrayView bytes, TextFileEncoding::Kind kind);

// Text encoded as kind, without a byte-order mark. Throws std::runtime_error as
// toWindows1251 does.
QByteArray encodeText(const QString& text, TextFileEncoding::Kind kind);

// Text of a file whose encoding is not declared, as detectTextFile judges it.
QString decodeTextFile(QByteArrayView bytes);

} // namespace platform
