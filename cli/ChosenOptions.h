#pragma once

#include "cli/CommandLine.h"
#include "core/PasswordOptions.h"

#include <filesystem>
#include <string>

namespace cli {

// The options a run draws its passwords with, and where they came from.
struct ChosenOptions {
    core::PasswordOptions options;
    std::string origin; // the settings file, or why none was read
    std::string error;  // empty unless the choice has no character class
};

// Classes and length from the command line; what it leaves open from the
// saved settings (unless --no-settings), else from the defaults. A saved
// class counts only when it is 1, and a saved length is confined to 3..64
// as the window's slider confines it.
ChosenOptions chooseOptions(const CommandLine& request, const std::filesystem::path& programFolder,
                            const std::filesystem::path& userFolder);

} // namespace cli
