#include "settings/SettingsStore.h"

#include "platform/Folders.h"
#include "platform/Locale.h"
#include "settings/KeyValueFile.h"

namespace settings {
namespace {

const QString LanguageGroup = QStringLiteral("Language");
const QString LanguageKey = QStringLiteral("Language");
const QString GeneralGroup = QStringLiteral("General");

} // namespace

QString userSettingsFolder(const QString& subfolder) {
    const auto base = platform::applicationDataFolder();
    if (!base)
        return QString();
    return *base + QLatin1Char('/') + subfolder + QLatin1Char('/');
}

bool readSettingsFile(const QString& folder, StoredSettings& stored) {
    KeyValueFile file;
    if (!file.open(folder + QLatin1String(SettingsFileName)))
        return false;
    file.selectGroup(LanguageGroup);
    stored.language = file.readText(LanguageKey, QString());
    file.selectGroup(GeneralGroup);
    const core::PasswordOptions defaults;
    core::PasswordOptions& options = stored.options;
    options.CapitalLetters =
        file.readInteger(QStringLiteral("CapitalLetters"), defaults.CapitalLetters);
    options.Letters = file.readInteger(QStringLiteral("Letters"), defaults.Letters);
    options.Numbers = file.readInteger(QStringLiteral("Numbers"), defaults.Numbers);
    options.SpecialCharacters =
        file.readInteger(QStringLiteral("SpecialCharacters"), defaults.SpecialCharacters);
    options.Length = file.readInteger(QStringLiteral("Length"), defaults.Length);
    file.close();
    return true;
}

void createFolderChain(const QString& path) {
    QString folder = path;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (platform::pathExists(folder))
        return;
    // Walk down the levels; the empty part before a leading "/" is skipped
    // like any level that cannot be created.
    const QStringList parts = folder.split(QLatin1Char('/'));
    QString prefix;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        prefix += parts[i];
        if (!platform::pathExists(prefix))
            platform::createFolder(prefix);
        prefix += QLatin1Char('/');
    }
}

QString defaultLanguage() {
    return platform::userLocaleName().value_or(QString()).replace(QLatin1Char('-'),
                                                                  QLatin1Char('_'));
}

void loadSettings(const QString& programFolder, const QString& userFolder, QString& settingsFolder,
                  StoredSettings& stored) {
    if (readSettingsFile(programFolder, stored)) {
        settingsFolder = programFolder; // portable: saved back beside the program
        return;
    }
    if (!platform::pathExists(userFolder))
        createFolderChain(userFolder);
    readSettingsFile(userFolder, stored);
    settingsFolder = userFolder;
    if (stored.language.isEmpty())
        stored.language = defaultLanguage();
    if (stored.language.isEmpty())
        stored.language = QLatin1String(FallbackLanguage);
}

void saveSettings(const QString& settingsFolder, const StoredSettings& stored) {
    KeyValueFile file;
    if (!file.create(settingsFolder + QLatin1String(SettingsFileName)))
        return;
    file.writeComment(QStringLiteral("Torvane Preferences"));
    file.selectGroup(LanguageGroup);
    file.writeText(LanguageKey, stored.language);
    file.selectGroup(GeneralGroup);
    const core::PasswordOptions& options = stored.options;
    file.writeInteger(QStringLiteral("CapitalLetters"), options.CapitalLetters);
    file.writeInteger(QStringLiteral("Letters"), options.Letters);
    file.writeInteger(QStringLiteral("Numbers"), options.Numbers);
    file.writeInteger(QStringLiteral("SpecialCharacters"), options.SpecialCharacters);
    file.writeInteger(QStringLiteral("Length"), options.Length);
    file.close();
}

} // namespace settings
