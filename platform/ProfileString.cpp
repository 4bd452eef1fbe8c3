#include "ProfileString.h"

#include "CoreText.h"
#include "core/Text.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Where view, a part of utf8, lies in the UTF-16 text that utf8 was made from; a view that
// points nowhere (a part the line does not have) stays that.
QStringView sameSpan(QStringView line, std::string_view utf8, std::string_view view)
{
    if (!view.data())
        return {};
    const auto before = static_cast<std::size_t>(view.data() - utf8.data());
    return line.sliced(static_cast<qsizetype>(core::Utf16Length(utf8.substr(0, before))),
        static_cast<qsizetype>(core::Utf16Length(view)));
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
    for (qsizetype i = 0; i < FileNames.size(); ++i) {
        ProfileBytes file = readProfileBytes(FileNames[i]);
        if (core::CountsAsMarksFile(file.status)) {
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
    profile.profile_ = core::Profile::FromBytes(CoreBytes(bytes));
    return profile;
}

ProfileLine parseProfileLine(QStringView line)
{
    const std::string utf8 = ToCore(line);
    const core::ProfileLine parsed = core::ParseProfileLine(utf8);
    return { parsed.kind, sameSpan(line, utf8, parsed.name), sameSpan(line, utf8, parsed.value),
        parsed.hasEquals, parsed.quoted };
}

bool sameProfileName(QStringView a, QStringView b)
{
    return a.size() == b.size() && core::SameProfileName(ToCore(a), ToCore(b));
}

QString ProfileFile::value(QStringView Section, QStringView Key, const QString& DefaultValue) const
{
    const std::optional<std::string_view> found = profile_.Find(ToCore(Section), ToCore(Key));
    return found ? FromCore(*found) : DefaultValue;
}

QString GetPrivateProfileString(const QString& Section, const QString& Key,
    const QString& DefaultValue, const QString& FileName)
{
    return ProfileFile(FileName)
        .value(Section, Key, DefaultValue)
        .left(ProfileFile::MaxValueLength);
}

} // namespace platform
