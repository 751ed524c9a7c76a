#include "platform/Locale.h"

#include "platform/TextEncoding.h"

#include <cstdlib>
#include <string_view>

namespace platform {

std::optional<std::u16string> userLocaleName() {
    std::string_view name;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        name = value != nullptr ? value : "";
        if (!name.empty())
            break;
    }
    // "language_REGION.codeset@modifier": keep language and region.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return std::nullopt;
    return utf16FromUtf8(name);
}

} // namespace platform
