#pragma once

#include <windows.h>

#include <commctrl.h>

#include <set>
#include <string>
#include <string_view>

namespace ui::win32 {

// The tool tips of one top-level window. They show whenever the mouse rests
// on a control, also while the window is not active, and an ampersand in a
// tip shows as itself.
class ToolTips {
public:
    // `maximumWidth`: device pixels at which a long tip wraps.
    ToolTips(HWND window, int maximumWidth);

    // Sets the tip of `control`; an empty text shows no tip.
    void set(HWND control, std::u16string_view text);
    // The tip of `control` as the tool tip holds it.
    std::u16string text(HWND control) const;
    HWND handle() const { return tips_; }

private:
    TTTOOLINFOW toolOf(HWND control) const;

    HWND window_;
    HWND tips_ = nullptr;
    std::set<HWND> tools_;
};

} // namespace ui::win32
