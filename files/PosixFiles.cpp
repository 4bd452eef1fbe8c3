/*
 * Gives the core's file-system interface its POSIX form: looking at a file, reading it within a
 * size limit, replacing it, making folders, locking, and finding where the marks file may lie.
 * System error codes become core FileError values through failure, and the raw code is kept.
 * Replace takes a FileInfo the caller got earlier from Look or Read. It checks that the name still
 * holds that file before writing and again before renaming a temporary file over it. The lock is
 * an flock on the file's folder, held as long as the returned FolderLock lives.
 */
#include "PosixFiles.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace files {
namespace {

using core::FileError;
using core::FileFailure;
using core::FileInfo;

constexpr const char* kMarksFileName = "reddates.ini";

// Code 0 gives the empty failure that means success. Unlisted codes become Other with the code
// kept. EEXIST counts as NotAFolder: a name that is already there but was wanted as a folder.
FileFailure failure(int error)
{
    FileError what = FileError::Other;
    switch (error) {
    case 0:
        return {};
    case ENOENT:
        what = FileError::Missing;
        break;
    case EACCES:
    case EPERM:
        what = FileError::Denied;
        break;
    case EROFS:
        what = FileError::ReadOnlyDisk;
        break;
    case ENOSPC:
        what = FileError::NoSpace;
        break;
    case EDQUOT:
        what = FileError::Quota;
        break;
    case EIO:
        what = FileError::IO;
        break;
    case ENOTDIR:
    case EEXIST:
        what = FileError::NotAFolder;
        break;
    case EISDIR:
        what = FileError::IsAFolder;
        break;
    case ENAMETOOLONG:
        what = FileError::NameTooLong;
        break;
    case ELOOP:
        what = FileError::Link;
        break;
    case EBUSY:
    case ETXTBSY:
        what = FileError::Busy;
        break;
    default:
        break;
    }
    return { what, error };
}

FileFailure lastFailure()
{
    return failure(errno);
}

// Closes a descriptor when it goes.
class Descriptor
{
public:
    // -1 stands for no descriptor, so the destructor closes nothing.
    explicit Descriptor(int fd = -1)
        : fd_(fd)
    { }
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes it now, with the close's own result: a delayed write error shows there.
    int close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

FileInfo::Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileInfo::Kind::File;
    if (S_ISDIR(mode))
        return FileInfo::Kind::Folder;
    return FileInfo::Kind::Other;
}

// A redraw looks at the system's files, root's, every time: the name of the last owner
// asked for is kept.
std::string ownerName(uid_t uid)
{
    thread_local uid_t lastUid = static_cast<uid_t>(-1);
    thread_local std::string lastName;
    if (uid == lastUid)
        return lastName;
    // When the lookup fails, for example for uid 1001 with no entry in the user database, the
    // owner is shown as the number "1001".
    std::vector<char> buffer(16384);
    struct passwd entry = {};
    struct passwd* found = nullptr;
    lastName = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found
        ? std::string(found->pw_name)
        : std::to_string(uid);
    lastUid = uid;
    return lastName;
}

FileInfo infoOf(const struct stat& status)
{
    FileInfo info;
    info.Type = kindOf(status.st_mode);
    // The owner's name is looked up only for files the effective user does not own.
    info.OwnedByUser = status.st_uid == ::geteuid();
    if (!info.OwnedByUser)
        info.Owner = ownerName(status.st_uid);
    // Read-only means no write bit for owner, group or others, and is judged only for regular
    // files.
    info.ReadOnly = info.Type == FileInfo::Kind::File && (status.st_mode & 0222) == 0;
    info.Size = static_cast<std::uint64_t>(status.st_size);
    info.ChangeTime
        = static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    info.Device = static_cast<std::uint64_t>(status.st_dev);
    info.Id = static_cast<std::uint64_t>(status.st_ino);
    return info;
}

bool writeAll(int fd, std::string_view bytes)
{
    // Loops because write may take only part of the bytes, and a write interrupted by a signal is
    // retried.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC; // a write that takes nothing has no room
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& name)
{
    // "a/b" gives "a", "/x" gives "/", and a bare "x" gives ".".
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

std::string baseOf(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    // "a/b" gives "b", and a name ending in a slash gives "".
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The file a chain of links at name ends at, each link's target taken relative to the folder
// of the link; nothing for a loop or a chain too long.
std::optional<std::string> linkTarget(std::string name)
{
    // Up to 40 links are followed. A name that cannot be lstat'ed ends the chain and is returned
    // as it is.
    for (int links = 0; links < 40; ++links) {
        struct stat status = {};
        if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return name;
        char target[PATH_MAX];
        // readlink writes no terminator; the length it returns marks the end of the target.
        const ssize_t n = ::readlink(name.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return std::nullopt;
        const std::string next(target, static_cast<std::size_t>(n));
        // A relative target "b" of the link "/a/l" becomes "/a/b".
        name = next.front() == '/' ? next : folderOf(name) + '/' + next;
    }
    return std::nullopt;
}

bool sameAsExpected(const struct stat& status, const FileInfo& expected)
{
    FileInfo now = infoOf(status);
    return now.SameFileAs(expected);
}

mode_t newFileMode()
{
    // The mask can only be read by setting it, so it is set to 0 and put back at once. A mask of
    // 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

class FolderLock final : public core::FileLock
{
public:
    explicit FolderLock(int fd)
        : fd_(fd)
    { }
    // Closing the descriptor also releases the flock held on it.
    ~FolderLock() override { ::close(fd_); } // the lock goes with the descriptor

private:
    int fd_;
};

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string marksFileIn(const std::string& folder)
{
    // A relative or empty folder yields an empty name, which PosixMarksPlaces skips. "/etc/xdg"
    // gives "/etc/xdg/dalvorin/reddates.ini".
    if (folder.empty() || folder.front() != '/')
        return {};
    return folder + (folder.back() == '/' ? "" : "/") + "dalvorin/" + kMarksFileName;
}

} // namespace

FileInfo PosixFiles::Look(const std::string& Name)
{
    struct stat status = {};
    // A name that cannot be looked at gives a default FileInfo.
    if (::lstat(Name.c_str(), &status) != 0)
        return {};
    const bool link = S_ISLNK(status.st_mode);
    // A link whose target cannot be stat'ed is reported as dangling, with no other details.
    if (link && ::stat(Name.c_str(), &status) != 0) {
        FileInfo dangling;
        dangling.Type = FileInfo::Kind::DanglingLink;
        dangling.IsLink = true;
        return dangling;
    }
    FileInfo info = infoOf(status);
    info.IsLink = link;
    return info;
}

core::FileSystem::ReadResult PosixFiles::Read(const std::string& Name, std::size_t Limit)
{
    ReadResult result;
    // Opened without blocking and checked on the descriptor, so that a pipe or device put in
    // the file's place is refused without hanging.
    Descriptor fd(::open(Name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        result.Failure = lastFailure();
        // ELOOP from open is reported as Missing.
        if (result.Failure.What == FileError::Link)
            result.Failure.What = FileError::Missing; // a loop of links leads nowhere
        return result;
    }
    struct stat status = {};
    if (::fstat(fd.get(), &status) != 0) {
        result.Failure = lastFailure();
        return result;
    }
    result.Info = infoOf(status);
    struct stat linkStatus = {};
    // The descriptor's fstat describes the target, so link-ness is checked on the name with a
    // separate lstat.
    result.Info.IsLink = ::lstat(Name.c_str(), &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode);
    if (!S_ISREG(status.st_mode)) {
        result.Failure
            = { S_ISDIR(status.st_mode) ? FileError::IsAFolder : FileError::NotAFile, 0 };
        return result;
    }
    // Checked up front from the size, and again while reading, because the file may grow between
    // the two.
    if (static_cast<std::uint64_t>(status.st_size) > Limit) {
        result.Failure = { FileError::TooBig, 0 };
        return result;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char piece[64 * 1024];
    while (true) {
        const ssize_t got = ::read(fd.get(), piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.Failure = lastFailure();
            return result;
        }
        if (got == 0)
            break;
        // More bytes than Limit makes the whole read fail, not a cut read.
        if (bytes.size() + static_cast<std::size_t>(got) > Limit) {
            result.Failure = { FileError::TooBig, 0 };
            return result;
        }
        bytes.append(piece, static_cast<std::size_t>(got));
    }
    result.Bytes = std::move(bytes);
    return result;
}

core::FileFailure PosixFiles::Replace(
    const std::string& Name, std::string_view Bytes, const FileInfo& Expected)
{
    // An empty name is refused as missing.
    if (Name.empty())
        return { FileError::Missing, ENOENT };
    // A link is written through to its target only when the caller saw a link to a file; a
    // dangling one is never followed to make a file.
    std::string name = Name;
    struct stat status = {};
    const bool isLink = ::lstat(Name.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    // Whether the name is a link must match what the caller saw; any difference counts as Changed.
    if (isLink != Expected.IsLink)
        return { FileError::Changed, 0 };
    if (isLink) {
        if (Expected.Type != FileInfo::Kind::File)
            return { FileError::Link, 0 };
        const std::optional<std::string> target = linkTarget(Name);
        // A loop or a chain longer than 40 links ends here.
        if (!target)
            return { FileError::Link, ELOOP };
        name = *target;
    }

    // Every step from here names the file within its folder, opened once.
    Descriptor folder(::open(folderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return lastFailure();
    const std::string base = baseOf(name);
    // What is there must be what the caller looked at: a link planted since is not followed.
    const auto unchanged = [&](struct stat& now) {
        // A missing file passes only when the caller expected none.
        if (::fstatat(folder.get(), base.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT && Expected.Type == FileInfo::Kind::Missing;
        // A present one passes only as a regular file that matches the expected FileInfo.
        return S_ISREG(now.st_mode) && Expected.Type == FileInfo::Kind::File
            && sameAsExpected(now, Expected);
    };
    struct stat existing = {};
    if (!unchanged(existing)) {
        // A folder where the caller also saw a folder is told as IsAFolder, not as a change.
        if (S_ISDIR(existing.st_mode) && Expected.Type == FileInfo::Kind::Folder)
            return { FileError::IsAFolder, EISDIR };
        return { FileError::Changed, 0 };
    }
    const bool replacing = Expected.Type == FileInfo::Kind::File;
    // A file with no write bits is refused, although the rename would replace it.
    if (replacing && (existing.st_mode & 0222) == 0)
        return { FileError::Denied, EACCES };

    // One name for the temporary file: a write killed midway leaves it, and the next one
    // removes it first.
    const std::string temporary = base + ".tmp";
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    Descriptor fd(::openat(folder.get(), temporary.c_str(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
    if (fd.get() < 0)
        return lastFailure();
    const auto discard = [&](FileFailure why) {
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        return why;
    };
    if (!writeAll(fd.get(), Bytes))
        return discard(lastFailure());
    // Never readable by more people than the file replaced: its own mode only once the bytes
    // are in, and only its permission bits; the group too when ours may give it.
    if (replacing) {
        (void)::fchown(fd.get(), static_cast<uid_t>(-1), existing.st_gid);
        // Masked with 0777 so that only permission bits are copied, never setuid, setgid or
        // sticky.
        if (::fchmod(fd.get(), existing.st_mode & 0777) != 0)
            return discard(lastFailure());
    } else if (::fchmod(fd.get(), newFileMode()) != 0) {
        return discard(lastFailure());
    }
    // Flushed before the rename, so the name never points at bytes not yet on disk.
    if (::fsync(fd.get()) != 0)
        return discard(lastFailure());
    // Closed here with its result checked, since a delayed write error can show only at close.
    if (fd.close() != 0)
        return discard(lastFailure());
    struct stat now = {};
    // Checked a second time just before the rename, in case the file changed while the temporary
    // was being written.
    if (!unchanged(now))
        return discard({ FileError::Changed, 0 });
    // The rename replaces the old file in one step: readers see either the old bytes or the new.
    if (::renameat(folder.get(), temporary.c_str(), folder.get(), base.c_str()) != 0)
        return discard(lastFailure());
    // The rename itself is on disk only once the folder is.
    (void)::fsync(folder.get());
    return {};
}

core::FileFailure PosixFiles::MakeFolders(const std::string& Folder)
{
    if (Folder.empty())
        return { FileError::Missing, ENOENT };
    struct stat status = {};
    // stat follows links, so a link to a folder counts as the folder.
    if (::stat(Folder.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? FileFailure {} : failure(ENOTDIR);
    if (errno != ENOENT)
        return lastFailure();
    const std::string parent = folderOf(Folder);
    // Recursion stops at "/", whose parent is itself, and at "." for relative names.
    if (parent != Folder && parent != ".") {
        if (const FileFailure above = MakeFolders(parent))
            return above;
    }
    // EEXIST is tolerated when another process makes the folder first; the stat after it confirms
    // the result is a folder. Mode 0777 is cut by the umask.
    if (::mkdir(Folder.c_str(), 0777) != 0 && errno != EEXIST)
        return lastFailure();
    if (::stat(Folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return failure(ENOTDIR);
    return {};
}

bool PosixFiles::MayReplace(const std::string& Name)
{
    // Only the folder is checked, for write and search, since Replace creates, renames and removes
    // within it.
    return ::access(folderOf(Name).c_str(), W_OK | X_OK) == 0;
}

core::FileSystem::LockResult PosixFiles::TakeLock(const std::string& Name, int TimeoutMs)
{
    LockResult result;
    // The lock is on the folder, whose descriptor survives Replace renaming a new file over the
    // name.
    const int fd = ::open(folderOf(Name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        result.Failure = lastFailure();
        return result;
    }
    // Polls every 5 ms until the deadline. A TimeoutMs of 0 gives one try and then TimedOut.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            result.Failure = lastFailure();
            ::close(fd);
            return result;
        }
        if (std::chrono::steady_clock::now() >= until) {
            result.Failure = { FileError::TimedOut, 0 };
            ::close(fd);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The FolderLock owns the descriptor from here and closes it.
    result.Lock = std::make_unique<FolderLock>(fd);
    return result;
}

std::string PosixFiles::FolderOf(const std::string& Name)
{
    return folderOf(Name);
}

core::MarksPlaces PosixMarksPlaces(const std::string& ProgramDir)
{
    core::MarksPlaces places;
    // An empty program folder leaves BesideProgram unset.
    if (!ProgramDir.empty())
        places.BesideProgram = ProgramDir + (ProgramDir.back() == '/' ? "" : "/") + kMarksFileName;
    std::string home = environment("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME counts only when absolute, and otherwise $HOME/.config is used. HOME=/home/u
    // gives "/home/u/.config/dalvorin/reddates.ini", and an empty HOME gives no user file.
    if (home.empty() || home.front() != '/') {
        const std::string user = environment("HOME");
        home = user.empty() ? std::string() : user + "/.config";
    }
    places.User = marksFileIn(home);
    std::string dirs = environment("XDG_CONFIG_DIRS");
    if (dirs.empty())
        dirs = "/etc/xdg";
    // The first folder of the list is the most important: it is read last, above the others.
    for (std::size_t from = 0; from <= dirs.size();) {
        const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
        std::string file = marksFileIn(dirs.substr(from, colon - from));
        if (!file.empty())
            places.System.insert(places.System.begin(), std::move(file));
        from = colon + 1;
    }
    return places;
}

std::string RunningProgramDir()
{
    char path[PATH_MAX];
    // The Linux link to the running executable; when it cannot be read, the result is an empty
    // folder.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const std::string program(path, static_cast<std::size_t>(n));
    return folderOf(program);
}

} // namespace files
