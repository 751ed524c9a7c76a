#pragma once

#include <QString>

#include <optional>

namespace platform {

// The user's locale name without codeset and modifier ("de_DE" for
// "de_DE.UTF-8", "sr_RS" for "sr_RS@latin"), from the first non-empty of
// LC_ALL, LC_MESSAGES and LANG. Empty when it is unset, "C" or "POSIX".
std::optional<QString> userLocaleName();

} // namespace platform
