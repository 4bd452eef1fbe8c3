// The one place where the Windows program converts text: the core speaks UTF-8, the wide
// Win32 API UTF-16. Nothing else in win32/ calls MultiByteToWideChar or its reverse.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

// UTF-8 to UTF-16; an invalid byte becomes U+FFFD.
std::wstring Widen(std::string_view Text);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view Text);

} // namespace win32
