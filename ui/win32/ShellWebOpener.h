#pragma once

#include <string>

namespace ui::win32 {

// Hands a web address to the shell's "open" action, which shows it in the
// user's browser. The address is taken as it is: checking it is the
// caller's job.
void openWithShell(const std::u16string& address);

} // namespace ui::win32
