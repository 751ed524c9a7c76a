#include "i18n/LanguageLoader.h"

#include "i18n/LanguageSource.h"
#include "settings/KeyValueFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace i18n {
namespace {

// Walks every group and key of the language file at `path`.
bool loadFile(const QString& path, StringTable& strings) {
    settings::KeyValueFile file;
    if (!file.open(path))
        return false;
    // Read the whole walk first so that the table changes only on success.
    std::vector<std::pair<QString, QString>> texts;
    file.examineGroups();
    while (file.nextGroup()) {
        if (!file.examineKeys())
            continue;
        while (file.nextKey())
            texts.emplace_back(file.keyName(), file.keyValue());
    }
    file.close();
    for (auto& [key, text] : texts)
        strings[key] = std::move(text);
    return true;
}

bool loadFromArchive(const QString& sourcePath, const QString& entryName, StringTable& strings) {
    LanguageArchive archive;
    if (!archive.open(sourcePath))
        return false;
    while (archive.nextEntry()) {
        if (archive.entryName() != entryName)
            continue;
        const QTemporaryDir folder;
        const auto copy = archive.copyEntryInto(folder);
        if (!copy)
            return false;
        const bool loaded = loadFile(*copy, strings);
        QFile::remove(*copy);
        return loaded;
    }
    return false;
}

} // namespace

bool LoadLanguage(const QString& sourcePath, const QString& code, StringTable& strings) {
    const QString fileName = code + QLatin1String(LanguageExtension);
    switch (storeKindAt(sourcePath)) {
    case StoreKind::Folder:
        return loadFile(sourcePath + QLatin1Char('/') + fileName, strings);
    case StoreKind::None:
        return false;
    case StoreKind::Archive:
        return loadFromArchive(sourcePath, fileName, strings);
    }
    return false;
}

} // namespace i18n
