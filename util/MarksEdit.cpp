#include "MarksEdit.h"

#include "ProfileString.h"
#include "StringR.h"
#include "TextCodec.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

const std::array<QString, 5> MarkKeys = {
    QStringLiteral("RedDates"),
    QStringLiteral("BlueDates"),
    QStringLiteral("LimeDates"),
    QStringLiteral("AquaDates"),
    QStringLiteral("FuchsiaDates"),
};

namespace {

using platform::ProfileFile;
using platform::ProfileLine;
using platform::TextFileEncoding;
using Status = TMarksEdit::Status;

// Thrown inside MarkDay when the bytes cannot be changed as asked without touching others.
struct NotEditable
{ };

// One line of the file: where its bytes lie and its text as the reader reads it.
struct Line
{
    qsizetype begin = 0; // first byte
    qsizetype contentEnd = 0; // first byte of its line end, or its end when it has none
    qsizetype end = 0; // past its line end
    QString text;

    bool hasLineEnd() const { return end > contentEnd; }
};

// The file cut into lines at the code units CR LF, LF and CR, as the reader cuts its text.
struct Layout
{
    TextFileEncoding encoding;
    TextFileEncoding::Kind newTextKind; // the encoding of text added to the file
    std::vector<Line> lines;
    qsizetype textEnd = 0; // past the last whole code unit; an odd byte of UTF-16 may follow
    QByteArray lineEnd; // the file's first line end, else CR LF: for lines after no other
};

char16_t unitAt(QByteArrayView bytes, qsizetype at, TextFileEncoding::Kind kind)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    switch (kind) {
    case TextFileEncoding::Kind::Utf16LE:
        return static_cast<char16_t>(byte(at) | byte(at + 1) << 8);
    case TextFileEncoding::Kind::Utf16BE:
        return static_cast<char16_t>(byte(at) << 8 | byte(at + 1));
    default:
        return byte(at);
    }
}

// How many bytes at the end of valid UTF-8 begin a character they do not finish.
qsizetype unfinishedUtf8(QByteArrayView bytes)
{
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, bytes.size()); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: the character began further back
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

QByteArray encoded(const QString& text, TextFileEncoding::Kind kind)
{
    try {
        return platform::encodeText(text, kind);
    } catch (const std::runtime_error&) {
        throw NotEditable {};
    }
}

Layout layOut(QByteArrayView file)
{
    Layout layout;
    layout.encoding = platform::detectTextFile(file);
    const auto kind = layout.encoding.kind;
    // A file of plain ASCII shows no encoding of its own; what is added to it is UTF-8, which
    // the reader recognises once the file holds Cyrillic, and which every editor here shows.
    layout.newTextKind = layout.encoding.asciiOnly ? TextFileEncoding::Kind::Utf8 : kind;
    const int unit = layout.encoding.unitSize();
    const qsizetype start = layout.encoding.markSize;
    // Bytes at the end that the reader drops stay last, after any new text: an odd byte of
    // UTF-16, or a UTF-8 character cut short in a file without a byte-order mark.
    layout.textEnd = start + (file.size() - start) / unit * unit
        - (kind == TextFileEncoding::Kind::Utf8 ? unfinishedUtf8(file) : 0);

    QString whole;
    qsizetype at = start;
    while (at < layout.textEnd) {
        Line line;
        line.begin = at;
        while (at < layout.textEnd && unitAt(file, at, kind) != u'\n' && unitAt(file, at, kind) != u'\r')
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
        const qsizetype decodedEnd = line.end == layout.textEnd && !line.hasLineEnd()
            ? file.size()
            : line.contentEnd;
        line.text = platform::decodeText(file.sliced(line.begin, decodedEnd - line.begin), kind);
        whole += line.text;
        if (line.hasLineEnd()) {
            const QByteArrayView lineEnd = file.sliced(line.contentEnd, line.end - line.contentEnd);
            if (layout.lineEnd.isEmpty())
                layout.lineEnd = lineEnd.toByteArray();
            whole += platform::decodeText(lineEnd, kind);
        }
        layout.lines.push_back(std::move(line));
    }
    if (layout.lineEnd.isEmpty())
        layout.lineEnd = encoded(QStringLiteral("\r\n"), kind);
    // The lines must be the reader's lines, or what is changed would not be what it reads.
    if (whole != platform::decodeTextFile(file))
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

Section findSection(const Layout& layout, const QString& name)
{
    Section section;
    bool inside = false;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const ProfileLine line = platform::parseProfileLine(layout.lines[i].text);
        if (line.kind == ProfileLine::Kind::Section) {
            if (inside)
                break;
            if (!section.header && platform::sameProfileName(line.name, name)) {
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
            if (!section.keyLine[k] && platform::sameProfileName(line.name, MarkKeys[k]))
                section.keyLine[k] = i;
        }
    }
    return section;
}

// A change of the file's bytes: [begin, end) becomes bytes.
struct Splice
{
    qsizetype begin;
    qsizetype end;
    QByteArray bytes;
    int order; // of splices at one place, the higher is put in first and so ends up last
};

// The value written after "=" so that the reader reads exactly value back: enclosed in quotes
// when its own blanks or quotes would otherwise be taken off.
QString writtenValue(const QString& value)
{
    const QString line = QStringLiteral("K=") + value; // the parse points into it
    if (platform::parseProfileLine(line).value == value)
        return value;
    return u'"' + value + u'"';
}

// The list of items joined: a last empty item needs a "," of its own, since a list that ends
// in "," has no item after it.
QString joinedItems(QString joined, bool lastEmpty)
{
    if (lastEmpty)
        joined += u',';
    return joined;
}

// The new list of one key with the day added or removed, or nothing when it stays.
std::optional<QString> changedList(const QString& list, const QString& day, bool chosen)
{
    QStringList items;
    SplitString(list, u',', &items);
    if (chosen) {
        if (items.contains(day))
            return std::nullopt;
        if (list.isEmpty())
            return day;
        // A trailing comma gives no item of its own: the day takes its place.
        return list.endsWith(u',') ? list + day : list + u',' + day;
    }
    const qsizetype named = items.removeAll(day);
    if (named == 0)
        return std::nullopt;
    return joinedItems(items.join(u','), items.size() > 1 && items.back().isEmpty());
}

// The bytes of the items of the value bytes, cut at the code units of ","; empty items are
// kept and a trailing "," gives none, as SplitString does with the text.
std::vector<QByteArrayView> itemBytes(QByteArrayView value, const Layout& layout)
{
    const auto kind = layout.encoding.kind;
    const int unit = layout.encoding.unitSize();
    std::vector<QByteArrayView> items;
    qsizetype start = 0;
    for (qsizetype at = 0; at + unit <= value.size(); at += unit) {
        if (unitAt(value, at, kind) == u',') {
            items.push_back(value.sliced(start, at - start));
            start = at + unit;
        }
    }
    if (items.empty() || start < value.size())
        items.push_back(value.sliced(start));
    return items;
}

// The splice that gives key line lineIndex the list newList: only the bytes of the value
// change, and the items that stay keep their bytes.
Splice valueSplice(QByteArrayView file, const Layout& layout, std::size_t lineIndex,
    const QString& newList, const QString& day, bool chosen)
{
    const Line& line = layout.lines[lineIndex];
    const ProfileLine parsed = platform::parseProfileLine(line.text);
    const qsizetype valueBegin = parsed.value.data() - line.text.constData();
    const qsizetype valueEnd = valueBegin + parsed.value.size();
    const auto kind = layout.encoding.kind;

    // The bytes before and after the value are the key's name, "=", blanks and quotes, which
    // every encoding here writes one way: their text encoded again finds the value's bytes.
    const QByteArrayView lineBytes = file.sliced(line.begin, line.contentEnd - line.begin);
    const QByteArray before = encoded(line.text.left(valueBegin), kind);
    const QByteArray after = encoded(line.text.sliced(valueEnd), kind);
    if (!lineBytes.startsWith(before) || !lineBytes.endsWith(after)
        || before.size() + after.size() > lineBytes.size())
        throw NotEditable {};
    const qsizetype begin = line.begin + before.size();
    const qsizetype end = line.contentEnd - after.size();

    QByteArray bytes;
    const QByteArray comma = encoded(QStringLiteral(","), kind);
    if (chosen) {
        // Everything there stays, the day follows.
        bytes = file.sliced(begin, end - begin).toByteArray();
        const bool trailingComma = parsed.value.endsWith(u',');
        if (!parsed.value.isEmpty() && !trailingComma)
            bytes += comma;
        bytes += encoded(day, kind);
    } else {
        const QByteArray dayBytes = encoded(day, kind);
        qsizetype kept = 0;
        bool lastEmpty = false;
        for (const QByteArrayView item : itemBytes(file.sliced(begin, end - begin), layout)) {
            if (item == dayBytes)
                continue;
            if (kept++ > 0)
                bytes += comma;
            bytes += item;
            lastEmpty = item.isEmpty();
        }
        if (kept > 1 && lastEmpty)
            bytes += comma;
    }

    // Blanks or quotes at the ends of the new list would be taken off by the reader unless
    // quoted; a value already in quotes keeps its own.
    const QString written = parsed.quoted ? newList : writtenValue(newList);
    if (written.size() != newList.size()) {
        const QByteArray quote = encoded(QStringLiteral("\""), kind);
        bytes = quote + bytes + quote;
    }
    if (!parsed.hasEquals)
        bytes.prepend(encoded(QStringLiteral("="), kind));
    return { begin, end, bytes, 0 };
}

// The splice that puts new lines (given without line ends) after line `after`, or at the start
// of the text. They end as that line does, so that no line end of theirs runs into one of the
// file's: a lone CR before a lone LF would read as one line end where there were two. After a
// last line without a line end they go before a line end of their own instead, and the file
// goes on ending without one.
Splice linesAfter(QByteArrayView file, const Layout& layout, std::optional<std::size_t> after,
    const std::vector<QByteArray>& lines)
{
    const auto joined = [&lines](const QByteArray& lineEnd) {
        QByteArray bytes;
        for (std::size_t i = 0; i < lines.size(); ++i)
            bytes += (i > 0 ? lineEnd : QByteArray()) + lines[i];
        return bytes;
    };
    if (!after) {
        const qsizetype at = layout.lines.empty() ? layout.textEnd : layout.lines.front().begin;
        return { at, at, joined(layout.lineEnd) + layout.lineEnd, 1 };
    }
    const Line& line = layout.lines[*after];
    if (!line.hasLineEnd())
        return { line.end, line.end, layout.lineEnd + joined(layout.lineEnd), 1 };
    const QByteArray lineEnd = file.sliced(line.contentEnd, line.end - line.contentEnd).toByteArray();
    return { line.end, line.end, joined(lineEnd) + lineEnd, 1 };
}

} // namespace

TMarksEdit MarkDay(QByteArrayView File, const QString& Section, int Day, TDayMark Mark)
{
    TMarksEdit result;
    try {
        const Layout layout = layOut(File);
        const ::Section section = findSection(layout, Section);
        const QString day = QString::number(Day);
        const ProfileFile before = ProfileFile::fromBytes(File);
        const auto newKind = layout.newTextKind;

        std::vector<Splice> splices;
        std::array<QString, 5> expected;
        for (std::size_t k = 0; k < MarkKeys.size(); ++k) {
            const bool chosen = static_cast<int>(k) == static_cast<int>(Mark);
            expected[k] = before.value(Section, MarkKeys[k]);
            const std::optional<QString> list = changedList(expected[k], day, chosen);
            if (!list)
                continue;
            if (list->size() > ProfileFile::MaxValueLength) {
                result.status = Status::ListTooLong;
                result.key = MarkKeys[k];
                return result;
            }
            if (section.keyLine[k]) {
                const Line& line = layout.lines[*section.keyLine[k]];
                // What lies past the reader's cut would come into view as the list changes.
                if (platform::parseProfileLine(line.text).value.size() > ProfileFile::MaxValueLength) {
                    result.status = Status::ListTooLong;
                    result.key = MarkKeys[k];
                    return result;
                }
                splices.push_back(valueSplice(File, layout, *section.keyLine[k], *list, day, chosen));
            } else if (section.header) {
                // A missing key goes after the last key of its section.
                splices.push_back(linesAfter(File, layout, section.lastEntry,
                    { encoded(MarkKeys[k] + u'=' + *list, newKind) }));
            } else {
                // A missing section goes at the end of the file, before a last line that only
                // holds the end-of-file mark of DOS editors, with a blank line before it.
                std::size_t next = layout.lines.size();
                if (next > 0) {
                    const QString& lastText = layout.lines[next - 1].text;
                    if (lastText.contains(QChar(0x1A))
                        && platform::parseProfileLine(lastText).kind == ProfileLine::Kind::Blank)
                        --next;
                }
                std::vector<QByteArray> lines { encoded(u'[' + Section + u']', newKind),
                    encoded(MarkKeys[k] + u'=' + *list, newKind) };
                if (next == 0) {
                    splices.push_back(linesAfter(File, layout, std::nullopt, lines));
                } else {
                    if (platform::parseProfileLine(layout.lines[next - 1].text).kind
                        != ProfileLine::Kind::Blank)
                        lines.insert(lines.begin(), QByteArray());
                    splices.push_back(linesAfter(File, layout, next - 1, lines));
                }
            }
            expected[k] = *list;
        }
        if (splices.empty())
            return result;

        QByteArray bytes = File.toByteArray();
        std::sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) {
            return a.begin != b.begin ? a.begin > b.begin : a.order > b.order;
        });
        for (const Splice& splice : splices)
            bytes.replace(splice.begin, splice.end - splice.begin, splice.bytes);
        if (bytes.size() > ProfileFile::MaxFileSize) {
            result.status = Status::FileTooBig;
            return result;
        }

        // Read back as the window will read it: the five lists are what was asked for.
        const ProfileFile after = ProfileFile::fromBytes(bytes);
        for (std::size_t k = 0; k < MarkKeys.size(); ++k) {
            if (after.value(Section, MarkKeys[k]) != expected[k])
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
