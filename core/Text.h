// Text at the file boundaries. Inside the core all text is UTF-8 std::string; the marks file
// (read, and written when a day is marked) and the export file carry their own encodings, and
// each front-end converts at its own edge (the Qt program to QString, the Windows program to
// UTF-16). Bytes in, bytes out: nothing here touches a file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// How the bytes of a text file whose encoding is not declared are read: UTF-8 when it starts
// with a UTF-8 byte-order mark, or is valid UTF-8 holding non-ASCII bytes (a Windows-1251 file
// with Cyrillic text is never valid UTF-8); UTF-16 when it starts with a UTF-16 byte-order
// mark; Windows-1251 otherwise, plain ASCII included.
//
// Utf8AfterMark is UTF-8 read as a file with a byte-order mark is: a sequence cut short at the
// end of the file is a replacement character per byte there, where a file without the mark
// drops it.
enum class TextEncoding { Windows1251, Utf8, Utf8AfterMark, Utf16LE, Utf16BE };

struct TextFile
{
    TextEncoding kind = TextEncoding::Windows1251;
    // Bytes of the byte-order mark; the text starts after them. A UTF-8 file that starts with
    // two marks has both dropped, as the reader always has.
    std::size_t markSize = 0;
    bool asciiOnly = false; // no byte-order mark and no byte above 127

    // Bytes per code unit: 2 for UTF-16, else 1. A line end is one code unit.
    int UnitSize() const
    {
        return kind == TextEncoding::Utf16LE || kind == TextEncoding::Utf16BE ? 2 : 1;
    }
};
TextFile DetectTextFile(std::string_view bytes);

// Bytes of such a file, after its byte-order mark, decoded as kind into UTF-8; a piece of a
// file decodes as it does within the whole (a byte-order mark inside the text is kept as a
// character). Broken input never fails: each byte that starts no valid UTF-8 sequence, and
// each UTF-16 surrogate without its partner, becomes U+FFFD; a UTF-8 sequence cut short at the
// end (without a mark) and an odd last byte of UTF-16 are dropped, as a reader that waits for
// the rest of a stream drops them.
std::string DecodeText(std::string_view bytes, TextEncoding kind);

// UTF-8 text encoded as kind, without a byte-order mark; nothing when the text is not valid
// UTF-8 or holds a character the encoding cannot hold (Windows-1251 holds 255 besides NUL).
std::optional<std::string> EncodeText(std::string_view utf8, TextEncoding kind);

// Text of a file whose encoding is not declared, as DetectTextFile judges it.
std::string DecodeTextFile(std::string_view bytes);

// Conversions for front-ends that speak UTF-16. Broken input becomes U+FFFD, never an error.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Windows-1251 bytes 0x80..0xFF as Unicode, as Windows converts them; the one unassigned byte,
// 0x98, stands for U+0098. Bytes below 0x80 are ASCII.
extern const char16_t Windows1251HighHalf[128];

// Whether two section or key names are one name to the profile reader: equal after simple
// Unicode case folding, code unit by code unit of their UTF-16 form (a surrogate pair folds as
// its character), so that names of different lengths in UTF-16 never match. Cyrillic matches
// without regard to case; invalid UTF-8 compares as its U+FFFD replacements.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// A name folded as SameNameIgnoringCase folds it, into Folded (cleared first): two names are
// the same name exactly when their folded forms are equal. For comparing one name with many.
void FoldName(std::string_view name, std::u32string& Folded);

// Text safe to print on a terminal, for every program that shows what a file or a user wrote:
// each control character is shown as cat -v shows it, so that no escape sequence reaches the
// terminal and a NUL cuts nothing. C0 controls and DEL as "^@".."^_" and "^?" (the tab and the
// line end too: a name is one line), C1 controls (U+0080..U+009F, which some terminals obey as
// escapes) as "M-^@".."M-^_"; a byte that starts no valid UTF-8 sequence becomes U+FFFD. Every
// other character is kept.
std::string ShowControls(std::string_view utf8);

// The number of characters (code points) of UTF-8 text: the columns it takes on a terminal for
// the scripts the calendar writes (no double-width or combining characters counted apart).
std::size_t TextColumns(std::string_view utf8);

// The simple case folding of one code point (itself when it has none).
char32_t FoldCase(char32_t c);

// Length of the UTF-8 text in UTF-16 code units, the measure the reader's limits are kept in.
std::size_t Utf16Length(std::string_view utf8);

// The longest start of valid UTF-8 text that holds at most units UTF-16 code units; a
// character that would straddle the limit is left out whole.
std::string_view Utf16Prefix(std::string_view utf8, std::size_t units);

} // namespace core
