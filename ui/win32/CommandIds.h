#pragma once

#include <windows.h>

namespace ui::win32 {

// The numbers Windows carries in WM_COMMAND: control identifiers, menu item
// commands and shortcut commands, each in a range of its own and all clear
// of IDOK and IDCANCEL, which the dialog keyboard sends of its own accord.
inline constexpr int FirstControlId = 1000;
inline constexpr int FirstMenuCommand = 2000;
inline constexpr int FirstShortcutCommand = 3000;
inline constexpr int CommandRange = 1000;

inline int controlIdOf(int control) {
    return FirstControlId + control;
}
inline UINT menuCommandOf(int item) {
    return UINT(FirstMenuCommand + item);
}
// The menu item a command stands for, or -1.
inline int menuItemOf(WORD command) {
    const int item = int(command) - FirstMenuCommand;
    return item >= 0 && item < CommandRange ? item : -1;
}

} // namespace ui::win32
