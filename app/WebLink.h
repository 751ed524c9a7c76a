#pragma once

#include <QString>

namespace app {

// Opens the maker's web address (a bare host name) in the user's browser;
// only http and https addresses are handed on. Failures are ignored.
void OpenWebSite(const QString& address);

} // namespace app
