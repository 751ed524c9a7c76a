#pragma once

#include <string>

namespace ui::qt {

// Hands a web address to the desktop, which opens it in the user's browser.
// The address is taken as it is: checking it is the caller's job.
void openWithDesktop(const std::u16string& address);

} // namespace ui::qt
