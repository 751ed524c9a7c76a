#pragma once

#include <optional>
#include <string>

namespace platform {

// The user's locale name without codeset and modifier ("de_DE" for
// "de_DE.UTF-8", "sr_RS" for "sr_RS@latin"), from the first non-empty of
// LC_ALL, LC_MESSAGES and LANG. None when it is unset, "C" or "POSIX".
std::optional<std::u16string> userLocaleName();

} // namespace platform
