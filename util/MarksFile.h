// Where the marks file is found. A folder holding the program and its reddates.ini keeps
// working as it always has; otherwise the program finds the user's own file in the user's
// configuration folder, and else the one the system ships in the system's configuration
// folders. The first that exists is the one marks file: files are
// never merged, so a user's copy replaces the system's marks instead of adding to them.
#pragma once

#include "MarksEdit.h"
#include "StringR.h"

#include <QString>
#include <QStringList>

// The places looked in, in order: reddates.ini in ProgramDir (JoinPath), then
// ConfiguredMarksFiles().
QStringList MarksFileCandidates(const QString& ProgramDir);

// The user's marks file (dalvorin/reddates.ini in the user's configuration folder, on Linux
// under $XDG_CONFIG_HOME), then the system's (dalvorin/reddates.ini in each of the system's
// configuration folders, $XDG_CONFIG_DIRS, in their order). Folders given by a relative path
// are left out: they would make the marks depend on the folder the program was started from.
// Asks QStandardPaths, which reads the environment: compute it once, not at every redraw.
QStringList ConfiguredMarksFiles();

// The marks file: the first of Candidates that exists as a file (a folder, a pipe, a dangling
// link or nothing of that name does not count), read whole; *Chosen, when given, names it, and
// is empty when none exists. A file that exists but cannot be read is still the marks file,
// and reads as no marks: a file the user cannot read should not silently hand the days over
// to another file. One open per name tried and no other look at the names, so that it can
// run at every redraw. Never throws.
TIniFile ReadMarksFile(const QStringList& Candidates, QString* Chosen = nullptr) noexcept;

// The user's marks file, the first of ConfiguredMarksFiles() when the user's configuration
// folder is known; empty otherwise.
QString UserMarksFile();

// Marks the day Shown of the month shown in Reckoning as Mark (TDayMark::None removes the
// mark), in the section that gives the day its colour (MarkShownDay), in the marks file that
// the window reads: the first of Candidates that ReadMarksFile would choose, read again now. The
// file beside the program (Candidates[0]) and the user's own (UserFile) are changed in place.
// When there is none yet, or the one found is the system's, the mark goes to UserFile, made
// with its folder and starting as a copy of the system's so that its marks stay; no file is
// ever made beside the program. The file is replaced whole through a temporary file
// (platform/SaveFile.h) and keeps its permissions; a file the reader cannot use (unreadable,
// too big) is never written. Returns the message for the error box, in Russian and naming the
// cause (a read-only file, a full disk, a folder where the file goes, ...), or an empty string
// on success or when the file already says what was asked.
QString WriteDayMark(const QStringList& Candidates, const QString& UserFile,
    calendar::TReckoning Reckoning, calendar::TDate Shown, TDayMark Mark);
