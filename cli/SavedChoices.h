#pragma once

#include "core/PasswordOptions.h"

#include <filesystem>

namespace cli {

// The password choices last saved by the window, and the file they came from
// (empty when no settings file was found: then they are the defaults).
struct SavedChoices {
    std::filesystem::path file;
    core::PasswordOptions options;
};

// Finds the settings file by the window's rule (a readable file beside the
// program wins, else the per-user file) and reads it without ever writing it
// or creating a folder. The options are as stored: not yet confined.
SavedChoices readSavedChoices(const std::filesystem::path& programFolder,
                              const std::filesystem::path& userFolder);

} // namespace cli
