#pragma once

#include "core/PasswordOptions.h"

#include <QString>

namespace settings {

inline constexpr auto SettingsFileName = "Torvane.prefs";
inline constexpr auto UserSubfolder = "Velmora/Torvane";
inline constexpr auto FallbackLanguage = "en_GB";

// What the settings file remembers between runs.
struct StoredSettings {
    QString language;
    core::PasswordOptions options;
};

// The per-user folder for `subfolder` below the application-data folder,
// ending in "/", or "" when there is no application-data folder.
QString userSettingsFolder(const QString& subfolder);

// Reads folder + "Torvane.prefs" into `stored`; false (and `stored`
// unchanged) when the file cannot be opened.
bool readSettingsFile(const QString& folder, StoredSettings& stored);

// Creates each missing folder along `path`; failures are ignored.
void createFolderChain(const QString& path);

// The user's locale as a language code ("de_DE"), or "".
QString defaultLanguage();

// The portable rule: a readable file in the program folder wins; otherwise
// the per-user folder is made and read, and a missing language comes from
// the locale. Sets `settingsFolder` to where the settings will be saved.
void loadSettings(const QString& programFolder, const QString& userFolder,
                  QString& settingsFolder, StoredSettings& stored);

// Rewrites settingsFolder + "Torvane.prefs" whole. A file or folder that
// cannot be written means nothing is saved and the old file stays as it was.
void saveSettings(const QString& settingsFolder, const StoredSettings& stored);

} // namespace settings
