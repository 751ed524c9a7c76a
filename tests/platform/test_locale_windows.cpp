// The user's locale name on Windows: "language-REGION" as the system names
// it, which the settings turn into a language code such as "en_US".
#include "platform/Locale.h"
#include "tests/TextOutput.h"

#include <doctest/doctest.h>

#include <string>

namespace {

bool isLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

TEST_CASE("The locale name is the system's, of the form language-REGION") {
    const auto name = platform::userLocaleName();
    REQUIRE(name);
    CAPTURE(*name);
    // A language of two or three small letters, then parts joined by "-"
    // (a script, a region); no codeset, no modifier, no closing NUL.
    const std::size_t language = name->find(u'-');
    REQUIRE(language != std::u16string::npos);
    CHECK((language == 2 || language == 3));
    for (std::size_t i = 0; i < language; ++i)
        CHECK(((*name)[i] >= u'a' && (*name)[i] <= u'z'));
    for (const char16_t c : name->substr(language + 1))
        CHECK((isLetter(c) || (c >= u'0' && c <= u'9') || c == u'-'));
    CHECK(name->back() != u'-');
}
