/*
 * Finds, reads and writes the marks file for the Windows program. ReadPlace sorts each candidate
 * path into a core::FileState and reads its bytes; ReadMonthMarks and ChooseMarkTarget walk the
 * places in order and stop at the first one core::CountsAsMarksFile accepts. WriteDayMark takes
 * the MarkTarget that ChooseMarkTarget built, has the core edit those bytes and saves the whole
 * file. Each refusal or failed system call becomes one Russian message for the error box, and
 * success gives an empty one.
 */
#include "MarksFile.h"

#include "MarksEdit.h"
#include "Profile.h"
#include "SaveFile.h"
#include "Text.h"

#include <windows.h>

namespace win32 {

namespace {

std::wstring Environment(const wchar_t* Name)
{
    // 32768 wide characters holds the longest value an environment variable can have. An unset
    // variable makes the call return 0, so the result is empty.
    std::wstring value(32768, L'\0');
    value.resize(GetEnvironmentVariableW(Name, value.data(), static_cast<DWORD>(value.size())));
    return value;
}

// What is at Name, and its bytes when it was read.
core::FileState ReadPlace(const std::wstring& Name, std::string& Bytes)
{
    // Checking the attributes first tells a missing path, an unreadable one and a folder apart
    // before any open is tried.
    const DWORD attributes = GetFileAttributesW(Name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
            ? core::FileState::Missing
            : core::FileState::Unreadable;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return core::FileState::NotAFile;
    // The wide sharing lets the file be read while another program has it open for writing or
    // deleting.
    const HANDLE file = CreateFileW(Name.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return core::FileState::Unreadable;
    LARGE_INTEGER size {};
    core::FileState state = core::FileState::Read;
    if (!GetFileSizeEx(file, &size)) {
        state = core::FileState::Unreadable;
    } else if (static_cast<unsigned long long>(size.QuadPart) > core::Profile::MaxFileSize) {
        state = core::FileState::TooBig;
    } else {
        Bytes.resize(static_cast<std::size_t>(size.QuadPart));
        DWORD done = 0;
        // A single read must return every byte; a short read counts as Unreadable.
        if (!ReadFile(file, Bytes.data(), static_cast<DWORD>(Bytes.size()), &done, nullptr)
            || done != Bytes.size())
            state = core::FileState::Unreadable;
    }
    CloseHandle(file);
    return state;
}

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack.
constexpr DWORD DiskQuotaExceeded = 1295;

std::string notMarked(const std::string& Why)
{
    return Why + ": день не отмечен";
}

std::string FolderOf(const std::wstring& Name)
{
    // With no separator in Name, find_last_of gives npos and the whole name is kept.
    return Narrow(Name.substr(0, Name.find_last_of(L"\\/")));
}

// The cause of a failed call in the user's words, to follow "Файл ... не записан, " or
// "Папка ... не создана, " (the words for ERROR_ALREADY_EXISTS speak of a folder).
std::string CauseOf(DWORD Error)
{
    switch (Error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "на диске не хватило места";
    case DiskQuotaExceeded:
        return "исчерпана дисковая квота";
    case ERROR_WRITE_PROTECT:
        return "диск открыт только для чтения";
    case ERROR_ACCESS_DENIED:
        return "нет права на запись";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "его держит открытым другая программа";
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
        return "ошибка ввода-вывода";
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
    case ERROR_DIRECTORY:
        return "на её пути файл, а не папка";
    case ERROR_FILENAME_EXCED_RANGE:
        return "слишком длинное имя";
    default:
        // Codes without their own words are shown as a number.
        return "системная ошибка " + std::to_string(Error);
    }
}

std::string SaveFailure(const std::wstring& Name, const SaveResult& Result)
{
    using Step = SaveResult::Step;
    switch (Result.step) {
    case Step::Saved:
        return {};
    case Step::ReadOnly:
        return notMarked("Файл " + Narrow(Name) + " только для чтения");
    case Step::NotAFile:
        return notMarked("На месте файла " + Narrow(Name) + " папка");
    case Step::Create:
        // Access is denied while the file does not exist yet, so the folder's permission is at
        // fault, not the file's.
        if (Result.error == ERROR_ACCESS_DENIED
            && GetFileAttributesW(Name.c_str()) == INVALID_FILE_ATTRIBUTES)
            return notMarked("В папке " + FolderOf(Name) + " нет права создавать файлы");
        break;
    case Step::Write:
    case Step::Commit:
        break;
    }
    // Write, Commit and every other Create error end here with the generic cause.
    return notMarked("Файл " + Narrow(Name) + " не записан, " + CauseOf(Result.error));
}

} // namespace

std::wstring UserMarksFile()
{
    const std::wstring root = Environment(L"APPDATA");
    // An empty result means the user's folder is unknown; WriteDayMark refuses a target whose
    // Write path is empty.
    return root.empty() ? std::wstring() : root + L"\\Dalvorin\\reddates.ini";
}

std::vector<std::wstring> MarksFilePlaces()
{
    std::wstring program(MAX_PATH, L'\0');
    DWORD length;
    // When the path is cut short, GetModuleFileNameW returns the full buffer size, so the buffer
    // doubles until the path fits. For example, a 300-character path fills 260 and then fits in
    // 520.
    while (
        (length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())))
        == program.size())
        program.resize(program.size() * 2);
    program.resize(length);
    // The +1 keeps the trailing separator, so the file name is appended directly. This entry is
    // always first, so it wins over the user's and the system's files.
    std::vector<std::wstring> places { program.substr(0, program.find_last_of(L"\\/") + 1)
        + L"reddates.ini" };
    if (std::wstring user = UserMarksFile(); !user.empty())
        places.push_back(std::move(user));
    if (const std::wstring system = Environment(L"PROGRAMDATA"); !system.empty())
        places.push_back(system + L"\\Dalvorin\\reddates.ini");
    return places;
}

core::MarkedMonth ReadMonthMarks(const std::vector<std::wstring>& Places,
    calendar::TReckoning Reckoning, std::int32_t Year, int Month)
{
    // Places are tried in order, and the first one the core accepts is the only one read. An
    // accepted file that holds no marks for the month still hides the later places.
    for (const std::wstring& place : Places) {
        std::string bytes;
        const core::FileState state = ReadPlace(place, bytes);
        if (core::CountsAsMarksFile(state))
            return core::ReadMonthMarks(core::Profile::FromBytes(bytes), Reckoning, Year, Month);
    }
    return {};
}

MarkTarget ChooseMarkTarget(const std::vector<std::wstring>& Places, const std::wstring& UserFile)
{
    MarkTarget target;
    for (std::size_t i = 0; i < Places.size(); ++i) {
        std::string bytes;
        const core::FileState state = ReadPlace(Places[i], bytes);
        if (core::CountsAsMarksFile(state)) {
            target.Found = Places[i];
            target.State = state;
            target.Bytes = std::move(bytes);
            // Index 0 is the file beside the program. When the system's file is found instead,
            // Write stays empty here and becomes UserFile below, with the system's bytes as the
            // starting point.
            if (i == 0 || Places[i] == UserFile)
                target.Write = Places[i];
            break;
        }
    }
    if (target.Write.empty())
        target.Write = UserFile;
    return target;
}

std::string WriteDayMark(const MarkTarget& Target, calendar::TReckoning Reckoning,
    calendar::TDate Shown, core::DayMark Mark)
{
    // A found file whose bytes were not read is refused outright, so nothing overwrites it with an
    // edit built from nothing.
    if (Target.State == core::FileState::TooBig)
        return notMarked("Файл " + Narrow(Target.Found) + " больше "
            + std::to_string(core::Profile::MaxFileSize) + " байт, его не удаётся прочитать");
    if (Target.State == core::FileState::Unreadable)
        return notMarked("Файл " + Narrow(Target.Found) + " не удаётся прочитать");
    if (Target.Write.empty())
        return notMarked("Папка настроек пользователя неизвестна");

    const core::MarksEdit edit = core::MarkShownDay(Target.Bytes, Reckoning, Shown, Mark);
    const std::string name = Narrow(Target.Write);
    switch (edit.status) {
    case core::MarksEdit::Status::Unchanged:
        return {};
    case core::MarksEdit::Status::ListTooLong:
        return notMarked("Список " + std::string(edit.key) + " в разделе [" + edit.section
            + "] файла " + name + " был бы длиннее " + std::to_string(core::Profile::MaxValueLength)
            + " знаков");
    case core::MarksEdit::Status::FileTooBig:
        return notMarked("Файл " + name + " стал бы больше "
            + std::to_string(core::Profile::MaxFileSize) + " байт");
    case core::MarksEdit::Status::NotEditable:
        return notMarked("Файл " + name + " не удаётся изменить, не затронув других строк");
    case core::MarksEdit::Status::Changed:
        break;
    }
    // The user's folder is made only for a file that is then written into it.
    if (Target.Write != Target.Found) {
        const std::wstring folder = Target.Write.substr(0, Target.Write.find_last_of(L"\\/"));
        // MakeFolders reports failure as a nonzero error code, and CauseOf turns that code into
        // words.
        if (const DWORD error = MakeFolders(folder))
            return notMarked("Папка " + Narrow(folder) + " не создана, " + CauseOf(error));
    }
    // SaveFailure gives an empty string when the step is Saved, so success returns no message.
    return SaveFailure(Target.Write, SaveWholeFile(Target.Write, edit.bytes));
}

} // namespace win32
