// Writing a whole file so that a failure never leaves it damaged: the text goes to a temporary
// file beside it, which is renamed over it only once complete. Both the export and the marks
// file are written this way, with the same messages for the user.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces FileName with Bytes. Returns the message for the error box, or an empty string on
// success:
// - "Cannot create file <name>" when the file cannot be made: a missing folder, no right to
//   create it, or a file that nobody may write (refused even for root, whom the rename would
//   let through);
// - "Stream write error" when writing or renaming fails, the disk being full for instance; the
//   earlier file is then left as it was.
// A folder that refuses new files has no room for the temporary file; a file there that the
// user may write is then overwritten in place, as the user asked. Room for the new text is set
// aside first, so that a full disk still leaves the file as it was; only an I/O error while
// writing could leave it part-written there. The file keeps its permissions.
QString SaveWholeFile(const QString& FileName, const QByteArray& Bytes);

// "Cannot create file <name>", the name as the platform writes it: the message of a file that
// cannot be made, for callers that find so before they save.
QString CannotCreateFileMessage(const QString& FileName);

} // namespace platform
