#pragma once

#include <windows.h>

namespace ui::win32 {

// The password's field: one line, read-only, sunken, scrolling sideways
// when the password is wider than the field. Every copy out of it (Ctrl+C,
// the context menu's Copy) goes on the clipboard marked secret.
HWND createPasswordField(HWND parent, int id, const RECT& place);

} // namespace ui::win32
