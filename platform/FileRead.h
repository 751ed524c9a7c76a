#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The whole content of the regular file at `path` (a symbolic link is
// followed). None when it cannot be opened or read, when it is anything but a
// regular file (a folder, a pipe, a device), or when it holds more than
// `maxBytes` bytes. Opening never blocks, so a pipe put in the file's place
// cannot hang the caller.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

} // namespace platform
