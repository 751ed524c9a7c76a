#pragma once

#include <windows.h>

#include <string_view>

namespace ui::win32 {

// The formats that tell clipboard monitors, the clipboard history and the
// cloud clipboard to leave a copy alone.
inline constexpr const wchar_t* SecretMarkerFormats[] = {
    L"ExcludeClipboardContentFromMonitorProcessing",
    L"CanIncludeInClipboardHistory",
    L"CanUploadToCloudClipboard",
};

// Replaces the clipboard with `text` as Unicode text, marked with the three
// formats above (each a DWORD 0). False when the clipboard could not be
// opened or filled; then it is left as it was or empty.
bool copySecret(HWND owner, std::u16string_view text);

} // namespace ui::win32
