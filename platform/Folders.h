#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The per-user folder for application settings: $XDG_CONFIG_HOME, else
// $HOME/.config; only absolute paths count. None when neither gives one.
std::optional<std::filesystem::path> applicationDataFolder();

// The user's home folder: $HOME when it is absolute, else the home folder the
// password database gives for the user. None when neither gives an absolute
// folder.
std::optional<std::filesystem::path> profileFolder();

// The folder of the running program's real file (also when it was started
// through a symbolic link); empty when it cannot be found.
std::filesystem::path programFolder();

// Whether anything (file, folder, dangling symbolic link, ...) exists under
// `path`.
bool pathExists(const std::filesystem::path& path);

// Creates one folder; the outcome is not reported.
void createFolder(const std::filesystem::path& path);

} // namespace platform
