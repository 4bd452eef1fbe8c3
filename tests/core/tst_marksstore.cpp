// The marks files as layers and the one transaction that marks a day, on an in-memory file
// system that can give every failure (FakeFileSystem.h): which files are read and which one is
// written, what the layers add up to, that a mark writes only its keys into the user's own
// file, that no other program's change is lost, and what each fault leaves and says.
#include "FakeFileSystem.h"
#include "core/Marks.h"
#include "core/MarksStore.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using core::DayMark;
using core::FileError;

// The four places the store is given: the system path the Layers table expects to be read last of
// the two, a lower system path, a file beside the program, and the user's own file, which is the
// write target unless the file beside the program is portable.
const std::string kSystem = "/etc/xdg/dalvorin/reddates.ini";
const std::string kSystemLow = "/usr/share/dalvorin/reddates.ini";
const std::string kBeside = "/opt/dalvorin/reddates.ini";
const std::string kUser = "/home/anna/.config/dalvorin/reddates.ini";
// The first line the store writes into a user's file that it creates; tests check only this prefix
// and then compare everything after the first line end.
const std::string kNewUserFileStart = "; Отметки дней Dalvorin этого пользователя";

// Order follows core::MarksPlaces: the beside-the-program file, the list of system files, then the
// user's file; the Layers rows show the read order that results.
core::MarksPlaces places()
{
    return { kBeside, { kSystemLow, kSystem }, kUser };
}

// Callers pass days 1 to 31, so the narrowing cast to std::uint8_t never truncates.
constexpr calendar::TDate may(int day)
{
    return { 2025, 5, static_cast<std::uint8_t>(day) };
}

// The marks May 2025 shows, as "1R 9B": day and colour letter, in day order.
std::string mayMarks(core::MarksStore& store)
{
    // The result is indexed by day number, so index 0 is skipped and the loop starts at 1.
    const auto marks = core::MonthMarks(store.Read(), "Май");
    std::string text;
    for (std::size_t day = 1; day < marks.size(); ++day) {
        // The letter is picked from "RBLAF" by the mark's numeric value, so expected strings such
        // as "1R 3B 9R 12L" rely on DayMark's order; the separator goes only before items after
        // the first, which gives "1R 2B" and not " 1R 2B".
        if (marks[day] != DayMark::None)
            (text += text.empty() ? "" : " ")
                += std::to_string(day) + "RBLAF"[static_cast<int>(marks[day])];
    }
    return text;
}

// Every mark in these tests is made in the Gregorian reckoning on a day of May 2025; an empty
// return means success, and any other text is the message shown to the user.
std::string mark(core::MarksStore& store, int day, DayMark mark)
{
    return store.Mark(calendar::TReckoning::Gregorian, may(day), mark);
}

// ---- Which files are read and written ------------------------------------------------------

struct LayersRow
{
    // present lists the files that exist before the run; besideReplaceable set to false makes the
    // program's folder read-only; read is the expected order from lowest to highest; target is the
    // file a mark would write.
    const char* name;
    std::vector<std::string> present;
    bool besideReplaceable;
    std::vector<std::string> read;
    std::string target;
    bool portable;
};

class Layers : public testing::TestWithParam<LayersRow>
{
};

TEST_P(Layers, ReadLowestFirstAndWriteTheUsersOwnUnlessPortable)
{
    FakeFileSystem fs;
    // Every present file has the same content, so only which files exist decides the layers.
    for (const std::string& name : GetParam().present)
        fs.Put(name, "[Май]\n");
    // The program's folder always exists, so the rows differ only in whether it is writable.
    fs.Folder("/opt/dalvorin");
    if (!GetParam().besideReplaceable)
        fs.readOnlyFolders.insert("/opt/dalvorin");
    const core::MarksLayers layers = core::FindMarksLayers(fs, places());
    EXPECT_EQ(layers.Read, GetParam().read);
    EXPECT_EQ(layers.Target, GetParam().target);
    EXPECT_EQ(layers.Portable, GetParam().portable);
}

// A replaceable file beside the program makes it portable: only that file is read and written.
// When that folder is read-only, the same file is read between the system files and the user's
// file.
INSTANTIATE_TEST_SUITE_P(Places, Layers,
    testing::Values(LayersRow { "Nothing", {}, true, {}, kUser, false },
        LayersRow { "SystemFilesLastFolderLowest", { kSystem, kSystemLow }, true,
            { kSystemLow, kSystem }, kUser, false },
        LayersRow {
            "UsersOwnAboveTheSystems", { kUser, kSystem }, true, { kSystem, kUser }, kUser, false },
        LayersRow { "ReplaceableBesideTheProgramIsTheOnlyFile", { kBeside, kSystem, kUser }, true,
            { kBeside }, kBeside, true },
        LayersRow { "BesideTheProgramInAFolderTheUserMayNotWriteIsASystemFile",
            { kBeside, kSystem, kUser }, false, { kSystem, kBeside, kUser }, kUser, false }),
    [](const auto& info) { return std::string(info.param.name); });

// With the program's folder writable but empty, a mark still creates only the user's file.
TEST(Layers, NothingIsMadeBesideTheProgram)
{
    FakeFileSystem fs;
    fs.Folder("/opt/dalvorin");
    core::MarksStore store(fs, places());
    EXPECT_EQ(mark(store, 12, DayMark::Blue), "");
    EXPECT_FALSE(fs.Bytes(kBeside));
    EXPECT_TRUE(fs.Bytes(kUser));
}

// ---- What the layers add up to -------------------------------------------------------------

struct MergeRow
{
    const char* name;
    // lower is stored as the system file and higher as the user's file.
    std::string lower;
    std::string higher;
    std::string shown; // mayMarks
};

class Merge : public testing::TestWithParam<MergeRow>
{
};

TEST_P(Merge, AHigherKeyReplacesTheSameKeyBelowAndEverythingElseComesFromBelow)
{
    FakeFileSystem fs;
    fs.Put(kSystem, GetParam().lower);
    fs.Put(kUser, GetParam().higher);
    core::MarksStore store(fs, places());
    EXPECT_EQ(mayMarks(store), GetParam().shown);
}

// Rows cover lookup rules: a higher key, even an empty one or one without "=", hides the same key
// below it. Only the first section and the first key of a name count. The quoted value " 4,6"
// yields only 6 as a day, and a file in Windows-1251 merges under a UTF-8 one.
INSTANTIATE_TEST_SUITE_P(Keys, Merge,
    testing::Values(MergeRow { "OtherKeysComeFromBelow", "[Май]\nRedDates=1,9\nBlueDates=3\n",
                        "[Май]\nRedDates=5\n", "3B 5R" },
        MergeRow { "NamesMatchIgnoringCase", "[Май]\nRedDates=1,9\n", "[МАЙ]\nreddates=5\n", "5R" },
        MergeRow {
            "AnEmptyKeyHidesTheOneBelow", "[Май]\nRedDates=1,9\n", "[Май]\nRedDates=\n", "" },
        MergeRow { "AKeyWithoutEqualsHidesTooAsTheReaderFindsIt", "[Май]\nRedDates=1\n",
            "[Май]\nRedDates\n", "" },
        MergeRow { "OnlyTheFirstSectionOfANameCounts", "[Май]\nRedDates=1\n",
            "[Май]\nBlueDates=2\n[Май]\nRedDates=7\n", "1R 2B" },
        MergeRow { "OnlyTheFirstKeyOfANameCounts", "[Май]\nRedDates=1\n",
            "[Май]\nRedDates=4\nRedDates=7\n", "4R" },
        MergeRow { "QuotesAndBlanksReadAsInOneFile", "[Май]\nRedDates=1\n",
            "[Май]\nRedDates = \" 4,6\" \n", "6R" },
        MergeRow { "KeysBeforeAnySectionAreNeverFound", "[Май]\nRedDates=1\n",
            "RedDates=2\n[Июнь]\nRedDates=3\n", "1R" },
        MergeRow { "AWindows1251FileUnderAUtf8One",
            std::string("[\xCC\xE0\xE9]\r\nRedDates=1\r\nBlueDates=2\r\n"), "[Май]\nBlueDates=3\n",
            "1R 3B" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Merge, AnUpdateOfTheSystemsFileReachesKeysTheUserHasNotChanged)
{
    FakeFileSystem fs;
    fs.Put(kSystem, "[Май]\nRedDates=1,9\n");
    core::MarksStore store(fs, places());
    ASSERT_EQ(mark(store, 12, DayMark::Blue), "");
    // The system file changes after the user's file was written. Because the user's file holds
    // only BlueDates, the system's new day 23 appears.
    fs.Put(kSystem, "[Май]\nRedDates=1,9,23\n");
    EXPECT_EQ(mayMarks(store), "1R 9R 12B 23R");
}

TEST(Merge, ARedrawThatFindsNoChangeReadsNothing)
{
    FakeFileSystem fs;
    fs.Put(kSystem, "[Май]\nRedDates=1\n");
    fs.Put(kUser, "[Май]\nBlueDates=2\n");
    core::MarksStore store(fs, places());
    EXPECT_EQ(mayMarks(store), "1R 2B");
    // fs.reads counts file reads. A second redraw with nothing changed must add none, and after
    // the user's file changes exactly one more read is expected.
    const int reads = fs.reads;
    EXPECT_EQ(mayMarks(store), "1R 2B");
    EXPECT_EQ(fs.reads, reads);
    fs.Put(kUser, "[Май]\nBlueDates=3\n");
    EXPECT_EQ(mayMarks(store), "1R 3B");
    EXPECT_EQ(fs.reads, reads + 1);
}

// ---- What a mark writes --------------------------------------------------------------------

TEST(Mark, ANewUsersFileHoldsACommentAndTheChangedKeyOnly)
{
    FakeFileSystem fs;
    // The system file has comments, two colours and a June section, and none of it may be copied
    // into the new user's file.
    fs.Put(kSystem,
        "; the system's holidays\n[Май]\nRedDates=1,9\nBlueDates=3\n[Июнь]\nRedDates=12\n");
    core::MarksStore store(fs, places());
    ASSERT_EQ(mark(store, 12, DayMark::Lime), "");
    const std::string user = fs.Bytes(kUser).value_or("");
    ASSERT_TRUE(user.starts_with(kNewUserFileStart)) << user;
    // After the single comment line come a blank line, the section, and the one key the mark
    // changed.
    EXPECT_EQ(user.substr(user.find('\n') + 1), "\n[Май]\nLimeDates=12\n");
    EXPECT_EQ(mayMarks(store), "1R 3B 9R 12L");
}

TEST(Mark, UnmarkingADayALowerFileMarksKeepsTheKeyToHideIt)
{
    FakeFileSystem fs;
    fs.Put(kSystem, "[Май]\nRedDates=1,9\n");
    core::MarksStore store(fs, places());
    // Unmarking 9 writes RedDates=1 into the user's file. Unmarking 1 afterwards leaves RedDates=
    // with nothing after it, which hides the system's key instead of letting 1 show through.
    ASSERT_EQ(mark(store, 9, DayMark::None), "");
    EXPECT_EQ(mayMarks(store), "1R");
    ASSERT_EQ(mark(store, 1, DayMark::None), "");
    EXPECT_EQ(mayMarks(store), "");
    const std::string user = fs.Bytes(kUser).value_or("");
    EXPECT_TRUE(user.ends_with("\n[Май]\nRedDates=\n")) << user;
}

TEST(Mark, MovingADayToAnotherColourWritesBothKeysAndKeepsEveryOtherByte)
{
    FakeFileSystem fs;
    fs.Put(kSystem, "[Май]\nRedDates=1,9\n");
    // The user's file has CR LF line ends, spaced and commented key lines and a June section. The
    // mark appends its two keys at the end of the May section in CR LF and leaves every other line
    // as it was.
    const std::string own
        = "; mine\r\n[Май]\r\n  FuchsiaDates = 30 ; sic\r\n[Июнь]\r\nRedDates=2\r\n";
    fs.Put(kUser, own);
    core::MarksStore store(fs, places());
    ASSERT_EQ(mark(store, 9, DayMark::Blue), "");
    EXPECT_EQ(fs.Bytes(kUser),
        "; mine\r\n[Май]\r\n  FuchsiaDates = 30 ; sic\r\nRedDates=1\r\nBlueDates=9\r\n[Июнь]\r\n"
        "RedDates=2\r\n");
}

// The user's file repeats the system file. Marking 3 red appends it to the end of RedDates without
// sorting and empties BlueDates instead of removing the key, while the system file stays
// untouched.
TEST(Mark, AnOldUsersFileThatIsAWholeCopyKeepsWorking)
{
    FakeFileSystem fs;
    const std::string copy = "[Май]\r\nRedDates=1,9\r\nBlueDates=3\r\n";
    fs.Put(kSystem, copy);
    fs.Put(kUser, copy);
    core::MarksStore store(fs, places());
    ASSERT_EQ(mark(store, 3, DayMark::Red), "");
    EXPECT_EQ(fs.Bytes(kUser), "[Май]\r\nRedDates=1,9,3\r\nBlueDates=\r\n");
    EXPECT_EQ(fs.Bytes(kSystem), copy);
}

TEST(Mark, APortableFileIsWrittenWhereItIs)
{
    FakeFileSystem fs;
    // The file beside the program is portable. It is rewritten in place with its LF line ends, the
    // system file is not read, and no user's file is made.
    fs.Put(kBeside, "[Май]\nRedDates=1\n");
    fs.Put(kSystem, "[Май]\nBlueDates=2\n");
    core::MarksStore store(fs, places());
    ASSERT_EQ(mark(store, 4, DayMark::Red), "");
    EXPECT_EQ(fs.Bytes(kBeside), "[Май]\nRedDates=1,4\n");
    EXPECT_FALSE(fs.Bytes(kUser));
}

TEST(Mark, ADayAlreadySoTakesNoLockAndWritesNothing)
{
    FakeFileSystem fs;
    fs.Put(kSystem, "[Май]\nRedDates=1\n");
    // The lock is reported as held by someone else. ALockNotHadSaysSoAndWritesNothing shows that
    // taking it would then fail, so the empty answer proves that marking a day already red never
    // asks for it.
    fs.lockHeld = true;
    core::MarksStore store(fs, places());
    EXPECT_EQ(mark(store, 1, DayMark::Red), "");
    EXPECT_EQ(fs.replaces, 0);
    EXPECT_FALSE(fs.Bytes(kUser));
}

// ---- No lost update ------------------------------------------------------------------------

TEST(Lock, AChangeSavedBeforeTheLockWasTakenIsKept)
{
    FakeFileSystem fs;
    fs.Put(kUser, "[Май]\nRedDates=1\n");
    core::MarksStore store(fs, places());
    // This redraw reads the file before the lock; the mark must not write from that stale copy.
    ASSERT_EQ(mayMarks(store), "1R"); // the redraw
    // onLock runs as the lock is taken, standing for another program's save. The mark must read
    // again under the lock, so the result keeps that program's day 2 and adds 3.
    fs.onLock = [&] { fs.Put(kUser, "[Май]\nRedDates=1,2\n"); }; // another program, just before
    ASSERT_EQ(mark(store, 3, DayMark::Red), "");
    EXPECT_EQ(fs.Bytes(kUser), "[Май]\nRedDates=1,2,3\n");
    // Exactly one lock is taken during the mark, and it is released before Mark returns.
    EXPECT_EQ(fs.maxLocksHeld, 1);
    EXPECT_EQ(fs.locksHeldNow, 0);
}

TEST(Lock, ALockNotHadSaysSoAndWritesNothing)
{
    FakeFileSystem fs;
    fs.Put(kUser, "[Май]\nRedDates=1\n");
    fs.lockHeld = true;
    core::MarksStore store(fs, places());
    EXPECT_EQ(mark(store, 3, DayMark::Red),
        "Файл " + kUser + " занят: другая программа отмечает в нём день: день не отмечен");
    EXPECT_EQ(fs.replaces, 0);
    EXPECT_EQ(fs.Bytes(kUser), "[Май]\nRedDates=1\n");
}

// ---- Faults: each leaves the files as they were and says what and where --------------------

struct FaultRow
{
    const char* name;
    std::function<void(FakeFileSystem&)> setUp;
    // The placeholders work because neither the Russian text nor kUser contains a Latin U or F. U
    // is replaced first, and kUser has no F for the second loop to hit.
    std::string message; // with "U" for the user's file and "F" for its folder
    std::function<void(FakeFileSystem&)> check; // what else must hold; may be empty
};

class Faults : public testing::TestWithParam<FaultRow>
{
};

TEST_P(Faults, NothingIsWrittenAndTheMessageNamesFileAndCause)
{
    FakeFileSystem fs;
    fs.Put(kSystem, "[Май]\nRedDates=1\n");
    GetParam().setUp(fs);
    // A copy of every entry before the mark; without a check it is compared with the entries
    // afterwards, both in count and byte for byte.
    const auto before = fs.entries;
    core::MarksStore store(fs, places());
    std::string expected = GetParam().message;
    for (std::size_t at; (at = expected.find('U')) != std::string::npos;)
        expected.replace(at, 1, kUser);
    for (std::size_t at; (at = expected.find('F')) != std::string::npos;)
        expected.replace(at, 1, "/home/anna/.config/dalvorin");
    EXPECT_EQ(mark(store, 3, DayMark::Red), expected + ": день не отмечен");
    // A row's own check replaces both the entry-count and the unchanged-bytes checks, because the
    // loop below is skipped too.
    if (GetParam().check)
        GetParam().check(fs);
    else
        EXPECT_EQ(fs.entries.size(), before.size());
    for (const auto& [name, entry] : before) {
        if (entry.Type == FakeFileSystem::Entry::Kind::File && !GetParam().check) {
            EXPECT_EQ(fs.Bytes(name), entry.Bytes) << name;
        }
    }
}

// One row per fault. Each is set up after the system file with red day 1 is stored, and each
// message ends with ": день не отмечен".
INSTANTIATE_TEST_SUITE_P(Mark, Faults,
    testing::Values(FaultRow { "FullDisk", [](auto& fs) { fs.writeFails = FileError::NoSpace; },
                        "Файл U не записан, на диске не хватило места", {} },
        FaultRow { "QuotaUsedUp", [](auto& fs) { fs.writeFails = FileError::Quota; },
            "Файл U не записан, исчерпана дисковая квота", {} },
        FaultRow { "FolderRefusesTheTemporaryFile",
            [](auto& fs) {
                // The user's file exists, so the new bytes must go through a temporary file in its
                // folder, which this folder refuses.
                fs.Put(kUser, "[Май]\n");
                fs.refusingFolders.insert("/home/anna/.config/dalvorin");
            },
            "В папке F нет права создавать файлы", {} },
        FaultRow { "UsersFolderCannotBeMade",
            [](auto& fs) { fs.Put("/home/anna/.config", "a file in the folder's place"); },
            "Папка F не создана, на её пути файл, а не папка", {} },
        FaultRow { "FileChangedBetweenReadAndWrite",
            [](auto& fs) {
                fs.Put(kUser, "[Май]\n");
                // beforeReplace stands for another program saving between the mark's read and its
                // replace. The check demands that this program's bytes survive.
                fs.beforeReplace = [&fs] { fs.Put(kUser, "[Май]\nBlueDates=7\n"); };
            },
            "Файл U не записан, его за это время изменила другая программа",
            [](auto& fs) { EXPECT_EQ(fs.Bytes(kUser), "[Май]\nBlueDates=7\n"); } },
        FaultRow { "AnotherUsersFile", [](auto& fs) { fs.Put(kUser, "[Май]\n", "root"); },
            "Файл U принадлежит пользователю root", {} },
        FaultRow { "LinkToAnotherUsersFile",
            [](auto& fs) {
                fs.Put("/etc/xdg/other.ini", "[Май]\n", "root");
                // The link is the user's path, and the message names that path, not the root-owned
                // target.
                fs.Link(kUser, "/etc/xdg/other.ini");
            },
            "Файл U принадлежит пользователю root", {} },
        FaultRow { "DanglingLink", [](auto& fs) { fs.Link(kUser, "/home/anna/dots/reddates.ini"); },
            "Файл U — ссылка на файл, которого нет",
            [](auto& fs) { EXPECT_FALSE(fs.entries.contains("/home/anna/dots/reddates.ini")); } },
        FaultRow { "ReadOnlyFile",
            [](auto& fs) {
                fs.Put(kUser, "[Май]\n");
                fs.entries[kUser].ReadOnly = true;
            },
            "Файл U только для чтения", {} },
        FaultRow { "PipeInTheFilesPlace",
            [](auto& fs) {
                // The file is made first and then its kind is changed, so the path holds an entry
                // that is not a regular file.
                fs.Put(kUser, "");
                fs.entries[kUser].Type = FakeFileSystem::Entry::Kind::Pipe;
            },
            "На месте файла U не обычный файл, а канал или устройство", {} },
        FaultRow { "FolderInTheFilesPlace", [](auto& fs) { fs.Folder(kUser); },
            "На месте файла U папка", {} },
        FaultRow { "UsersFileTooBig",
            [](auto& fs) { fs.Put(kUser, std::string(core::Profile::MaxFileSize + 1, ' ')); },
            "Файл U больше 1048576 байт, его не удаётся прочитать", {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Links, AMarkGoesThroughALinkToTheUsersOwnFileAndTheLinkStays)
{
    FakeFileSystem fs;
    // The user's path is a link into the user's own folder. The mark writes the target and the
    // link stays a link.
    fs.Put("/home/anna/dots/reddates.ini", "[Май]\nRedDates=1\n");
    fs.Link(kUser, "/home/anna/dots/reddates.ini");
    core::MarksStore store(fs, places());
    ASSERT_EQ(mark(store, 2, DayMark::Red), "");
    EXPECT_EQ(fs.entries[kUser].Type, FakeFileSystem::Entry::Kind::Link);
    EXPECT_EQ(fs.Bytes("/home/anna/dots/reddates.ini"), "[Май]\nRedDates=1,2\n");
}

TEST(Faults, ASystemFileBesideTheProgramInARefusingFolderSendsTheMarkToTheUsersOwn)
{
    FakeFileSystem fs;
    // The folder beside the program refuses new files, so the beside file is read as a system
    // file. Moving day 1 from red to blue then writes both keys into the user's file.
    fs.Put(kBeside, "[Май]\nRedDates=1\n");
    fs.refusingFolders.insert("/opt/dalvorin");
    core::MarksStore store(fs, places());
    ASSERT_EQ(mark(store, 1, DayMark::Blue), "");
    EXPECT_EQ(fs.Bytes(kBeside), "[Май]\nRedDates=1\n");
    EXPECT_EQ(mayMarks(store), "1B");
    EXPECT_TRUE(fs.Bytes(kUser).value_or("").ends_with("[Май]\nRedDates=\nBlueDates=1\n"));
}

TEST(Faults, APortableFolderThatRefusesTheTemporaryFileAfterAllSendsTheMarkToTheUsersOwn)
{
    FakeFileSystem fs;
    fs.Put(kBeside, "[Май]\nRedDates=1\n");
    fs.refusingFolders.insert("/opt/dalvorin");
    // Here the replaceability check answers yes, yet creating the temporary file fails. The mark
    // still lands in the user's file, and no lock is left held.
    fs.mayReplaceSaysYes = true;
    core::MarksStore store(fs, places());
    ASSERT_EQ(mark(store, 4, DayMark::Red), "");
    EXPECT_EQ(fs.Bytes(kBeside), "[Май]\nRedDates=1\n");
    EXPECT_TRUE(fs.Bytes(kUser).value_or("").ends_with("[Май]\nRedDates=1,4\n"));
    EXPECT_EQ(fs.locksHeldNow, 0);
}

// ---- The export ----------------------------------------------------------------------------

struct ExportRow
{
    const char* name;
    std::function<void(FakeFileSystem&)> setUp;
    std::string message;
};

class Export : public testing::TestWithParam<ExportRow>
{
};

TEST_P(Export, SavedByTheMarksRules)
{
    FakeFileSystem fs;
    // The export goes to /home/anna, which every row needs to exist.
    fs.Folder("/home/anna");
    GetParam().setUp(fs);
    // SaveExport returns an empty string on success, otherwise a message in English, unlike the
    // marks messages.
    EXPECT_EQ(core::SaveExport(fs, "/home/anna/May.cal", "bytes"), GetParam().message);
    if (GetParam().message.empty()) {
        EXPECT_EQ(fs.Bytes("/home/anna/May.cal"), "bytes");
    }
}

// Export follows the same file rules as the marks file: it goes through a link to the user's own
// file but refuses a dangling link, another user's file or a refusing folder. A full disk gives a
// write error.
INSTANTIATE_TEST_SUITE_P(Files, Export,
    testing::Values(ExportRow { "NewFile", [](auto&) {}, "" },
        ExportRow { "ThroughALinkToTheUsersOwnFile",
            [](auto& fs) {
                fs.Put("/home/anna/keep/May.cal", "old");
                fs.Link("/home/anna/May.cal", "/home/anna/keep/May.cal");
            },
            "" },
        ExportRow { "DanglingLink",
            [](auto& fs) { fs.Link("/home/anna/May.cal", "/home/anna/keep/May.cal"); },
            "Cannot create file /home/anna/May.cal" },
        ExportRow { "AnotherUsersFile", [](auto& fs) { fs.Put("/home/anna/May.cal", "", "root"); },
            "Cannot create file /home/anna/May.cal" },
        ExportRow { "RefusingFolder", [](auto& fs) { fs.refusingFolders.insert("/home/anna"); },
            "Cannot create file /home/anna/May.cal" },
        ExportRow { "FullDisk", [](auto& fs) { fs.writeFails = FileError::NoSpace; },
            "Stream write error" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
