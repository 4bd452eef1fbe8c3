// Writing a whole file so that a failure never leaves it damaged: the text goes to a temporary
// file beside it, which is renamed over it only once complete. Both the export and the marks
// file are written this way; each says in its own words what went wrong, from the step that
// failed and the system's error number.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

struct SaveResult
{
    enum class Step {
        Saved, // the file holds the new bytes
        ReadOnly, // the file is there but may not be written
        NotAFile, // a folder (error EISDIR), a pipe or a device stands where the file goes
        Create, // neither the file nor a temporary file beside it could be made or opened
        Write, // writing the bytes failed; the earlier file is as it was
        Commit, // syncing or renaming the finished file failed; the earlier file is as it was
    };
    Step step = Step::Saved;
    int error = 0; // the errno of the call that failed; 0 when none was made
    bool saved() const { return step == Step::Saved; }
};

// Replaces FileName (a symbolic link's target, when it is one) with Bytes. A file that
// nobody may write is refused even for root, whom the rename would let through. A folder that
// refuses new files has no room for the temporary file; a file there that the user may write
// is then overwritten in place, as the user asked. Room for the new text is set aside first,
// so that a full disk still leaves the file as it was; only an I/O error while writing could
// leave it part-written there. The file keeps its permissions; a new one gets 0666 less the
// umask.
SaveResult SaveWholeFile(const QString& FileName, const QByteArray& Bytes);

// Makes Folder with every missing folder above it. Returns 0 when it is there, else the errno
// of the step that failed (ENOTDIR or EEXIST when a file stands in the way).
int MakeFolders(const QString& Folder);

} // namespace platform
