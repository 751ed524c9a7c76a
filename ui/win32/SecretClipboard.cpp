#include "ui/win32/SecretClipboard.h"

#include "platform/SecureMemory.h"

#include <cstring>

namespace ui::win32 {
namespace {

// Global memory holding `size` bytes from `data`, for SetClipboardData.
HGLOBAL globalCopy(const void* data, std::size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory)
        return nullptr;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, data, size);
    GlobalUnlock(memory);
    return memory;
}

// Hands `memory` to the clipboard, which then owns it.
bool putOnClipboard(UINT format, HGLOBAL memory) {
    if (!memory)
        return false;
    if (SetClipboardData(format, memory))
        return true;
    GlobalFree(memory);
    return false;
}

bool putText(std::u16string_view text) {
    const std::size_t units = text.size();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (units + 1) * sizeof(char16_t));
    if (!memory)
        return false;
    auto* target = static_cast<char16_t*>(GlobalLock(memory));
    if (!target) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(target, text.data(), units * sizeof(char16_t));
    target[units] = u'\0';
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory))
        return true;
    // Still ours: the password in it is wiped before it goes back.
    if (void* held = GlobalLock(memory)) {
        platform::wipeMemory(held, (units + 1) * sizeof(char16_t));
        GlobalUnlock(memory);
    }
    GlobalFree(memory);
    return false;
}

} // namespace

bool copySecret(HWND owner, std::u16string_view text) {
    if (!OpenClipboard(owner))
        return false;
    bool done = EmptyClipboard() && putText(text);
    const DWORD no = 0;
    for (const wchar_t* name : SecretMarkerFormats) {
        const UINT format = RegisterClipboardFormatW(name);
        done = done && format && putOnClipboard(format, globalCopy(&no, sizeof(no)));
    }
    // A copy that could not be marked must not stay behind unmarked.
    if (!done)
        EmptyClipboard();
    CloseClipboard();
    return done;
}

} // namespace ui::win32
