#pragma once

#include "core/PasswordOptions.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace settings {

inline constexpr auto SettingsFileName = "Torvane.prefs";
inline constexpr auto UserSubfolder = "Velmora/Torvane";
inline constexpr auto FallbackLanguage = "en_GB";

// The group the options are kept in, and each option's key, in the order
// the file lists them.
inline constexpr std::u16string_view OptionsGroup = u"General";
struct OptionKey {
    std::u16string_view key;
    std::int64_t core::PasswordOptions::*option;
};
inline constexpr std::array<OptionKey, 5> OptionKeys = {{
    {u"CapitalLetters", &core::PasswordOptions::CapitalLetters},
    {u"Letters", &core::PasswordOptions::Letters},
    {u"Numbers", &core::PasswordOptions::Numbers},
    {u"SpecialCharacters", &core::PasswordOptions::SpecialCharacters},
    {u"Length", &core::PasswordOptions::Length},
}};

// What the settings file remembers between runs.
struct StoredSettings {
    std::u16string language;
    core::PasswordOptions options;
};

// The per-user folder for `subfolder`: below the application-data folder, or,
// when there is none, below the user's home folder. Empty when there is
// neither: then there is no per-user settings file at all.
std::filesystem::path userSettingsFolder(const std::filesystem::path& subfolder);

// Reads folder/"Torvane.prefs" into `stored`; false (and `stored` unchanged)
// when the file cannot be opened or `folder` is empty.
bool readSettingsFile(const std::filesystem::path& folder, StoredSettings& stored);

// Creates each missing folder along `path`; failures are ignored.
void createFolderChain(const std::filesystem::path& path);

// The user's locale as a language code ("de_DE"), or "".
std::u16string defaultLanguage();

// Why "Torvane.prefs" in the program folder may not be taken as the user's
// portable settings, in the user's terms; empty when it may (or when there is
// none). Only an ordinary file of the user's own may: a symbolic link, or a
// file of another user, may have been put there by anyone who can write into
// the program folder (a shared folder, a memory stick), and saving into it
// would overwrite whatever they chose.
std::string portableFileRefusal(const std::filesystem::path& programFolder);

// The portable rule: a readable file of the user's own in the program folder
// wins; otherwise the per-user folder is made and read, and a missing
// language comes from the locale. Sets `settingsFolder` to where the settings
// will be saved (empty: nowhere). Returns a line for standard error when a
// file in the program folder was passed over, else "".
std::string loadSettings(const std::filesystem::path& programFolder,
                         const std::filesystem::path& userFolder,
                         std::filesystem::path& settingsFolder, StoredSettings& stored);

// Rewrites settingsFolder/"Torvane.prefs" whole. A file or folder that cannot
// be written, or an empty `settingsFolder`, means nothing is saved and the
// old file stays as it was.
void saveSettings(const std::filesystem::path& settingsFolder, const StoredSettings& stored);

} // namespace settings
