// The few things the core asks of the operating system to read and write the user's files (the
// marks files and the export). The core decides which file, when and what to write and words
// every message; an implementation only does the call and tells what happened, in the terms
// below. One implementation per platform (files/PosixFiles, files/Win32Files), and a fake for
// the core's tests that can produce every failure (tests/core/FakeFileSystem.h).
//
// Names are UTF-8 paths, absolute, with the platform's separators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace core {

// Why a call failed, in the terms a message needs; Code keeps the system's own number (errno,
// GetLastError()) for "системная ошибка N" when the cause has no words of its own.
enum class FileError : std::uint8_t {
    None,
    Missing, // nothing of that name (or a folder above it is missing)
    Denied, // no right to read, write or make a file there
    ReadOnlyDisk, // the file system is mounted read-only
    NoSpace, // the disk is full
    Quota, // the user's disk quota is used up
    IO, // an input/output error
    NotAFolder, // a file stands where a folder of the path should be
    IsAFolder, // a folder stands where the file goes
    NotAFile, // a pipe, a device, a socket stands where the file goes
    NameTooLong,
    Busy, // another program holds the file open in a way that forbids this (Windows)
    Changed, // the file is no longer the one the caller looked at (a race; see Replace)
    Link, // a link that may not be followed here
    TooBig, // more bytes than the caller reads
    TimedOut, // a lock not had in the time given
    Other,
};

struct FileFailure
{
    FileError What = FileError::None;
    std::int64_t Code = 0;
    explicit operator bool() const { return What != FileError::None; }
};

// What is found at a name, links followed, and what identifies the file there: a change of any
// of these between two looks means another program replaced or wrote it.
struct FileInfo
{
    enum class Kind : std::uint8_t {
        Missing, // nothing there
        DanglingLink, // a link whose target does not exist (or a loop of links)
        File, // a regular file
        Folder,
        Other, // a pipe, a device, a socket
    };
    Kind Type = Kind::Missing;
    bool IsLink = false; // the name itself is a symbolic link (a reparse point on Windows)
    bool OwnedByUser = true; // the file (a link's target) belongs to the user running us
    std::string Owner; // the owner's name when it is another user's ("root", "anna"), else empty
    // Nobody may write it (no write permission bit; the read-only attribute on Windows): a file
    // so marked is never replaced, although a rename would let root or the folder's owner do it.
    bool ReadOnly = false;
    std::uint64_t Size = 0;
    std::int64_t ChangeTime = 0; // nanoseconds; the status-change time where there is one
    std::uint64_t Device = 0, Id = 0; // st_dev/st_ino; volume serial/file index on Windows

    // The same file with the same content, as far as the system tells.
    bool SameFileAs(const FileInfo& other) const
    {
        return Type == other.Type && Device == other.Device && Id == other.Id
            && Size == other.Size && ChangeTime == other.ChangeTime;
    }
};

// Held while alive; released when destroyed (and by the system when the process dies).
class FileLock
{
public:
    virtual ~FileLock() = default;
};

class FileSystem
{
public:
    virtual ~FileSystem() = default;

    // What is at Name, links followed (IsLink says whether Name is one).
    virtual FileInfo Look(const std::string& Name) = 0;

    struct ReadResult
    {
        FileInfo Info; // of the file whose bytes these are (taken from the open file)
        std::string Bytes; // empty unless Failure is None
        FileFailure Failure; // Missing, Denied, NotAFile, IsAFolder, TooBig, IO, ...
    };
    // The whole content of the regular file at Name (links followed), read without blocking on
    // a pipe or device put there. More than Limit bytes: Failure TooBig, no bytes.
    virtual ReadResult Read(const std::string& Name, std::size_t Limit) = 0;

    // Replaces the file at Name whole with Bytes, so that a kill at any moment leaves the old
    // bytes or the new, never a mix: written to a temporary file in the folder of the file
    // replaced, flushed, then renamed over it. Never written in place: a folder that refuses the
    // temporary file fails the call (Denied). Expected is what the caller looked at (Look or
    // Read) and decided on: when Name is a link, the link's target is replaced and the link
    // stays a link; when what is there now is not the same file (another file, a link planted
    // since, a file where Missing was seen), nothing is written and Failure is Changed. The new
    // file keeps the permissions of the file replaced (a new one: 0666 less the umask on POSIX),
    // and the temporary file is never readable by more people than the file replaced. The
    // temporary file has a fixed name beside the file (Name + ".tmp" style), so that a write
    // killed midway leaves at most one, which the next write reuses or removes.
    virtual FileFailure Replace(
        const std::string& Name, std::string_view Bytes, const FileInfo& Expected)
        = 0;

    // Makes Folder and every missing folder above it; success when it is there already.
    virtual FileFailure MakeFolders(const std::string& Folder) = 0;

    // Whether the user may make a new file in the folder that holds Name (and so replace Name
    // through a temporary file there). Asked of the file beside the program: one that may be
    // replaced makes the folder a portable one.
    virtual bool MayReplace(const std::string& Name) = 0;

    // An exclusive advisory lock for the marks file Name, shared by every Dalvorin program of
    // every user on this machine, waited for up to TimeoutMs milliseconds; nothing on failure
    // (Failure TimedOut, or why it could not be taken). Creates nothing beside Name that stays.
    struct LockResult
    {
        std::unique_ptr<FileLock> Lock;
        FileFailure Failure;
    };
    virtual LockResult TakeLock(const std::string& Name, int TimeoutMs) = 0;

    // The folder of Name and the file name in it.
    virtual std::string FolderOf(const std::string& Name) = 0;
};

} // namespace core
