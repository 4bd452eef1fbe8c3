#include "MarksFile.h"

#include "Marks.h"
#include "MonthView.h"
#include "Profile.h"

#include <windows.h>

namespace win32 {

namespace {

std::wstring Environment(const wchar_t* Name)
{
    std::wstring value(32768, L'\0');
    value.resize(GetEnvironmentVariableW(Name, value.data(), static_cast<DWORD>(value.size())));
    return value;
}

// What is at Name, and its bytes when it was read.
core::FileState ReadPlace(const std::wstring& Name, std::string& Bytes)
{
    const DWORD attributes = GetFileAttributesW(Name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
            ? core::FileState::Missing
            : core::FileState::Unreadable;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return core::FileState::NotAFile;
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
        if (!ReadFile(file, Bytes.data(), static_cast<DWORD>(Bytes.size()), &done, nullptr)
            || done != Bytes.size())
            state = core::FileState::Unreadable;
    }
    CloseHandle(file);
    return state;
}

} // namespace

std::vector<std::wstring> MarksFilePlaces()
{
    std::wstring program(MAX_PATH, L'\0');
    DWORD length;
    while (
        (length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())))
        == program.size())
        program.resize(program.size() * 2);
    program.resize(length);
    std::vector<std::wstring> places { program.substr(0, program.find_last_of(L"\\/") + 1)
        + L"reddates.ini" };
    for (const wchar_t* folder : { L"APPDATA", L"PROGRAMDATA" }) {
        const std::wstring root = Environment(folder);
        if (!root.empty())
            places.push_back(root + L"\\Dalvorin\\reddates.ini");
    }
    return places;
}

std::array<core::DayMark, 32> ReadMonthMarks(const std::vector<std::wstring>& Places, int Month)
{
    for (const std::wstring& place : Places) {
        std::string bytes;
        const core::FileState state = ReadPlace(place, bytes);
        if (core::CountsAsMarksFile(state))
            return core::MonthMarks(core::Profile::FromBytes(bytes),
                core::MonthNames[static_cast<std::size_t>(Month - 1)]);
    }
    return core::MonthMarks(core::Profile(), core::MonthNames[0]);
}

} // namespace win32
