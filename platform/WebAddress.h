#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The address to hand to the browser, or none. Blanks around it are
// ignored; a bare host name (with an optional port and path) becomes an
// https address. Only http and https addresses with a host are ever returned,
// the scheme (matched without regard to case) and the host in small letters.
// The host is a plain name or a bracketed IPv6 address, with no user name:
// "mailto:a@b" must not turn into a visit to "b". Everything after the host
// must be well-formed address text (ASCII, no blanks, % followed by two hex
// digits).
std::optional<std::u16string> browsableAddress(std::u16string_view address);

} // namespace platform
