/*
 * Finds, reads and writes files for the terminal calendar with plain POSIX calls.
 * MarksFileCandidates turns the program folder and the XDG variables into an ordered list of
 * absolute paths without duplicates. ReadMarksFile then reads each candidate in turn with readFile
 * and stops at the first whose outcome core::CountsAsMarksFile accepts. SaveWholeFile writes to a
 * temporary file in the target's folder and renames it over the target, so the target either keeps
 * its old bytes or gets all the new ones.
 */
#include "Files.h"

#include "Marks.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

namespace {

constexpr const char* kMarksFileName = "reddates.ini";
// The marks reader reads no more of a file than this; a bigger file reads as no marks.
constexpr off_t kMaxMarksFileSize = 1024 * 1024;

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

void addConfigured(std::vector<std::string>& files, const std::string& folder)
{
    // An empty or relative folder is skipped, so every candidate is an absolute path.
    if (folder.empty() || folder.front() != '/')
        return;
    std::string file = folder + "/dalvorin/" + kMarksFileName;
    // Only the first occurrence is kept: a folder named both in XDG_CONFIG_HOME and in
    // XDG_CONFIG_DIRS is listed once, in the earlier place.
    if (std::find(files.begin(), files.end(), file) == files.end())
        files.push_back(std::move(file));
}

enum class Read { Missing, NotAFile, Unusable, Bytes };

Read readFile(const std::string& name, std::string& bytes)
{
    // Opened without blocking and checked on the descriptor, so that a pipe or device put in
    // the file's place is refused without hanging.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // ENOENT, ENOTDIR, ELOOP and ENAMETOOLONG count as no file there; any other failure, such as
    // EACCES, counts as a file that is there but unusable.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENAMETOOLONG
            ? Read::Missing
            : Read::Unusable;
    struct stat info = {};
    Read result = Read::Bytes;
    // The size from fstat is checked first, and the read loop checks again, since the file can
    // grow while it is read.
    if (::fstat(fd, &info) != 0 || info.st_size > kMaxMarksFileSize)
        result = Read::Unusable;
    else if (!S_ISREG(info.st_mode))
        result = Read::NotAFile;
    char piece[16 * 1024];
    while (result == Read::Bytes) {
        const ssize_t got = ::read(fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        // A read error other than EINTR, or bytes beyond the limit, marks the read unusable; a
        // read of 0 is the end of the file.
        if (got < 0
            || bytes.size() + static_cast<std::size_t>(std::max<ssize_t>(got, 0))
                > kMaxMarksFileSize)
            result = Read::Unusable;
        if (got <= 0)
            break;
        bytes.append(piece, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // On any outcome but Bytes the caller gets an empty string, never part of a file.
    if (result != Read::Bytes)
        bytes.clear();
    return result;
}

std::string cannotCreate(const std::string& name)
{
    return "Cannot create file " + name;
}

bool writeAll(int fd, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that reports 0 bytes would otherwise loop forever, so it counts as a failure.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string ProgramDir()
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const std::string program(path, static_cast<std::size_t>(n));
    const std::size_t slash = program.rfind('/');
    // readlink does not terminate the path, so only n bytes are taken. "/usr/bin/cal" gives
    // "/usr/bin", and a program at the root, slash at 0, gives "/".
    return slash == std::string::npos ? std::string() : program.substr(0, slash == 0 ? 1 : slash);
}

std::vector<std::string> MarksFileCandidates(const std::string& ProgramDir)
{
    std::vector<std::string> files;
    if (!ProgramDir.empty())
        files.push_back(ProgramDir + (ProgramDir.back() == '/' ? "" : "/") + kMarksFileName);
    std::string home = environment("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the specification requires, in favour of
    // $HOME/.config; without HOME the folder stays empty and addConfigured skips it.
    if (home.empty() || home.front() != '/') {
        const std::string user = environment("HOME");
        home = user.empty() ? std::string() : user + "/.config";
    }
    addConfigured(files, home);
    std::string dirs = environment("XDG_CONFIG_DIRS");
    if (dirs.empty())
        dirs = "/etc/xdg";
    // The loop uses <= so that the segment after a final colon is visited: "/etc/xdg:" yields
    // "/etc/xdg" and then "", and the empty segment is skipped.
    for (std::size_t from = 0; from <= dirs.size();) {
        const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
        addConfigured(files, dirs.substr(from, colon - from));
        from = colon + 1;
    }
    return files;
}

std::string ReadMarksFile(const std::vector<std::string>& Candidates)
{
    for (const std::string& name : Candidates) {
        std::string bytes;
        const Read read = readFile(name, bytes);
        // Which place counts is the core's rule, the window's too.
        const core::FileState state = read == Read::Bytes ? core::FileState::Read
            : read == Read::Unusable                      ? core::FileState::Unreadable
            : read == Read::NotAFile                      ? core::FileState::NotAFile
                                                          : core::FileState::Missing;
        // The search can end on a candidate whose bytes are empty, since readFile clears them for
        // every outcome but Bytes.
        if (core::CountsAsMarksFile(state))
            return bytes;
    }
    return {};
}

std::string SaveWholeFile(const std::string& FileName, const std::string& Bytes)
{
    if (FileName.empty())
        return cannotCreate(FileName);
    struct stat target = {};
    // stat follows links, so these checks apply to the file a link points to.
    const bool exists = ::stat(FileName.c_str(), &target) == 0;
    // A file nobody may write counts as one that cannot be created, as in the window: the
    // rename would replace it whatever its marking says.
    if (exists && (!S_ISREG(target.st_mode) || (target.st_mode & 0222) == 0))
        return cannotCreate(FileName);
    const std::size_t slash = FileName.rfind('/');
    // The temporary file is made in the target's own folder, so that rename stays within one file
    // system. A bare name gives ".dalvorin-cal-XXXXXX" in the current folder.
    const std::string folder = slash == std::string::npos ? "." : FileName.substr(0, slash + 1);
    std::string temporary
        = (slash == std::string::npos ? std::string() : folder) + ".dalvorin-cal-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return cannotCreate(FileName);
    mode_t mode = 0;
    if (exists) {
        // Keeps every permission bit of the existing file, including set-id and sticky.
        mode = target.st_mode & 07777;
    } else {
        // A new file gets what the user's umask leaves of rw-rw-rw-, as any other program's.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // mkstemp creates the file with mode 0600, so fchmod sets the final mode before any byte is
    // written; fsync puts the bytes on disk before the rename makes them the file.
    const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, Bytes) && ::fsync(fd) == 0;
    // If close fails, the rename is not tried; on any failure the temporary file is removed, and
    // the target stays untouched.
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), FileName.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return "Stream write error";
    }
    return {};
}

} // namespace cli
