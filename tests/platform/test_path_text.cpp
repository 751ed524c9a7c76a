// File names as the program's text and back: any name, whatever the user's
// locale, names the same file both ways.
#include "platform/PathText.h"
#include "tests/TestFiles.h"
#include "tests/i18n/TextKit.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST_CASE("A name made from text is found again as the same text") {
    testfiles::TemporaryFolder dir;
    REQUIRE(dir.isValid());
    const std::u16string names[] = {
        u"en_GB.language",
        u"Français.language",
        u"\uFEFFde_DE.language",
        u"Ελληνικά 日本語 ☃.language",
        u"beyond the BMP \U0001F600.language",
    };
    for (const std::u16string& name : names) {
        CAPTURE(name);
        CHECK(platform::textOfPath(platform::pathOfText(name)) == name);
        REQUIRE(testfiles::writeBytes(dir / platform::pathOfText(name), "x"));
        std::vector<std::u16string> listed;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            listed.push_back(platform::textOfPath(entry.path().filename()));
        CHECK(listed == std::vector<std::u16string>{name});
        fs::remove(dir / platform::pathOfText(name));
    }
}

#ifdef _WIN32
// Windows allows names that are not well-formed UTF-16; such a name is kept
// unit for unit instead of making the conversion throw.
TEST_CASE("A name with an unpaired surrogate is kept as it is") {
    for (const std::u16string& name : {u"\xD800.language"s, u"a\xDC00z"s}) {
        const fs::path path = platform::pathOfText(name);
        CHECK(path.native() == std::wstring(name.begin(), name.end()));
        CHECK(platform::textOfPath(path) == name);
    }
}
#endif
