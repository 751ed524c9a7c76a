#include "ui/win32/ToolTips.h"

#include "ui/win32/WideText.h"

#include <commctrl.h>

#include <vector>

namespace ui::win32 {

ToolTips::ToolTips(HWND window, int maximumWidth) : window_(window) {
    // Owned by the window, so it goes with it.
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (tips_)
        SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, maximumWidth);
}

TTTOOLINFOW ToolTips::toolOf(HWND control) const {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    return tool;
}

void ToolTips::set(HWND control, std::u16string_view text) {
    if (!tips_ || !control)
        return;
    std::wstring shown = wide(text);
    TTTOOLINFOW tool = toolOf(control);
    tool.lpszText = shown.data();
    if (tools_.contains(control)) {
        SendMessageW(tips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    } else if (!text.empty() &&
               SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
        tools_.insert(control);
    }
}

std::u16string ToolTips::text(HWND control) const {
    if (!tips_ || !tools_.contains(control))
        return {};
    // The text comes back into a buffer that must hold it whole.
    std::vector<wchar_t> buffer(4096, L'\0');
    TTTOOLINFOW tool = toolOf(control);
    tool.lpszText = buffer.data();
    SendMessageW(tips_, TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&tool));
    return fromWide(buffer.data());
}

} // namespace ui::win32
