#include "Win32Files.h"

// windows.h first: the other system headers build on what it defines.
// clang-format off
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
// clang-format on

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <utility>
#include <vector>

namespace files {

namespace {

using core::FileError;
using core::FileFailure;
using core::FileInfo;

// ERROR_DISK_QUOTA_EXCEEDED and ERROR_CANT_RESOLVE_FILENAME (a loop of links), which MinGW's
// headers may lack.
constexpr DWORD DiskQuotaExceeded = 1295;
constexpr DWORD CantResolveFileName = 1921;

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle closed on every way out.
class Handle
{
public:
    explicit Handle(HANDLE Value = INVALID_HANDLE_VALUE)
        : value_(Value)
    { }
    Handle(Handle&& Other) noexcept
        : value_(std::exchange(Other.value_, INVALID_HANDLE_VALUE))
    { }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle& operator=(Handle&&) = delete;
    ~Handle()
    {
        if (Valid())
            CloseHandle(value_);
    }
    bool Valid() const { return value_ != INVALID_HANDLE_VALUE && value_ != nullptr; }
    HANDLE Get() const { return value_; }

private:
    HANDLE value_;
};

// Memory the security functions hand out, freed with LocalFree.
struct LocalMemory
{
    void* Pointer = nullptr;
    ~LocalMemory()
    {
        if (Pointer)
            LocalFree(Pointer);
    }
};

// Opens what is at Name to look at it: its attributes and owner, not its content, so that a
// file another program holds open still answers. A folder opens too. Without FollowLink a
// link is opened itself rather than what it points to.
Handle OpenToLook(const std::wstring& Name, bool FollowLink, DWORD Access)
{
    const DWORD flags
        = FILE_FLAG_BACKUP_SEMANTICS | (FollowLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return Handle(
        CreateFileW(Name.c_str(), Access, ShareAll, nullptr, OPEN_EXISTING, flags, nullptr));
}

bool IsMissingError(DWORD Error)
{
    return Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND
        || Error == ERROR_INVALID_NAME || Error == ERROR_BAD_NETPATH || Error == ERROR_BAD_NET_NAME
        || Error == CantResolveFileName;
}

// Whether the open name is a symbolic link or a junction. Other reparse points (a cloud
// file's placeholder, a deduplicated file) are the file itself and count as files.
bool IsLinkHandle(HANDLE File)
{
    FILE_ATTRIBUTE_TAG_INFO tag {};
    if (!GetFileInformationByHandleEx(File, FileAttributeTagInfo, &tag, sizeof tag))
        return false;
    return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        && (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK
            || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

// The user the process runs as, and the owner it gives the files it makes: for an elevated
// administrator that is the Administrators group, whose files are then as much the user's.
struct ProcessUser
{
    std::vector<BYTE> User, DefaultOwner;

    ProcessUser()
    {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
            return;
        const Handle owned(token);
        User = Query(token, TokenUser);
        DefaultOwner = Query(token, TokenOwner);
    }

    static std::vector<BYTE> Query(HANDLE Token, TOKEN_INFORMATION_CLASS Class)
    {
        DWORD size = 0;
        GetTokenInformation(Token, Class, nullptr, 0, &size);
        std::vector<BYTE> buffer(size);
        if (size == 0 || !GetTokenInformation(Token, Class, buffer.data(), size, &size))
            return {};
        // TOKEN_USER and TOKEN_OWNER both start with the SID's pointer.
        PSID sid = Class == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                                      : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
        const auto* begin = static_cast<const BYTE*>(sid);
        return std::vector<BYTE>(begin, begin + GetLengthSid(sid));
    }

    bool Owns(PSID Owner) const
    {
        const auto same = [&](const std::vector<BYTE>& Sid) {
            return !Sid.empty() && EqualSid(const_cast<BYTE*>(Sid.data()), Owner);
        };
        return same(User) || same(DefaultOwner);
    }
};

const ProcessUser& Us()
{
    static const ProcessUser user;
    return user;
}

// An account's name as a message shows it: "anna", "Администраторы"; the SID's text when the
// account is unknown here (a user of another machine or a deleted one).
std::string AccountName(PSID Sid)
{
    wchar_t name[256] {}, domain[256] {};
    DWORD nameSize = 256, domainSize = 256;
    SID_NAME_USE use {};
    if (LookupAccountSidW(nullptr, Sid, name, &nameSize, domain, &domainSize, &use))
        return ToUtf8(name);
    LocalMemory text;
    wchar_t* sidText = nullptr;
    if (!ConvertSidToStringSidW(Sid, &sidText))
        return "?";
    text.Pointer = sidText;
    return ToUtf8(sidText);
}

void DescribeOwner(HANDLE File, FileInfo& Info)
{
    PSID owner = nullptr;
    LocalMemory descriptor;
    if (GetSecurityInfo(File, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
            nullptr, &descriptor.Pointer)
            != ERROR_SUCCESS
        || !owner) {
        // The owner may always read it: a file that will not say is someone else's.
        Info.OwnedByUser = false;
        return;
    }
    Info.OwnedByUser = Us().Owns(owner);
    Info.Owner = Info.OwnedByUser ? std::string() : AccountName(owner);
}

// Nanoseconds since 1970 from a count of 100 ns since 1601, which would overflow as nanoseconds.
std::int64_t Nanoseconds(LARGE_INTEGER Time)
{
    constexpr std::int64_t From1601To1970 = 116444736000000000;
    return (Time.QuadPart - From1601To1970) * 100;
}

// What the open File is and what identifies it. Opened without READ_CONTROL, the owner is
// left as not the user's.
bool Describe(HANDLE File, FileInfo& Info, bool WithOwner)
{
    if (GetFileType(File) != FILE_TYPE_DISK) {
        Info.Type = FileInfo::Kind::Other;
        return true;
    }
    BY_HANDLE_FILE_INFORMATION by {};
    if (!GetFileInformationByHandle(File, &by))
        return false;
    Info.Type = (by.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileInfo::Kind::Folder
                                                                 : FileInfo::Kind::File;
    Info.ReadOnly = (by.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    Info.Size = (std::uint64_t { by.nFileSizeHigh } << 32) | by.nFileSizeLow;
    Info.Device = by.dwVolumeSerialNumber;
    Info.Id = (std::uint64_t { by.nFileIndexHigh } << 32) | by.nFileIndexLow;
    // The change time moves with every write and every change of attributes or owner; a file
    // system without one (FAT) gives 0, and then the last write stands for it.
    FILE_BASIC_INFO basic {};
    LARGE_INTEGER changed {};
    if (GetFileInformationByHandleEx(File, FileBasicInfo, &basic, sizeof basic))
        changed = basic.ChangeTime.QuadPart != 0 ? basic.ChangeTime : basic.LastWriteTime;
    else
        changed.QuadPart = (std::int64_t { by.ftLastWriteTime.dwHighDateTime } << 32)
            | by.ftLastWriteTime.dwLowDateTime;
    Info.ChangeTime = Nanoseconds(changed);
    if (WithOwner)
        DescribeOwner(File, Info);
    else
        Info.OwnedByUser = false;
    return true;
}

// What is at Name when it cannot be opened even to look: there, or not.
FileInfo LookUnopened(const std::wstring& Name, DWORD Error)
{
    FileInfo info;
    if (IsMissingError(Error))
        return info;
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (!GetFileAttributesExW(Name.c_str(), GetFileExInfoStandard, &data))
        return info;
    info.Type = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileInfo::Kind::Folder
                                                                   : FileInfo::Kind::File;
    info.IsLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    info.ReadOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    info.Size = (std::uint64_t { data.nFileSizeHigh } << 32) | data.nFileSizeLow;
    // Held open by a program that shares it with nobody, it says nothing of its owner; any
    // other refusal to look is one its owner would not meet.
    info.OwnedByUser = Error == ERROR_SHARING_VIOLATION;
    return info;
}

constexpr DWORD LookAccess = FILE_READ_ATTRIBUTES | READ_CONTROL;

// Whether the name itself is a link, asked of the name and not of what it points to.
bool NameIsLink(const std::wstring& Name)
{
    const Handle self = OpenToLook(Name, false, FILE_READ_ATTRIBUTES);
    return self.Valid() && IsLinkHandle(self.Get());
}

// The full path of the file an open handle stands for, links resolved: what a link's target
// is replaced as.
std::wstring FinalPath(HANDLE File)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(
            File, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

std::wstring FullPath(const std::wstring& Name)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length
            = GetFullPathNameW(Name.c_str(), static_cast<DWORD>(path.size()), path.data(), nullptr);
        if (length == 0)
            return Name;
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

// What of the file replaced its replacement keeps: its access list and its attributes. The
// temporary file is made with a copy of the access list, protected from what the folder passes
// on to new files, so it is readable by nobody the file replaced was not readable by; once it
// has taken the file's place, a list that inherited from the folder inherits again.
struct KeptFromFile
{
    LocalMemory Original;
    PACL Dacl = nullptr;
    bool Inherits = false;
    DWORD Attributes = FILE_ATTRIBUTE_NORMAL;
    SECURITY_DESCRIPTOR Descriptor {};
    SECURITY_ATTRIBUTES Security { sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE };

    explicit KeptFromFile(HANDLE File)
    {
        BY_HANDLE_FILE_INFORMATION by {};
        constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
            | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if (GetFileInformationByHandle(File, &by) && (by.dwFileAttributes & Kept))
            Attributes = by.dwFileAttributes & Kept;
        if (GetSecurityInfo(File, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                &Dacl, nullptr, &Original.Pointer)
            != ERROR_SUCCESS)
            return;
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        Inherits = GetSecurityDescriptorControl(Original.Pointer, &control, &revision)
            && !(control & SE_DACL_PROTECTED);
        if (!InitializeSecurityDescriptor(&Descriptor, SECURITY_DESCRIPTOR_REVISION)
            || !SetSecurityDescriptorDacl(&Descriptor, TRUE, Dacl, FALSE)
            || !SetSecurityDescriptorControl(&Descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
            return;
        Security.lpSecurityDescriptor = &Descriptor;
    }

    SECURITY_ATTRIBUTES* ForTemporary()
    {
        return Security.lpSecurityDescriptor ? &Security : nullptr;
    }

    // After the replacement: the list's own entries stay, the folder's are inherited anew.
    void Restore(const std::wstring& Name) const
    {
        if (Security.lpSecurityDescriptor && Inherits)
            SetNamedSecurityInfoW(const_cast<wchar_t*>(Name.c_str()), SE_FILE_OBJECT,
                DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                Dacl, nullptr);
    }
};

bool WriteAll(HANDLE File, std::string_view Bytes)
{
    while (!Bytes.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(Bytes.size(), 1u << 30));
        DWORD done = 0;
        if (!WriteFile(File, Bytes.data(), piece, &done, nullptr) || done == 0)
            return false;
        Bytes.remove_prefix(done);
    }
    return true;
}

FileFailure Failed(DWORD Error = GetLastError())
{
    return FailureOf(Error);
}

// The identity a replacement was decided on, compared with what is at the name now.
FileFailure CheckUnchanged(const FileInfo& Now, const FileInfo& Expected)
{
    using Kind = FileInfo::Kind;
    if (Now.Type == Kind::DanglingLink)
        return { FileError::Link, 0 };
    if (Expected.Type == Kind::Missing) {
        if (Now.Type != Kind::Missing || Now.IsLink)
            return { FileError::Changed, 0 };
    } else if (Now.IsLink != Expected.IsLink || !Now.SameFileAs(Expected)) {
        return { FileError::Changed, 0 };
    }
    if (Now.Type == Kind::Folder)
        return { FileError::IsAFolder, ERROR_DIRECTORY };
    if (Now.Type == Kind::Other)
        return { FileError::NotAFile, 0 };
    return {};
}

// Held while the mutex is owned. A mutex belongs to the thread that waited for it: the lock is
// released by the thread that took it.
class MutexLock final : public core::FileLock
{
public:
    explicit MutexLock(Handle Mutex)
        : mutex_(std::move(Mutex))
    { }
    ~MutexLock() override { ReleaseMutex(mutex_.Get()); }

private:
    Handle mutex_;
};

// FNV-1a over the path's UTF-16 units: a short, fixed-length name for any length of path.
std::uint64_t HashOf(std::wstring_view Text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t unit : Text) {
        for (const unsigned byte : { unsigned(unit) & 0xFFu, unsigned(unit) >> 8 }) {
            hash ^= byte;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

// Writes Bytes to a new file Temporary, flushed to the disk, with Access (or what the folder
// gives new files). On failure nothing stays at that name.
FileFailure WriteTemporary(const std::wstring& Temporary, std::string_view Bytes,
    SECURITY_ATTRIBUTES* Access, DWORD Attributes)
{
    DWORD error = ERROR_SUCCESS;
    {
        const Handle file(CreateFileW(
            Temporary.c_str(), GENERIC_WRITE, 0, Access, CREATE_NEW, Attributes, nullptr));
        if (!file.Valid())
            return Failed();
        if (!WriteAll(file.Get(), Bytes) || !FlushFileBuffers(file.Get()))
            error = GetLastError();
    }
    // Removed once closed: Windows removes an open file only at its last close.
    if (error != ERROR_SUCCESS) {
        DeleteFileW(Temporary.c_str());
        return Failed(error);
    }
    return {};
}

// Renames Temporary over Target (or to it, when nothing was there). A file that another
// program has open, even sharing it, cannot be renamed over: the window's redraw in another
// program, a virus scanner or an indexer holds it for a moment, so the rename is tried again
// for about a second before the refusal counts. GetLastError() tells why it failed.
bool RenameOver(const std::wstring& Temporary, const std::wstring& Target, bool Replacing)
{
    constexpr int Tries = 40;
    constexpr DWORD PauseMs = 25;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(Temporary.c_str(), Target.c_str(),
                MOVEFILE_WRITE_THROUGH | (Replacing ? MOVEFILE_REPLACE_EXISTING : 0)))
            return true;
        const DWORD error = GetLastError();
        if (attempt == Tries || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION))
            return false;
        Sleep(PauseMs);
        SetLastError(error);
    }
}

} // namespace

std::wstring ToWide(std::string_view Text)
{
    if (Text.empty())
        return {};
    const int size = static_cast<int>(Text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, Text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), size, wide.data(), length);
    return wide;
}

std::string ToUtf8(std::wstring_view Text)
{
    if (Text.empty())
        return {};
    const int size = static_cast<int>(Text.size());
    const int length
        = WideCharToMultiByte(CP_UTF8, 0, Text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

FileFailure FailureOf(unsigned long Error)
{
    const auto code = static_cast<std::int64_t>(Error);
    switch (Error) {
    case ERROR_SUCCESS:
        return {};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return { FileError::Missing, code };
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_INVALID_OWNER:
        return { FileError::Denied, code };
    case ERROR_WRITE_PROTECT:
        return { FileError::ReadOnlyDisk, code };
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return { FileError::NoSpace, code };
    case DiskQuotaExceeded:
        return { FileError::Quota, code };
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_SECTOR_NOT_FOUND:
        return { FileError::IO, code };
    case ERROR_DIRECTORY:
        return { FileError::NotAFolder, code };
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return { FileError::NameTooLong, code };
    case ERROR_PIPE_BUSY: // a pipe stands at the name, held by another program
        return { FileError::NotAFile, code };
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return { FileError::Busy, code };
    case CantResolveFileName:
    case ERROR_CANT_ACCESS_FILE:
        return { FileError::Link, code };
    case WAIT_TIMEOUT:
        return { FileError::TimedOut, code };
    default:
        return { FileError::Other, code };
    }
}

namespace {

std::wstring Environment(const wchar_t* Name)
{
    std::wstring value(32767, L'\0');
    value.resize(GetEnvironmentVariableW(Name, value.data(), static_cast<DWORD>(value.size())));
    return value;
}

// Dalvorin\reddates.ini in the folder an environment variable names, when it names one by an
// absolute path ("C:\...", "\\server\share\...").
std::string MarksFileIn(const wchar_t* Variable)
{
    std::wstring folder = Environment(Variable);
    const bool absolute
        = (folder.size() >= 3 && folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/'))
        || (folder.size() >= 2 && folder[0] == L'\\' && folder[1] == L'\\');
    if (!absolute)
        return {};
    if (folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    return ToUtf8(folder) + "Dalvorin\\reddates.ini";
}

} // namespace

core::MarksPlaces Win32MarksPlaces(const std::string& ProgramDir)
{
    core::MarksPlaces places;
    if (!ProgramDir.empty())
        places.BesideProgram = ProgramDir
            + (ProgramDir.back() == '\\' || ProgramDir.back() == '/' ? "" : "\\") + "reddates.ini";
    if (std::string system = MarksFileIn(L"PROGRAMDATA"); !system.empty())
        places.System.push_back(std::move(system));
    places.User = MarksFileIn(L"APPDATA");
    return places;
}

std::string RunningProgramDir()
{
    std::wstring program(MAX_PATH, L'\0');
    DWORD length = 0;
    while (
        (length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())))
        == program.size())
        program.resize(program.size() * 2);
    if (length == 0)
        return {};
    program.resize(length);
    const std::size_t slash = program.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::string() : ToUtf8(program.substr(0, slash));
}

std::string TemporaryNameOf(const std::string& Name)
{
    return Name + ".tmp";
}

FileInfo Win32Files::Look(const std::string& Name)
{
    const std::wstring name = ToWide(Name);
    const Handle self = OpenToLook(name, false, LookAccess);
    if (!self.Valid())
        return LookUnopened(name, GetLastError());
    FileInfo info;
    if (!IsLinkHandle(self.Get())) {
        if (!Describe(self.Get(), info, true))
            return LookUnopened(name, GetLastError());
        return info;
    }
    const Handle target = OpenToLook(name, true, LookAccess);
    if (!target.Valid()) {
        const DWORD error = GetLastError();
        info = LookUnopened(name, error);
        info.IsLink = true;
        if (IsMissingError(error))
            info.Type = FileInfo::Kind::DanglingLink;
        return info;
    }
    Describe(target.Get(), info, true);
    info.IsLink = true;
    return info;
}

core::FileSystem::ReadResult Win32Files::Read(const std::string& Name, std::size_t Limit)
{
    ReadResult result;
    const std::wstring name = ToWide(Name);
    const bool isLink = NameIsLink(name);
    // Shared with every other program, writers too: the marks file may be open in an editor.
    const Handle file(CreateFileW(name.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        result.Failure = Failed(error);
        result.Info = LookUnopened(name, error);
        result.Info.IsLink = isLink || result.Info.IsLink;
        if (isLink && IsMissingError(error))
            result.Info.Type = FileInfo::Kind::DanglingLink;
        return result;
    }
    // A pipe or a device is refused before the first read, which could wait for ever.
    if (!Describe(file.Get(), result.Info, true)) {
        result.Failure = Failed();
        return result;
    }
    result.Info.IsLink = isLink;
    if (result.Info.Type == FileInfo::Kind::Other) {
        result.Failure = { FileError::NotAFile, 0 };
        return result;
    }
    if (result.Info.Type == FileInfo::Kind::Folder) {
        result.Failure = { FileError::IsAFolder, ERROR_DIRECTORY };
        return result;
    }
    if (result.Info.Size > Limit) {
        result.Failure = { FileError::TooBig, 0 };
        return result;
    }
    // Read to the end, which may have moved since the size was taken, and at most one byte
    // past the limit to tell a file that grew beyond it.
    std::string bytes(std::min<std::uint64_t>(result.Info.Size, Limit) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > Limit) {
                result.Failure = { FileError::TooBig, 0 };
                return result;
            }
            bytes.resize(std::min(bytes.size() * 2, Limit + 1));
        }
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file.Get(), bytes.data() + done, want, &got, nullptr)) {
            result.Failure = Failed();
            return result;
        }
        if (got == 0)
            break;
        done += got;
    }
    bytes.resize(done);
    result.Bytes = std::move(bytes);
    return result;
}

core::FileFailure Win32Files::Replace(
    const std::string& Name, std::string_view Bytes, const FileInfo& Expected)
{
    const std::wstring name = ToWide(Name);
    const FileInfo before = Look(Name);
    if (const FileFailure changed = CheckUnchanged(before, Expected))
        return changed;

    // A link's target is what is replaced, under its own full name, so the link stays a link.
    const bool exists = before.Type == FileInfo::Kind::File;
    std::wstring target = FullPath(name);
    std::optional<KeptFromFile> kept;
    if (exists) {
        const Handle current(CreateFileW(name.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
            ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!current.Valid())
            return Failed();
        if (before.IsLink) {
            target = FinalPath(current.Get());
            if (target.empty())
                return Failed();
        }
        kept.emplace(current.Get());
        // The read-only attribute says the file must not be replaced, which a rename over it
        // would do all the same on some file systems.
        BY_HANDLE_FILE_INFORMATION by {};
        if (GetFileInformationByHandle(current.Get(), &by)
            && (by.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
            return { FileError::Denied, ERROR_ACCESS_DENIED };
    }
    const std::wstring temporary = target + L".tmp";

    // The temporary file has one name, so a write killed midway leaves one file, which this
    // removes first: the new one is made anew, never opened through whatever was left or
    // planted at that name (a link there is removed, not followed).
    if (!DeleteFileW(temporary.c_str()) && !IsMissingError(GetLastError())
        && GetLastError() != ERROR_ACCESS_DENIED)
        return Failed();
    if (const FileFailure written = WriteTemporary(temporary, Bytes,
            kept ? kept->ForTemporary() : nullptr, kept ? kept->Attributes : FILE_ATTRIBUTE_NORMAL))
        return written;

    // Writing may have taken a while: what is there is looked at again just before the swap,
    // which is one rename. A new file does not replace one made there since.
    FileFailure result = CheckUnchanged(Look(Name), Expected);
    if (!result && !RenameOver(temporary, target, exists)) {
        const DWORD error = GetLastError();
        result = !exists && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            ? FileFailure { FileError::Changed, static_cast<std::int64_t>(error) }
            : Failed(error);
    }
    if (result)
        DeleteFileW(temporary.c_str());
    else if (kept)
        kept->Restore(target);
    return result;
}

core::FileFailure Win32Files::MakeFolders(const std::string& Folder)
{
    const std::wstring folder = ToWide(Folder);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return attributes & FILE_ATTRIBUTE_DIRECTORY
            ? FileFailure {}
            : FileFailure { FileError::NotAFolder, ERROR_ALREADY_EXISTS };
    // Only what is missing is made, from the deepest folder that is there: a share's root or a
    // drive may not be asked to make itself.
    const std::size_t slash = Folder.find_last_of("\\/");
    if (slash != std::string::npos && slash > 0)
        if (const FileFailure above = MakeFolders(Folder.substr(0, slash)))
            return above;
    if (!CreateDirectoryW(folder.c_str(), nullptr)) {
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS)
            return Failed(error);
        // Made meanwhile by another program, or a file made there.
        if (!(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY))
            return { FileError::NotAFolder, ERROR_ALREADY_EXISTS };
    }
    return {};
}

bool Win32Files::MayReplace(const std::string& Name)
{
    // Asked by making a file there, which tells what an access check would not (a read-only
    // disk, a share's own rules). Its name is this process's own, so that it meets no other
    // program's file, and it is removed at its close, by the system should this be killed.
    const std::wstring probe
        = ToWide(Name) + L"." + std::to_wstring(GetCurrentProcessId()) + L".probe";
    const Handle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return file.Valid();
}

core::FileSystem::LockResult Win32Files::TakeLock(const std::string& Name, int TimeoutMs)
{
    // The lock is a named mutex, not a lock on a file: nothing is created on disk, a lock file
    // could not be made beside a file in a folder the user may not write (a system file's
    // layer), and the system releases the mutex of a program that dies (WAIT_ABANDONED, which
    // counts as had: a write is whole or not done, so the file is sound). Its name comes from
    // the file's full path, lower-cased as Windows compares names, so every program that names
    // the same file meets the same mutex; in the Global namespace, with access for everyone,
    // so that every user's programs meet it (an elevated administrator's too).
    std::wstring path = FullPath(ToWide(Name));
    std::replace(path.begin(), path.end(), L'/', L'\\');
    if (!path.empty()) {
        std::wstring lower(path.size(), L'\0');
        if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, path.c_str(),
                static_cast<int>(path.size()), lower.data(), static_cast<int>(lower.size()),
                nullptr, nullptr, 0)
            > 0)
            path = std::move(lower);
    }
    wchar_t hash[17] {};
    swprintf(hash, 17, L"%016llx", static_cast<unsigned long long>(HashOf(path)));
    const std::wstring mutexName = std::wstring(L"Global\\Dalvorin-marks-") + hash;

    LockResult result;
    LocalMemory descriptor;
    // SYNCHRONIZE and MUTEX_MODIFY_STATE for everyone: what waiting and releasing need.
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:(A;;0x00100001;;;WD)", SDDL_REVISION_1, &descriptor.Pointer, nullptr)) {
        result.Failure = Failed();
        return result;
    }
    SECURITY_ATTRIBUTES attributes { sizeof attributes, descriptor.Pointer, FALSE };
    Handle mutex(
        CreateMutexExW(&attributes, mutexName.c_str(), 0, SYNCHRONIZE | MUTEX_MODIFY_STATE));
    if (!mutex.Valid()) {
        result.Failure = Failed();
        return result;
    }
    switch (WaitForSingleObject(mutex.Get(), static_cast<DWORD>(std::max(TimeoutMs, 0)))) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
        result.Lock = std::make_unique<MutexLock>(std::move(mutex));
        break;
    case WAIT_TIMEOUT:
        result.Failure = { FileError::TimedOut, WAIT_TIMEOUT };
        break;
    default:
        result.Failure = Failed();
        break;
    }
    return result;
}

std::string Win32Files::FolderOf(const std::string& Name)
{
    const std::size_t slash = Name.find_last_of("\\/");
    if (slash == std::string::npos)
        return ".";
    // A drive's root keeps its separator: "C:" alone is the drive's current folder.
    if (slash == 2 && Name[1] == ':')
        return Name.substr(0, 3);
    return Name.substr(0, slash == 0 ? 1 : slash);
}

} // namespace files
