#include "Profile.h"

#include "Text.h"

#include <algorithm>
#include <cstdint>

namespace core {
namespace {

bool isBlank(char c)
{
    // Nearly every character is none of them, and every one of them is below "!".
    if (static_cast<unsigned char>(c) > ' ')
        return false;
    switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case '\x1A': // Ctrl-Z, the end-of-file mark of DOS editors
        return true;
    default:
        return false;
    }
}

std::string_view trimmedBlanks(std::string_view s)
{
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

std::string_view unquoted(std::string_view value)
{
    if (value.size() >= 2) {
        const char first = value.front();
        if ((first == '"' || first == '\'') && value.back() == first)
            return value.substr(1, value.size() - 2);
    }
    return value;
}

// Calls onLine for every line of text, without its line end, until it returns false.
template <typename OnLine> void forEachLine(std::string_view text, OnLine onLine)
{
    std::size_t start = 0;
    const std::size_t size = text.size();
    while (start < size) {
        // A plain loop: find_first_of looks each character up in the set of two with a call.
        std::size_t end = start;
        while (end < size && text[end] != '\n' && text[end] != '\r')
            ++end;
        if (!onLine(text.substr(start, end - start)))
            return;
        if (end + 1 < size && text[end] == '\r' && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

template <typename Delimiter>
std::vector<std::string> split(std::string_view s, Delimiter delimiter, std::size_t width)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t at = s.find(delimiter); at != std::string_view::npos;
         at = s.find(delimiter, start)) {
        items.emplace_back(s.substr(start, at - start));
        start = at + width;
    }
    // The remainder is an item unless a delimiter ended s; without any delimiter it is the
    // one item, empty or not.
    if (start < s.size() || items.empty())
        items.emplace_back(s.substr(start));
    return items;
}

} // namespace

ProfileLine ParseProfileLine(std::string_view rawLine)
{
    ProfileLine parsed;
    const std::string_view line = trimmedBlanks(rawLine);
    if (line.empty())
        return parsed;
    if (line.front() == '[') {
        // Without "]" the name runs to the end of the line.
        const std::size_t close = line.find(']');
        parsed.kind = ProfileLine::Kind::Section;
        parsed.name = trimmedBlanks(
            line.substr(1, (close == std::string_view::npos ? line.size() : close) - 1));
        return parsed;
    }
    if (line.front() == ';') {
        parsed.kind = ProfileLine::Kind::Comment;
        return parsed;
    }
    parsed.kind = ProfileLine::Kind::Key;
    const std::size_t equals = line.find('=');
    parsed.hasEquals = equals != std::string_view::npos;
    if (!parsed.hasEquals) {
        parsed.name = line;
        parsed.value = line.substr(line.size(), 0);
        return parsed;
    }
    parsed.name = trimmedBlanks(line.substr(0, equals));
    const std::string_view value = trimmedBlanks(line.substr(equals + 1));
    const std::string_view inner = unquoted(value);
    parsed.quoted = inner.size() != value.size();
    parsed.value = value.empty() ? line.substr(equals + 1, 0) : inner;
    return parsed;
}

bool SameProfileName(std::string_view a, std::string_view b)
{
    return SameNameIgnoringCase(a, b);
}

Profile Profile::FromBytes(std::string_view bytes)
{
    Profile profile;
    if (bytes.size() <= MaxFileSize)
        profile.text_ = DecodeTextFile(bytes);
    return profile;
}

Profile Profile::FromText(std::string text)
{
    Profile profile;
    profile.text_ = std::move(text);
    return profile;
}

std::optional<std::string_view> Profile::Find(std::string_view section, std::string_view key) const
{
    enum class Where { BeforeSection, OtherSection, InSection, PastSection };
    Where where = Where::BeforeSection;
    std::optional<std::string_view> found;

    forEachLine(text_, [&](std::string_view rawLine) {
        // Only the first character of a line outside the section matters: the lines of the
        // other sections are passed over without being taken apart, at every redraw.
        const std::string_view trimmed = trimmedBlanks(rawLine);
        if (trimmed.empty() || (where != Where::InSection && trimmed.front() != '['))
            return true;
        const ProfileLine line = ParseProfileLine(trimmed);
        switch (line.kind) {
        case ProfileLine::Kind::Blank:
        case ProfileLine::Kind::Comment:
            return true;
        case ProfileLine::Kind::Section:
            if (where == Where::InSection)
                where = Where::PastSection;
            else if (where != Where::PastSection)
                where
                    = SameProfileName(line.name, section) ? Where::InSection : Where::OtherSection;
            return where != Where::PastSection;
        case ProfileLine::Kind::Key:
            break;
        }
        if (!SameProfileName(line.name, key))
            return true;
        found = Utf16Prefix(line.value, MaxValueLength);
        return false;
    });
    return found;
}

void Profile::ForEachKey(std::span<const std::string_view> Sections,
    const std::function<void(std::size_t, const ProfileLine&)>& OnKey) const
{
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t inside = none;
    // Which of the sections have begun once; a redraw asks for fewer than 64.
    std::uint64_t seen = 0;
    const std::size_t count = std::min<std::size_t>(Sections.size(), 64);
    // Each name is folded once, not once for every header it is compared with: a redraw asks
    // for several sections of a file of many, and folding Cyrillic is what comparing costs.
    std::vector<std::u32string> wanted(count);
    for (std::size_t i = 0; i < count; ++i)
        FoldName(Sections[i], wanted[i]);
    std::u32string header;
    forEachLine(text_, [&](std::string_view rawLine) {
        const std::string_view trimmed = trimmedBlanks(rawLine);
        if (trimmed.empty() || (inside == none && trimmed.front() != '['))
            return true;
        const ProfileLine line = ParseProfileLine(trimmed);
        if (line.kind == ProfileLine::Kind::Section) {
            inside = none;
            FoldName(line.name, header);
            for (std::size_t i = 0; i < count; ++i) {
                if (header == wanted[i]) {
                    // A later section of the same name is not read.
                    const std::uint64_t bit = std::uint64_t { 1 } << i;
                    if ((seen & bit) == 0)
                        inside = i;
                    seen |= bit;
                    break;
                }
            }
        } else if (line.kind == ProfileLine::Kind::Key && inside != none) {
            OnKey(inside, line);
        }
        return true;
    });
}

std::string Profile::Value(
    std::string_view section, std::string_view key, std::string_view def) const
{
    return std::string(Find(section, key).value_or(def));
}

std::vector<std::string> SplitString(std::string_view s, char delimiter)
{
    return split(s, delimiter, 1);
}

std::vector<std::string> SplitString(std::string_view s, std::string_view delimiter)
{
    // An empty delimiter would be found everywhere and never be passed.
    if (delimiter.empty())
        return { std::string(s) };
    return split(s, delimiter, delimiter.size());
}

} // namespace core
