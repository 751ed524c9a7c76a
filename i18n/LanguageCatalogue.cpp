#include "i18n/LanguageCatalogue.h"

#include "i18n/LanguageLoader.h"
#include "i18n/LanguageMatch.h"
#include "i18n/LanguageSource.h"
#include "platform/PathText.h"
#include "platform/TextEncoding.h"
#include "settings/KeyValueFile.h"
#include "settings/SettingsStore.h"

#include <optional>
#include <system_error>
#include <vector>

namespace i18n {
namespace {

// Archive entries count only with the extension "language", letter case
// significant. The extension follows the last dot, unless that dot starts
// the name or a path part, or a blank or separator follows it.
bool hasLanguageExtension(std::u16string_view name) {
    const auto dot = name.rfind(u'.');
    if (dot == name.npos || dot == 0 || name[dot - 1] == u'/' || name[dot - 1] == u'\\')
        return false;
    const std::u16string_view extension = name.substr(dot + 1);
    if (extension.find_first_of(u" \t/\\") != extension.npos)
        return false;
    return extension == platform::utf16FromLatin1(LanguageExtension).substr(1);
}

// A folder store lists every name that ends in ".language", letter case
// significant; a name that is nothing but the ending counts too.
bool endsWithLanguageExtension(std::u16string_view name) {
    return name.ends_with(platform::utf16FromLatin1(LanguageExtension));
}

std::u16string_view baseName(std::u16string_view entryName) {
    const auto separator = entryName.find_last_of(u"/\\");
    return separator == entryName.npos ? entryName : entryName.substr(separator + 1);
}

// Catalogues a language file under its display name; a later file with the
// same display name takes the entry over. A file that could not be read is
// left out.
void catalogueFile(const std::optional<std::string>& content, const std::u16string& code,
                   LanguageCatalogue& catalogue) {
    settings::KeyValueFile file;
    if (!content || !file.openBytes(*content))
        return;
    file.selectGroup(u"LANGUAGE FILE");
    const std::u16string displayName = file.readText(u"tLangFileNAME", u"");
    file.close();
    LanguageEntry& entry = catalogue[displayName];
    entry.displayName = displayName;
    entry.code = code;
}

// In the order the file system lists them; a folder that cannot be listed
// gives nothing.
void catalogueFolder(const std::filesystem::path& sourcePath, LanguageCatalogue& catalogue) {
    std::error_code error;
    StoreAllowance allowance;
    for (std::filesystem::directory_iterator item(sourcePath, error), end;
         !error && item != end && allowance.takeEntry(); item.increment(error)) {
        const std::u16string name = platform::textOfPath(item->path().filename());
        if (!endsWithLanguageExtension(name))
            continue;
        auto content = readLooseLanguageFile(item->path());
        if (content && !allowance.takeBytes(content->size()))
            content.reset();
        catalogueFile(content, languageCodeOf(name), catalogue);
    }
}

void catalogueArchive(const std::filesystem::path& sourcePath, LanguageCatalogue& catalogue) {
    LanguageArchive archive;
    if (!archive.open(sourcePath))
        return;
    while (archive.nextEntry()) {
        const std::u16string name = archive.entryName();
        if (archive.entryIsFolder() || !hasLanguageExtension(name))
            continue;
        if (const auto data = archive.readEntry())
            catalogueFile(data, languageCodeOf(baseName(name)), catalogue);
    }
}

} // namespace

std::u16string languageCodeOf(std::u16string_view fileName) {
    const auto dot = fileName.rfind(u'.');
    return std::u16string(dot != fileName.npos && dot > 0 ? fileName.substr(0, dot) : fileName);
}

void BuildLanguageCatalogue(const std::filesystem::path& sourcePath, LanguageCatalogue& catalogue,
                            std::u16string& language) {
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
    std::vector<std::u16string> codes;
    catalogue.walk(
        [&](const std::u16string&, const LanguageEntry& entry) { codes.push_back(entry.code); });
    language = closestLanguage(language, codes)
                   .value_or(platform::utf16FromLatin1(settings::FallbackLanguage));
}

bool SwitchLanguage(std::int64_t itemNumber, const std::u16string& itemText,
                    const std::filesystem::path& sourcePath, const LanguageCatalogue& catalogue,
                    StringTable& strings, std::u16string& language,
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
