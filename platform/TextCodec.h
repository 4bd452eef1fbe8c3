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

// Text of a file whose encoding is not declared: UTF-8 when it starts with a UTF-8 byte-order
// mark, or is valid UTF-8 holding non-ASCII bytes (a Windows-1251 file with Cyrillic text is
// never valid UTF-8); UTF-16 when it starts with a UTF-16 byte-order mark; Windows-1251
// otherwise.
QString decodeTextFile(QByteArrayView bytes);

} // namespace platform
