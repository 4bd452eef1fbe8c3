// The core's file layer on Windows: the wide API with UNICODE, UTF-8 names converted to UTF-16
// here and nowhere above. Used by the Windows program and by dalvorin-cal.exe.
//
// A link is a reparse point, a symbolic link or a junction alike: it is told by opening the
// name itself (FILE_FLAG_OPEN_REPARSE_POINT), it is written through only by replacing the file
// it resolves to, and it is never followed to create a file. A file's owner is its security
// descriptor's owner, compared with the user of the process's token and with the owner the
// token gives new files (an elevated administrator's files belong to the Administrators group).
#pragma once

#include "FileSystem.h"
#include "MarksStore.h"

#include <string>
#include <string_view>

namespace files {

class Win32Files final : public core::FileSystem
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

// The places of the marks files on Windows: reddates.ini in ProgramDir (when given), the
// system's %PROGRAMDATA%\Dalvorin\reddates.ini and the user's %APPDATA%\Dalvorin\reddates.ini.
// A variable that is unset or not an absolute path gives no place.
core::MarksPlaces Win32MarksPlaces(const std::string& ProgramDir);

// The folder holding the running program; empty when it cannot be told.
std::string RunningProgramDir();

// The temporary file a replacement of Name is written to before it takes Name's place.
std::string TemporaryNameOf(const std::string& Name);

// UTF-8 to UTF-16 and back, for the names this layer is given and the command line of the
// console program; an invalid sequence becomes U+FFFD.
std::wstring ToWide(std::string_view Text);
std::string ToUtf8(std::wstring_view Text);

// A failure of the call that set GetLastError() to Error, in the core's terms.
core::FileFailure FailureOf(unsigned long Error);

} // namespace files
