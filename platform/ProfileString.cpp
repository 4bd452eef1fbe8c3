#include "ProfileString.h"

#include "TextCodec.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
// - Section and key names match without regard to letter case, Cyrillic included.
// - When a section name appears more than once, only its first occurrence is searched; when a
//   key appears more than once in it, the first one counts.
// - The value is cut to MaxValueLength characters.

namespace platform {
namespace {

bool isBlank(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x1A: // Ctrl-Z, the end-of-file mark of DOS editors
        return true;
    default:
        return false;
    }
}

QStringView trimmedBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

bool sameName(QStringView a, QStringView b)
{
    // Qt folds letter case character by character, so names of different lengths never match.
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringView unquoted(QStringView value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.sliced(1, value.size() - 2);
    }
    return value;
}

// Calls onLine for every line of text, without its line end.
template <typename OnLine> void forEachLine(QStringView text, OnLine onLine)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (!onLine(text.sliced(start, end - start)))
            return;
        if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

} // namespace

ProfileFile::ProfileFile(const QString& FileName)
{
    *this = fromBytes(readProfileBytes(FileName).bytes);
}

ProfileFile ProfileFile::firstExisting(const QStringList& FileNames, QString* Chosen)
{
    qsizetype index = -1;
    const ProfileBytes file = readFirstExistingProfile(FileNames, &index);
    if (Chosen)
        *Chosen = index >= 0 ? FileNames[index] : QString();
    return fromBytes(file.bytes);
}

ProfileBytes readProfileBytes(const QString& FileName)
{
    // Opened without blocking and checked on the open descriptor, so that a pipe or device
    // (which could block or never end) is refused even when it replaces the file between a
    // look at the name and the open. Plain POSIX calls: the marks file is read at every redraw,
    // and this takes half the system calls of QFileInfo and QFile.
    using Status = ProfileBytes::Status;
    const QByteArray path = QFile::encodeName(FileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Only a name that leads nowhere is no file; one that is there but refuses to open
        // (no read permission) is a file that cannot be read.
        return { errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENAMETOOLONG
                ? Status::Missing
                : Status::Unreadable,
            {} };
    }
    ProfileBytes result;
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        result.status = Status::Unreadable;
    else if (!S_ISREG(info.st_mode))
        result.status = Status::NotAFile;
    else if (info.st_size > ProfileFile::MaxFileSize)
        result.status = Status::TooBig;
    else {
        // Read in pieces, never setting the whole limit aside for a file of a few bytes. What
        // the file held when measured is read; one that shows no size reads on to one past the
        // limit.
        result.status = Status::Read;
        QByteArray& bytes = result.bytes;
        char piece[16 * 1024];
        while (bytes.size() <= ProfileFile::MaxFileSize) {
            const ssize_t got = ::read(fd, piece, sizeof piece);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                bytes.clear();
                result.status = Status::Unreadable;
            }
            if (got <= 0)
                break;
            bytes.append(piece, got);
            // Spare the read that would only confirm the end.
            if (info.st_size > 0 && bytes.size() >= info.st_size)
                break;
        }
        if (bytes.size() > ProfileFile::MaxFileSize) {
            bytes.clear();
            result.status = Status::TooBig;
        }
    }
    ::close(fd);
    return result;
}

ProfileBytes readFirstExistingProfile(const QStringList& FileNames, qsizetype* Index)
{
    // A file that cannot be read or is too big is still the file looked for: the lookup stops
    // there, and the caller finds it empty.
    using Status = ProfileBytes::Status;
    for (qsizetype i = 0; i < FileNames.size(); ++i) {
        ProfileBytes file = readProfileBytes(FileNames[i]);
        if (file.status != Status::Missing && file.status != Status::NotAFile) {
            if (Index)
                *Index = i;
            return file;
        }
    }
    if (Index)
        *Index = -1;
    return {};
}

ProfileFile ProfileFile::fromBytes(QByteArrayView bytes)
{
    ProfileFile profile;
    if (bytes.size() <= MaxFileSize)
        profile.text_ = decodeTextFile(bytes);
    return profile;
}

ProfileLine parseProfileLine(QStringView rawLine)
{
    ProfileLine parsed;
    const QStringView line = trimmedBlanks(rawLine);
    if (line.isEmpty())
        return parsed;
    if (line.startsWith(u'[')) {
        // Without "]" the name runs to the end of the line.
        const qsizetype close = line.indexOf(u']');
        parsed.kind = ProfileLine::Kind::Section;
        parsed.name = trimmedBlanks(line.sliced(1, (close < 0 ? line.size() : close) - 1));
        return parsed;
    }
    if (line.startsWith(u';')) {
        parsed.kind = ProfileLine::Kind::Comment;
        return parsed;
    }
    parsed.kind = ProfileLine::Kind::Key;
    const qsizetype equals = line.indexOf(u'=');
    parsed.hasEquals = equals >= 0;
    if (!parsed.hasEquals) {
        parsed.name = line;
        parsed.value = line.sliced(line.size(), 0);
        return parsed;
    }
    parsed.name = trimmedBlanks(line.first(equals));
    const QStringView value = trimmedBlanks(line.sliced(equals + 1));
    const QStringView inner = unquoted(value);
    parsed.quoted = inner.size() != value.size();
    parsed.value = value.isEmpty() ? line.sliced(equals + 1, 0) : inner;
    return parsed;
}

bool sameProfileName(QStringView a, QStringView b)
{
    return sameName(a, b);
}

QString ProfileFile::value(QStringView Section, QStringView Key, const QString& DefaultValue) const
{
    enum class Where { BeforeSection, OtherSection, InSection, PastSection };
    Where where = Where::BeforeSection;
    QString found = DefaultValue;

    forEachLine(text_, [&](QStringView rawLine) {
        // Only the first character of a line outside the section matters: the lines of the
        // other sections are passed over without being taken apart, at every redraw.
        const QStringView trimmed = trimmedBlanks(rawLine);
        if (trimmed.isEmpty() || (where != Where::InSection && !trimmed.startsWith(u'[')))
            return true;
        const ProfileLine line = parseProfileLine(trimmed);
        switch (line.kind) {
        case ProfileLine::Kind::Blank:
        case ProfileLine::Kind::Comment:
            return true;
        case ProfileLine::Kind::Section:
            if (where == Where::InSection)
                where = Where::PastSection;
            else if (where != Where::PastSection)
                where = sameName(line.name, Section) ? Where::InSection : Where::OtherSection;
            return where != Where::PastSection;
        case ProfileLine::Kind::Key:
            break;
        }
        if (!sameName(line.name, Key))
            return true;
        found = line.value.left(MaxValueLength).toString();
        return false;
    });
    return found;
}

QString GetPrivateProfileString(const QString& Section, const QString& Key,
    const QString& DefaultValue, const QString& FileName)
{
    return ProfileFile(FileName)
        .value(Section, Key, DefaultValue)
        .left(ProfileFile::MaxValueLength);
}

} // namespace platform
