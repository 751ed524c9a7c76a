#include "platform/Locale.h"

#include <string_view>

#include <windows.h>

namespace platform {

// Windows names a locale "language-REGION" ("de-DE", "sr-Latn-RS"); the
// settings turn the hyphens into the underscores of a language code.
std::optional<std::u16string> userLocaleName() {
    wchar_t buffer[LOCALE_NAME_MAX_LENGTH] = {};
    if (::GetUserDefaultLocaleName(buffer, LOCALE_NAME_MAX_LENGTH) == 0)
        return std::nullopt;
    const std::wstring_view name(buffer); // up to the first NUL
    if (name.empty())
        return std::nullopt;
    return std::u16string(name.begin(), name.end());
}

} // namespace platform
