// Loading a language into the string table: every key of every group, the
// last occurrence winning, nothing taken before the first group, and a
// failed load that changes nothing.
#include "LanguageStoreKit.h"

#include "i18n/LanguageCatalogue.h"
#include "i18n/LanguageLoader.h"
#include "i18n/StringTable.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace i18ntest;

namespace {

i18n::StringTable tableWithTexts() {
    i18n::StringTable strings;
    strings[u"tGenOK"] = u"OK";
    strings[u"tMainGENERATE"] = u"Generate";
    strings[u"tGenMESSAGE"] = u"";
    return strings;
}

} // namespace

TEST_CASE("Every key of every group is loaded") {
    const struct {
        const char* what;
        std::string file;
        Texts present;
        std::vector<std::string> absent;
    } cases[] = {
        {"later key wins in one group",
         "[Texts]\r\ntGenOK = first\r\ntGenNO = No\r\ntGenOK = second\r\n",
         {{"tGenOK", "second"}, {"tGenNO", "No"}},
         {}},
        {"later key wins across groups",
         "[Buttons]\ntGenOK = first\n[Menu]\ntMenuQUIT = Quit\n[More]\ntGenOK = second\n",
         {{"tGenOK", "second"}, {"tMenuQUIT", "Quit"}},
         {}},
        {"later key wins when a group comes back",
         "[A]\ntGenOK = first\n[B]\ntGenNO = No\n[A]\ntGenOK = second\n",
         {{"tGenOK", "second"}, {"tGenNO", "No"}},
         {}},
        {"metadata keys too",
         languageFile("English", {{"tLangFileLANGID", "en"}}),
         {{"tLangFileNAME", "English"}, {"tLangFileLANGID", "en"}},
         {}},
        {"keys before the first group are not taken",
         "tGenOK = early\r\ntGenNO = early\r\n[Texts]\r\ntGenNO = No\r\n",
         {{"tGenNO", "No"}},
         {"tGenOK"}},
        {"letter case of keys counts",
         "[Texts]\ntgenok = small\nTGENNO = capital\n",
         {{"tgenok", "small"}, {"TGENNO", "capital"}},
         {"tGenOK", "tGenNO"}},
        {"same key in two letter cases",
         "[Texts]\ntGenOK = OK\ntgenok = ok\n",
         {{"tGenOK", "OK"}, {"tgenok", "ok"}},
         {}},
        {"group names are not part of the key",
         "[Texts]\ntGenOK = OK\n",
         {{"tGenOK", "OK"}},
         {"Texts", "[Texts]tGenOK", "Texts.tGenOK"}},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        TemporaryFolder store;
        REQUIRE(store.isValid());
        REQUIRE(writeBytes(store / "xx_XX.language", c.file));

        i18n::StringTable strings;
        CHECK(i18n::LoadLanguage(store.path(), u"xx_XX", strings));
        for (const auto& [key, text] : c.present) {
            CAPTURE(key);
            CHECK(textOf(strings, key) == text);
        }
        for (const std::string& key : c.absent) {
            CAPTURE(key);
            CHECK_FALSE(strings.find(u16(key)));
        }
        CHECK(strings.size() == c.present.size());
    }
}

TEST_CASE("A file whose keys all stand before its first group changes nothing") {
    TemporaryFolder store;
    REQUIRE(store.isValid());
    REQUIRE(writeBytes(store / "xx_XX.language",
                       "; no group at all\r\ntGenOK = changed\r\ntMenuQUIT = Quit\r\n"));

    i18n::StringTable strings = tableWithTexts();
    const std::vector<std::string> before = snapshotOf(strings);
    CHECK(i18n::LoadLanguage(store.path(), u"xx_XX", strings));
    CHECK(snapshotOf(strings) == before);
}

TEST_CASE("A second language keeps the texts it lacks") {
    TemporaryFolder store;
    REQUIRE(store.isValid());
    REQUIRE(
        writeBytes(store / "en_GB.language", languageFile("English", {{"tLangFileLANGID", "2057"},
                                                                      {"tMainGENERATE", "Generate"},
                                                                      {"tGenOK", "OK"}})));
    REQUIRE(writeBytes(store / "de_DE.language",
                       languageFile("Deutsch", {{"tGenOK", "Gut"}, {"tGenYES", "Ja"}})));

    i18n::StringTable strings;
    CHECK(i18n::LoadLanguage(store.path(), u"en_GB", strings));
    CHECK(i18n::LoadLanguage(store.path(), u"de_DE", strings));

    CHECK(i18n::LookupText(strings, u"tMainGENERATE") == u"Generate");
    CHECK(i18n::LookupText(strings, u"tLangFileLANGID") == u"2057");
    CHECK(i18n::LookupText(strings, u"tGenOK") == u"Gut");
    CHECK(i18n::LookupText(strings, u"tGenYES") == u"Ja");
    CHECK(i18n::LookupText(strings, u"tLangFileNAME") == u"Deutsch");
}

TEST_CASE("A failed load changes nothing") {
    enum class Store { Folder, Empty, Missing };
    const struct {
        const char* what;
        Store store;
        std::string code; // "@OUTSIDE@" stands for the sandbox's outside folder
    } cases[] = {
        {"file missing from folder", Store::Folder, "fr_FR"},
        {"file only in a sub-folder", Store::Folder, "it_IT"},
        {"language name is a folder", Store::Folder, "es_ES"},
#ifndef _WIN32 // Windows' file systems ignore letter case.
        {"code in other letter case", Store::Folder, "EN_gb"},
#endif
        // The code is joined to the store's path, never taken as a path of its own.
        {"code that is an absolute path", Store::Folder, "@OUTSIDE@/en_GB"},
        {"empty store file", Store::Empty, "en_GB"},
        {"nothing at the store path", Store::Missing, "en_GB"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        Sandbox sandbox;
        REQUIRE(sandbox.isValid());
        const fs::path path = sandbox.storePath();
        if (c.store == Store::Folder) {
            REQUIRE(writeStore(
                path,
                {folderEntry("sub"), folderEntry("es_ES.language"),
                 fileEntry("en_GB.language", languageFile("English", {{"tGenOK", "changed"}})),
                 fileEntry("sub/it_IT.language",
                           languageFile("Italiano", {{"tGenOK", "changed"}}))},
                true));
        } else if (c.store == Store::Empty) {
            REQUIRE(writeBytes(path, ""));
        }

        REQUIRE(writeBytes(sandbox.outsidePath() / "en_GB.language",
                           languageFile("Outside", {{"tGenOK", "changed"}})));

        std::string code = c.code;
        if (code.starts_with("@OUTSIDE@"))
            code.replace(0, 9, utf8Of(sandbox.outsidePath()));
        i18n::StringTable strings = tableWithTexts();
        const std::vector<std::string> before = snapshotOf(strings);
        CHECK_FALSE(i18n::LoadLanguage(path, u16(code), strings));
        CHECK(snapshotOf(strings) == before);
        CHECK(sandbox.strayFiles() == std::vector<std::string>{"outside/en_GB.language"});
    }
}

// A language file is a few kilobytes; anything beyond 4 MiB is not read at
// all, loose in a folder as packed in an archive, and counts as missing.
TEST_CASE("A language file larger than 4 MiB counts as missing") {
    for (const bool asFolder : {true, false}) {
        CAPTURE(asFolder);
        Sandbox sandbox;
        REQUIRE(sandbox.isValid());
        const fs::path store = sandbox.storePath();
        REQUIRE(writeStore(
            store,
            {fileEntry("en_GB.language", languageFile("English", {{"tProbe", "en"}})),
             fileEntry("big.language", paddedLanguageFile("Big", i18n::MaxLanguageFileSize + 1,
                                                          {{"tProbe", "big"}})),
             fileEntry("edge.language", paddedLanguageFile("Edge", i18n::MaxLanguageFileSize,
                                                           {{"tProbe", "edge"}}))},
            asFolder));

        i18n::LanguageCatalogue catalogue;
        std::u16string language = u"big";
        i18n::BuildLanguageCatalogue(store, catalogue, language);
        CHECK(language == u"en_GB");
        CHECK(catalogue.size() == 2);
        CHECK(catalogue.find(u"English"));
        CHECK(catalogue.find(u"Edge"));

        i18n::StringTable strings;
        CHECK(i18n::LoadLanguage(store, u"edge", strings));
        CHECK(textOf(strings, "tProbe") == "edge");
        const std::vector<std::string> before = snapshotOf(strings);
        CHECK_FALSE(i18n::LoadLanguage(store, u"big", strings));
        CHECK(snapshotOf(strings) == before);
    }
}
