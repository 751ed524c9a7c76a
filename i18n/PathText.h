#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace i18n {

// File names seen as the program's text and back, through UTF-8 so that no
// name depends on the user's locale.
std::u16string textOfPath(const std::filesystem::path& path);
std::filesystem::path pathOfText(std::u16string_view text);

} // namespace i18n
