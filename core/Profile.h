// The profile-string (INI) reader, on the bytes of a file already read: the marks file is
// decoded once (core/Text.h) and every key a redraw needs is answered from that text.
//
// How lines are read, following the Windows profile-string reader where the file format
// leaves a choice:
// - Lines end in CR LF, LF or CR. Blanks around a line, a name and a value are ignored. Blanks
//   are the space and the control characters tab, line feed, vertical tab, form feed, carriage
//   return and Ctrl-Z: hand-edited files carry them, a Ctrl-Z above all, which old DOS editors
//   left at the end of the file, often right after the last value. Lines of blanks only are
//   skipped.
// - "[name]" starts a section; blanks inside the brackets around the name are ignored and any
//   text after "]" too. A line that starts with "[" but has no "]" starts a section as well,
//   named by the rest of the line, so that the keys under it do not fall into the section
//   before it.
// - "key=value": the key is the text before the first "=", the value the text after it, both
//   without surrounding blanks. A value enclosed in a matching pair of double or single
//   quotation marks loses that one pair, after the blanks are gone.
// - Lines starting with ";" are comments. A line without "=" is a key with an empty value: it
//   is found, so it hides a later line of the same key. Keys before the first section belong
//   to no section.
// - Section and key names match without regard to letter case, Cyrillic included
//   (SameProfileName).
// - When a section name appears more than once, only its first occurrence is searched; when a
//   key appears more than once in it, the first one counts.
// - The value is cut to MaxValueLength characters.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// One line of a profile file, without its line end, as the reader takes it.
struct ProfileLine
{
    enum class Kind { Blank, Section, Comment, Key };
    Kind kind = Kind::Blank;
    // The section or key name, without the blanks around it.
    std::string_view name;
    // Key only: the value as read, without the blanks around it and one pair of quotation
    // marks, not yet cut to Profile::MaxValueLength. It points into the line, so that a writer
    // knows where it lies: an empty value lies right after the "=", and the value of a key
    // without "=" right after the key's name.
    std::string_view value;
    bool hasEquals = false;
    bool quoted = false; // the value was enclosed in a pair of quotation marks
};
ProfileLine ParseProfileLine(std::string_view line);

// Whether two section or key names (UTF-8) are the same name to the reader.
bool SameProfileName(std::string_view a, std::string_view b);

class Profile
{
public:
    // Files above this size are not read at all: a marks file is a few kilobytes, and reading
    // a huge one at every redraw would stall the window.
    static constexpr std::size_t MaxFileSize = 1024 * 1024;
    // A value is cut to this many characters, counted in UTF-16 code units, as the Windows
    // reader cuts it to the caller's buffer of 1024 characters with the terminating zero. A
    // character that would be cut in half is left out whole.
    static constexpr std::size_t MaxValueLength = 1023;

    Profile() = default;

    // A profile read from the bytes of a file, decoded as DecodeTextFile decodes them; bytes
    // above MaxFileSize give an empty profile.
    static Profile FromBytes(std::string_view bytes);
    // A profile of text already decoded (UTF-8), whatever its size: the layers of several
    // files merged into one (MarksStore.h).
    static Profile FromText(std::string text);

    // The value of key in section, cut to MaxValueLength, pointing into the profile's text; or
    // nothing when the section or the key is missing. A key written without "=" is there,
    // with an empty value.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

    // The value of key in section, or def when either is missing.
    std::string Value(
        std::string_view section, std::string_view key, std::string_view def = {}) const;

    // One pass over the text for several sections at once: OnKey(i, line) for every key line
    // of the first section named Sections[i], in the order of the lines, as Find would search
    // it (the value not yet cut to MaxValueLength). A redraw asks for a few sections with a
    // few keys each, and one pass costs what one Find does.
    void ForEachKey(std::span<const std::string_view> Sections,
        const std::function<void(std::size_t, const ProfileLine&)>& OnKey) const;

    // The decoded text, UTF-8.
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The items of s between delimiters, empty items included, but no item for a trailing
// delimiter; s without a delimiter is one item, even when empty. Items are kept as they are,
// blanks included.
std::vector<std::string> SplitString(std::string_view s, char delimiter);
// The same with a delimiter of several bytes, such as a non-ASCII character in UTF-8; an empty
// delimiter leaves s whole, one item.
std::vector<std::string> SplitString(std::string_view s, std::string_view delimiter);

} // namespace core
