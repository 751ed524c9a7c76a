#include "i18n/LanguageLoader.h"

#include "i18n/LanguageSource.h"
#include "settings/KeyValueFile.h"

namespace i18n {
namespace {

// Walks every group and key of an opened language file into `strings`; of a
// key that stands more than once, the last occurrence wins.
void walkInto(settings::KeyValueFile& file, StringTable& strings) {
    file.examineGroups();
    while (file.nextGroup()) {
        if (!file.examineKeys())
            continue;
        while (file.nextKey())
            strings[file.keyName()] = file.keyValue();
    }
    file.close();
}

bool loadFile(const QString& path, StringTable& strings) {
    settings::KeyValueFile file;
    if (!file.open(path))
        return false;
    walkInto(file, strings);
    return true;
}

bool loadFromArchive(const QString& sourcePath, const QString& entryName, StringTable& strings) {
    LanguageArchive archive;
    if (!archive.open(sourcePath))
        return false;
    while (archive.nextEntry()) {
        if (archive.entryName() != entryName)
            continue;
        const auto data = archive.readEntry();
        if (!data)
            return false;
        settings::KeyValueFile file;
        file.openBytes(*data);
        walkInto(file, strings);
        return true;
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
