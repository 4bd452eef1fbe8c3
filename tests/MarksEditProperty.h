// What every edit of a marks file must do, whatever the file holds: checked by the unit test
// over the stored files and by the fuzz target over whatever libFuzzer makes of them. The
// result is judged with the reader and with a plain line scan of our own, never with the
// editor's code, so that a mistake shared with the editor cannot hide itself.
#pragma once

#include "MarksEdit.h"
#include "ProfileString.h"
#include "StringR.h"
#include "TextCodec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace marksproperty {

inline const std::array<QString, 12> Months = {
    QStringLiteral("Январь"),
    QStringLiteral("Февраль"),
    QStringLiteral("Март"),
    QStringLiteral("Апрель"),
    QStringLiteral("Май"),
    QStringLiteral("Июнь"),
    QStringLiteral("Июль"),
    QStringLiteral("Август"),
    QStringLiteral("Сентябрь"),
    QStringLiteral("Октябрь"),
    QStringLiteral("Ноябрь"),
    QStringLiteral("Декабрь"),
};

inline constexpr std::array<TDayMark, 6> AllMarks = { TDayMark::None, TDayMark::Red, TDayMark::Blue,
    TDayMark::Lime, TDayMark::Aqua, TDayMark::Fuchsia };

inline QString markName(TDayMark mark)
{
    return mark == TDayMark::None ? QStringLiteral("None") : MarkKeys[static_cast<int>(mark)];
}

namespace detail {

// Text for a message: line ends, Ctrl-Z and other control characters made visible, and
// long text shortened, since a fuzzed value can run to a thousand characters.
inline QString shown(QStringView text)
{
    constexpr qsizetype limit = 120;
    QString out;
    for (const QChar c : text.first(qMin(text.size(), limit))) {
        if (c == u'\\' || c == u'"') {
            out += u'\\';
            out += c;
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        } else {
            out += c;
        }
    }
    if (text.size() > limit)
        out += QStringLiteral("\"...(%1 characters)").arg(text.size());
    else
        out += u'"';
    return u'"' + out;
}

inline QString shownBytes(QByteArrayView bytes)
{
    constexpr qsizetype limit = 80;
    QString out;
    for (const char c : bytes.first(qMin(bytes.size(), limit))) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\' && c != '"')
            out += QLatin1Char(c);
        else
            out += QStringLiteral("\\x%1").arg(byte, 2, 16, QChar(u'0'));
    }
    return u'"' + out + (bytes.size() > limit ? QStringLiteral("\"...") : QStringLiteral("\""))
        + QStringLiteral(" (%1 bytes)").arg(bytes.size());
}

inline QString kindName(const platform::TextFileEncoding& encoding)
{
    using Kind = platform::TextFileEncoding::Kind;
    QString name;
    switch (encoding.kind) {
    case Kind::Windows1251:
        name = encoding.asciiOnly ? QStringLiteral("ASCII") : QStringLiteral("Windows-1251");
        break;
    case Kind::Utf8:
        name = QStringLiteral("UTF-8");
        break;
    case Kind::Utf8AfterMark:
        name = QStringLiteral("UTF-8 with BOM");
        break;
    case Kind::Utf16LE:
        name = QStringLiteral("UTF-16 LE");
        break;
    case Kind::Utf16BE:
        name = QStringLiteral("UTF-16 BE");
        break;
    }
    return name + QStringLiteral(" (mark of %1 bytes)").arg(encoding.markSize);
}

// The blanks the reader takes off around lines, names and values.
inline bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r'
        || u == 0x1A;
}

inline QStringView trimmedBlanks(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

inline bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

inline int colourKey(QStringView name)
{
    for (std::size_t k = 0; k < MarkKeys.size(); ++k) {
        if (sameName(name, MarkKeys[k]))
            return static_cast<int>(k);
    }
    return -1;
}

// A line as the file format describes it; blanks, comments and anything else are Other.
struct Scanned
{
    enum class Kind { Other, Section, Key };
    Kind kind = Kind::Other;
    QStringView name;
};

inline Scanned scan(QStringView raw)
{
    const QStringView line = trimmedBlanks(raw);
    if (line.isEmpty() || line.startsWith(u';'))
        return {};
    if (line.startsWith(u'[')) {
        const qsizetype close = line.indexOf(u']');
        return { Scanned::Kind::Section,
            trimmedBlanks(line.sliced(1, (close < 0 ? line.size() : close) - 1)) };
    }
    const qsizetype equals = line.indexOf(u'=');
    return { Scanned::Kind::Key, trimmedBlanks(equals < 0 ? line : line.first(equals)) };
}

// The lines of a text, cut at CR LF, LF and CR.
inline std::vector<QStringView> textLines(QStringView text)
{
    std::vector<QStringView> lines;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        lines.push_back(text.sliced(at, end - at));
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        at = end + 1;
    }
    return lines;
}

using NamePair = std::pair<QString, QString>;

// Every section and key name pair that a line of the file names, in file order.
inline void collectPairs(QByteArrayView file, std::vector<NamePair>* pairs, QSet<NamePair>* seen)
{
    const QString text = platform::decodeTextFile(file);
    QStringView section;
    bool inSection = false;
    for (const QStringView line : textLines(text)) {
        const Scanned scanned = scan(line);
        if (scanned.kind == Scanned::Kind::Section) {
            section = scanned.name;
            inSection = true;
        } else if (scanned.kind == Scanned::Kind::Key && inSection) {
            NamePair pair { section.toString(), scanned.name.toString() };
            if (!seen->contains(pair)) {
                seen->insert(pair);
                pairs->push_back(std::move(pair));
            }
        }
    }
}

// The bytes at the end that the reader drops: an odd byte of UTF-16, or the start of a UTF-8
// character cut short in a file without a byte-order mark (the longest ending whose removal
// leaves the text as the reader reads it).
inline QByteArrayView oddTail(QByteArrayView file)
{
    const platform::TextFileEncoding encoding = platform::detectTextFile(file);
    if (encoding.kind == platform::TextFileEncoding::Kind::Utf8) {
        const QString text = platform::decodeTextFile(file);
        for (qsizetype cut = std::min<qsizetype>(3, file.size()); cut > 0; --cut) {
            if (platform::decodeText(file.chopped(cut), encoding.kind) == text)
                return file.last(cut);
        }
        return file.last(0);
    }
    return file.sliced(encoding.markSize
        + (file.size() - encoding.markSize) / encoding.unitSize() * encoding.unitSize());
}

// A line of the file's bytes: its content and its line end, cut at the code units of
// CR and LF of the file's encoding. The bytes at the end that the reader drops (an odd byte
// of UTF-16, a UTF-8 character cut short) belong to no line (oddTail).
struct ByteLine
{
    QByteArrayView content;
    QByteArrayView end;
    QString text;
};

inline std::vector<ByteLine> byteLines(QByteArrayView file)
{
    using Kind = platform::TextFileEncoding::Kind;
    const platform::TextFileEncoding encoding = platform::detectTextFile(file);
    const int unit = encoding.unitSize();
    const qsizetype whole = file.size() - oddTail(file).size();
    const auto unitAt = [&](qsizetype at) -> char16_t {
        const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(file[i]); };
        if (encoding.kind == Kind::Utf16LE)
            return static_cast<char16_t>(byte(at) | byte(at + 1) << 8);
        if (encoding.kind == Kind::Utf16BE)
            return static_cast<char16_t>(byte(at) << 8 | byte(at + 1));
        return byte(at);
    };
    std::vector<ByteLine> lines;
    qsizetype at = encoding.markSize;
    while (at < whole) {
        const qsizetype begin = at;
        while (at < whole && unitAt(at) != u'\n' && unitAt(at) != u'\r')
            at += unit;
        const qsizetype contentEnd = at;
        if (at < whole) {
            const bool cr = unitAt(at) == u'\r';
            at += unit;
            if (cr && at < whole && unitAt(at) == u'\n')
                at += unit;
        }
        const QByteArrayView content = file.sliced(begin, contentEnd - begin);
        lines.push_back({ content, file.sliced(contentEnd, at - contentEnd),
            platform::decodeText(content, encoding.kind) });
    }
    return lines;
}

// The lines of the five colour keys of the first section named Section, the first line
// of each, or -1; and whether there is such a section.
struct ColourLines
{
    bool hasSection = false;
    std::array<qsizetype, 5> line = { -1, -1, -1, -1, -1 };

    int keyAt(qsizetype index) const
    {
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (line[k] == index)
                return static_cast<int>(k);
        }
        return -1;
    }
};

inline ColourLines colourLines(const std::vector<ByteLine>& lines, const QString& section)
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
            if (k >= 0 && found.line[k] < 0)
                found.line[k] = static_cast<qsizetype>(i);
        }
    }
    return found;
}

// The items of a list as the window counts them; an empty value lists nothing.
inline QStringList items(const QString& list)
{
    QStringList result;
    if (!list.isEmpty())
        SplitString(list, u',', &result);
    return result;
}

inline QString itemsShown(const QStringList& list)
{
    QStringList parts;
    for (const QString& item : list)
        parts += shown(item);
    return parts.join(QStringLiteral(", "));
}

// No item and one empty item are both an empty value.
inline bool sameItems(const QStringList& a, const QStringList& b)
{
    const auto empty = [](const QStringList& l) {
        return l.isEmpty() || (l.size() == 1 && l.front().isEmpty());
    };
    return a == b || (empty(a) && empty(b));
}

// Whether the lists already say what was asked: the day in the chosen key and no other.
inline bool alreadyAsAsked(const std::array<QString, 5>& lists, const QString& day, int chosen)
{
    for (std::size_t k = 0; k < lists.size(); ++k) {
        if (items(lists[k]).contains(day) != (static_cast<int>(k) == chosen))
            return false;
    }
    return true;
}

inline QString listsShown(const std::array<QString, 5>& lists)
{
    QStringList parts;
    for (std::size_t k = 0; k < lists.size(); ++k)
        parts += MarkKeys[k] + u'=' + shown(lists[k]);
    return parts.join(QStringLiteral(", "));
}

// The new file against the old one, line by line: every line that is not a colour key of
// the section is kept with its bytes and its line end, in its order, and what stands
// between them was added as the edit adds lines.
inline QString checkLinesKept(QByteArrayView oldFile, QByteArrayView newFile,
    const QString& section, const std::array<QString, 5>& oldLists,
    const std::array<QString, 5>& newLists)
{
    const std::vector<ByteLine> oldLines = byteLines(oldFile);
    const std::vector<ByteLine> newLines = byteLines(newFile);
    const ColourLines oldKeys = colourLines(oldLines, section);
    const ColourLines newKeys = colourLines(newLines, section);
    // Added lines end in a line end the file already uses (CR LF in a file with none); that
    // none of them runs into an old one shows in the old lines' own ends, checked below.
    QByteArray firstEnd;
    QList<QByteArray> usedEnds;
    for (const ByteLine& line : oldLines) {
        if (!line.end.isEmpty() && !usedEnds.contains(line.end.toByteArray()))
            usedEnds.append(line.end.toByteArray());
    }
    if (!usedEnds.isEmpty())
        firstEnd = usedEnds.front();
    else
        firstEnd
            = platform::encodeText(QStringLiteral("\r\n"), platform::detectTextFile(oldFile).kind);
    if (usedEnds.isEmpty())
        usedEnds.append(firstEnd);
    const auto sameEnd = [&](const ByteLine& now, const ByteLine& was) {
        // A last line without a line end gets one when text is added after it.
        return now.end == was.end || (was.end.isEmpty() && now.end == firstEnd);
    };
    const auto where = [](const char* which, std::size_t index, const ByteLine& line) {
        return QStringLiteral("%1 line %2 %3")
            .arg(QLatin1StringView(which))
            .arg(index + 1)
            .arg(shown(line.text));
    };

    for (std::size_t k = 0; k < 5; ++k) {
        if (oldKeys.line[k] >= 0 && newKeys.line[k] < 0)
            return QStringLiteral("the line of %1 (%2) is gone")
                .arg(MarkKeys[k], where("old", oldKeys.line[k], oldLines[oldKeys.line[k]]));
    }

    std::size_t next = 0; // the old line to be found next
    qsizetype lastKept = -1; // the last old line found
    int blanksAdded = 0;
    int headersAdded = 0;
    const auto skipColourLines = [&] {
        while (next < oldLines.size() && oldKeys.keyAt(static_cast<qsizetype>(next)) >= 0)
            ++next;
    };
    for (std::size_t n = 0; n < newLines.size(); ++n) {
        const ByteLine& line = newLines[n];
        skipColourLines();
        const int k = newKeys.keyAt(static_cast<qsizetype>(n));
        if (k >= 0) {
            const qsizetype was = oldKeys.line[k];
            if (was < 0) {
                // Added after the last key line of its section.
                if (n > 0 && scan(newLines[n - 1].text).kind == Scanned::Kind::Other)
                    return QStringLiteral(
                        "%1 was added after %2, not after a key or the section's header")
                        .arg(MarkKeys[k], where("new", n - 1, newLines[n - 1]));
                for (std::size_t after = n + 1; after < newLines.size(); ++after) {
                    const Scanned scanned = scan(newLines[after].text);
                    if (scanned.kind == Scanned::Kind::Section)
                        break;
                    if (scanned.kind == Scanned::Kind::Key)
                        return QStringLiteral("%1 was added before %2 of the same section")
                            .arg(MarkKeys[k], where("new", after, newLines[after]));
                }
                if (!line.end.isEmpty() && !usedEnds.contains(line.end.toByteArray()))
                    return QStringLiteral("the added %1 ends in %2, which the file never uses")
                        .arg(where("new", n, line), shownBytes(line.end));
                continue;
            }
            // In its own place: after the old lines before it, before those after it.
            if (was <= lastKept || (next < oldLines.size() && static_cast<qsizetype>(next) < was))
                return QStringLiteral("%1 moved: now %2")
                    .arg(where("old", was, oldLines[was]), where("new", n, line));
            if (oldLists[k] == newLists[k]
                && (line.content != oldLines[was].content || !sameEnd(line, oldLines[was])))
                return QStringLiteral("%1 became %2 although its list stays")
                    .arg(where("old", was, oldLines[was]), where("new", n, line));
            if (!sameEnd(line, oldLines[was]))
                return QStringLiteral("%1 ended in %2, now %3")
                    .arg(where("old", was, oldLines[was]), shownBytes(oldLines[was].end),
                        shownBytes(line.end));
            continue;
        }
        if (next < oldLines.size() && line.content == oldLines[next].content) {
            if (!sameEnd(line, oldLines[next]))
                return QStringLiteral("%1 ended in %2, now %3")
                    .arg(where("old", next, oldLines[next]), shownBytes(oldLines[next].end),
                        shownBytes(line.end));
            lastKept = static_cast<qsizetype>(next);
            ++next;
            continue;
        }
        // Not a line of the old file: only a missing section comes with lines of its own,
        // its header and one blank line before it.
        const bool blank = line.content.isEmpty();
        const bool header = line.text == u'[' + section + u']';
        if (oldKeys.hasSection || !(blank || header) || (blank && ++blanksAdded > 1)
            || (header && ++headersAdded > 1)) {
            return next < oldLines.size()
                ? QStringLiteral("%1 is not in the old file where %2 stood")
                      .arg(where("new", n, line), where("old", next, oldLines[next]))
                : QStringLiteral("%1 is not in the old file and not what the edit adds")
                      .arg(where("new", n, line));
        }
        if (!line.end.isEmpty() && !usedEnds.contains(line.end.toByteArray()))
            return QStringLiteral("the added %1 ends in %2, which the file never uses")
                .arg(where("new", n, line), shownBytes(line.end));
        // The blank line parts the new section from the text before it, if there is any and
        // it does not end in a blank line already.
        const bool afterBlank = n > 0 && trimmedBlanks(newLines[n - 1].text).isEmpty();
        if (blank && (n == 0 || afterBlank))
            return QStringLiteral("the added blank %1 follows a blank line or nothing")
                .arg(where("new", n, line));
        if (header && n > 0 && !afterBlank)
            return QStringLiteral("the added %1 follows %2 without a blank line")
                .arg(where("new", n, line), where("new", n - 1, newLines[n - 1]));
    }
    skipColourLines();
    if (next < oldLines.size())
        return QStringLiteral("%1 is missing from the new file, or out of order")
            .arg(where("old", next, oldLines[next]));

    // Text can only be added before the bytes at the end that the reader drops, which must
    // stay there.
    if (oddTail(oldFile) != oddTail(newFile))
        return QStringLiteral("the file ended in the odd byte %1, now in %2")
            .arg(shownBytes(oddTail(oldFile)), shownBytes(oddTail(newFile)));

    const bool oldEndsOpen = !oldLines.empty() && oldLines.back().end.isEmpty();
    const bool newEndsOpen = !newLines.empty() && newLines.back().end.isEmpty();
    if (oldEndsOpen != newEndsOpen)
        return oldEndsOpen ? QStringLiteral("the file ended without a line end, now it has one")
                           : QStringLiteral("the file ended in a line end, now it does not");
    return {};
}

} // namespace detail

// Whether Result, the answer of MarkDay(File, Section, Day, Mark), is what the marks file's
// edit promises. Empty when it is, else what is wrong, first thing first.
inline QString checkMarksEdit(
    QByteArrayView File, const QString& Section, int Day, TDayMark Mark, const TMarksEdit& Result)
{
    using namespace detail;
    using Status = TMarksEdit::Status;
    using platform::ProfileFile;

    const QString what = QStringLiteral("MarkDay([%1], %2, %3) on %4: ")
                             .arg(Section)
                             .arg(Day)
                             .arg(markName(Mark), shownBytes(File));
    const QString day = QString::number(Day);
    const int chosen = static_cast<int>(Mark);
    const ProfileFile before = ProfileFile::fromBytes(File);
    std::array<QString, 5> oldLists;
    for (std::size_t k = 0; k < oldLists.size(); ++k)
        oldLists[k] = before.value(Section, MarkKeys[k]);
    const bool asAsked = alreadyAsAsked(oldLists, day, chosen);

    switch (Result.status) {
    case Status::NotEditable:
        return what + QStringLiteral("NotEditable, which no file the reader reads may be");
    case Status::ListTooLong: {
        // The reader cuts values at its limit, so a value of just that length may be longer
        // in the file; and a day added to the chosen list makes it longer.
        const int k = colourKey(Result.key);
        if (k < 0)
            return what
                + QStringLiteral("ListTooLong names %1, not a colour key").arg(shown(Result.key));
        const QString& list = oldLists[k];
        const bool listed = items(list).contains(day);
        if (listed == (k == chosen))
            return what
                + QStringLiteral("ListTooLong for %1 = %2, which needs no change")
                      .arg(MarkKeys[k], shown(list));
        const qsizetype grown
            = list.size() + (list.isEmpty() || list.endsWith(u',') ? 0 : 1) + day.size();
        if (list.size() < ProfileFile::MaxValueLength
            && (k != chosen || grown <= ProfileFile::MaxValueLength))
            return what
                + QStringLiteral("ListTooLong for %1 of %2 characters, which fits")
                      .arg(MarkKeys[k])
                      .arg(list.size());
        return {};
    }
    case Status::FileTooBig: {
        // What one edit adds, a key with a full list and a section header in UTF-16, is far
        // below this.
        constexpr qsizetype mostAdded = 4096;
        if (asAsked)
            return what + QStringLiteral("FileTooBig although nothing needs to change");
        if (File.size() + mostAdded <= ProfileFile::MaxFileSize)
            return what + QStringLiteral("FileTooBig for a file of %1 bytes").arg(File.size());
        return {};
    }
    case Status::Unchanged:
        if (!asAsked)
            return what
                + QStringLiteral("Unchanged, but the file reads %1").arg(listsShown(oldLists));
        if (!Result.bytes.isEmpty())
            return what + QStringLiteral("Unchanged, yet it returned bytes");
        return {};
    case Status::Changed:
        break;
    }

    if (asAsked)
        return what
            + QStringLiteral("Changed, although the file already reads %1")
                  .arg(listsShown(oldLists));
    const QByteArray& after = Result.bytes;
    if (after.size() > ProfileFile::MaxFileSize)
        return what
            + QStringLiteral("Changed into %1 bytes, more than the reader reads").arg(after.size());
    const ProfileFile reread = ProfileFile::fromBytes(after);
    const QString newFileShown = QStringLiteral("; new file ") + shownBytes(after);

    // Each list keeps its items that are not the day, in their order, and the chosen one gets
    // the day at its end, as SplitString reads them back; a list that needs no change stays
    // as it is.
    std::array<QString, 5> newLists;
    for (std::size_t k = 0; k < newLists.size(); ++k) {
        newLists[k] = reread.value(Section, MarkKeys[k]);
        const bool isChosen = static_cast<int>(k) == chosen;
        QStringList expected = items(oldLists[k]);
        if (expected.contains(day) == isChosen) {
            if (newLists[k] != oldLists[k])
                return what
                    + QStringLiteral("%1 went from %2 to %3, though it needed no change")
                          .arg(MarkKeys[k], shown(oldLists[k]), shown(newLists[k]))
                    + newFileShown;
            continue;
        }
        expected.removeAll(day);
        if (isChosen)
            expected.append(day);
        if (!sameItems(items(newLists[k]), expected))
            return what
                + QStringLiteral("%1 went from %2 to %3, expected the items [%4]")
                      .arg(
                          MarkKeys[k], shown(oldLists[k]), shown(newLists[k]), itemsShown(expected))
                + newFileShown;
    }

    // Every other key, of every section either file names and of every month, reads as it did.
    // A value never holds a line end, so this default tells a missing key from an empty one.
    const QString missing = QStringLiteral("\n(missing)");
    std::vector<NamePair> pairs;
    QSet<NamePair> seen;
    for (const QString& month : Months) {
        for (const QString& key : MarkKeys) {
            NamePair pair { month, key };
            seen.insert(pair);
            pairs.push_back(std::move(pair));
        }
    }
    collectPairs(File, &pairs, &seen);
    collectPairs(after, &pairs, &seen);
    for (const auto& [section, key] : pairs) {
        if (sameName(section, Section) && colourKey(key) >= 0)
            continue;
        const QString was = before.value(section, key, missing);
        const QString now = reread.value(section, key, missing);
        if (was != now)
            return what
                + QStringLiteral("[%1] %2 read %3, now %4")
                      .arg(section, key, was == missing ? QStringLiteral("nothing") : shown(was),
                          now == missing ? QStringLiteral("nothing") : shown(now))
                + newFileShown;
    }

    // The file stays in its encoding; plain ASCII has none to keep, and gets UTF-8.
    const platform::TextFileEncoding oldEncoding = platform::detectTextFile(File);
    const platform::TextFileEncoding newEncoding = platform::detectTextFile(after);
    const bool kept = oldEncoding.asciiOnly
        ? newEncoding.markSize == 0
            && (newEncoding.asciiOnly || newEncoding.kind == platform::TextFileEncoding::Kind::Utf8)
        : newEncoding.kind == oldEncoding.kind && newEncoding.markSize == oldEncoding.markSize;
    if (!kept)
        return what
            + QStringLiteral("the file was %1 and is now %2")
                  .arg(kindName(oldEncoding), kindName(newEncoding))
            + newFileShown;

    const QString lines = checkLinesKept(File, after, Section, oldLists, newLists);
    if (!lines.isEmpty())
        return what + lines + newFileShown;
    return {};
}

// MarkDay(File, Section, Day, Mark) held to checkMarksEdit. *After, when given, receives the
// file as it is after the edit (the old bytes when nothing was written), for a chain of edits.
inline QString checkMarkDay(QByteArrayView File, const QString& Section, int Day, TDayMark Mark,
    QByteArray* After = nullptr)
{
    const TMarksEdit result = MarkDay(File, Section, Day, Mark);
    if (After)
        *After = result.status == TMarksEdit::Status::Changed ? result.bytes : File.toByteArray();
    return checkMarksEdit(File, Section, Day, Mark, result);
}

} // namespace marksproperty
