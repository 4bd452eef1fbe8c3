// The POSIX file layer on the real file system, in a folder of the test's own: a replacement
// keeps the file's mode and links, refuses what the caller did not look at, leaves the old or
// the new bytes whenever it is killed, and the folder lock keeps a second program out.
#include "PosixFiles.h"
#include "core/Marks.h"
#include "core/MonthView.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using core::FileError;

// Each test gets a fresh folder from mkdtemp, removed in TearDown. The helpers write, read and
// inspect files with std and POSIX calls of their own, so what they report does not depend on the
// layer under test.
class PosixFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable buffer
        // ending in exactly those six characters, which name.data() gives.
        std::string name = (fs::temp_directory_path() / "dalvorin-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
    }
    // Write permission comes back first because one test leaves the folder at 0555, and remove_all
    // cannot unlink entries from a folder it may not write.
    void TearDown() override
    {
        ::chmod(folder.c_str(), 0700);
        fs::remove_all(folder);
    }
    std::string path(const std::string& name) const { return folder + "/" + name; }
    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // chmod sets the exact mode the tests compare against, whatever the umask made.
    static void put(const std::string& name, const std::string& bytes, mode_t mode = 0644)
    {
        std::ofstream(name, std::ios::binary) << bytes;
        ::chmod(name.c_str(), mode);
    }
    static std::string bytesOf(const std::string& name)
    {
        std::ifstream file(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // lstat rather than stat, so a link reports its own type and S_ISLNK can see that it stayed a
    // link; on failure the zeroed status gives mode 0.
    static mode_t modeOf(const std::string& name)
    {
        struct stat status = {};
        ::lstat(name.c_str(), &status);
        return status.st_mode;
    }
    int leftovers() const
    {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            count += entry.path().filename().string().ends_with(".tmp");
        return count;
    }

    files::PosixFiles files;
    std::string folder;
};

TEST_F(PosixFilesTest, ReplaceKeepsTheModeAndLeavesNoTemporaryFile)
{
    const std::string name = path("reddates.ini");
    put(name, "old", 0600);
    // A FileFailure that tests false means success; the info from Look is what Replace checks the
    // file against.
    ASSERT_FALSE(files.Replace(name, "new", files.Look(name)));
    EXPECT_EQ(bytesOf(name), "new");
    EXPECT_EQ(modeOf(name) & 07777, 0600u);
    EXPECT_EQ(leftovers(), 0);
}

TEST_F(PosixFilesTest, ANewFileGetsTheModeTheUmaskLeaves)
{
    const std::string name = path("May.cal");
    // With umask 022 a new file's 0666 becomes 0644. The old mask is restored before any
    // assertion, so a failing ASSERT cannot leave the process with it.
    const mode_t mask = ::umask(022);
    const core::FileFailure failure = files.Replace(name, "bytes", files.Look(name));
    ::umask(mask);
    ASSERT_FALSE(failure);
    EXPECT_EQ(modeOf(name) & 07777, 0644u);
}

TEST_F(PosixFilesTest, ALinkToTheUsersFileIsWrittenThroughAndStaysALink)
{
    fs::create_directory(path("dots"));
    put(path("dots/reddates.ini"), "old");
    // The target is relative, so it resolves against the link's own folder.
    fs::create_symlink("dots/reddates.ini", path("reddates.ini"));
    const core::FileInfo info = files.Look(path("reddates.ini"));
    EXPECT_TRUE(info.IsLink);
    ASSERT_FALSE(files.Replace(path("reddates.ini"), "new", info));
    EXPECT_TRUE(S_ISLNK(modeOf(path("reddates.ini"))));
    EXPECT_EQ(bytesOf(path("dots/reddates.ini")), "new");
}

TEST_F(PosixFilesTest, ADanglingLinkIsNeverFollowedToMakeAFile)
{
    fs::create_symlink(path("elsewhere.ini"), path("reddates.ini"));
    const core::FileInfo info = files.Look(path("reddates.ini"));
    EXPECT_EQ(info.Type, core::FileInfo::Kind::DanglingLink);
    EXPECT_EQ(files.Replace(path("reddates.ini"), "new", info).What, FileError::Link);
    EXPECT_FALSE(fs::exists(path("elsewhere.ini")));
}

TEST_F(PosixFilesTest, ALinkPlantedAfterTheLookIsNotFollowed)
{
    const std::string name = path("reddates.ini");
    // The info records a missing file, so the link planted afterwards must make Replace refuse
    // with Changed rather than write through to the victim.
    const core::FileInfo missing = files.Look(name);
    put(path("victim"), "keep");
    fs::create_symlink(path("victim"), name);
    EXPECT_EQ(files.Replace(name, "new", missing).What, FileError::Changed);
    EXPECT_EQ(bytesOf(path("victim")), "keep");

    // And a file swapped for another since the look.
    fs::remove(name);
    put(name, "one");
    const core::FileInfo seen = files.Look(name);
    put(path("other"), "two");
    // The name stays the same but now names another file than the one Look saw; its bytes must
    // stay "two".
    fs::rename(path("other"), name);
    EXPECT_EQ(files.Replace(name, "new", seen).What, FileError::Changed);
    EXPECT_EQ(bytesOf(name), "two");
}

TEST_F(PosixFilesTest, AFolderRefusingNewFilesIsNeverWrittenInPlace)
{
    const std::string name = path("reddates.ini");
    put(name, "old", 0644);
    ::chmod(folder.c_str(), 0555);
    // Both the check and the write must refuse, and the final check on "old" shows that Replace
    // did not fall back to rewriting the file in place. The instance is a parameter so that the
    // child can pass its own.
    const auto refused = [&name](files::PosixFiles& as) {
        return !as.MayReplace(name)
            && as.Replace(name, "new", as.Look(name)).What == FileError::Denied;
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(refused(files));
    } else {
        // Root may make files in any folder: the user nobody, whose file it is, tries.
        ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            files::PosixFiles own;
            // setgid comes first because a process that has left root can no longer change its
            // group. _Exit skips exit handlers and the framework's shutdown in the child; only the
            // exit code carries the result.
            std::_Exit(::setgid(65534) == 0 && ::setuid(65534) == 0 && refused(own) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(bytesOf(name), "old");
}

TEST_F(PosixFilesTest, AnotherUsersFileIsToldWithItsOwnersName)
{
    const std::string name = path("reddates.ini");
    put(name, "old");
    // A file the test made belongs to whoever runs it; the rest needs root to give it away.
    EXPECT_TRUE(files.Look(name).OwnedByUser);
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file away";
    ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
    const core::FileInfo info = files.Look(name);
    EXPECT_FALSE(info.OwnedByUser);
    EXPECT_FALSE(info.Owner.empty());
    ::chmod(name.c_str(), 0444);
    EXPECT_TRUE(files.Look(name).ReadOnly);
}

TEST_F(PosixFilesTest, AKillAtAnyMomentLeavesTheOldBytesOrTheNewAndAtMostOneTemporaryFile)
{
    const std::string name = path("reddates.ini");
    // The two contents differ in length, so a torn write shows up as a third size, which the
    // failure message prints.
    const std::string a(200000, 'a');
    const std::string b(300000, 'b');
    put(name, a, 0600);
    std::mt19937 random(7);
    for (int kill = 0; kill < 20; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            files::PosixFiles own;
            // The child never returns: it writes b when i is even and a when i is odd until
            // killed, and SIGKILL leaves it no cleanup of its own.
            for (int i = 0;; ++i)
                (void)own.Replace(name, i % 2 ? a : b, own.Look(name));
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(200, 20000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string now = bytesOf(name);
        EXPECT_TRUE(now == a || now == b) << now.size() << " bytes";
        EXPECT_EQ(modeOf(name) & 07777, 0600u);
        // A killed Replace may leave its temporary file, but the next one must not add a second,
        // and the file must give group and others no access.
        EXPECT_LE(leftovers(), 1);
        if (fs::exists(name + ".tmp")) {
            EXPECT_EQ(modeOf(name + ".tmp") & 077, 0u) << "a temporary file readable by others";
        }
    }
    // After the kills, one successful Replace must leave no temporary file at all.
    ASSERT_FALSE(files.Replace(name, a, files.Look(name)));
    EXPECT_EQ(leftovers(), 0);
}

TEST_F(PosixFilesTest, TheFolderLockKeepsASecondProgramOutUntilReleased)
{
    const std::string name = path("reddates.ini");
    auto held = files.TakeLock(name, 1000);
    ASSERT_TRUE(held.Lock);
    // The lock is tried from a forked process, as a second program would try it; the child's exit
    // code says whether it got the lock within timeoutMs.
    const auto otherProgramTakes = [&](int timeoutMs) {
        const pid_t child = ::fork();
        if (child == 0) {
            files::PosixFiles own;
            std::_Exit(own.TakeLock(name, timeoutMs).Lock ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_FALSE(otherProgramTakes(100));
    // The holder's own second attempt with a timeout of 0 is refused too.
    EXPECT_EQ(files.TakeLock(name, 0).Failure.What, FileError::TimedOut);
    held.Lock.reset();
    EXPECT_TRUE(otherProgramTakes(100));
    EXPECT_FALSE(fs::exists(name)) << "the lock makes nothing beside the file";
}

TEST_F(PosixFilesTest, ReadRefusesAPipeWithoutBlockingAndTellsTheFileAbove)
{
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    // Opening a pipe for reading blocks until a writer appears, so this must fail with NotAFile
    // without waiting for one.
    EXPECT_EQ(files.Read(path("pipe"), 100).Failure.What, FileError::NotAFile);
    put(path("big"), std::string(101, 'x'));
    // The limit is a maximum: 101 bytes against 100 gives TooBig, while against 1000 all 101 come
    // back.
    EXPECT_EQ(files.Read(path("big"), 100).Failure.What, FileError::TooBig);
    EXPECT_EQ(files.Read(path("none"), 100).Failure.What, FileError::Missing);
    const auto read = files.Read(path("big"), 1000);
    EXPECT_EQ(read.Bytes.size(), 101u);
    EXPECT_TRUE(read.Info.SameFileAs(files.Look(path("big"))));
}

// Two programs marking 100 days each at the same moment through the folder lock: all 200 stay,
// and a change saved by one before the other took the lock is never thrown away.
TEST_F(PosixFilesTest, TwoProgramsMarkingAtOnceLoseNothing)
{
    const core::MarksPlaces places { {}, {}, path("home/dalvorin/reddates.ini") };
    // Each child marks every second day from first up to 20 in months 1 to 10, which is 100 days:
    // red takes the odd days and blue the even ones. Mark returns empty on success, and the &&
    // stops marking after the first failure. Both children start before either is waited for, so
    // they run at once.
    const auto markHundred = [&](int first, core::DayMark colour) {
        const pid_t child = ::fork();
        if (child == 0) {
            files::PosixFiles own;
            core::MarksStore store(own, places);
            bool done = true;
            for (int month = 1; month <= 10; ++month) {
                for (int day = first; day <= 20; day += 2) {
                    done = done
                        && store
                               .Mark(calendar::TReckoning::Gregorian,
                                   { 2026, static_cast<std::uint8_t>(month),
                                       static_cast<std::uint8_t>(day) },
                                   colour)
                               .empty();
                }
            }
            std::_Exit(done ? 0 : 1);
        }
        return child;
    };
    const pid_t red = markHundred(1, core::DayMark::Red);
    const pid_t blue = markHundred(2, core::DayMark::Blue);
    for (const pid_t child : { red, blue }) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    core::MarksStore store(files, places);
    int kept = 0;
    for (const std::string& month : core::MonthNames) {
        const auto marks = core::MonthMarks(store.Read(), month);
        // A day counts only when it holds the colour of the child that marked it, so 200 means no
        // mark was lost or overwritten; marks is indexed by the day number itself.
        for (int day = 1; day <= 20; ++day)
            kept += marks[static_cast<std::size_t>(day)]
                == (day % 2 ? core::DayMark::Red : core::DayMark::Blue);
    }
    EXPECT_EQ(kept, 200);
}

// The system list comes out in the reverse order of XDG_CONFIG_DIRS, the entry without a leading
// slash is dropped, and dalvorin/reddates.ini is appended to each folder. With overwrite 1, setenv
// replaces any value already set, and the variables stay set for the rest of the process.
TEST(PosixMarksPlaces, LastSystemFolderLowestAndRelativeFoldersLeftOut)
{
    ::setenv("XDG_CONFIG_HOME", "/home/anna/.config", 1);
    ::setenv("XDG_CONFIG_DIRS", "/etc/xdg/high:relative:/etc/xdg/low", 1);
    const core::MarksPlaces places = files::PosixMarksPlaces("/opt/dalvorin");
    EXPECT_EQ(places.BesideProgram, "/opt/dalvorin/reddates.ini");
    EXPECT_EQ(places.System,
        (std::vector<std::string> {
            "/etc/xdg/low/dalvorin/reddates.ini", "/etc/xdg/high/dalvorin/reddates.ini" }));
    EXPECT_EQ(places.User, "/home/anna/.config/dalvorin/reddates.ini");
}

} // namespace
