#include "MarksEdit.h"

#include "Feasts.h"
#include "MonthView.h"
#include "Profile.h"
#include "Text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
    std::string_view text; // a line of the file's decoded text

    bool HasLineEnd() const { return end > contentEnd; }
};

// The file cut into lines at the code units CR LF, LF and CR, as the reader cuts its text. Only
// the few lines an edit may touch are kept: a file of a million short lines would otherwise
// hold tens of megabytes of them.
struct Layout
{
    TextFile encoding;
    TextEncoding newTextKind = TextEncoding::Windows1251; // the encoding of text added to it
    std::size_t textBegin = 0; // first byte of the text, past the byte-order mark
    std::size_t textEnd = 0; // past the last whole code unit; an odd byte of UTF-16 may follow
    std::string lineEnd; // the file's first line end, else CR LF: for lines after no other
    std::size_t lineCount = 0;
    std::array<Line, 2> lastLines; // the last line last, when there are that many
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

// The first CR or LF of s from at, or s's size.
std::size_t lineBreak(std::string_view s, std::size_t at)
{
    while (at < s.size() && s[at] != '\n' && s[at] != '\r')
        ++at;
    return at;
}

// Walks the lines of a file's bytes and of its decoded text side by side. A CR or LF of the
// text comes from a CR or LF code unit of the bytes and from nothing else, in every encoding
// the reader knows, so the nth line of the one is the nth line of the other.
class LineWalker
{
public:
    LineWalker(std::string_view file, std::string_view text, const Layout& layout)
        : file_(file)
        , text_(text)
        , layout_(layout)
        , at_(layout.textBegin)
    { }

    // The next line, or nothing past the last. NotEditable when the bytes and the text do not
    // cut into the same lines.
    std::optional<Line> Next()
    {
        const bool bytesLeft = at_ < layout_.textEnd;
        if (bytesLeft != (textAt_ < text_.size()))
            throw NotEditable {};
        if (!bytesLeft)
            return std::nullopt;
        Line line;
        line.begin = at_;
        at_ = lineEndAt(at_);
        line.contentEnd = at_;
        if (at_ < layout_.textEnd) {
            const bool cr = unitAt(at_) == u'\r';
            at_ += unit();
            if (cr && at_ < layout_.textEnd && unitAt(at_) == u'\n')
                at_ += unit();
        }
        line.end = at_;

        const std::size_t textEnd = lineBreak(text_, textAt_);
        line.text = text_.substr(textAt_, textEnd - textAt_);
        textAt_ = textEnd;
        if (textAt_ < text_.size()) {
            const bool cr = text_[textAt_] == '\r';
            ++textAt_;
            if (cr && textAt_ < text_.size() && text_[textAt_] == '\n')
                ++textAt_;
        }
        // The same line end on both sides: CR LF is one line end in each, or in neither.
        if (line.HasLineEnd() != (textEnd < text_.size())
            || (line.end - line.contentEnd) / unit() != textAt_ - textEnd)
            throw NotEditable {};
        return line;
    }

private:
    std::size_t unit() const { return static_cast<std::size_t>(layout_.encoding.UnitSize()); }
    char16_t unitAt(std::size_t at) const { return core::unitAt(file_, at, layout_.encoding.kind); }

    std::size_t lineEndAt(std::size_t at) const
    {
        if (unit() == 1)
            return std::min(lineBreak(file_, at), layout_.textEnd);
        while (at < layout_.textEnd && unitAt(at) != u'\n' && unitAt(at) != u'\r')
            at += unit();
        return at;
    }

    std::string_view file_;
    std::string_view text_;
    const Layout& layout_;
    std::size_t at_;
    std::size_t textAt_ = 0;
};

// The bytes of a line that the text of an edit is read from decode, on their own, to that
// text, or what is changed would not be what the reader reads.
void checkDecodes(std::string_view file, const Layout& layout, const Line& line)
{
    // Bytes at the end that the reader drops belong to the last line's text, as they do when
    // the reader decodes the whole file.
    const std::size_t decodedEnd
        = line.end == layout.textEnd && !line.HasLineEnd() ? file.size() : line.contentEnd;
    if (DecodeText(file.substr(line.begin, decodedEnd - line.begin), layout.encoding.kind)
        != line.text)
        throw NotEditable {};
}

// Names compared as the reader compares them, each wanted name folded once: a file may hold
// hundreds of thousands of sections or keys to compare with it.
class NameMatcher
{
public:
    explicit NameMatcher(std::string_view name) { FoldName(name, wanted_); }
    bool Matches(std::string_view name)
    {
        FoldName(name, scratch_);
        return scratch_ == wanted_;
    }

private:
    std::u32string wanted_;
    std::u32string scratch_;
};

// The five colour keys, folded once, as NameMatcher.
class MarkKeyMatcher
{
public:
    MarkKeyMatcher()
    {
        for (std::size_t k = 0; k < MarkKeys.size(); ++k) {
            FoldName(MarkKeys[k], wanted_[k]);
            shortest_ = std::min(shortest_, wanted_[k].size());
            longest_ = std::max(longest_, wanted_[k].size());
        }
    }
    // The index in MarkKeys of the key name names, or nothing.
    std::optional<std::size_t> Find(std::string_view name)
    {
        // Folding keeps the number of characters, and a name has no fewer bytes than
        // characters nor more than four bytes a character: most names other than the keys'
        // are told apart by their length alone.
        if (name.size() < shortest_ || name.size() > 4 * longest_)
            return std::nullopt;
        FoldName(name, scratch_);
        for (std::size_t k = 0; k < MarkKeys.size(); ++k) {
            if (scratch_ == wanted_[k])
                return k;
        }
        return std::nullopt;
    }

private:
    std::array<std::u32string, 5> wanted_;
    std::size_t shortest_ = static_cast<std::size_t>(-1); // in characters
    std::size_t longest_ = 0;
    std::u32string scratch_;
};

// Where the month's section and its colour keys are, found as the reader finds them: the
// first section of that name, and in it the first line of each key.
struct Section
{
    std::optional<Line> header;
    Line lastEntry; // its last key line, or its header when it has none
    std::array<std::optional<Line>, 5> keyLine;
};

// The file's layout and where the section sectionName lies in it, in one pass over its lines;
// text is the file's decoded text.
std::pair<Layout, Section> layOut(
    std::string_view file, std::string_view text, std::string_view sectionName)
{
    std::pair<Layout, Section> result;
    Layout& layout = result.first;
    Section& section = result.second;
    layout.encoding = DetectTextFile(file);
    const TextEncoding kind = layout.encoding.kind;
    // A file of plain ASCII shows no encoding of its own; what is added to it is UTF-8, which
    // the reader recognises once the file holds Cyrillic, and which every editor here shows.
    layout.newTextKind = layout.encoding.asciiOnly ? TextEncoding::Utf8 : kind;
    const auto unit = static_cast<std::size_t>(layout.encoding.UnitSize());
    layout.textBegin = layout.encoding.markSize;
    // Bytes at the end that the reader drops stay last, after any new text: an odd byte of
    // UTF-16, or a UTF-8 character cut short in a file without a byte-order mark.
    layout.textEnd = layout.textBegin + (file.size() - layout.textBegin) / unit * unit
        - (kind == TextEncoding::Utf8 ? unfinishedUtf8(file) : 0);

    enum class Where { Before, Inside, Past };
    Where where = Where::Before;
    NameMatcher sectionMatcher(sectionName);
    MarkKeyMatcher keys;
    LineWalker walker(file, text, layout);
    while (const std::optional<Line> line = walker.Next()) {
        if (layout.lineEnd.empty() && line->HasLineEnd())
            layout.lineEnd = file.substr(line->contentEnd, line->end - line->contentEnd);
        layout.lastLines = { layout.lastLines[1], *line };
        ++layout.lineCount;
        if (where == Where::Past)
            continue;
        // Outside the section only a section's header matters, and it starts with "[" once
        // the blanks before it are gone.
        if (where == Where::Before) {
            const std::size_t first = line->text.find_first_not_of(" \t\n\v\f\r\x1A");
            if (first == std::string_view::npos || line->text[first] != '[')
                continue;
        }
        const ProfileLine parsed = ParseProfileLine(line->text);
        if (parsed.kind == ProfileLine::Kind::Section) {
            if (where == Where::Inside) {
                where = Where::Past;
            } else if (sectionMatcher.Matches(parsed.name)) {
                section.header = *line;
                section.lastEntry = *line;
                where = Where::Inside;
            }
            continue;
        }
        if (where != Where::Inside || parsed.kind != ProfileLine::Kind::Key)
            continue;
        section.lastEntry = *line;
        const std::optional<std::size_t> k = keys.Find(parsed.name);
        if (k && !section.keyLine[*k])
            section.keyLine[*k] = *line;
    }
    if (layout.lineEnd.empty())
        layout.lineEnd = encoded("\r\n", kind);
    return result;
}

// The five lists of sectionName as the reader reads them from profile: a key's first line in
// the first section of that name, or an empty list.
std::array<std::string, 5> markLists(const Profile& profile, std::string_view sectionName)
{
    std::array<std::optional<std::string_view>, 5> found;
    MarkKeyMatcher keys;
    profile.ForEachKey(std::span(&sectionName, 1), [&](std::size_t, const ProfileLine& line) {
        const std::optional<std::size_t> k = keys.Find(line.name);
        if (k && !found[*k])
            found[*k] = Utf16Prefix(line.value, Profile::MaxValueLength);
    });
    std::array<std::string, 5> lists;
    for (std::size_t k = 0; k < MarkKeys.size(); ++k)
        lists[k] = found[k].value_or(std::string_view());
    return lists;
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

// The splice that gives key line `line` the list newList: only the bytes of the value change,
// and the items that stay keep their bytes.
Splice valueSplice(std::string_view file, const Layout& layout, const Line& line,
    std::string_view newList, const ItemRule& day, bool chosen)
{
    checkDecodes(file, layout, line);
    const ProfileLine parsed = ParseProfileLine(line.text);
    const auto valueBegin = static_cast<std::size_t>(parsed.value.data() - line.text.data());
    const std::size_t valueEnd = valueBegin + parsed.value.size();
    const TextEncoding kind = layout.encoding.kind;

    // The bytes before and after the value are the key's name, "=", blanks and quotes, which
    // every encoding here writes one way: their text encoded again finds the value's bytes.
    const std::string_view lineBytes = file.substr(line.begin, line.contentEnd - line.begin);
    const std::string before = encoded(line.text.substr(0, valueBegin), kind);
    const std::string after = encoded(line.text.substr(valueEnd), kind);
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
Splice linesAfter(std::string_view file, const Layout& layout, const std::optional<Line>& after,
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
        // The first line, when there is one, starts where the text does.
        const std::size_t at = layout.lineCount == 0 ? layout.textEnd : layout.textBegin;
        return { at, at, joined(layout.lineEnd) + layout.lineEnd, 1 };
    }
    const Line& line = *after;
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
    // The line the new ones follow: the last, or the one before a last of Ctrl-Z.
    std::size_t next = layout.lineCount;
    std::size_t lastIndex = 1; // in layout.lastLines
    if (next > 0) {
        checkDecodes(file, layout, layout.lastLines[1]);
        const std::string_view lastText = layout.lastLines[1].text;
        if (lastText.find('\x1A') != std::string_view::npos
            && ParseProfileLine(lastText).kind == ProfileLine::Kind::Blank) {
            --next;
            lastIndex = 0;
        }
    }
    // Built up in place: GCC 12 warns of overlapping copies in "[" + name + "]" when optimising.
    std::string header(1, '[');
    (header += name) += ']';
    std::vector<std::string> lines { encoded(header, kind), keyLine };
    if (next == 0)
        return linesAfter(file, layout, std::nullopt, lines);
    const Line& after = layout.lastLines[lastIndex];
    checkDecodes(file, layout, after);
    if (ParseProfileLine(after.text).kind != ProfileLine::Kind::Blank)
        lines.insert(lines.begin(), std::string());
    return linesAfter(file, layout, after, lines);
}

// The marks file with the item of sectionName that day names marked as mark; marks is the
// file as the reader reads it (Profile::FromBytes).
MarksEdit markItem(std::string_view file, const Profile& marks, std::string_view sectionName,
    const ItemRule& day, DayMark mark)
{
    MarksEdit result;
    try {
        // The reader reads nothing of a file above its limit, but the lines are still there.
        const bool read = file.size() <= Profile::MaxFileSize;
        const std::string unread = read ? std::string() : DecodeTextFile(file);
        const auto [layout, section] = layOut(file, read ? marks.Text() : unread, sectionName);

        std::vector<Splice> splices;
        std::array<std::string, 5> expected;
        for (std::size_t k = 0; k < MarkKeys.size(); ++k) {
            const bool chosen = static_cast<int>(k) == static_cast<int>(mark);
            // The first line of the key in the first section of the name: the reader's value.
            if (read && section.keyLine[k]) {
                expected[k] = Utf16Prefix(
                    ParseProfileLine(section.keyLine[k]->text).value, Profile::MaxValueLength);
            } else {
                expected[k].clear();
            }
            const std::optional<std::string> list = changedList(expected[k], day, chosen);
            if (!list)
                continue;
            // What lies past the reader's cut would come into view as the list changes.
            const bool tooLong = Utf16Length(*list) > Profile::MaxValueLength
                || (section.keyLine[k]
                    && Utf16Length(ParseProfileLine(section.keyLine[k]->text).value)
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
        if (markLists(Profile::FromBytes(bytes), sectionName) != expected)
            throw NotEditable {};
        result.status = Status::Changed;
        result.bytes = std::move(bytes);
    } catch (const NotEditable&) {
        result = {};
        result.status = Status::NotEditable;
    }
    return result;
}

// MarkDay and MarkOffset on a file already read, so that a mark reads it once.
MarksEdit markDay(
    std::string_view file, const Profile& marks, std::string_view section, int day, DayMark mark)
{
    return markItem(file, marks, section, { std::to_string(day), false, day }, mark);
}

MarksEdit markOffset(
    std::string_view file, const Profile& marks, std::string_view section, int offset, DayMark mark)
{
    // An item that is there keeps its own text, "+49" or "49", as it moves to another list.
    ItemRule rule { std::to_string(offset), true, offset };
    for (const std::string& list : markLists(marks, section)) {
        for (const std::string& item : SplitString(list, ',')) {
            if (rule.Names(item)) {
                rule.text = item;
                return markItem(file, marks, section, rule, mark);
            }
        }
    }
    return markItem(file, marks, section, rule, mark);
}

// The first line of key in the first section named sectionName, found as the reader finds it;
// text is the file's decoded text.
std::optional<Line> findKeyLine(std::string_view file, std::string_view text, const Layout& layout,
    std::string_view sectionName, std::string_view key)
{
    NameMatcher sectionMatcher(sectionName);
    NameMatcher keyMatcher(key);
    bool inside = false;
    LineWalker walker(file, text, layout);
    while (const std::optional<Line> line = walker.Next()) {
        const ProfileLine parsed = ParseProfileLine(line->text);
        if (parsed.kind == ProfileLine::Kind::Section) {
            if (inside)
                break;
            inside = sectionMatcher.Matches(parsed.name);
            continue;
        }
        if (inside && parsed.kind == ProfileLine::Kind::Key && keyMatcher.Matches(parsed.name))
            return line;
    }
    return std::nullopt;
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
        const std::string text = DecodeTextFile(file);
        const auto [layout, section] = layOut(file, text, sectionName);
        const std::optional<Line> keyLine = findKeyLine(file, text, layout, sectionName, key);
        const TextEncoding kind = layout.encoding.kind;
        const auto quotedIfNeeded = [&](std::string bytes, TextEncoding in) {
            if (!needsQuotes(value))
                return bytes;
            const std::string quote = encoded("\"", in);
            return quote + bytes + quote;
        };
        Splice splice { 0, 0, {}, 0 };
        if (keyLine) {
            const Line& line = *keyLine;
            checkDecodes(file, layout, line);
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
            std::string newLine = encoded(key, layout.newTextKind)
                + encoded("=", layout.newTextKind)
                + quotedIfNeeded(encoded(value, layout.newTextKind), layout.newTextKind);
            splice = section.header ? linesAfter(file, layout, section.lastEntry, { newLine })
                                    : newSection(file, layout, sectionName, newLine);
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
    return markDay(file, Profile::FromBytes(file), section, day, mark);
}

MarksEdit MarkOffset(std::string_view file, std::string_view section, int offset, DayMark mark)
{
    return markOffset(file, Profile::FromBytes(file), section, offset, mark);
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
    const Profile marks = Profile::FromBytes(file);
    const MarkEntry entry
        = ReadMonthMarks(marks, Reckoning, Shown.Year, Shown.Month).MarkFrom[Shown.Day];
    switch (entry.Source) {
    case MarkSource::NewStyle:
    case MarkSource::OldStyle:
        return markDay(file, marks, SectionName(entry.Source, entry.Month), entry.Item, mark);
    case MarkSource::Pascha:
    case MarkSource::WesternEaster:
        return markOffset(file, marks, SectionName(entry.Source, 0), entry.Item, mark);
    case MarkSource::None:
    case MarkSource::Month:
        break;
    }
    return markDay(file, marks, MonthNames[Shown.Month - 1u], Shown.Day, mark);
}

} // namespace core
