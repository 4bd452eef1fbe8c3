#include "Text.h"

#include "Win32Files.h"

namespace win32 {

// One conversion for the whole Windows build: the file layer's, which names files the same way.
std::wstring Widen(std::string_view Text)
{
    return files::ToWide(Text);
}

std::string Narrow(std::wstring_view Text)
{
    return files::ToUtf8(Text);
}

} // namespace win32
