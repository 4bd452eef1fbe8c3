#include "SaveFile.h"

namespace win32 {

namespace {

// A handle closed on every way out.
struct File
{
    HANDLE Handle;
    ~File()
    {
        if (Handle != INVALID_HANDLE_VALUE)
            CloseHandle(Handle);
    }
};

SaveResult Failed(SaveResult::Step Step, DWORD Error = GetLastError())
{
    return { Step, Error };
}

} // namespace

SaveResult SaveWholeFile(const std::wstring& FileName, std::string_view Bytes)
{
    const DWORD attributes = GetFileAttributesW(FileName.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return Failed(SaveResult::Step::NotAFile, ERROR_DIRECTORY);
        // The rename would go through a read-only file: the attribute says it must not.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return Failed(SaveResult::Step::ReadOnly, ERROR_ACCESS_DENIED);
        // Not held by another program, and ours to write: asked without touching it.
        const File target { CreateFileW(FileName.c_str(), GENERIC_WRITE,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_ATTRIBUTE_NORMAL, nullptr) };
        if (target.Handle == INVALID_HANDLE_VALUE)
            return Failed(SaveResult::Step::Create);
    }
    const std::size_t slash = FileName.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"." : FileName.substr(0, slash + 1);
    wchar_t temporary[MAX_PATH + 1] {};
    if (!GetTempFileNameW(folder.c_str(), L"dlv", 0, temporary))
        return Failed(SaveResult::Step::Create);

    SaveResult result;
    {
        const File file { CreateFileW(
            temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr) };
        DWORD done = 0;
        if (file.Handle == INVALID_HANDLE_VALUE)
            result = Failed(SaveResult::Step::Create);
        else if (!WriteFile(
                     file.Handle, Bytes.data(), static_cast<DWORD>(Bytes.size()), &done, nullptr)
            || done != Bytes.size() || !FlushFileBuffers(file.Handle))
            result = Failed(SaveResult::Step::Write);
    }
    if (result.saved()
        && !MoveFileExW(
            temporary, FileName.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        result = Failed(SaveResult::Step::Commit);
    if (!result.saved())
        DeleteFileW(temporary);
    return result;
}

DWORD MakeFolders(const std::wstring& Folder)
{
    const DWORD attributes = GetFileAttributesW(Folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return attributes & FILE_ATTRIBUTE_DIRECTORY ? 0 : ERROR_ALREADY_EXISTS;
    // Only what is missing is made, from the deepest folder that is there: a share's root or
    // a drive may not be asked to make itself.
    const std::size_t slash = Folder.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash > 0)
        if (const DWORD error = MakeFolders(Folder.substr(0, slash)))
            return error;
    if (!CreateDirectoryW(Folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return GetLastError();
    return 0;
}

} // namespace win32
