#include "i18n/PathText.h"

#include "platform/TextEncoding.h"

namespace i18n {

std::u16string textOfPath(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return platform::utf16FromUtf8(std::string(utf8.begin(), utf8.end()));
}

std::filesystem::path pathOfText(std::u16string_view text) {
    const std::string utf8 = platform::utf8FromUtf16(text);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace i18n
