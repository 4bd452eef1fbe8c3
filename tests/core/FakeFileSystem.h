// An in-memory file system for the core's tests of the marks transaction: files, folders,
// links and pipes of this user or another, and every failure a real one can give, set up by
// the test: a full disk, a folder refusing new files, a lock another program holds, another
// program writing between a read and the write, a kill in the middle of a write.
#pragma once

#include "FileSystem.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

class FakeFileSystem : public core::FileSystem
{
public:
    struct Entry
    {
        enum class Kind { File, Link, Pipe } Type = Kind::File;
        std::string Bytes; // a file's
        std::string Target; // a link's
        std::string Owner; // another user's name; empty for the user's own
        bool ReadOnly = false;
        std::uint64_t Id = 0;
        std::int64_t Change = 0;
    };

    // The test's own hand on the files, as another program's.
    void Put(const std::string& name, std::string bytes, std::string owner = {})
    {
        Entry& entry = entries[name];
        entry = Entry { Entry::Kind::File, std::move(bytes), {}, std::move(owner), false, ++lastId_,
            ++clock_ };
        addFolders(FolderOf(name));
    }
    void Link(const std::string& name, const std::string& target)
    {
        entries[name] = Entry { Entry::Kind::Link, {}, target, {}, false, ++lastId_, ++clock_ };
        addFolders(FolderOf(name));
    }
    void Folder(const std::string& name) { addFolders(name); }
    // The bytes at name, links followed; nothing when there is no file.
    std::optional<std::string> Bytes(const std::string& name) const
    {
        const Entry* entry = resolve(name);
        if (!entry || entry->Type != Entry::Kind::File)
            return std::nullopt;
        return entry->Bytes;
    }

    // Faults.
    std::set<std::string> refusingFolders; // no new file may be made there (Denied)
    std::set<std::string> readOnlyFolders; // the user may not replace files there (MayReplace)
    bool mayReplaceSaysYes = false; // MayReplace says yes where Replace then finds it refused
    std::optional<core::FileError> writeFails; // Replace fails so after writing its temporary
    bool lockHeld = false; // another program holds every lock
    std::function<void()>
        onLock; // runs once the lock is taken: what another program did just before
    std::function<void()> beforeReplace; // runs as Replace starts: another program's write

    // What was done.
    int reads = 0;
    int replaces = 0;
    int locksHeldNow = 0;
    int maxLocksHeld = 0;
    std::map<std::string, Entry> entries;
    std::set<std::string> folders { "/" };

    core::FileInfo Look(const std::string& Name) override
    {
        core::FileInfo info;
        const auto found = entries.find(Name);
        if (found == entries.end()) {
            if (folders.contains(Name))
                info.Type = core::FileInfo::Kind::Folder;
            return info;
        }
        info.IsLink = found->second.Type == Entry::Kind::Link;
        const Entry* entry = resolve(Name);
        if (!entry) {
            if (info.IsLink) {
                info.Type = folders.contains(linkEnd(Name)) ? core::FileInfo::Kind::Folder
                                                            : core::FileInfo::Kind::DanglingLink;
            }
            return info;
        }
        info.Type = entry->Type == Entry::Kind::Pipe ? core::FileInfo::Kind::Other
                                                     : core::FileInfo::Kind::File;
        info.OwnedByUser = entry->Owner.empty();
        info.Owner = entry->Owner;
        info.ReadOnly = entry->ReadOnly;
        info.Size = entry->Bytes.size();
        info.ChangeTime = entry->Change;
        info.Id = entry->Id;
        return info;
    }

    ReadResult Read(const std::string& Name, std::size_t Limit) override
    {
        ++reads;
        ReadResult result;
        result.Info = Look(Name);
        const Entry* entry = resolve(Name);
        if (!entry) {
            result.Failure
                = { result.Info.Type == core::FileInfo::Kind::Folder ? core::FileError::IsAFolder
                                                                     : core::FileError::Missing,
                      0 };
            return result;
        }
        if (entry->Type != Entry::Kind::File)
            result.Failure = { core::FileError::NotAFile, 0 };
        else if (entry->Bytes.size() > Limit)
            result.Failure = { core::FileError::TooBig, 0 };
        else
            result.Bytes = entry->Bytes;
        return result;
    }

    core::FileFailure Replace(
        const std::string& Name, std::string_view Bytes, const core::FileInfo& Expected) override
    {
        ++replaces;
        if (beforeReplace)
            std::exchange(beforeReplace, nullptr)();
        const core::FileInfo now = Look(Name);
        if (now.IsLink != Expected.IsLink || now.Type != Expected.Type
            || (now.Type == core::FileInfo::Kind::File && !now.SameFileAs(Expected)))
            return { core::FileError::Changed, 0 };
        if (now.IsLink && now.Type != core::FileInfo::Kind::File)
            return { core::FileError::Link, 0 };
        const std::string name = now.IsLink ? linkEnd(Name) : Name;
        if (!folders.contains(FolderOf(name)))
            return { core::FileError::Missing, 2 };
        if (refusingFolders.contains(FolderOf(name)))
            return { core::FileError::Denied, 13 };
        if (writeFails)
            return { *writeFails, 28 };
        // A rename: a new file in the old one's place, the owner and mode of the old one.
        Entry& entry = entries[name];
        entry.Type = Entry::Kind::File;
        entry.Bytes = Bytes;
        entry.Id = ++lastId_;
        entry.Change = ++clock_;
        return {};
    }

    core::FileFailure MakeFolders(const std::string& Folder) override
    {
        for (std::string above = Folder; above != "/"; above = FolderOf(above)) {
            if (entries.contains(above))
                return { core::FileError::NotAFolder, 20 };
            if (refusingFolders.contains(FolderOf(above)) && !folders.contains(above))
                return { core::FileError::Denied, 13 };
        }
        addFolders(Folder);
        return {};
    }

    bool MayReplace(const std::string& Name) override
    {
        return mayReplaceSaysYes
            || (!readOnlyFolders.contains(FolderOf(Name))
                && !refusingFolders.contains(FolderOf(Name)));
    }

    LockResult TakeLock(const std::string& Name, int /*TimeoutMs*/) override
    {
        LockResult result;
        if (lockHeld || !folders.contains(FolderOf(Name))) {
            result.Failure = { lockHeld ? core::FileError::TimedOut : core::FileError::Missing, 0 };
            return result;
        }
        result.Lock = std::make_unique<Held>(*this);
        if (onLock)
            std::exchange(onLock, nullptr)();
        return result;
    }

    std::string FolderOf(const std::string& Name) override
    {
        const std::size_t slash = Name.rfind('/');
        return slash == 0 || slash == std::string::npos ? "/" : Name.substr(0, slash);
    }

private:
    struct Held : core::FileLock
    {
        explicit Held(FakeFileSystem& fs)
            : fs_(fs)
        {
            fs_.maxLocksHeld = std::max(fs_.maxLocksHeld, ++fs_.locksHeldNow);
        }
        ~Held() override { --fs_.locksHeldNow; }
        FakeFileSystem& fs_;
    };

    std::string linkEnd(std::string name) const
    {
        for (int i = 0; i < 40; ++i) {
            const auto found = entries.find(name);
            if (found == entries.end() || found->second.Type != Entry::Kind::Link)
                return name;
            name = found->second.Target;
        }
        return name;
    }
    const Entry* resolve(const std::string& name) const
    {
        const auto found = entries.find(linkEnd(name));
        if (found == entries.end() || found->second.Type == Entry::Kind::Link)
            return nullptr;
        return &found->second;
    }
    void addFolders(const std::string& folder)
    {
        for (std::string above = folder; above != "/"; above = FolderOf(above))
            folders.insert(above);
    }

    std::uint64_t lastId_ = 0;
    std::int64_t clock_ = 0;
};
