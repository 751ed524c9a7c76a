#include "i18n/LanguageCatalogue.h"

#include "i18n/LanguageLoader.h"
#include "i18n/LanguageSource.h"
#include "settings/KeyValueFile.h"
#include "settings/SettingsStore.h"

#include <QDir>

namespace i18n {
namespace {

// Archive entries count only with the extension "language", letter case
// significant. The extension follows the last dot, unless that dot starts
// the name or a path part, or a blank or separator follows it.
bool hasLanguageExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || name[dot - 1] == QLatin1Char('/') || name[dot - 1] == QLatin1Char('\\'))
        return false;
    const QString extension = name.mid(dot + 1);
    for (const QChar c : extension) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('/') ||
            c == QLatin1Char('\\'))
            return false;
    }
    return extension == QLatin1String(LanguageExtension).mid(1);
}

QString baseName(const QString& entryName) {
    const qsizetype slash =
        std::max(entryName.lastIndexOf(QLatin1Char('/')), entryName.lastIndexOf(QLatin1Char('\\')));
    return entryName.mid(slash + 1);
}

// Catalogues an opened language file under its display name; a later file
// with the same display name takes the entry over.
void catalogueFile(settings::KeyValueFile& file, const QString& code,
                   LanguageCatalogue& catalogue) {
    file.selectGroup(QStringLiteral("LANGUAGE FILE"));
    const QString displayName = file.readText(QStringLiteral("tLangFileNAME"), QString());
    file.close();
    LanguageEntry& entry = catalogue[displayName];
    entry.displayName = displayName;
    entry.code = code;
}

void catalogueFolder(const QString& sourcePath, LanguageCatalogue& catalogue) {
    const QDir folder(sourcePath, QStringLiteral("*") + QLatin1String(LanguageExtension),
                      QDir::Unsorted,
                      QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System |
                          QDir::NoDotAndDotDot | QDir::CaseSensitive);
    for (const QString& name : folder.entryList()) {
        settings::KeyValueFile file;
        if (file.open(sourcePath + QLatin1Char('/') + name))
            catalogueFile(file, languageCodeOf(name), catalogue);
    }
}

void catalogueArchive(const QString& sourcePath, LanguageCatalogue& catalogue) {
    LanguageArchive archive;
    if (!archive.open(sourcePath))
        return;
    while (archive.nextEntry()) {
        if (archive.entryIsFolder() || !hasLanguageExtension(archive.entryName()))
            continue;
        const auto data = archive.readEntry();
        if (!data)
            continue;
        settings::KeyValueFile file;
        file.openBytes(*data);
        catalogueFile(file, languageCodeOf(baseName(archive.entryName())), catalogue);
    }
}

} // namespace

QString languageCodeOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

void BuildLanguageCatalogue(const QString& sourcePath, LanguageCatalogue& catalogue,
                            QString& language) {
    switch (storeKindAt(sourcePath)) {
    case StoreKind::Folder:
        catalogueFolder(sourcePath, catalogue);
        break;
    case StoreKind::None:
        break;
    case StoreKind::Archive:
        catalogueArchive(sourcePath, catalogue);
        break;
    }
    bool found = false;
    catalogue.walk([&](const QString&, const LanguageEntry& entry) {
        if (entry.code == language)
            found = true;
    });
    if (!found)
        language = QLatin1String(settings::FallbackLanguage);
}

bool SwitchLanguage(std::int64_t itemNumber, const QString& itemText, const QString& sourcePath,
                    const LanguageCatalogue& catalogue, StringTable& strings, QString& language,
                    std::int64_t& currentLanguageItem) {
    if (itemNumber == currentLanguageItem)
        return false;
    const LanguageEntry* entry = catalogue.find(itemText);
    if (!entry)
        return false;
    LoadLanguage(sourcePath, entry->code, strings);
    language = entry->code;
    currentLanguageItem = itemNumber;
    return true;
}

} // namespace i18n
