// Windows-1251 at the file boundaries. Inside the program all text is QString; only the marks
// file (read) and the export file (written) are single-byte Cyrillic text.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// Decodes Windows-1251 bytes; every byte has a character.
QString fromWindows1251(QByteArrayView bytes);

// Encodes to Windows-1251. Throws std::runtime_error when the text holds a character that
// Windows-1251 cannot represent.
QByteArray toWindows1251(const QString& text);

// How the bytes of a text file whose encoding is not declared are read: UTF-8 when it starts
// with a UTF-8 byte-order mark, or is valid UTF-8 holding non-ASCII bytes (a Windows-1251 file
// with Cyrillic text is never valid UTF-8); UTF-16 when it starts with a UTF-16 byte-order
// mark; Windows-1251 otherwise, plain ASCII included.
struct TextFileEncoding
{
    // Utf8AfterMark is UTF-8 read as a file with a byte-order mark is: a sequence cut short
    // at the end of the file is a replacement character there, where a file without the mark
    // drops it.
    enum class Kind { Windows1251, Utf8, Utf8AfterMark, Utf16LE, Utf16BE };
    Kind kind = Kind::Windows1251;
    // Bytes of the byte-order mark; the text starts after them. A UTF-8 file that starts with
    // two marks has both dropped, as the reader always has.
    qsizetype markSize = 0;
    bool asciiOnly = false; // no byte-order mark and no byte above 127

    // Bytes per code unit: 2 for UTF-16, else 1. A line end is one code unit.
    int unitSize() const { return kind == Kind::Utf16LE || kind == Kind::Utf16BE ? 2 : 1; }
};
TextFileEncoding detectTextFile(QByteArrayView bytes);

// Bytes of such a file, after its byte-order mark, decoded as kind; a piece of a file decodes
// as it does within the whole (a byte-order mark inside the text is kept as a character).
QString decodeText(QByteArrayView bytes, TextFileEncoding::Kind kind);

// Text encoded as kind, without a byte-order mark. Throws std::runtime_error as
// toWindows1251 does.
QByteArray encodeText(const QString& text, TextFileEncoding::Kind kind);

// Text of a file whose encoding is not declared, as detectTextFile judges it.
QString decodeTextFile(QByteArrayView bytes);

} // namespace platform
