#include "ui/win32/PasswordField.h"

#include "platform/SecureMemory.h"
#include "ui/win32/SecretClipboard.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace ui::win32 {
namespace {

constexpr UINT_PTR SubclassId = 1;

// The field's selection, copied out of it.
std::u16string selectedText(HWND field) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const int length = GetWindowTextLengthW(field);
    std::u16string text(std::size_t(length) + 1, u'\0');
    GetWindowTextW(field, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(std::size_t(length));
    const std::size_t from = std::min<std::size_t>(start, text.size());
    const std::size_t to = std::clamp<std::size_t>(end, from, text.size());
    std::u16string selected = text.substr(from, to - from);
    platform::wipeMemory(text.data(), text.size() * sizeof(char16_t));
    return selected;
}

LRESULT CALLBACK fieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR) {
    switch (message) {
    case WM_COPY:
    case WM_CUT: { // read-only: a cut only copies
        std::u16string selected = selectedText(field);
        if (!selected.empty())
            copySecret(GetAncestor(field, GA_ROOT), selected);
        platform::wipeMemory(selected.data(), selected.size() * sizeof(char16_t));
        return 0;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(field, fieldProcedure, SubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

} // namespace

HWND createPasswordField(HWND parent, int id, const RECT& place) {
    HWND field = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY, place.left,
        place.top, place.right - place.left, place.bottom - place.top, parent,
        reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
    // Without the subclass the field's own Ctrl+C would copy the password
    // unmarked: the field then takes no focus or selection at all, and the
    // Copy button stays the one way out, marked.
    if (field && !SetWindowSubclass(field, fieldProcedure, SubclassId, 0))
        EnableWindow(field, FALSE);
    return field;
}

} // namespace ui::win32
