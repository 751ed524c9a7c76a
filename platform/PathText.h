#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// File names seen as the program's text and back, never through the user's
// locale: unit for unit where paths are wide (Windows), through UTF-8
// elsewhere.
std::u16string textOfPath(const std::filesystem::path& path);
std::filesystem::path pathOfText(std::u16string_view text);

} // namespace platform
