#pragma once

#include <QString>

#include <optional>

namespace platform {

// The per-user folder for application settings, without a trailing "/":
// $XDG_CONFIG_HOME, else $HOME/.config; only absolute paths count.
std::optional<QString> applicationDataFolder();

// The folder of the running program's real file (also when it was started
// through a symbolic link), ending in "/".
QString programFolder();

// Whether anything (file, folder, ...) exists under `path`.
bool pathExists(const QString& path);

// Creates one folder; the outcome is not reported.
void createFolder(const QString& path);

} // namespace platform
