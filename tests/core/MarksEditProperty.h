// What every edit of a marks file must do, whatever the file holds: checked by the unit test
// over the stored files and by the fuzz target over whatever libFuzzer makes of them. The
// result is judged with the reader and with a plain line scan of our own, never with the
// editor's code, so that a mistake shared with the editor cannot hide itself. Names match as
// the reader matches them (core::SameProfileName): the line scan decides only which lines are
// which.
#pragma once

#include "core/Feasts.h"
#include "core/MarksEdit.h"
#include "core/Profile.h"
#include "core/Text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marksproperty {

inline constexpr std::array<std::string_view, 12> Months = { "Январь", "Февраль", "Март", "Апрель",
    "Май", "Июнь", "Июль", "Август", "Сентябрь", "Октябрь", "Ноябрь", "Декабрь" };

inline constexpr std::array<core::DayMark, 6> AllMarks = { core::DayMark::None, core::DayMark::Red,
    core::DayMark::Blue, core::DayMark::Lime, core::DayMark::Aqua, core::DayMark::Fuchsia };

inline std::string markName(core::DayMark mark)
{
    return mark == core::DayMark::None
        ? "None"
        : std::string(core::MarkKeys[static_cast<std::size_t>(mark)]);
}

// What one edit marks: a day (1..31) of a month section or a section in a stated reckoning,
// which an item names when it is exactly its decimal text; or an offset (-365..365) of an
// Easter section, which an item names when it is its decimal text with or without a sign.
struct Target
{
    int number = 0;
    bool offset = false;

    bool NamedBy(std::string_view item) const
    {
        std::string_view digits = item;
        if (offset && !digits.empty() && (digits.front() == '+' || digits.front() == '-'))
            digits.remove_prefix(1);
        const int size = offset ? (number < 0 ? -number : number) : number;
        if (digits != std::to_string(size))
            return false;
        return !offset || number == 0 || (item.front() == '-') == (number < 0);
    }
    std::string Shown() const { return (offset && number > 0 ? "+" : "") + std::to_string(number); }
};

namespace detail {

inline std::string hexByte(unsigned char byte)
{
    constexpr std::string_view digits = "0123456789abcdef";
    return { '\\', 'x', digits[byte >> 4], digits[byte & 0xF] };
}

// Text for a message: line ends, Ctrl-Z and other control characters made visible, and
// long text shortened, since a fuzzed value can run to a thousand characters.
inline std::string shown(std::string_view text)
{
    constexpr std::size_t limit = 120;
    std::size_t cut = std::min(text.size(), limit);
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a character
    std::string out = "\"";
    for (const char c : text.substr(0, cut)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"')
            out += { '\\', c };
        else if (byte < 0x20 || byte == 0x7F)
            out += hexByte(byte);
        else
            out += c;
    }
    if (cut < text.size())
        return out + "\"...(" + std::to_string(text.size()) + " bytes)";
    return out + '"';
}

inline std::string shownBytes(std::string_view bytes)
{
    constexpr std::size_t limit = 80;
    std::string out = "\"";
    for (const char c : bytes.substr(0, std::min(bytes.size(), limit))) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\' && c != '"')
            out += c;
        else
            out += hexByte(byte);
    }
    return out + (bytes.size() > limit ? "\"..." : "\"") + " (" + std::to_string(bytes.size())
        + " bytes)";
}

inline std::string kindName(const core::TextFile& encoding)
{
    using Kind = core::TextEncoding;
    std::string name;
    switch (encoding.kind) {
    case Kind::Windows1251:
        name = encoding.asciiOnly ? "ASCII" : "Windows-1251";
        break;
    case Kind::Utf8:
        name = "UTF-8";
        break;
    case Kind::Utf8AfterMark:
        name = "UTF-8 with BOM";
        break;
    case Kind::Utf16LE:
        name = "UTF-16 LE";
        break;
    case Kind::Utf16BE:
        name = "UTF-16 BE";
        break;
    }
    return name + " (mark of " + std::to_string(encoding.markSize) + " bytes)";
}

// The blanks the reader takes off around lines, names and values; all of them ASCII, so that
// UTF-8 text is trimmed byte by byte.
inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1A';
}

inline std::string_view trimmedBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

inline bool sameName(std::string_view a, std::string_view b)
{
    return core::SameProfileName(a, b);
}

inline int colourKey(std::string_view name)
{
    for (std::size_t k = 0; k < core::MarkKeys.size(); ++k) {
        if (sameName(name, core::MarkKeys[k]))
            return static_cast<int>(k);
    }
    return -1;
}

// A line as the file format describes it; blanks, comments and anything else are Other.
struct Scanned
{
    enum class Kind { Other, Section, Key };
    Kind kind = Kind::Other;
    std::string_view name;
};

inline Scanned scan(std::string_view raw)
{
    const std::string_view line = trimmedBlanks(raw);
    if (line.empty() || line.front() == ';')
        return {};
    if (line.front() == '[') {
        const std::size_t close = std::min(line.find(']'), line.size());
        return { Scanned::Kind::Section, trimmedBlanks(line.substr(1, close - 1)) };
    }
    return { Scanned::Kind::Key, trimmedBlanks(line.substr(0, line.find('='))) };
}

// The lines of a text, cut at CR LF, LF and CR.
inline std::vector<std::string_view> textLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        lines.push_back(text.substr(at, end - at));
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++end;
        at = end + 1;
    }
    return lines;
}

using NamePair = std::pair<std::string, std::string>;

// Every section and key name pair that a line of the file names, in file order.
inline void collectPairs(
    std::string_view file, std::vector<NamePair>* pairs, std::set<NamePair>* seen)
{
    const std::string text = core::DecodeTextFile(file);
    std::string_view section;
    bool inSection = false;
    for (const std::string_view line : textLines(text)) {
        const Scanned scanned = scan(line);
        if (scanned.kind == Scanned::Kind::Section) {
            section = scanned.name;
            inSection = true;
        } else if (scanned.kind == Scanned::Kind::Key && inSection) {
            NamePair pair { std::string(section), std::string(scanned.name) };
            if (seen->insert(pair).second)
                pairs->push_back(std::move(pair));
        }
    }
}

// The bytes at the end that the reader drops: an odd byte of UTF-16, or the start of a UTF-8
// character cut short in a file without a byte-order mark (the longest ending whose removal
// leaves the text as the reader reads it).
inline std::string_view oddTail(std::string_view file)
{
    const core::TextFile encoding = core::DetectTextFile(file);
    if (encoding.kind == core::TextEncoding::Utf8) {
        const std::string text = core::DecodeTextFile(file);
        for (std::size_t cut = std::min<std::size_t>(3, file.size()); cut > 0; --cut) {
            if (core::DecodeText(file.substr(0, file.size() - cut), encoding.kind) == text)
                return file.substr(file.size() - cut);
        }
        return file.substr(file.size());
    }
    const auto unit = static_cast<std::size_t>(encoding.UnitSize());
    return file.substr(encoding.markSize + (file.size() - encoding.markSize) / unit * unit);
}

// A line of the file's bytes: its content and its line end, cut at the code units of
// CR and LF of the file's encoding. The bytes at the end that the reader drops (an odd byte
// of UTF-16, a UTF-8 character cut short) belong to no line (oddTail).
struct ByteLine
{
    std::string_view content;
    std::string_view end;
    std::string text;
};

inline std::vector<ByteLine> byteLines(std::string_view file)
{
    using Kind = core::TextEncoding;
    const core::TextFile encoding = core::DetectTextFile(file);
    const auto unit = static_cast<std::size_t>(encoding.UnitSize());
    const std::size_t whole = file.size() - oddTail(file).size();
    const auto unitAt = [&](std::size_t at) -> char16_t {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(file[i]); };
        if (encoding.kind == Kind::Utf16LE)
            return static_cast<char16_t>(byte(at) | byte(at + 1) << 8);
        if (encoding.kind == Kind::Utf16BE)
            return static_cast<char16_t>(byte(at) << 8 | byte(at + 1));
        return byte(at);
    };
    std::vector<ByteLine> lines;
    std::size_t at = encoding.markSize;
    while (at < whole) {
        const std::size_t begin = at;
        while (at < whole && unitAt(at) != u'\n' && unitAt(at) != u'\r')
            at += unit;
        const std::size_t contentEnd = at;
        if (at < whole) {
            const bool cr = unitAt(at) == u'\r';
            at += unit;
            if (cr && at < whole && unitAt(at) == u'\n')
                at += unit;
        }
        const std::string_view content = file.substr(begin, contentEnd - begin);
        lines.push_back({ content, file.substr(contentEnd, at - contentEnd),
            core::DecodeText(content, encoding.kind) });
    }
    return lines;
}

// The lines of the five colour keys of the first section named section, the first line
// of each, or -1; and whether there is such a section.
struct ColourLines
{
    bool hasSection = false;
    std::array<std::ptrdiff_t, 5> line = { -1, -1, -1, -1, -1 };

    int keyAt(std::size_t index) const
    {
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (line[k] == static_cast<std::ptrdiff_t>(index))
                return static_cast<int>(k);
        }
        return -1;
    }
};

inline ColourLines colourLines(const std::vector<ByteLine>& lines, std::string_view section)
{
    ColourLines found;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Scanned scanned = scan(lines[i].text);
        if (scanned.kind == Scanned::Kind::Section) {
            if (inside)
                break;
            inside = sameName(scanned.name, section);
            found.hasSection = found.hasSection || inside;
        } else if (inside && scanned.kind == Scanned::Kind::Key) {
            const int k = colourKey(scanned.name);
            if (k >= 0 && found.line[static_cast<std::size_t>(k)] < 0)
                found.line[static_cast<std::size_t>(k)] = static_cast<std::ptrdiff_t>(i);
        }
    }
    return found;
}

using Items = std::vector<std::string>;

// The items of a list as the window counts them; an empty value lists nothing.
inline Items items(std::string_view list)
{
    return list.empty() ? Items {} : core::SplitString(list, ',');
}

inline bool contains(const Items& list, std::string_view item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

inline bool contains(const Items& list, const Target& target)
{
    return std::any_of(list.begin(), list.end(),
        [&target](const std::string& item) { return target.NamedBy(item); });
}

inline std::string itemsShown(const Items& list)
{
    std::string out;
    for (const std::string& item : list)
        out += (out.empty() ? "" : ", ") + shown(item);
    return out;
}

// No item and one empty item are both an empty value.
inline bool sameItems(const Items& a, const Items& b)
{
    const auto empty = [](const Items& l) { return l.empty() || (l.size() == 1 && l[0].empty()); };
    return a == b || (empty(a) && empty(b));
}

using Lists = std::array<std::string, 5>;

// Whether the lists already say what was asked: the day in the chosen key and no other.
inline bool alreadyAsAsked(const Lists& lists, const Target& day, int chosen)
{
    for (std::size_t k = 0; k < lists.size(); ++k) {
        if (contains(items(lists[k]), day) != (static_cast<int>(k) == chosen))
            return false;
    }
    return true;
}

inline std::string listsShown(const Lists& lists)
{
    std::string out;
    for (std::size_t k = 0; k < lists.size(); ++k)
        out += (k > 0 ? ", " : "") + std::string(core::MarkKeys[k]) + "=" + shown(lists[k]);
    return out;
}

inline std::string where(const char* which, std::size_t index, const ByteLine& line)
{
    return std::string(which) + " line " + std::to_string(index + 1) + " " + shown(line.text);
}

// The new file against the old one, line by line: every line that is not a colour key of
// the section is kept with its bytes and its line end, in its order, and what stands
// between them was added as the edit adds lines.
inline std::string checkLinesKept(std::string_view oldFile, std::string_view newFile,
    std::string_view section, const Lists& oldLists, const Lists& newLists)
{
    const std::vector<ByteLine> oldLines = byteLines(oldFile);
    const std::vector<ByteLine> newLines = byteLines(newFile);
    const ColourLines oldKeys = colourLines(oldLines, section);
    const ColourLines newKeys = colourLines(newLines, section);
    // Added lines end in a line end the file already uses (CR LF in a file with none); that
    // none of them runs into an old one shows in the old lines' own ends, checked below.
    std::vector<std::string> usedEnds;
    for (const ByteLine& line : oldLines) {
        if (!line.end.empty() && !contains(usedEnds, line.end))
            usedEnds.emplace_back(line.end);
    }
    if (usedEnds.empty())
        usedEnds.push_back(
            core::EncodeText("\r\n", core::DetectTextFile(oldFile).kind).value_or(""));
    const std::string firstEnd = usedEnds.front();
    const auto sameEnd = [&](const ByteLine& now, const ByteLine& was) {
        // A last line without a line end gets one when text is added after it.
        return now.end == was.end || (was.end.empty() && now.end == firstEnd);
    };
    const auto key = [](std::size_t k) { return std::string(core::MarkKeys[k]); };
    const auto endedIn = [](const std::string& old, const ByteLine& was, const ByteLine& now) {
        return old + " ended in " + shownBytes(was.end) + ", now " + shownBytes(now.end);
    };

    for (std::size_t k = 0; k < 5; ++k) {
        if (oldKeys.line[k] >= 0 && newKeys.line[k] < 0) {
            const auto was = static_cast<std::size_t>(oldKeys.line[k]);
            return "the line of " + key(k) + " (" + where("old", was, oldLines[was]) + ") is gone";
        }
    }

    std::size_t next = 0; // the old line to be found next
    std::ptrdiff_t lastKept = -1; // the last old line found
    int blanksAdded = 0;
    int headersAdded = 0;
    const auto skipColourLines = [&] {
        while (next < oldLines.size() && oldKeys.keyAt(next) >= 0)
            ++next;
    };
    for (std::size_t n = 0; n < newLines.size(); ++n) {
        const ByteLine& line = newLines[n];
        skipColourLines();
        const int k = newKeys.keyAt(n);
        if (k >= 0) {
            const auto uk = static_cast<std::size_t>(k);
            const std::ptrdiff_t was = oldKeys.line[uk];
            if (was < 0) {
                // Added after the last key line of its section.
                if (n > 0 && scan(newLines[n - 1].text).kind == Scanned::Kind::Other)
                    return key(uk) + " was added after " + where("new", n - 1, newLines[n - 1])
                        + ", not after a key or the section's header";
                for (std::size_t after = n + 1; after < newLines.size(); ++after) {
                    const Scanned scanned = scan(newLines[after].text);
                    if (scanned.kind == Scanned::Kind::Section)
                        break;
                    if (scanned.kind == Scanned::Kind::Key)
                        return key(uk) + " was added before " + where("new", after, newLines[after])
                            + " of the same section";
                }
                if (!line.end.empty() && !contains(usedEnds, line.end))
                    return "the added " + where("new", n, line) + " ends in " + shownBytes(line.end)
                        + ", which the file never uses";
                continue;
            }
            // In its own place: after the old lines before it, before those after it.
            const auto wasAt = static_cast<std::size_t>(was);
            const ByteLine& old = oldLines[wasAt];
            if (was <= lastKept || (next < oldLines.size() && next < wasAt))
                return where("old", wasAt, old) + " moved: now " + where("new", n, line);
            if (oldLists[uk] == newLists[uk]
                && (line.content != old.content || !sameEnd(line, old)))
                return where("old", wasAt, old) + " became " + where("new", n, line)
                    + " although its list stays";
            if (!sameEnd(line, old))
                return endedIn(where("old", wasAt, old), old, line);
            continue;
        }
        if (next < oldLines.size() && line.content == oldLines[next].content) {
            if (!sameEnd(line, oldLines[next]))
                return endedIn(where("old", next, oldLines[next]), oldLines[next], line);
            lastKept = static_cast<std::ptrdiff_t>(next);
            ++next;
            continue;
        }
        // Not a line of the old file: only a missing section comes with lines of its own,
        // its header and one blank line before it.
        const bool blank = line.content.empty();
        const bool header = line.text == "[" + std::string(section) + "]";
        if (oldKeys.hasSection || !(blank || header) || (blank && ++blanksAdded > 1)
            || (header && ++headersAdded > 1)) {
            return next < oldLines.size()
                ? where("new", n, line) + " is not in the old file where "
                    + where("old", next, oldLines[next]) + " stood"
                : where("new", n, line) + " is not in the old file and not what the edit adds";
        }
        if (!line.end.empty() && !contains(usedEnds, line.end))
            return "the added " + where("new", n, line) + " ends in " + shownBytes(line.end)
                + ", which the file never uses";
        // The blank line parts the new section from the text before it, if there is any and
        // it does not end in a blank line already.
        const bool afterBlank = n > 0 && trimmedBlanks(newLines[n - 1].text).empty();
        if (blank && (n == 0 || afterBlank))
            return "the added blank " + where("new", n, line) + " follows a blank line or nothing";
        if (header && n > 0 && !afterBlank)
            return "the added " + where("new", n, line) + " follows "
                + where("new", n - 1, newLines[n - 1]) + " without a blank line";
    }
    skipColourLines();
    if (next < oldLines.size())
        return where("old", next, oldLines[next])
            + " is missing from the new file, or out of order";

    // Text can only be added before the bytes at the end that the reader drops, which must
    // stay there.
    if (oddTail(oldFile) != oddTail(newFile))
        return "the file ended in the odd byte " + shownBytes(oddTail(oldFile)) + ", now in "
            + shownBytes(oddTail(newFile));

    const bool oldEndsOpen = !oldLines.empty() && oldLines.back().end.empty();
    const bool newEndsOpen = !newLines.empty() && newLines.back().end.empty();
    if (oldEndsOpen != newEndsOpen)
        return oldEndsOpen ? "the file ended without a line end, now it has one"
                           : "the file ended in a line end, now it does not";
    return {};
}

} // namespace detail

// Whether result, the answer of an edit marking day of section as mark, is what the marks
// file's edit promises. Empty when it is, else what is wrong, first thing first.
inline std::string checkMarksEdit(std::string_view file, std::string_view section,
    const Target& day, core::DayMark mark, const core::MarksEdit& result)
{
    using namespace detail;
    using Status = core::MarksEdit::Status;
    using core::Profile;

    const std::string what = "Mark([" + std::string(section) + "], " + day.Shown() + ", "
        + markName(mark) + ") on " + shownBytes(file) + ": ";
    const int chosen = static_cast<int>(mark);
    const Profile before = Profile::FromBytes(file);
    Lists oldLists;
    for (std::size_t k = 0; k < oldLists.size(); ++k)
        oldLists[k] = before.Value(section, core::MarkKeys[k]);
    const bool asAsked = alreadyAsAsked(oldLists, day, chosen);
    // The text the day is added with: an item that names it keeps its own as it moves.
    std::string dayText = std::to_string(day.number);
    bool named = false;
    for (std::size_t k = 0; day.offset && !named && k < oldLists.size(); ++k) {
        for (const std::string& item : items(oldLists[k])) {
            if (!named && day.NamedBy(item)) {
                dayText = item;
                named = true;
            }
        }
    }

    switch (result.status) {
    case Status::NotEditable:
        return what + "NotEditable, which no file the reader reads may be";
    case Status::ListTooLong: {
        // The reader cuts values at its limit, so a value of just that length may be longer
        // in the file; and a day added to the chosen list makes it longer.
        const int k = colourKey(result.key);
        if (k < 0)
            return what + "ListTooLong names " + shown(result.key) + ", not a colour key";
        const std::string& list = oldLists[static_cast<std::size_t>(k)];
        const std::string key(core::MarkKeys[static_cast<std::size_t>(k)]);
        if (contains(items(list), day) == (k == chosen))
            return what + "ListTooLong for " + key + " = " + shown(list)
                + ", which needs no change";
        const std::size_t length = core::Utf16Length(list);
        const std::size_t grown
            = length + (list.empty() || list.ends_with(',') ? 0 : 1) + dayText.size();
        if (length < Profile::MaxValueLength && (k != chosen || grown <= Profile::MaxValueLength))
            return what + "ListTooLong for " + key + " of " + std::to_string(length)
                + " characters, which fits";
        return {};
    }
    case Status::FileTooBig: {
        // What one edit adds, a key with a full list and a section header in UTF-16, is far
        // below this.
        constexpr std::size_t mostAdded = 4096;
        if (asAsked)
            return what + "FileTooBig although nothing needs to change";
        if (file.size() + mostAdded <= Profile::MaxFileSize)
            return what + "FileTooBig for a file of " + std::to_string(file.size()) + " bytes";
        return {};
    }
    case Status::Unchanged:
        if (!asAsked)
            return what + "Unchanged, but the file reads " + listsShown(oldLists);
        if (!result.bytes.empty())
            return what + "Unchanged, yet it returned bytes";
        return {};
    case Status::Changed:
        break;
    }

    if (asAsked)
        return what + "Changed, although the file already reads " + listsShown(oldLists);
    const std::string& after = result.bytes;
    if (after.size() > Profile::MaxFileSize)
        return what + "Changed into " + std::to_string(after.size())
            + " bytes, more than the reader reads";
    const Profile reread = Profile::FromBytes(after);
    const std::string newFileShown = "; new file " + shownBytes(after);

    // Each list keeps its items that are not the day, in their order, and the chosen one gets
    // the day at its end, as SplitString reads them back; a list that needs no change stays
    // as it is.
    Lists newLists;
    for (std::size_t k = 0; k < newLists.size(); ++k) {
        const std::string key(core::MarkKeys[k]);
        newLists[k] = reread.Value(section, key);
        const bool isChosen = static_cast<int>(k) == chosen;
        Items expected = items(oldLists[k]);
        if (contains(expected, day) == isChosen) {
            if (newLists[k] != oldLists[k])
                return what + key + " went from " + shown(oldLists[k]) + " to " + shown(newLists[k])
                    + ", though it needed no change" + newFileShown;
            continue;
        }
        std::erase_if(expected, [&day](const std::string& item) { return day.NamedBy(item); });
        if (isChosen)
            expected.push_back(dayText);
        if (!sameItems(items(newLists[k]), expected))
            return what + key + " went from " + shown(oldLists[k]) + " to " + shown(newLists[k])
                + ", expected the items [" + itemsShown(expected) + "]" + newFileShown;
    }

    // Every other key, of every section either file names and of every month, reads as it did.
    std::vector<NamePair> pairs;
    std::set<NamePair> seen;
    for (const std::string_view month : Months) {
        for (const std::string_view key : core::MarkKeys) {
            NamePair pair { std::string(month), std::string(key) };
            seen.insert(pair);
            pairs.push_back(std::move(pair));
        }
    }
    collectPairs(file, &pairs, &seen);
    collectPairs(after, &pairs, &seen);
    for (const auto& [otherSection, key] : pairs) {
        if (sameName(otherSection, section) && colourKey(key) >= 0)
            continue;
        const std::optional<std::string_view> was = before.Find(otherSection, key);
        const std::optional<std::string_view> now = reread.Find(otherSection, key);
        if (was != now)
            return what + "[" + otherSection + "] " + key + " read "
                + (was ? shown(*was) : "nothing") + ", now " + (now ? shown(*now) : "nothing")
                + newFileShown;
    }

    // The file stays in its encoding; plain ASCII has none to keep, and gets UTF-8.
    const core::TextFile oldEncoding = core::DetectTextFile(file);
    const core::TextFile newEncoding = core::DetectTextFile(after);
    const bool kept = oldEncoding.asciiOnly
        ? newEncoding.markSize == 0
            && (newEncoding.asciiOnly || newEncoding.kind == core::TextEncoding::Utf8)
        : newEncoding.kind == oldEncoding.kind && newEncoding.markSize == oldEncoding.markSize;
    if (!kept)
        return what + "the file was " + kindName(oldEncoding) + " and is now "
            + kindName(newEncoding) + newFileShown;

    const std::string lines = checkLinesKept(file, after, section, oldLists, newLists);
    if (!lines.empty())
        return what + lines + newFileShown;
    return {};
}

inline std::string checkMarksEdit(std::string_view file, std::string_view section, int day,
    core::DayMark mark, const core::MarksEdit& result)
{
    return checkMarksEdit(file, section, Target { day, false }, mark, result);
}

// core::MarkDay(file, section, day, mark) held to checkMarksEdit. *after, when given, receives
// the file as it is after the edit (the old bytes when nothing was written), for a chain of
// edits.
inline std::string checkMarkDay(std::string_view file, std::string_view section, int day,
    core::DayMark mark, std::string* after = nullptr)
{
    core::MarksEdit result = core::MarkDay(file, section, day, mark);
    const std::string failure = checkMarksEdit(file, section, day, mark, result);
    if (after)
        *after = result.status == core::MarksEdit::Status::Changed ? std::move(result.bytes)
                                                                   : std::string(file);
    return failure;
}

// core::MarkShownDay(file, reckoning, shown, mark) held to checkMarksEdit, for the entry the
// reader says gives the shown day its colour (the day of the month section when none does).
inline std::string checkMarkShownDay(std::string_view file, calendar::TReckoning reckoning,
    calendar::TDate shown, core::DayMark mark, std::string* after = nullptr)
{
    const core::MarkEntry entry
        = core::ReadMonthMarks(core::Profile::FromBytes(file), reckoning, shown.Year, shown.Month)
              .MarkFrom[shown.Day];
    std::string section = core::SectionName(core::MarkSource::Month, shown.Month);
    Target day { shown.Day, false };
    if (entry.Source != core::MarkSource::None && entry.Source != core::MarkSource::Month) {
        section = core::SectionName(entry.Source, entry.Month);
        const bool offset = entry.Source == core::MarkSource::Pascha
            || entry.Source == core::MarkSource::WesternEaster;
        day = { entry.Item, offset };
    }
    core::MarksEdit result = core::MarkShownDay(file, reckoning, shown, mark);
    const std::string failure = checkMarksEdit(file, section, day, mark, result);
    if (after)
        *after = result.status == core::MarksEdit::Status::Changed ? std::move(result.bytes)
                                                                   : std::string(file);
    return failure.empty() ? failure
                           : std::to_string(shown.Year) + "-" + std::to_string(shown.Month) + "-"
            + std::to_string(shown.Day) + ": " + failure;
}

} // namespace marksproperty
