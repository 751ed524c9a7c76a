#include "settings/SettingsStore.h"

#include "platform/FileOwner.h"
#include "platform/Folders.h"
#include "platform/Locale.h"
#include "platform/TextEncoding.h"
#include "settings/KeyValueFile.h"

#include <algorithm>

namespace settings {
namespace {

constexpr std::u16string_view LanguageGroup = u"Language";
constexpr std::u16string_view LanguageKey = u"Language";
constexpr std::u16string_view SettingsComment = u"Torvane Preferences";

} // namespace

std::filesystem::path userSettingsFolder(const std::filesystem::path& subfolder) {
    if (const auto base = platform::applicationDataFolder())
        return *base / subfolder;
    // Never fall back to a relative path: that would read and write settings
    // in whatever folder the program happens to be started from.
    if (const auto profile = platform::profileFolder())
        return *profile / subfolder;
    return {};
}

bool readSettingsFile(const std::filesystem::path& folder, StoredSettings& stored) {
    KeyValueFile file;
    if (folder.empty() || !file.open(folder / SettingsFileName))
        return false;
    file.selectGroup(LanguageGroup);
    stored.language = file.readText(LanguageKey, u"");
    file.selectGroup(OptionsGroup);
    const core::PasswordOptions defaults;
    for (const OptionKey& entry : OptionKeys)
        stored.options.*entry.option = file.readInteger(entry.key, defaults.*entry.option);
    file.close();
    return true;
}

void createFolderChain(const std::filesystem::path& path) {
    if (path.empty() || platform::pathExists(path))
        return;
    // Walk down the levels from the root; a level that cannot be created is
    // skipped like any other failure.
    std::filesystem::path prefix;
    for (const std::filesystem::path& part : path) {
        if (part.empty())
            continue; // the empty part after a trailing separator
        prefix /= part;
        if (!platform::pathExists(prefix))
            platform::createFolder(prefix);
    }
}

std::u16string defaultLanguage() {
    std::u16string name = platform::userLocaleName().value_or(std::u16string());
    std::replace(name.begin(), name.end(), u'-', u'_');
    return name;
}

std::string portableFileRefusal(const std::filesystem::path& programFolder) {
    if (programFolder.empty())
        return {};
    const platform::NameOwnership file = platform::ownershipOf(programFolder / SettingsFileName);
    if (!file.exists)
        return {};
    if (file.link)
        return "it is a symbolic link";
    if (!file.mine)
        return "it belongs to another user";
    return {};
}

std::string loadSettings(const std::filesystem::path& programFolder,
                         const std::filesystem::path& userFolder,
                         std::filesystem::path& settingsFolder, StoredSettings& stored) {
    std::string note;
    if (const std::string refusal = portableFileRefusal(programFolder); !refusal.empty()) {
        const std::u8string path = (programFolder / SettingsFileName).u8string();
        note = "Torvane: " + std::string(path.begin(), path.end()) +
               " is not used as portable settings: " + refusal +
               "; the settings are kept in the per-user folder";
    } else if (readSettingsFile(programFolder, stored)) {
        settingsFolder = programFolder; // portable: saved back beside the program
        return note;
    }
    if (!platform::pathExists(userFolder))
        createFolderChain(userFolder);
    readSettingsFile(userFolder, stored);
    settingsFolder = userFolder;
    if (stored.language.empty())
        stored.language = defaultLanguage();
    if (stored.language.empty())
        stored.language = platform::utf16FromLatin1(FallbackLanguage);
    return note;
}

void saveSettings(const std::filesystem::path& settingsFolder, const StoredSettings& stored) {
    KeyValueFile file;
    if (settingsFolder.empty() || !file.create(settingsFolder / SettingsFileName))
        return;
    file.writeComment(SettingsComment);
    file.selectGroup(LanguageGroup);
    file.writeText(LanguageKey, stored.language);
    file.selectGroup(OptionsGroup);
    for (const OptionKey& entry : OptionKeys)
        file.writeInteger(entry.key, stored.options.*entry.option);
    file.close();
}

} // namespace settings
