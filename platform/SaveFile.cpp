#include "SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// A file that nobody may write counts as one that cannot be created, whoever runs the
// program: the save replaces files by renaming, which ignores the marking, and root could
// open such a file for writing all the same.
bool isReadOnlyFile(const QString& name)
{
    const QFileInfo info(name);
    constexpr auto anyWrite
        = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isFile() && !(info.permissions() & anyWrite);
}

QString streamWriteError()
{
    return QStringLiteral("Stream write error");
}

// Overwrites the regular file Name with Bytes where it stands. The room for the new text is
// set aside first, so that a full disk fails before a byte of the old file changes; only a
// failure after that (an I/O error) can leave it part-written.
QString overwriteInPlace(const QString& Name, const QByteArray& Bytes)
{
    const int fd
        = ::open(QFile::encodeName(Name).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return CannotCreateFileMessage(Name);
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return CannotCreateFileMessage(Name);
    }
    bool written = true;
#ifdef Q_OS_LINUX
    // A file system that cannot set room aside is written without that guarantee.
    if (Bytes.size() > info.st_size
        && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(Bytes.size())) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS)
        written = false;
#endif
    for (qsizetype done = 0; written && done < Bytes.size();) {
        const ssize_t n = ::pwrite(fd, Bytes.constData() + done,
            static_cast<size_t>(Bytes.size() - done), static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            written = false;
        else
            done += n;
    }
    written = written && ::ftruncate(fd, static_cast<off_t>(Bytes.size())) == 0 && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    return written ? QString() : streamWriteError();
}

} // namespace

QString CannotCreateFileMessage(const QString& FileName)
{
    return QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(FileName));
}

QString SaveWholeFile(const QString& FileName, const QByteArray& Bytes)
{
    if (FileName.isEmpty() || isReadOnlyFile(FileName))
        return CannotCreateFileMessage(FileName);
    // Unbuffered, so that a full disk fails the write itself: a failure while a buffered save
    // file is flushed on commit can go unseen, and an empty file then replaces the earlier one
    // or is left in its place.
    QSaveFile file(FileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (file.write(Bytes) != Bytes.size() || !file.commit())
            return streamWriteError();
        return {};
    }
    // A folder that refuses new files has no room for the temporary file: a file there that
    // the user may write is overwritten where it stands. Qt's own fallback for this empties the
    // file before writing, so that a full disk would leave it empty or cut short.
    const QFileInfo target(FileName);
    const QFileInfo folder(target.exists() ? target.canonicalPath() : target.absolutePath());
    if (target.isFile() && folder.isDir() && !folder.isWritable())
        return overwriteInPlace(FileName, Bytes);
    return CannotCreateFileMessage(FileName);
}

} // namespace platform
