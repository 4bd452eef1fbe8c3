// The core's file system (core/FileSystem.h) on POSIX, in plain C++ with no Qt: the Qt program
// and dalvorin-cal read and write the marks files and the export through it.
//
// The lock of a marks file is flock() on the folder that holds it: nothing is created beside
// the file or the program for it, the folder outlives the rename that replaces the file, and
// the system releases it when a program dies. A replacement is written to a temporary file of
// a fixed name in the file's folder ("<name>.tmp"), made 0600 and only then given the file's
// own mode, synced, renamed over the file, and the folder synced; the folder is opened once
// and every step names the file relative to it, so that a link planted in the file's place
// after the caller looked is refused rather than followed.
#pragma once

#include "core/FileSystem.h"
#include "core/MarksStore.h"

namespace files {

class PosixFiles final : public core::FileSystem
{
public:
    core::FileInfo Look(const std::string& Name) override;
    ReadResult Read(const std::string& Name, std::size_t Limit) override;
    core::FileFailure Replace(
        const std::string& Name, std::string_view Bytes, const core::FileInfo& Expected) override;
    core::FileFailure MakeFolders(const std::string& Folder) override;
    bool MayReplace(const std::string& Name) override;
    LockResult TakeLock(const std::string& Name, int TimeoutMs) override;
    std::string FolderOf(const std::string& Name) override;
};

// The places of the marks files on a POSIX desktop: reddates.ini in ProgramDir (when given),
// dalvorin/reddates.ini in each of $XDG_CONFIG_DIRS (else /etc/xdg), the last folder lowest,
// and in $XDG_CONFIG_HOME (else ~/.config). Folders given by a relative path are left out: they
// would make the marks depend on the folder the program was started from.
core::MarksPlaces PosixMarksPlaces(const std::string& ProgramDir);

// The folder holding the running program; empty when it cannot be told.
std::string RunningProgramDir();

} // namespace files
