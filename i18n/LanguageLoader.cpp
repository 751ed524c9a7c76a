#include "i18n/LanguageLoader.h"

#include "i18n/LanguageSource.h"
#include "platform/PathText.h"
#include "platform/TextEncoding.h"
#include "settings/KeyValueFile.h"

#include <optional>

namespace i18n {
namespace {

// Walks every group and key of a language file's bytes into `strings`; of a
// key that stands more than once, the last occurrence wins.
bool walkInto(const std::optional<std::string>& content, StringTable& strings) {
    settings::KeyValueFile file;
    if (!content || !file.openBytes(*content))
        return false;
    file.examineGroups();
    while (file.nextGroup()) {
        if (!file.examineKeys())
            continue;
        while (file.nextKey())
            strings[file.keyName()] = file.keyValue();
    }
    file.close();
    return true;
}

// The file lies directly in the folder: the name is joined to the folder
// as text, so that no code can name a file elsewhere by starting with a
// separator.
bool loadFromFolder(const std::filesystem::path& sourcePath, const std::u16string& fileName,
                    StringTable& strings) {
    std::filesystem::path path = sourcePath;
    path += std::filesystem::path::preferred_separator;
    path += platform::pathOfText(fileName);
    return walkInto(readLooseLanguageFile(path), strings);
}

bool loadFromArchive(const std::filesystem::path& sourcePath, const std::u16string& entryName,
                     StringTable& strings) {
    LanguageArchive archive;
    if (!archive.open(sourcePath))
        return false;
    while (archive.nextEntry()) {
        if (archive.entryName() == entryName)
            return walkInto(archive.readEntry(), strings);
    }
    return false;
}

} // namespace

bool LoadLanguage(const std::filesystem::path& sourcePath, const std::u16string& code,
                  StringTable& strings) {
    const std::u16string fileName = code + platform::utf16FromLatin1(LanguageExtension);
    switch (storeKindAt(sourcePath)) {
    case StoreKind::Folder:
        return loadFromFolder(sourcePath, fileName, strings);
    case StoreKind::None:
        return false;
    case StoreKind::Archive:
        return loadFromArchive(sourcePath, fileName, strings);
    }
    return false;
}

} // namespace i18n
