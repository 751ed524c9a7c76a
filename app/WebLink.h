#pragma once

#include <functional>
#include <string>

namespace app {

// Opens the maker's web address (a bare host name) in the user's browser:
// hands the browsable form of `address` to `openAddress`, the front end's way
// of opening it. Only http and https addresses are handed on; anything else
// is ignored, silently.
void OpenWebSite(const std::u16string& address,
                 const std::function<void(const std::u16string&)>& openAddress);

} // namespace app
