#include "platform/PathText.h"

#include "platform/TextEncoding.h"

#include <type_traits>

namespace platform {
namespace {

// Where paths are wide (Windows), they already are UTF-16 text: taken unit
// for unit, a name that is not well-formed UTF-16 still round-trips, where a
// conversion through UTF-8 would throw.
constexpr bool WidePaths = std::is_same_v<std::filesystem::path::value_type, wchar_t>;

} // namespace

std::u16string textOfPath(const std::filesystem::path& path) {
    if constexpr (WidePaths) {
        const auto& native = path.native();
        return std::u16string(native.begin(), native.end());
    } else {
        const std::u8string utf8 = path.u8string();
        return platform::utf16FromUtf8(std::string(utf8.begin(), utf8.end()));
    }
}

std::filesystem::path pathOfText(std::u16string_view text) {
    if constexpr (WidePaths) {
        return std::filesystem::path(std::wstring(text.begin(), text.end()));
    } else {
        const std::string utf8 = platform::utf8FromUtf16(text);
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    }
}

} // namespace platform
