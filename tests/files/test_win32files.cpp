// The Windows file layer on a real file system (NTFS on Windows, the Linux one under Wine):
// each call in a sandbox folder of its own, with the faults a user's machine has that can be
// made here (a file held open, a read-only file, a leftover temporary file, a pipe in the
// file's place, a lock held by another thread or left by one that died).
#include "Win32Files.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

using core::FileError;
using Kind = core::FileInfo::Kind;

std::wstring Environment(const wchar_t* Name)
{
    std::wstring value(32768, L'\0');
    value.resize(GetEnvironmentVariableW(Name, value.data(), static_cast<DWORD>(value.size())));
    return value;
}

// A folder of its own for each test, in the user's temporary folder, removed after it; its
// name has Cyrillic letters so that every call shows it keeps a name's UTF-8 whole.
class Win32FilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
        folder_ = files::ToUtf8(Environment(L"TEMP")) + "\\dalvorin-файлы-"
            + std::to_string(GetCurrentProcessId()) + "-" + test.name();
        ASSERT_FALSE(files_.MakeFolders(folder_));
    }

    void TearDown() override { Remove(folder_); }

    static void Remove(const std::string& Name)
    {
        const std::wstring name = files::ToWide(Name);
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY)
            && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            WIN32_FIND_DATAW found {};
            const HANDLE search = FindFirstFileW((name + L"\\*").c_str(), &found);
            if (search != INVALID_HANDLE_VALUE) {
                do {
                    const std::wstring_view entry = found.cFileName;
                    if (entry != L"." && entry != L"..")
                        Remove(Name + "\\" + files::ToUtf8(entry));
                } while (FindNextFileW(search, &found));
                FindClose(search);
            }
            RemoveDirectoryW(name.c_str());
        } else {
            SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileW(name.c_str()))
                RemoveDirectoryW(name.c_str());
        }
    }

    std::string Path(const std::string& Name) const { return folder_ + "\\" + Name; }

    static void Put(const std::string& Name, const std::string& Bytes)
    {
        const HANDLE file = CreateFileW(files::ToWide(Name).c_str(), GENERIC_WRITE, 0, nullptr,
            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD done = 0;
        WriteFile(file, Bytes.data(), static_cast<DWORD>(Bytes.size()), &done, nullptr);
        CloseHandle(file);
    }

    static bool Exists(const std::string& Name)
    {
        return GetFileAttributesW(files::ToWide(Name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // The names in the sandbox folder, sorted, joined by "|".
    std::string Listing() const
    {
        std::string names;
        WIN32_FIND_DATAW found {};
        const HANDLE search = FindFirstFileW((files::ToWide(folder_) + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        std::vector<std::string> all;
        do {
            const std::wstring_view entry = found.cFileName;
            if (entry != L"." && entry != L"..")
                all.push_back(files::ToUtf8(entry));
        } while (FindNextFileW(search, &found));
        FindClose(search);
        std::sort(all.begin(), all.end());
        for (const std::string& name : all)
            names += (names.empty() ? "" : "|") + name;
        return names;
    }

    std::string ReadBytes(const std::string& Name)
    {
        const auto read = files_.Read(Name, 1 << 20);
        EXPECT_FALSE(read.Failure) << Name;
        return read.Bytes;
    }

    files::Win32Files files_;
    std::string folder_;
};

TEST_F(Win32FilesTest, LooksAtWhatIsThere)
{
    const std::string file = Path("reddates.ini");
    Put(file, "[Март]\r\nRedDates=7\r\n");
    const core::FileInfo info = files_.Look(file);
    EXPECT_EQ(info.Type, Kind::File);
    EXPECT_FALSE(info.IsLink);
    EXPECT_EQ(info.Size, 24u);
    EXPECT_TRUE(info.OwnedByUser) << "owner " << info.Owner;
    EXPECT_TRUE(info.Owner.empty());
    EXPECT_FALSE(info.ReadOnly);
    EXPECT_NE(info.Id, 0u);
    EXPECT_TRUE(info.SameFileAs(files_.Look(file))) << "two looks at an unchanged file agree";

    EXPECT_EQ(files_.Look(folder_).Type, Kind::Folder);
    EXPECT_EQ(files_.Look(Path("нет.ini")).Type, Kind::Missing);
    EXPECT_EQ(files_.Look(Path("нет\\reddates.ini")).Type, Kind::Missing)
        << "a missing folder above";
}

TEST_F(Win32FilesTest, ReadsAWholeFileUpToTheLimit)
{
    const std::string file = Path("reddates.ini");
    const std::string bytes(100000, 'x');
    Put(file, bytes);
    const auto read = files_.Read(file, bytes.size());
    ASSERT_FALSE(read.Failure);
    EXPECT_EQ(read.Bytes, bytes);
    EXPECT_TRUE(read.Info.SameFileAs(files_.Look(file)))
        << "the read's identity is the file's, as a look gives it";

    const auto tooBig = files_.Read(file, bytes.size() - 1);
    EXPECT_EQ(tooBig.Failure.What, FileError::TooBig);
    EXPECT_TRUE(tooBig.Bytes.empty());

    Put(file, "");
    const auto empty = files_.Read(file, 10);
    EXPECT_FALSE(empty.Failure);
    EXPECT_EQ(empty.Bytes, "");
}

TEST_F(Win32FilesTest, ReadRefusesWhatIsNoFile)
{
    EXPECT_EQ(files_.Read(Path("нет.ini"), 10).Failure.What, FileError::Missing);
    EXPECT_EQ(files_.Read(folder_, 10).Failure.What, FileError::IsAFolder);

    // A pipe whose server never writes: read, it would wait for ever.
    const std::wstring pipeName
        = L"\\\\.\\pipe\\dalvorin-test-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX,
        PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    const auto read = files_.Read(files::ToUtf8(pipeName), 10);
    EXPECT_EQ(read.Failure.What, FileError::NotAFile) << read.Failure.Code;
    CloseHandle(pipe);
    EXPECT_EQ(files_.Read("\\\\.\\NUL", 10).Failure.What, FileError::NotAFile);
}

TEST_F(Win32FilesTest, ReplacesAFileWholeAndLeavesNothingBeside)
{
    const std::string file = Path("reddates.ini");
    // A new file where nothing was looked at.
    ASSERT_FALSE(files_.Replace(file, "первый", files_.Look(file)));
    EXPECT_EQ(ReadBytes(file), "первый");
    const core::FileInfo first = files_.Look(file);
    ASSERT_FALSE(files_.Replace(file, "второй", first));
    EXPECT_EQ(ReadBytes(file), "второй");
    EXPECT_FALSE(files_.Look(file).SameFileAs(first)) << "a replaced file reads as changed";
    EXPECT_EQ(Listing(), "reddates.ini");
}

// A reader that shares the file (the window's redraw in another program, a virus scanner)
// holds it for a moment: the replacement waits for it rather than fail, and the reader reads
// the bytes it opened.
TEST_F(Win32FilesTest, ReplacesAFileAnotherProgramIsReading)
{
    const std::string file = Path("reddates.ini");
    Put(file, "old");
    const HANDLE reader = CreateFileW(files::ToWide(file).c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::string read;
    std::thread reading([&] {
        Sleep(200);
        char bytes[8] {};
        DWORD got = 0;
        ReadFile(reader, bytes, sizeof bytes, &got, nullptr);
        read.assign(bytes, got);
        CloseHandle(reader);
    });
    const core::FileFailure replaced = files_.Replace(file, "new", files_.Look(file));
    reading.join();
    EXPECT_FALSE(replaced) << static_cast<int>(replaced.What) << " " << replaced.Code;
    EXPECT_EQ(read, "old");
    EXPECT_EQ(ReadBytes(file), "new");
}

TEST_F(Win32FilesTest, ReplaceRemovesWhatAKilledWriteLeft)
{
    const std::string file = Path("reddates.ini");
    Put(file, "old");
    Put(files::TemporaryNameOf(file), "half of a killed wri");
    ASSERT_FALSE(files_.Replace(file, "new", files_.Look(file)));
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(Listing(), "reddates.ini");
}

// What another program did between the look and the write: nothing is written.
TEST_F(Win32FilesTest, ReplaceWritesNothingOverAChange)
{
    const std::string file = Path("reddates.ini");
    const core::FileInfo missing = files_.Look(file);
    Put(file, "made by another program");
    EXPECT_EQ(files_.Replace(file, "mine", missing).What, FileError::Changed)
        << "a file made where none was seen";
    EXPECT_EQ(ReadBytes(file), "made by another program");

    const core::FileInfo seen = files_.Look(file);
    Put(file, "changed by another program, longer");
    EXPECT_EQ(files_.Replace(file, "mine", seen).What, FileError::Changed);
    EXPECT_EQ(ReadBytes(file), "changed by another program, longer");

    const core::FileInfo before = files_.Look(file);
    DeleteFileW(files::ToWide(file).c_str());
    EXPECT_EQ(files_.Replace(file, "mine", before).What, FileError::Changed)
        << "a file removed since";
    EXPECT_EQ(Listing(), "");
}

TEST_F(Win32FilesTest, ReplaceKeepsTheFileWhenItCannot)
{
    const std::string file = Path("reddates.ini");
    Put(file, "old");

    // Never in place: where the temporary file cannot be made, the file is not written.
    const std::wstring temporary = files::ToWide(files::TemporaryNameOf(file));
    ASSERT_TRUE(CreateDirectoryW(temporary.c_str(), nullptr));
    EXPECT_TRUE(files_.Replace(file, "new", files_.Look(file)));
    EXPECT_EQ(ReadBytes(file), "old");
    RemoveDirectoryW(temporary.c_str());

    // Held open by a program that lets nobody remove or rename it.
    const HANDLE held = CreateFileW(files::ToWide(file).c_str(), GENERIC_READ, FILE_SHARE_READ,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const core::FileFailure busy = files_.Replace(file, "new", files_.Look(file));
    CloseHandle(held);
    EXPECT_TRUE(busy.What == FileError::Busy || busy.What == FileError::Denied)
        << static_cast<int>(busy.What) << " " << busy.Code;
    EXPECT_EQ(ReadBytes(file), "old");

    // The read-only attribute says the file must not be replaced.
    SetFileAttributesW(files::ToWide(file).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(files_.Look(file).ReadOnly);
    EXPECT_EQ(files_.Replace(file, "new", files_.Look(file)).What, FileError::Denied);
    SetFileAttributesW(files::ToWide(file).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(file), "old");

    EXPECT_EQ(files_.Replace(Path("нет\\reddates.ini"), "new", {}).What, FileError::Missing);
    EXPECT_EQ(Listing(), "reddates.ini");
}

// A symbolic link is written through to its target, and stays a link; a dangling one is not
// followed to make a file. Needs the right to make links (on Windows an administrator's or
// developer mode; Wine may not make them at all).
TEST_F(Win32FilesTest, ReplacesThroughALinkAndNeverCreatesThroughOne)
{
    const std::string target = Path("цель.ini"), link = Path("reddates.ini");
    Put(target, "old");
    if (!CreateSymbolicLinkW(files::ToWide(link).c_str(), files::ToWide(target).c_str(),
            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)
        || !files_.Look(link).IsLink)
        GTEST_SKIP() << "no symbolic link can be made here";
    const core::FileInfo seen = files_.Look(link);
    EXPECT_EQ(seen.Type, Kind::File);
    ASSERT_FALSE(files_.Replace(link, "new", seen));
    EXPECT_TRUE(files_.Look(link).IsLink);
    EXPECT_EQ(ReadBytes(target), "new");

    DeleteFileW(files::ToWide(target).c_str());
    const core::FileInfo dangling = files_.Look(link);
    EXPECT_EQ(dangling.Type, Kind::DanglingLink);
    EXPECT_EQ(files_.Replace(link, "new", dangling).What, FileError::Link);
    EXPECT_FALSE(Exists(target));
}

TEST_F(Win32FilesTest, MakesFolders)
{
    const std::string deep = Path("а\\б\\в");
    ASSERT_FALSE(files_.MakeFolders(deep));
    EXPECT_EQ(files_.Look(deep).Type, Kind::Folder);
    EXPECT_FALSE(files_.MakeFolders(deep)) << "a folder there already";
    Put(Path("файл"), "");
    EXPECT_EQ(files_.MakeFolders(Path("файл\\г")).What, FileError::NotAFolder);
    EXPECT_EQ(files_.MakeFolders(Path("файл")).What, FileError::NotAFolder);
}

TEST_F(Win32FilesTest, MayReplaceAsksTheFolderAndLeavesNothing)
{
    EXPECT_TRUE(files_.MayReplace(Path("reddates.ini")));
    EXPECT_FALSE(files_.MayReplace(Path("нет\\reddates.ini")));
    EXPECT_EQ(Listing(), "");
}

TEST_F(Win32FilesTest, FolderOf)
{
    const std::array<std::pair<std::string, std::string>, 4> rows { {
        { "C:\\Users\\anna\\AppData\\Roaming\\Dalvorin\\reddates.ini",
            "C:\\Users\\anna\\AppData\\Roaming\\Dalvorin" },
        { "C:\\reddates.ini", "C:\\" },
        { "\\\\server\\share\\reddates.ini", "\\\\server\\share" },
        { "D:/Календарь/reddates.ini", "D:/Календарь" },
    } };
    for (const auto& [name, folder] : rows)
        EXPECT_EQ(files_.FolderOf(name), folder) << name;
}

// The lock of one marks file, between two threads as between two programs: the second waits,
// gives up after its time, and has it once the first lets go or dies holding it. Nothing of it
// is on disk.
TEST_F(Win32FilesTest, LockIsHeldUntilReleasedOrItsHolderDies)
{
    const std::string file = Path("reddates.ini");
    auto held = files_.TakeLock(file, 0);
    ASSERT_TRUE(held.Lock) << held.Failure.Code;

    const auto fromOtherThread = [&](const std::string& Name, int TimeoutMs) {
        core::FileSystem::LockResult result;
        std::thread([&] { result = files_.TakeLock(Name, TimeoutMs); }).join();
        return result;
    };
    const DWORD start = GetTickCount();
    const auto waited = fromOtherThread(file, 300);
    EXPECT_FALSE(waited.Lock);
    EXPECT_EQ(waited.Failure.What, FileError::TimedOut);
    EXPECT_GE(GetTickCount() - start, 250u) << "it waited for its time";
    // The same file by another spelling of its name meets the same lock; another file does not.
    EXPECT_FALSE(fromOtherThread(Path("REDDATES.INI"), 0).Lock);
    EXPECT_FALSE(fromOtherThread(folder_ + "/./reddates.ini", 0).Lock);
    EXPECT_TRUE(fromOtherThread(Path("other.ini"), 0).Lock);

    held.Lock.reset();
    EXPECT_TRUE(fromOtherThread(file, 0).Lock);

    // A holder that ends without releasing it: the next taker has it.
    core::FileSystem::LockResult abandoned;
    std::thread([&] { abandoned = files_.TakeLock(file, 0); }).join();
    ASSERT_TRUE(abandoned.Lock);
    EXPECT_TRUE(fromOtherThread(file, 1000).Lock);
    EXPECT_EQ(Listing(), "");
}

} // namespace
