#pragma once

#include "platform/SecureMemory.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace ui::win32 {

// Windows' wide characters are UTF-16 units, as the program's text is, so
// text passes to and from the system unchanged.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::wstring wide(std::u16string_view text) {
    return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

inline std::u16string fromWide(std::wstring_view text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

// The text a window or control holds. It may be the password: the buffer it
// passed through is wiped.
inline std::u16string windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::vector<wchar_t> buffer(std::size_t(length) + 1, L'\0');
    GetWindowTextW(window, buffer.data(), length + 1);
    std::u16string text = fromWide(buffer.data());
    platform::wipeMemory(buffer.data(), buffer.size() * sizeof(wchar_t));
    return text;
}

} // namespace ui::win32
