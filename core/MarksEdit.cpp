#include "MarksEdit.h"

#include "Feasts.h"
#include "MonthView.h"
#include "Profile.h"
#include "Text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {
namespace {

using Status = MarksEdit::Status;

// Which items of a list name the day or offset being marked, and the text it is written with
// when it is added to a list.
struct ItemRule
{
    std::string text;
    bool offset = false; // items are offsets from Easter, else days
    int number = 0;

    bool Names(std::string_view item) const
    {
        return (offset ? OffsetNamed(item) : DayNamed(item)) == number;
    }
};

// Thrown inside MarkDay when the bytes cannot be changed as asked without touching others.
struct NotEditable
{
};

// One line of the file: where its bytes lie and its text as the reader reads it.
struct Line
{
    std::size_t begin = 0; // first byte
    std::size_t contentEnd = 0; // first byte of its line end, or its end when it has none
    std::size_t end = 0; // past its line end
    std::string text;

    bool HasLineEnd() const { return end > contentEnd; }
};

// The file cut into lines at the code units CR LF, LF and CR, as the reader cuts its text.
struct Layout
{
    TextFile encoding;
    TextEncoding newTextKind = TextEncoding::Windows1251; // the encoding of text added to it
    std::vector<Line> lines;
    std::size_t textEnd = 0; // past the last whole code unit; an odd byte of UTF-16 may follow
    std::string lineEnd; // the file's first line end, else CR LF: for lines after no other
};

char16_t unitAt(std::string_view bytes, std::size_t at, TextEncoding kind)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    switch (kind) {
    case TextEncoding::Utf16LE:
        return static_cast<char16_t>(byte(at) | byte(at + 1) << 8);
    case TextEncoding::Utf16BE:
        return static_cast<char16_t>(byte(at) << 8 | byte(at + 1));
    default:
        return byte(at);
    }
}

// How many bytes at the end of valid UTF-8 begin a character they do not finish.
std::size_t unfinishedUtf8(std::string_view bytes)
{
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, bytes.size()); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: the character began further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

std::string encoded(std::string_view text, TextEncoding kind)
{
    std::optional<std::string> bytes = EncodeText(text, kind);
    if (!bytes)
        throw NotEditable {};
    return std::move(*bytes);
}

Layout layOut(std::string_view file)
{
    Layout layout;
    layout.encoding = DetectTextFile(file);
    const TextEncoding kind = layout.encoding.kind;
    // A file of plain ASCII shows no encoding of its own; what is added to it is UTF-8, which
    // the reader recognises once the file holds Cyrillic, and which every editor here shows.
    layout.newTextKind = layout.encoding.asciiOnly ? TextEncoding::Utf8 : kind;
    const auto unit = static_cast<std::size_t>(layout.encoding.UnitSize());
    const std::size_t start = layout.encoding.markSize;
    // Bytes at the end that the reader drops stay last, after any new text: an odd byte of
    // UTF-16, or a UTF-8 character cut short in a file without a byte-order mark.
    layout.textEnd = start + (file.size() - start) / unit * unit
        - (kind == TextEncoding::Utf8 ? unfinishedUtf8(file) : 0);

    std::string whole;
    std::size_t at = start;
    while (at < layout.textEnd) {
        Line line;
        line.begin = at;
        while (at < layout.textEnd && unitAt(file, at, kind) != u'\n'
            && unitAt(file, at, kind) != u'\r')
            at += unit;
        line.contentEnd = at;
        if (at < layout.textEnd) {
            const bool cr = unitAt(file, at, kind) == u'\r';
            at += unit;
            if (cr && at < layout.textEnd && unitAt(file, at, kind) == u'\n')
                at += unit;
        }
        line.end = at;
        // Bytes at the end that the reader drops belong to the last line's text, as they do
        // when the reader decodes the whole file.
        const std::size_t decodedEnd
            = line.end == layout.textEnd && !line.HasLineEnd() ? file.size() : line.contentEnd;
        line.text = DecodeText(file.substr(line.begin, decodedEnd - line.begin), kind);
        whole += line.text;
        if (line.HasLineEnd()) {
            const std::string_view lineEnd
                = file.substr(line.contentEnd, line.end - line.contentEnd);
            if (layout.lineEnd.empty())
                layout.lineEnd = lineEnd;
            whole += DecodeText(lineEnd, kind);
        }
        layout.lines.push_back(std::move(line));
    }
    if (layout.lineEnd.empty())
        layout.lineEnd = encoded("\r\n", kind);
    // The lines must be the reader's lines, or what is changed would not be what it reads.
    if (whole != DecodeTextFile(file))
        throw NotEditable {};
    return layout;
}

// Where the month's section and its colour keys are, found as the reader finds them: the
// first section of that name, and in it the first line of each key.
struct Section
{
    std::optional<std::size_t> header;
    std::size_t lastEntry = 0; // its last key line, or its header when it has none
    std::array<std::optional<std::size_t>, 5> keyLine;
};

Section findSection(const Layout& layout, std::string_view name)
{
    Section section;
    bool inside = false;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const ProfileLine line = ParseProfileLine(layout.lines[i].text);
        if (line.kind == ProfileLine::Kind::Section) {
            if (inside)
                break;
            if (!section.header && SameProfileName(line.name, name)) {
                section.header = i;
                section.lastEntry = i;
                inside = true;
            }
            continue;
        }
        if (!inside || line.kind != ProfileLine::Kind::Key)
            continue;
        section.lastEntry = i;
        for (std::size_t k = 0; k < MarkKeys.size(); ++k) {
            if (!section.keyLine[k] && SameProfileName(line.name, MarkKeys[k]))
                section.keyLine[k] = i;
        }
    }
    return section;
}

// A change of the file's bytes: [begin, end) becomes bytes.
struct Splice
{
    std::size_t begin;
    std::size_t end;
    std::string bytes;
    int order; // of splices at one place, the higher is put in first and so ends up last
};

// Whether value, written after "=" as it is, would lose blanks or quotes of its own to the
// reader, and so must be enclosed in quotes.
bool needsQuotes(std::string_view value)
{
    const std::string line = "K=" + std::string(value); // the parse points into it
    return ParseProfileLine(line).value != value;
}

// The new list of one key with the day added or removed, or nothing when it stays.
std::optional<std::string> changedList(std::string_view list, const ItemRule& day, bool chosen)
{
    std::vector<std::string> items = SplitString(list, ',');
    const auto names = [&day](const std::string& item) { return day.Names(item); };
    if (chosen) {
        if (std::any_of(items.begin(), items.end(), names))
            return std::nullopt;
        if (list.empty())
            return day.text;
        // A trailing comma gives no item of its own: the day takes its place.
        return std::string(list) + (list.ends_with(',') ? "" : ",") + day.text;
    }
    const auto named = std::erase_if(items, names);
    if (named == 0)
        return std::nullopt;
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i)
        joined += (i > 0 ? "," : "") + items[i];
    // A last empty item needs a "," of its own, since a list that ends in "," has no item
    // after it.
    if (items.size() > 1 && items.back().empty())
        joined += ',';
    return joined;
}

// The bytes of the items of the value bytes, cut at the code units of ","; empty items are
// kept and a trailing "," gives none, as SplitString does with the text.
std::vector<std::string_view> itemBytes(std::string_view value, const Layout& layout)
{
    const TextEncoding kind = layout.encoding.kind;
    const auto unit = static_cast<std::size_t>(layout.encoding.UnitSize());
    std::vector<std::string_view> items;
    std::size_t start = 0;
    for (std::size_t at = 0; at + unit <= value.size(); at += unit) {
        if (unitAt(value, at, kind) == u',') {
            items.push_back(value.substr(start, at - start));
            start = at + unit;
        }
    }
    if (items.empty() || start < value.size())
        items.push_back(value.substr(start));
    return items;
}

// The splice that gives key line lineIndex the list newList: only the bytes of the value
// change, and the items that stay keep their bytes.
Splice valueSplice(std::string_view file, const Layout& layout, std::size_t lineIndex,
    std::string_view newList, const ItemRule& day, bool chosen)
{
    const Line& line = layout.lines[lineIndex];
    const ProfileLine parsed = ParseProfileLine(line.text);
    const auto valueBegin = static_cast<std::size_t>(parsed.value.data() - line.text.data());
    const std::size_t valueEnd = valueBegin + parsed.value.size();
    const TextEncoding kind = layout.encoding.kind;

    // The bytes before and after the value are the key's name, "=", blanks and quotes, which
    // every encoding here writes one way: their text encoded again finds the value's bytes.
    const std::string_view lineBytes = file.substr(line.begin, line.contentEnd - line.begin);
    const std::string before = encoded(std::string_view(line.text).substr(0, valueBegin), kind);
    const std::string after = encoded(std::string_view(line.text).substr(valueEnd), kind);
    if (!lineBytes.starts_with(before) || !lineBytes.ends_with(after)
        || before.size() + after.size() > lineBytes.size())
        throw NotEditable {};
    const std::size_t begin = line.begin + before.size();
    const std::size_t end = line.contentEnd - after.size();

    std::string bytes;
    const std::string comma = encoded(",", kind);
    if (chosen) {
        // Everything there stays, the day follows.
        bytes = file.substr(begin, end - begin);
        if (!parsed.value.empty() && !parsed.value.ends_with(','))
            bytes += comma;
        bytes += encoded(day.text, kind);
    } else {
        std::size_t kept = 0;
        bool lastEmpty = false;
        for (const std::string_view item : itemBytes(file.substr(begin, end - begin), layout)) {
            if (day.Names(DecodeText(item, kind)))
                continue;
            if (kept++ > 0)
                bytes += comma;
            bytes += item;
            lastEmpty = item.empty();
        }
        if (kept > 1 && lastEmpty)
            bytes += comma;
    }

    // Blanks or quotes at the ends of the new list would be taken off by the reader unless
    // quoted; a value already in quotes keeps its own.
    if (!parsed.quoted && needsQuotes(newList)) {
        const std::string quote = encoded("\"", kind);
        bytes = quote + bytes + quote;
    }
    if (!parsed.hasEquals)
        bytes.insert(0, encoded("=", kind));
    return { begin, end, std::move(bytes), 0 };
}

// The splice that puts new lines (given without line ends) after line `after`, or at the start
// of the text. They end as that line does, so that no line end of theirs runs into one of the
// file's: a lone CR before a lone LF would read as one line end where there were two. After a
// last line without a line end they go before a line end of their own instead, and the file
// goes on ending without one.
Splice linesAfter(std::string_view file, const Layout& layout, std::optional<std::size_t> after,
    const std::vector<std::string>& lines)
{
    const auto joined = [&lines](std::string_view lineEnd) {
        std::string bytes;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                bytes += lineEnd;
            bytes += lines[i];
        }
        return bytes;
    };
    if (!after) {
        const std::size_t at = layout.lines.empty() ? layout.textEnd : layout.lines.front().begin;
        return { at, at, joined(layout.lineEnd) + layout.lineEnd, 1 };
    }
    const Line& line = layout.lines[*after];
    if (!line.HasLineEnd())
        return { line.end, line.end, layout.lineEnd + joined(layout.lineEnd), 1 };
    const std::string_view lineEnd = file.substr(line.contentEnd, line.end - line.contentEnd);
    return { line.end, line.end, joined(lineEnd) + std::string(lineEnd), 1 };
}

// The splice that adds the missing section with its one key at the end of the file, before a
// last line that only holds the end-of-file mark of DOS editors, with a blank line before it.
Splice newSection(
    std::string_view file, const Layout& layout, std::string_view name, const std::string& keyLine)
{
    const TextEncoding kind = layout.newTextKind;
    std::size_t next = layout.lines.size();
    if (next > 0) {
        const std::string& lastText = layout.lines[next - 1].text;
        if (lastText.find('\x1A') != std::string::npos
            && ParseProfileLine(lastText).kind == ProfileLine::Kind::Blank)
            --next;
    }
    // Built up in place: GCC 12 warns of overlapping copies in "[" + name + "]" when optimising.
    std::string header(1, '[');
    (header += name) += ']';
    std::vector<std::string> lines { encoded(header, kind), keyLine };
    if (next == 0)
        return linesAfter(file, layout, std::nullopt, lines);
    if (ParseProfileLine(layout.lines[next - 1].text).kind != ProfileLine::Kind::Blank)
        lines.insert(lines.begin(), std::string());
    return linesAfter(file, layout, next - 1, lines);
}

// The marks file with the item of sectionName that day names marked as mark.
MarksEdit markItem(
    std::string_view file, std::string_view sectionName, const ItemRule& day, DayMark mark)
{
    MarksEdit result;
    try {
        const Layout layout = layOut(file);
        const Section section = findSection(layout, sectionName);
        const Profile before = Profile::FromBytes(file);

        std::vector<Splice> splices;
        std::array<std::string, 5> expected;
        for (std::size_t k = 0; k < MarkKeys.size(); ++k) {
            const bool chosen = static_cast<int>(k) == static_cast<int>(mark);
            expected[k] = before.Value(sectionName, MarkKeys[k]);
            const std::optional<std::string> list = changedList(expected[k], day, chosen);
            if (!list)
                continue;
            // What lies past the reader's cut would come into view as the list changes.
            const bool tooLong = Utf16Length(*list) > Profile::MaxValueLength
                || (section.keyLine[k]
                    && Utf16Length(ParseProfileLine(layout.lines[*section.keyLine[k]].text).value)
                        > Profile::MaxValueLength);
            if (tooLong) {
                result.status = Status::ListTooLong;
                result.key = MarkKeys[k];
                result.section = sectionName;
                return result;
            }
            if (section.keyLine[k]) {
                splices.push_back(
                    valueSplice(file, layout, *section.keyLine[k], *list, day, chosen));
            } else {
                const std::string keyLine
                    = encoded(std::string(MarkKeys[k]) + "=" + *list, layout.newTextKind);
                // A missing key goes after the last key of its section.
                splices.push_back(section.header
                        ? linesAfter(file, layout, section.lastEntry, { keyLine })
                        : newSection(file, layout, sectionName, keyLine));
            }
            expected[k] = *list;
        }
        if (splices.empty())
            return result;

        std::string bytes(file);
        std::sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) {
            return a.begin != b.begin ? a.begin > b.begin : a.order > b.order;
        });
        for (const Splice& splice : splices)
            bytes.replace(splice.begin, splice.end - splice.begin, splice.bytes);
        if (bytes.size() > Profile::MaxFileSize) {
            result.status = Status::FileTooBig;
            return result;
        }

        // Read back as the window will read it: the five lists are what was asked for.
        const Profile after = Profile::FromBytes(bytes);
        for (std::size_t k = 0; k < MarkKeys.size(); ++k) {
            if (after.Value(sectionName, MarkKeys[k]) != expected[k])
                throw NotEditable {};
        }
        result.status = Status::Changed;
        result.bytes = std::move(bytes);
    } catch (const NotEditable&) {
        result = {};
        result.status = Status::NotEditable;
    }
    return result;
}

// Where the first line of key lies in the first section named section, found as the reader
// finds it, and the last key line of that section (its header when it has none).
struct KeyPlace
{
    std::optional<std::size_t> header;
    std::size_t lastEntry = 0;
    std::optional<std::size_t> keyLine;
};

KeyPlace findKey(const Layout& layout, std::string_view sectionName, std::string_view key)
{
    KeyPlace place;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const ProfileLine line = ParseProfileLine(layout.lines[i].text);
        if (line.kind == ProfileLine::Kind::Section) {
            if (place.header)
                break;
            if (SameProfileName(line.name, sectionName))
                place.header = place.lastEntry = i;
            continue;
        }
        if (!place.header || line.kind != ProfileLine::Kind::Key)
            continue;
        place.lastEntry = i;
        if (!place.keyLine && SameProfileName(line.name, key))
            place.keyLine = i;
    }
    return place;
}

} // namespace

MarksEdit SetKeyValue(std::string_view file, std::string_view sectionName, std::string_view key,
    std::string_view value)
{
    MarksEdit result;
    if (Utf16Length(value) > Profile::MaxValueLength) {
        result.status = Status::ListTooLong;
        result.section = sectionName;
        for (const std::string_view markKey : MarkKeys) {
            if (SameProfileName(markKey, key))
                result.key = markKey;
        }
        return result;
    }
    try {
        const Layout layout = layOut(file);
        const KeyPlace place = findKey(layout, sectionName, key);
        const TextEncoding kind = layout.encoding.kind;
        const auto quotedIfNeeded = [&](std::string bytes, TextEncoding in) {
            if (!needsQuotes(value))
                return bytes;
            const std::string quote = encoded("\"", in);
            return quote + bytes + quote;
        };
        Splice splice { 0, 0, {}, 0 };
        if (place.keyLine) {
            const Line& line = layout.lines[*place.keyLine];
            const ProfileLine parsed = ParseProfileLine(line.text);
            if (parsed.hasEquals && parsed.value == value)
                return result;
            // The name, "=", blanks and a value's own quotes stay byte for byte: their text
            // encoded again finds where the value's bytes lie.
            const auto valueBegin
                = static_cast<std::size_t>(parsed.value.data() - line.text.data());
            const std::size_t valueEnd = valueBegin + parsed.value.size();
            const std::string_view lineBytes
                = file.substr(line.begin, line.contentEnd - line.begin);
            const std::string before
                = encoded(std::string_view(line.text).substr(0, valueBegin), kind);
            const std::string after = encoded(std::string_view(line.text).substr(valueEnd), kind);
            if (!lineBytes.starts_with(before) || !lineBytes.ends_with(after)
                || before.size() + after.size() > lineBytes.size())
                throw NotEditable {};
            std::string bytes
                = parsed.quoted ? encoded(value, kind) : quotedIfNeeded(encoded(value, kind), kind);
            if (!parsed.hasEquals)
                bytes.insert(0, encoded("=", kind));
            splice = { line.begin + before.size(), line.contentEnd - after.size(), std::move(bytes),
                0 };
        } else {
            std::string keyLine = encoded(key, layout.newTextKind)
                + encoded("=", layout.newTextKind)
                + quotedIfNeeded(encoded(value, layout.newTextKind), layout.newTextKind);
            splice = place.header ? linesAfter(file, layout, place.lastEntry, { keyLine })
                                  : newSection(file, layout, sectionName, keyLine);
        }
        std::string bytes(file);
        bytes.replace(splice.begin, splice.end - splice.begin, splice.bytes);
        if (bytes.size() > Profile::MaxFileSize) {
            result.status = Status::FileTooBig;
            return result;
        }
        // Read back as the window will read it.
        if (Profile::FromBytes(bytes).Find(sectionName, key) != value)
            throw NotEditable {};
        result.status = Status::Changed;
        result.bytes = std::move(bytes);
    } catch (const NotEditable&) {
        result = {};
        result.status = Status::NotEditable;
    }
    return result;
}

MarksEdit MarkDay(std::string_view file, std::string_view section, int day, DayMark mark)
{
    return markItem(file, section, { std::to_string(day), false, day }, mark);
}

MarksEdit MarkOffset(std::string_view file, std::string_view section, int offset, DayMark mark)
{
    // An item that is there keeps its own text, "+49" or "49", as it moves to another list.
    ItemRule rule { std::to_string(offset), true, offset };
    const Profile marks = Profile::FromBytes(file);
    for (const std::string_view key : MarkKeys) {
        for (const std::string& item : SplitString(marks.Value(section, key), ',')) {
            if (rule.Names(item)) {
                rule.text = item;
                return markItem(file, section, rule, mark);
            }
        }
    }
    return markItem(file, section, rule, mark);
}

MarksEdit MarkShownDay(
    std::string_view file, calendar::TReckoning Reckoning, calendar::TDate Shown, DayMark mark)
{
    // Only a day of the calendar: its day number gives it back.
    const bool inCalendar = Shown.Year != 0 && Shown.Year >= calendar::MinYear
        && Shown.Year <= calendar::MaxYear && Shown.Month >= 1 && Shown.Month <= 12
        && Shown.Day >= 1 && Shown.Day <= 31
        && calendar::DateOfDayNumber(Reckoning, calendar::DayNumber(Reckoning, Shown)) == Shown;
    if (!inCalendar)
        return { Status::NotEditable, {}, {}, {} };
    const MarkEntry entry
        = ReadMonthMarks(Profile::FromBytes(file), Reckoning, Shown.Year, Shown.Month)
              .MarkFrom[Shown.Day];
    switch (entry.Source) {
    case MarkSource::NewStyle:
    case MarkSource::OldStyle:
        return MarkDay(file, SectionName(entry.Source, entry.Month), entry.Item, mark);
    case MarkSource::Pascha:
    case MarkSource::WesternEaster:
        return MarkOffset(file, SectionName(entry.Source, 0), entry.Item, mark);
    case MarkSource::None:
    case MarkSource::Month:
        break;
    }
    return MarkDay(file, MonthNames[Shown.Month - 1u], Shown.Day, mark);
}

} // namespace core
