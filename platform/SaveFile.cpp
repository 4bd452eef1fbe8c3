#include "SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {

using Step = SaveResult::Step;

SaveResult failed(Step step, int error)
{
    return { step, error };
}

// A symbolic link is followed to the file it names, so that the link stays a link; a dangling
// one names the file to make.
QString finalName(const QString& FileName)
{
    QFileInfo info(FileName);
    for (int links = 0; links < 40 && info.isSymLink(); ++links)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

bool writeAll(int Fd, const QByteArray& Bytes, int& Error)
{
    for (qsizetype done = 0; done < Bytes.size();) {
        const ssize_t n = ::pwrite(Fd, Bytes.constData() + done,
            static_cast<size_t>(Bytes.size() - done), static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Error = n < 0 ? errno : ENOSPC; // a write that takes nothing has no room
            return false;
        }
        done += n;
    }
    return true;
}

// Overwrites the regular file Name with Bytes where it stands. The room for the new text is
// set aside first, so that a full disk fails before a byte of the old file changes; only a
// failure after that (an I/O error) can leave it part-written.
SaveResult overwriteInPlace(const QByteArray& Name, const QByteArray& Bytes)
{
    const int fd = ::open(Name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return failed(errno == EACCES || errno == EPERM ? Step::ReadOnly : Step::Create, errno);
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(fd);
        return S_ISREG(info.st_mode) ? failed(Step::Create, error) : failed(Step::NotAFile, 0);
    }
    int error = 0;
    bool written = true;
#ifdef Q_OS_LINUX
    // A file system that cannot set room aside is written without that guarantee.
    if (Bytes.size() > info.st_size
        && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(Bytes.size())) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS) {
        error = errno;
        written = false;
    }
#endif
    written = written && writeAll(fd, Bytes, error);
    if (written && ::ftruncate(fd, static_cast<off_t>(Bytes.size())) != 0) {
        error = errno;
        written = false;
    }
    if (!written) {
        ::close(fd);
        return failed(Step::Write, error);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        return failed(Step::Commit, errno);
    return {};
}

// Opens a new temporary file beside Name, created with 0666 less the umask as any new file
// is. Returns its descriptor, or -1 with errno set.
int openTemporary(const QByteArray& Name, QByteArray& Temporary)
{
    for (int tries = 0; tries < 100; ++tries) {
        Temporary = Name + '.'
            + QByteArray::number(QRandomGenerator::global()->generate() & 0xffffff, 36);
        const int fd = ::open(Temporary.constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, static_cast<mode_t>(0666));
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Writes Bytes to a temporary file, gives it the permissions of the earlier file (Existing,
// when there is one) and renames it over Name. The temporary file never stays behind.
SaveResult replaceThroughTemporary(
    const QByteArray& Name, const QByteArray& Bytes, const struct stat* Existing)
{
    QByteArray temporary;
    const int fd = openTemporary(Name, temporary);
    if (fd < 0) {
        const int error = errno;
        // A folder that refuses new files: a file there that the user may write is
        // overwritten where it stands. Qt's own fallback for this empties the file before
        // writing, so that a full disk would leave it empty or cut short.
        if (Existing && (error == EACCES || error == EPERM))
            return overwriteInPlace(Name, Bytes);
        return failed(Step::Create, error);
    }
    const auto discard = [&](Step step, int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return failed(step, error);
    };
    int error = 0;
    if (!writeAll(fd, Bytes, error))
        return discard(Step::Write, error);
    // Only the permission bits: the owner of a file another user owns cannot be given away.
    if (Existing && ::fchmod(fd, Existing->st_mode & 07777) != 0)
        return discard(Step::Write, errno);
    if (::fsync(fd) != 0)
        return discard(Step::Commit, errno);
    if (::close(fd) != 0) {
        error = errno;
        ::unlink(temporary.constData());
        return failed(Step::Commit, error);
    }
    if (::rename(temporary.constData(), Name.constData()) != 0) {
        error = errno;
        ::unlink(temporary.constData());
        return failed(Step::Commit, error);
    }
    return {};
}

} // namespace

SaveResult SaveWholeFile(const QString& FileName, const QByteArray& Bytes)
{
    if (FileName.isEmpty())
        return failed(Step::Create, ENOENT);
    const QByteArray name = QFile::encodeName(finalName(FileName));
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0) {
        if (errno != ENOENT)
            return failed(Step::Create, errno);
        return replaceThroughTemporary(name, Bytes, nullptr);
    }
    // Renaming over a folder would fail late, and over a pipe would replace it.
    if (!S_ISREG(info.st_mode))
        return failed(Step::NotAFile, S_ISDIR(info.st_mode) ? EISDIR : 0);
    // A file that nobody may write counts as read-only whoever runs the program: the save
    // replaces files by renaming, which ignores the marking, and root could open such a file
    // for writing all the same.
    if (!(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        return failed(Step::ReadOnly, EACCES);
    return replaceThroughTemporary(name, Bytes, &info);
}

int MakeFolders(const QString& Folder)
{
    std::error_code error;
    std::filesystem::create_directories(
        std::filesystem::path(QFile::encodeName(Folder).toStdString()), error);
    return error.value();
}

} // namespace platform
