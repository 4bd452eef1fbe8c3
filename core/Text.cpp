#include "Text.h"

#include "CaseFoldTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <utf8.h>

namespace core {

// clang-format off
const char16_t Windows1251HighHalf[128] = {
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

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

void appendUtf8(std::string& out, char32_t c)
{
    utf8::unchecked::append(static_cast<std::uint32_t>(c), std::back_inserter(out));
}

// Reads UTF-8 as the marks file has always been read, calling emit for every code point:
// every byte that starts no valid sequence (a stray continuation byte, a byte that leads no
// sequence, such as 0xC0 or 0xF5, a lead byte followed by too few continuation bytes, an
// overlong form, a surrogate, a value past U+10FFFF) is one
// U+FFFD, and reading goes on at the next byte. A sequence cut short at the very end, whose
// bytes so far are continuation bytes, is what a reader of a stream would wait on: dropped,
// or, when cutShortIsBroken, one U+FFFD per byte. Returns the number of broken bytes seen,
// the cut-short end not counted when it is dropped; with stopAtBroken, it stops at the first
// (a check of a Windows-1251 file need read no further than its first Cyrillic letter).
template <typename Emit>
std::size_t readUtf8(
    std::string_view bytes, bool cutShortIsBroken, Emit emit, bool stopAtBroken = false)
{
    std::size_t broken = 0;
    const std::size_t size = bytes.size();
    std::size_t at = 0;
    const auto byteAt = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    while (at < size) {
        const unsigned char lead = byteAt(at);
        if (lead < 0x80) {
            emit(char32_t(lead));
            ++at;
            continue;
        }
        std::size_t length = 0;
        char32_t least = 0;
        char32_t c = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, least = 0x80, c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, least = 0x800, c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, least = 0x10000, c = lead & 0x07;
        }
        const std::size_t available = size - at - 1;
        bool valid = length != 0;
        if (valid && available < length - 1) {
            // Only continuation bytes before the end make a sequence merely cut short.
            for (std::size_t i = 1; i <= available; ++i)
                valid = valid && isContinuation(byteAt(at + i));
            if (valid) {
                if (cutShortIsBroken) {
                    for (; at < size; ++at, ++broken) {
                        emit(kReplacement);
                        if (stopAtBroken)
                            return broken + 1;
                    }
                }
                return broken;
            }
        }
        for (std::size_t i = 1; valid && i < length; ++i) {
            const unsigned char next = byteAt(at + i);
            valid = isContinuation(next);
            c = (c << 6) | (next & 0x3F);
        }
        if (valid && (c < least || isSurrogate(c) || c > 0x10FFFF))
            valid = false;
        if (!valid) {
            emit(kReplacement);
            ++broken;
            if (stopAtBroken)
                return broken;
            ++at;
            continue;
        }
        emit(c);
        at += length;
    }
    return broken;
}

// Whether readUtf8 would find a broken byte in bytes; it stops at the first.
bool hasBrokenUtf8(std::string_view bytes, bool cutShortIsBroken)
{
    return readUtf8(
               bytes, cutShortIsBroken, [](char32_t) {}, true)
        > 0;
}

// Reads UTF-16 code units, calling emit for every code point; a surrogate without its
// partner is U+FFFD, an odd last byte is dropped.
template <typename Unit, typename Emit> void readUtf16(std::size_t count, Unit unit, Emit emit)
{
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
            const char16_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                emit(0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        emit(isSurrogate(u) ? kReplacement : char32_t(u));
    }
}

std::string decodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size());
    const auto byteAt = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    readUtf16(
        bytes.size() / 2,
        [&](std::size_t i) {
            const unsigned first = byteAt(2 * i);
            const unsigned second = byteAt(2 * i + 1);
            return static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
        },
        [&out](char32_t c) { appendUtf8(out, c); });
    return out;
}

// The UTF-8 of each byte 0x80..0xFF of Windows-1251: its length, then its bytes. Every one is
// a character below U+10000, so two or three bytes.
struct Utf8Of1251
{
    std::array<std::array<char, 4>, 128> bytes {};

    Utf8Of1251()
    {
        for (std::size_t i = 0; i < 128; ++i) {
            const char32_t c = Windows1251HighHalf[i];
            auto& out = bytes[i];
            if (c < 0x800) {
                out = { 2, static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F)),
                    0 };
            } else {
                out = { 3, static_cast<char>(0xE0 | c >> 12),
                    static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F)) };
            }
        }
    }
};

std::string decodeWindows1251(std::string_view bytes)
{
    static const Utf8Of1251 table;
    // Measured first, then written straight into its room: a file of Cyrillic text is decoded
    // a byte at a time, not a character, and holds no more than it needs.
    std::size_t size = 0;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        size += b < 0x80 ? 1 : static_cast<std::size_t>(table.bytes[b - 0x80][0]);
    }
    std::string out(size, '\0');
    char* to = out.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80) {
            *to++ = byte;
            continue;
        }
        const std::array<char, 4>& utf8 = table.bytes[b - 0x80];
        const auto length = static_cast<std::size_t>(utf8[0]);
        std::copy_n(utf8.begin() + 1, length, to);
        to += length;
    }
    return out;
}

std::optional<std::string> encodeWindows1251(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (auto it = utf8.begin(); it != utf8.end();) {
        const char32_t c = utf8::unchecked::next(it);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        const auto* found
            = std::find(std::begin(Windows1251HighHalf), std::end(Windows1251HighHalf), c);
        if (found == std::end(Windows1251HighHalf))
            return std::nullopt;
        out.push_back(static_cast<char>(0x80 + (found - std::begin(Windows1251HighHalf))));
    }
    return out;
}

std::string encodeUtf16(std::string_view utf8, bool bigEndian)
{
    std::u16string units;
    utf8::unchecked::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(units));
    std::string out;
    out.reserve(units.size() * 2);
    for (const char16_t u : units) {
        const auto high = static_cast<char>(u >> 8);
        const auto low = static_cast<char>(u & 0xFF);
        out.push_back(bigEndian ? high : low);
        out.push_back(bigEndian ? low : high);
    }
    return out;
}

bool hasNonAscii(std::string_view bytes)
{
    return std::any_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

TextFile DetectTextFile(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8Mark)) {
        const bool second = bytes.substr(3).starts_with(kUtf8Mark);
        return { TextEncoding::Utf8AfterMark, second ? 6U : 3U, false };
    }
    if (bytes.starts_with("\xFF\xFE"))
        return { TextEncoding::Utf16LE, 2, false };
    if (bytes.starts_with("\xFE\xFF"))
        return { TextEncoding::Utf16BE, 2, false };
    if (!hasNonAscii(bytes))
        return { TextEncoding::Windows1251, 0, true };
    const bool broken = hasBrokenUtf8(bytes, false);
    return { broken ? TextEncoding::Windows1251 : TextEncoding::Utf8, 0, false };
}

std::string DecodeText(std::string_view bytes, TextEncoding kind)
{
    switch (kind) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8AfterMark: {
        // Good UTF-8, as nearly every such file is, is its own decoding: checked, then copied
        // whole rather than character by character.
        if (!hasBrokenUtf8(bytes, true))
            return std::string(bytes);
        std::string out;
        out.reserve(bytes.size());
        readUtf8(bytes, kind == TextEncoding::Utf8AfterMark, [&out](char32_t c) {
            if (c < 0x80)
                out.push_back(static_cast<char>(c));
            else
                appendUtf8(out, c);
        });
        return out;
    }
    case TextEncoding::Utf16LE:
        return decodeUtf16(bytes, false);
    case TextEncoding::Utf16BE:
        return decodeUtf16(bytes, true);
    case TextEncoding::Windows1251:
        break;
    }
    return decodeWindows1251(bytes);
}

std::optional<std::string> EncodeText(std::string_view utf8, TextEncoding kind)
{
    if (!utf8::is_valid(utf8.begin(), utf8.end()))
        return std::nullopt;
    switch (kind) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8AfterMark:
        return std::string(utf8);
    case TextEncoding::Utf16LE:
        return encodeUtf16(utf8, false);
    case TextEncoding::Utf16BE:
        return encodeUtf16(utf8, true);
    case TextEncoding::Windows1251:
        break;
    }
    return encodeWindows1251(utf8);
}

std::string DecodeTextFile(std::string_view bytes)
{
    const TextFile file = DetectTextFile(bytes);
    return DecodeText(bytes.substr(file.markSize), file.kind);
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    readUtf8(utf8, true, [&out](char32_t c) {
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    });
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    readUtf16(
        utf16.size(), [&utf16](std::size_t i) { return utf16[i]; },
        [&out](char32_t c) { appendUtf8(out, c); });
    return out;
}

char32_t FoldCase(char32_t c)
{
    using detail::CaseFoldRuns;
    // The last run that starts at or before c is the only one that can hold it.
    const auto after = std::upper_bound(CaseFoldRuns.begin(), CaseFoldRuns.end(), c,
        [](char32_t value, const detail::CaseFoldRun& run) { return value < run.First; });
    if (after == CaseFoldRuns.begin())
        return c;
    const detail::CaseFoldRun& run = *std::prev(after);
    if (c > run.Last || (c - run.First) % run.Step != 0)
        return c;
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + run.Delta);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    // Names are nearly always ASCII: compare bytes until the first that is not.
    std::size_t at = 0;
    for (; at < a.size() && at < b.size(); ++at) {
        const auto x = static_cast<unsigned char>(a[at]);
        const auto y = static_cast<unsigned char>(b[at]);
        if (x >= 0x80 || y >= 0x80)
            break;
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(x) != lower(y))
            return false;
    }
    if (at == a.size() || at == b.size())
        return a.size() == b.size();
    // Folding keeps a character in its plane, so equal folded characters are equal UTF-16
    // lengths too, and the whole names are as long as each other exactly when they match.
    std::u32string first;
    std::u32string second;
    FoldName(a.substr(at), first);
    FoldName(b.substr(at), second);
    return first == second;
}

void FoldName(std::string_view name, std::u32string& Folded)
{
    Folded.clear();
    readUtf8(name, true, [&Folded](char32_t c) {
        // Of ASCII only the capitals fold; the table is searched for the rest.
        if (c < 0x80)
            Folded.push_back(c >= 'A' && c <= 'Z' ? c + 32 : c);
        else
            Folded.push_back(FoldCase(c));
    });
}

std::size_t Utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (const char byte : utf8) {
        const auto b = static_cast<unsigned char>(byte);
        units += !isContinuation(b);
        units += b >= 0xF0; // four bytes: a surrogate pair
    }
    return units;
}

std::string_view Utf16Prefix(std::string_view utf8, std::size_t units)
{
    std::size_t at = 0;
    while (at < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        const std::size_t cost = length == 4 ? 2 : 1;
        if (cost > units)
            break;
        units -= cost;
        at += std::min(length, utf8.size() - at);
    }
    return utf8.substr(0, at);
}

std::string ShowControls(std::string_view utf8)
{
    std::string shown;
    shown.reserve(utf8.size());
    readUtf8(utf8, true, [&shown](char32_t c) {
        if (c >= 0x80 && c < 0xA0) {
            shown += "M-";
            c -= 0x80;
        }
        if (c < 0x20)
            (shown += '^') += static_cast<char>(c + 0x40);
        else if (c == 0x7F)
            shown += "^?";
        else
            appendUtf8(shown, c);
    });
    return shown;
}

std::size_t TextColumns(std::string_view utf8)
{
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(),
        [](char c) { return !isContinuation(static_cast<unsigned char>(c)); }));
}

} // namespace core
