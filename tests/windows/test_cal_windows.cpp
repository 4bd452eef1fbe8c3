// dalvorin-cal.exe as a Windows user runs it (under Wine here): two programs marking days at
// the same moment lose none, and a mark goes beside the program only where its folder is a
// portable one; where the program is installed (a folder the user may not write), the user's
// own %APPDATA% file takes it and nothing is made beside the program.
#include "Marks.h"
#include "MarksStore.h"
#include "MonthView.h"
#include "Win32Files.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

// A path of the Linux build as Wine shows it: its root is drive Z:.
std::wstring FromBuild(std::string_view Path)
{
    std::wstring name = files::ToWide(Path);
    if (!name.empty() && name.front() == L'/')
        name = L"Z:" + name;
    std::replace(name.begin(), name.end(), L'/', L'\\');
    return name;
}

std::wstring Environment(const wchar_t* Name)
{
    std::wstring value(32767, L'\0');
    value.resize(GetEnvironmentVariableW(Name, value.data(), static_cast<DWORD>(value.size())));
    return value;
}

struct Outcome
{
    DWORD Status = ~DWORD {};
    std::string Out;
};

class CalWindows : public testing::Test
{
protected:
    void SetUp() override
    {
        const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
        sandbox_ = Environment(L"TEMP") + L"\\dalvorin-cal-"
            + std::to_wstring(GetCurrentProcessId()) + L"-" + files::ToWide(test.name());
        ASSERT_FALSE(files_.MakeFolders(files::ToUtf8(sandbox_ + L"\\program")));
        // The programs started inherit these: the user's and the system's folders of the test.
        for (const auto& [name, saved] :
            { std::pair { L"APPDATA", &appData_ }, std::pair { L"PROGRAMDATA", &programData_ } }) {
            *saved = Environment(name);
            SetEnvironmentVariableW(name, (sandbox_ + L"\\" + name).c_str());
        }
    }

    void TearDown() override
    {
        SetEnvironmentVariableW(L"APPDATA", appData_.c_str());
        SetEnvironmentVariableW(L"PROGRAMDATA", programData_.c_str());
        Remove(sandbox_);
    }

    static void Remove(const std::wstring& Name)
    {
        WIN32_FIND_DATAW found {};
        const HANDLE search = FindFirstFileW((Name + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring entry = found.cFileName;
                if (entry != L"." && entry != L"..")
                    Remove(Name + L"\\" + entry);
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        if (!RemoveDirectoryW(Name.c_str()))
            DeleteFileW(Name.c_str());
    }

    std::wstring User() const { return sandbox_ + L"\\APPDATA\\Dalvorin\\reddates.ini"; }
    std::wstring System() const { return sandbox_ + L"\\PROGRAMDATA\\Dalvorin\\reddates.ini"; }

    // dalvorin-cal.exe copied into Folder, with the marks file Beside beside it when given.
    std::wstring Install(const std::wstring& Folder, const std::string& Beside = {})
    {
        files_.MakeFolders(files::ToUtf8(Folder));
        const std::wstring program = Folder + L"\\dalvorin-cal.exe";
        EXPECT_TRUE(CopyFileW(FromBuild(DALVORIN_CAL).c_str(), program.c_str(), FALSE));
        if (!Beside.empty())
            Put(Folder + L"\\reddates.ini", Beside);
        return program;
    }

    void Put(const std::wstring& Name, const std::string& Bytes)
    {
        files_.MakeFolders(files_.FolderOf(files::ToUtf8(Name)));
        ASSERT_FALSE(files_.Replace(files::ToUtf8(Name), Bytes, files_.Look(files::ToUtf8(Name))));
    }

    std::string Bytes(const std::wstring& Name)
    {
        return files_.Read(files::ToUtf8(Name), 1 << 20).Bytes;
    }

    bool Exists(const std::wstring& Name)
    {
        return GetFileAttributesW(Name.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // The names in Folder, sorted, joined by "|".
    static std::string Listing(const std::wstring& Folder)
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAW found {};
        const HANDLE search = FindFirstFileW((Folder + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return {};
        do {
            const std::wstring_view entry = found.cFileName;
            if (entry != L"." && entry != L"..")
                names.push_back(files::ToUtf8(entry));
        } while (FindNextFileW(search, &found));
        FindClose(search);
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const std::string& name : names)
            joined += (joined.empty() ? "" : "|") + name;
        return joined;
    }

    // Runs Program with Arguments (UTF-8) and waits for its end: its exit status and output.
    Outcome Run(const std::wstring& Program, const std::string& Arguments)
    {
        SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
        HANDLE read = nullptr, write = nullptr;
        Outcome outcome;
        if (!CreatePipe(&read, &write, &inherit, 0))
            return outcome;
        SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW start {};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        start.hStdOutput = write;
        start.hStdError = write;
        std::wstring line = L"\"" + Program + L"\" " + files::ToWide(Arguments);
        PROCESS_INFORMATION process {};
        const bool started = CreateProcessW(Program.c_str(), line.data(), nullptr, nullptr, TRUE,
            CREATE_NO_WINDOW, nullptr, nullptr, &start, &process);
        CloseHandle(write);
        if (started) {
            char piece[4096];
            DWORD got = 0;
            while (ReadFile(read, piece, sizeof piece, &got, nullptr) && got > 0)
                outcome.Out.append(piece, got);
            WaitForSingleObject(process.hProcess, INFINITE);
            GetExitCodeProcess(process.hProcess, &outcome.Status);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
        CloseHandle(read);
        outcome.Out.erase(
            std::remove(outcome.Out.begin(), outcome.Out.end(), '\r'), outcome.Out.end());
        return outcome;
    }

    files::Win32Files files_;
    std::wstring sandbox_, appData_, programData_;
};

// [Март] in Windows-1251, as the file beside the program is shipped.
const std::string kMarch = "[\xCC\xE0\xF0\xF2]\r\n";

// Two programs mark 100 days each at the same moment, one the odd days red, the other the even
// days blue, in the same sections of the same file: every one of the 200 marks stays. Each
// side makes its hundred marks in one process (marks_worker.exe, the core's transaction as the
// programs run it); a start of a program under Wine costs about a second.
TEST_F(CalWindows, TwoProgramsMarkingAtOnceLoseNothing)
{
    const std::wstring folder = sandbox_ + L"\\program";
    const std::wstring worker = folder + L"\\marks_worker.exe";
    ASSERT_TRUE(CopyFileW(FromBuild(DALVORIN_MARKS_WORKER).c_str(), worker.c_str(), FALSE));
    const auto marking
        = [&](const char* Arguments, Outcome& Result) { Result = Run(worker, Arguments); };
    Outcome red, blue;
    std::thread reds(marking, "1 0", std::ref(red));
    std::thread blues(marking, "2 1", std::ref(blue));
    reds.join();
    blues.join();
    EXPECT_EQ(red.Status, 0u) << red.Out;
    EXPECT_EQ(blue.Status, 0u) << blue.Out;

    const core::Profile marks = core::MergeMarksLayers({ Bytes(User()) });
    int kept = 0;
    for (int month = 1; month <= 10; ++month) {
        const auto days = core::MonthMarks(marks, core::MonthNames[month - 1]);
        for (int day = 1; day <= 20; ++day)
            kept += days[day] == (day % 2 ? core::DayMark::Red : core::DayMark::Blue);
    }
    EXPECT_EQ(kept, 200);
    EXPECT_EQ(Listing(sandbox_ + L"\\APPDATA\\Dalvorin"), "reddates.ini");
}

// The same with dalvorin-cal.exe itself, a program started for each mark: ten days each.
TEST_F(CalWindows, TwoTerminalCalendarsMarkingAtOnceLoseNothing)
{
    const std::wstring program = Install(sandbox_ + L"\\program");
    const auto marking = [&](int First, const char* Colour, std::string& Said) {
        for (int day = First; day <= 20; day += 2)
            if (const Outcome outcome
                = Run(program, "--mark " + std::to_string(day) + " " + Colour + " 5 2026");
                outcome.Status != 0)
                Said += std::to_string(outcome.Status) + ": " + outcome.Out;
    };
    std::string saidRed, saidBlue;
    std::thread red(marking, 1, "красный", std::ref(saidRed));
    std::thread blue(marking, 2, "синий", std::ref(saidBlue));
    red.join();
    blue.join();
    EXPECT_EQ(saidRed + saidBlue, "");
    const auto days = core::MonthMarks(core::MergeMarksLayers({ Bytes(User()) }), "Май");
    int kept = 0;
    for (int day = 1; day <= 20; ++day)
        kept += days[day] == (day % 2 ? core::DayMark::Red : core::DayMark::Blue);
    EXPECT_EQ(kept, 20);
}

// A folder the user may write, with the marks file in it: the file there is the only one, read
// and written alone, as the program unzipped onto a stick keeps its marks with it.
TEST_F(CalWindows, APortableFolderKeepsItsMarksBesideTheProgram)
{
    const std::wstring folder = sandbox_ + L"\\portable";
    const std::wstring program = Install(folder, kMarch + "RedDates=1\r\n");
    Put(System(), kMarch + "BlueDates=2\r\n");
    const Outcome marked = Run(program, "--mark 7 Красный 3 2001");
    EXPECT_EQ(marked.Status, 0u) << marked.Out;
    EXPECT_EQ(Bytes(folder + L"\\reddates.ini"), kMarch + "RedDates=1,7\r\n");
    EXPECT_FALSE(Exists(User()));
    EXPECT_EQ(Listing(folder), "dalvorin-cal.exe|reddates.ini");
    const std::string beside = files::ToUtf8(folder + L"\\reddates.ini");
    EXPECT_EQ(
        Run(program, "--marks-files").Out, "читается: " + beside + "\nотметка: " + beside + "\n");
}

// The program with its sample file in a folder the user may not write (made so by the test's
// fixture, as C:\Program Files is for a user): the file beside it is read between the system's
// and the user's, the mark goes to the user's own file, and nothing is made beside the program.
TEST_F(CalWindows, AnInstalledFolderLeavesItsFileAndTheUsersOwnTakesTheMark)
{
    const std::wstring folder = FromBuild(DALVORIN_LOCKED_FOLDER);
    const std::wstring program = folder + L"\\dalvorin-cal.exe";
    // Asked of the folder directly, not of the layer under test.
    const HANDLE probe = CreateFileW((folder + L"\\probe").c_str(), GENERIC_WRITE, 0, nullptr,
        CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (probe != INVALID_HANDLE_VALUE)
        CloseHandle(probe);
    if (!Exists(program) || probe != INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "no folder that refuses a new file could be made here";
    const std::string listing = Listing(folder);
    const std::string shipped = Bytes(folder + L"\\reddates.ini");
    ASSERT_EQ(shipped, kMarch + "RedDates=1\r\n");
    Put(System(), kMarch + "BlueDates=2\r\n");

    const Outcome marked = Run(program, "--mark 7 Красный 3 2001");
    EXPECT_EQ(marked.Status, 0u) << marked.Out;
    const std::string own = Bytes(User());
    EXPECT_TRUE(own.starts_with("; ") && own.ends_with("\n[Март]\nRedDates=1,7\n")) << own;
    EXPECT_EQ(Bytes(folder + L"\\reddates.ini"), shipped);
    EXPECT_EQ(Listing(folder), listing);
    EXPECT_EQ(Run(program, "--marks-files").Out,
        "читается: " + files::ToUtf8(System()) + "\nчитается: "
            + files::ToUtf8(folder + L"\\reddates.ini") + "\nчитается: " + files::ToUtf8(User())
            + "\nотметка: " + files::ToUtf8(User()) + "\n");
    // The month shows the layers: blue from the system, red from beside and the user's mark.
    const auto days = core::MonthMarks(
        core::MergeMarksLayers({ Bytes(System()), shipped, own }), core::MonthNames[2]);
    EXPECT_EQ(days[1], core::DayMark::Red);
    EXPECT_EQ(days[2], core::DayMark::Blue);
    EXPECT_EQ(days[7], core::DayMark::Red);
}

} // namespace
