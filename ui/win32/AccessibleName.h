#pragma once

#include <windows.h>

#include <string_view>

namespace ui::win32 {

// Gives `control` the name that screen readers announce for it, for
// controls whose own text does not say what they are. Needs COM on the
// calling thread; where the system offers no accessibility annotations,
// nothing happens.
void setAccessibleName(HWND control, std::u16string_view name);

} // namespace ui::win32
