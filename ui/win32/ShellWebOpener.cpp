#include "ui/win32/ShellWebOpener.h"

#include "ui/win32/WideText.h"

#include <windows.h>

#include <shellapi.h>

namespace ui::win32 {

void openWithShell(const std::u16string& address) {
    ShellExecuteW(nullptr, L"open", wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace ui::win32
