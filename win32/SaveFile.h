// Writing a whole file so that a failure never leaves it damaged: the bytes go to a temporary
// file beside it, which replaces it only once complete. Both the export and the marks file are
// written this way; each says in its own words what went wrong, from the step that failed and
// the system's error code.
#pragma once

#include <string>
#include <string_view>
#include <windows.h>

namespace win32 {

struct SaveResult
{
    enum class Step {
        Saved, // the file holds the new bytes
        ReadOnly, // the file is there with the read-only attribute
        NotAFile, // a folder stands where the file goes
        Create, // the file is there but cannot be opened for writing (held by another
                // program, no right to write), or no temporary file could be made beside it
        Write, // writing the bytes failed; the earlier file is as it was
        Commit, // the finished file could not replace the earlier one, which is as it was
    };
    Step step = Step::Saved;
    DWORD error = 0; // GetLastError() of the call that failed
    bool saved() const { return step == Step::Saved; }
};

// Replaces FileName with Bytes through a temporary file in the same folder; on any failure
// the temporary file is removed and the earlier content stays.
SaveResult SaveWholeFile(const std::wstring& FileName, std::string_view Bytes);

// Makes Folder with every missing folder above it. Returns 0 when it is there, else the error
// of the step that failed (ERROR_ALREADY_EXISTS when a file stands in the way).
DWORD MakeFolders(const std::wstring& Folder);

} // namespace win32
