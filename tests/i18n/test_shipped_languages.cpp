// The language files and help files that ship with Torvane are complete.
#include "TextKit.h"

#include "i18n/LanguageLoader.h"
#include "i18n/StringTable.h"
#include "settings/KeyValueFile.h"
#include "tests/LanguageKeys.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using i18ntest::u16;
using i18ntest::u8;

namespace {

const fs::path Resources = TORVANE_RESOURCES;

// The names of the language files in `folder`, sorted.
std::vector<std::string> languageFilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        if (item.is_regular_file() && name.ends_with(".language"))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_CASE("Every shipped language file is complete") {
    const fs::path folder = Resources / "languages";
    const std::vector<std::string> files = languageFilesIn(folder);
    CHECK(files.size() >= 10);
    std::set<std::u16string> displayNames;
    for (const std::string& name : files) {
        CAPTURE(name);
        const std::string code = name.substr(0, name.size() - std::string(".language").size());
        std::ifstream raw(folder / name, std::ios::binary);
        std::string start(3, '\0');
        REQUIRE(raw.read(start.data(), 3));
        CHECK_MESSAGE(start == "\xEF\xBB\xBF", "no byte-order mark");

        i18n::StringTable strings;
        REQUIRE(i18n::LoadLanguage(folder, u16(code), strings));
        for (const auto& keys : {std::span<const char* const>(languagekeys::MetadataKeys),
                                 std::span<const char* const>(languagekeys::InterfaceKeys),
                                 std::span<const char* const>(languagekeys::EditMenuKeys),
                                 std::span<const char* const>(languagekeys::HelpViewerKeys)}) {
            for (const char* key : keys) {
                CAPTURE(key);
                CHECK_FALSE(i18n::LookupText(strings, u16(key)).empty());
            }
        }
        // ... and nothing misspelt besides.
        CHECK(strings.size() ==
              std::size(languagekeys::MetadataKeys) + std::size(languagekeys::InterfaceKeys) +
                  std::size(languagekeys::EditMenuKeys) + std::size(languagekeys::HelpViewerKeys));

        CHECK(i18n::LookupText(strings, u"tLangFileLANGID") == u16(code));
        const std::u16string displayName = i18n::LookupText(strings, u"tLangFileNAME");
        CAPTURE(displayName);
        CHECK(displayNames.insert(displayName).second);
        // The display name is what the Languages menu finds the file by.
        settings::KeyValueFile file;
        REQUIRE(file.open(folder / name));
        CHECK(file.selectGroup(u"LANGUAGE FILE"));
        CHECK(file.readText(u"tLangFileNAME", u"") == displayName);

        CHECK_MESSAGE(fs::exists(Resources / "help" / ("Torvane_" + code + ".help")),
                      "no help file");
    }
}
