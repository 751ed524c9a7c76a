// The catalogue of installed languages: menu order, the settled language
// code, files without a display name, what a store may hold besides, and
// the switch from the Languages menu.
#include "LanguageStoreKit.h"

#include "i18n/LanguageCatalogue.h"
#include "i18n/LanguageLoader.h"
#include "i18n/StringTable.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace i18ntest;

namespace {

// Display name and code of each test language; the code is also the stem of its file name.
struct Language {
    const char* name;
    const char* code;
};
constexpr Language Languages[] = {
    {"English", "en_GB"}, {"Polski", "pl_PL"},   {"Deutsch", "de_DE"}, {"Français", "fr_FR"},
    {"Español", "es_ES"}, {"Italiano", "it_IT"}, {"Dansk", "da_DK"},   {"Suomi", "fi_FI"},
};

// The language files of `names`, in that order.
std::vector<ZipEntry> filesOf(const std::vector<std::string>& names) {
    // Files come in the order of names. A name missing from Languages adds nothing.
    std::vector<ZipEntry> files;
    for (const std::string& name : names) {
        for (const Language& language : Languages) {
            if (name == language.name)
                files.push_back(
                    fileEntry(std::string(language.code) + ".language", languageFile(name)));
        }
    }
    return files;
}

// Fixed bytes that are not a language file, stored under .png names beside the language files.
std::string pictureBytes() {
    static constexpr unsigned char Png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9c, 0x63, 0x60, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0xe2, 0x21, 0xbc, 0x33, 0x00,
        0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(std::begin(Png), std::end(Png));
}

#ifndef _WIN32
// Tells whether anybody opened the FIFO at `path` for reading while it ran,
// and lets such a reader go on (it reads the end of the file at once).
class FifoWitness {
public:
    // Opening a FIFO for writing with O_NONBLOCK fails while no reader has it open, so a
    // successful open means a reader is there. Closing at once gives that reader end of file
    // instead of a wait.
    explicit FifoWitness(const fs::path& path)
        : thread_([this, name = path.string()] {
              while (!done_) {
                  const int end = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (end >= 0) {
                      opened_ = true;
                      ::close(end);
                  }
                  // Tries again every 5 ms until stop.
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}
    ~FifoWitness() { stop(); }
    FifoWitness(const FifoWitness&) = delete;
    FifoWitness& operator=(const FifoWitness&) = delete;

    // Sets done, waits for the thread's current try to finish, and tells whether any open ever
    // succeeded.
    bool stop() {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
        return opened_;
    }

private:
    // Atomic because both the test thread and the witness thread use these.
    std::atomic<bool> done_{false};
    std::atomic<bool> opened_{false};
    std::thread thread_;
};
#endif

} // namespace

TEST_CASE("The menu lists the languages in walking order") {
    const std::vector<std::string> six = {"English",  "Polski",  "Deutsch",
                                          "Français", "Español", "Italiano"};
    // The menu follows the display names' chains in the keyed table, from English (112) up to
    // Deutsch (472), whatever order the files were written in.
    const std::vector<std::string> sixMenu = {"English=en_GB", "Italiano=it_IT", "Español=es_ES",
                                              "Polski=pl_PL",  "Français=fr_FR", "Deutsch=de_DE"};
    const std::vector<std::string> reversed(six.rbegin(), six.rend());
    const std::vector<std::string> shuffled = {"Français", "English", "Deutsch",
                                               "Italiano", "Polski",  "Español"};

    // Dansk and Suomi share a chain, so only their order depends on the store. In an archive the
    // one read later comes first.
    const struct {
        const char* what;
        bool asFolder;
        std::vector<std::string> files; // display names in store order
        std::vector<std::string> menu;
    } cases[] = {
        {"folder", true, six, sixMenu},
        {"folder, files written in reverse", true, reversed, sixMenu},
        {"archive", false, six, sixMenu},
        {"archive reversed", false, reversed, sixMenu},
        {"archive shuffled", false, shuffled, sixMenu},
        {"archive, Dansk before Suomi",
         false,
         {"Deutsch", "Dansk", "English", "Suomi"},
         {"English=en_GB", "Suomi=fi_FI", "Dansk=da_DK", "Deutsch=de_DE"}},
        {"archive, Suomi before Dansk",
         false,
         {"Suomi", "Deutsch", "English", "Dansk"},
         {"English=en_GB", "Dansk=da_DK", "Suomi=fi_FI", "Deutsch=de_DE"}},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        Sandbox sandbox;
        REQUIRE(sandbox.isValid());
        REQUIRE(writeStore(sandbox.storePath(), filesOf(c.files), c.asFolder));

        i18n::LanguageCatalogue catalogue;
        std::u16string language = u"en_GB";
        i18n::BuildLanguageCatalogue(sandbox.storePath(), catalogue, language);
        CHECK(menuOf(catalogue) == c.menu);
        CHECK(catalogue.size() == c.menu.size());
        // en_GB is catalogued, so the code is kept.
        CHECK(language == u"en_GB");
        CHECK(sandbox.strayFiles().empty());
    }
}

TEST_CASE("The language code is settled on a catalogued one of its language, or en_GB") {
    // The cases show the rule. A catalogued code is kept. Otherwise the part before the
    // underscore, letter case included, picks a catalogued code of that language. Failing that,
    // en_GB is taken, even when no en_GB file is catalogued.
    const struct {
        const char* what;
        bool withEnglish;
        std::u16string language;
        std::u16string settled;
    } cases[] = {
        {"catalogued code is kept", true, u"de_DE", u"de_DE"},
        {"catalogued English is kept", true, u"en_GB", u"en_GB"},
        {"language that is not catalogued", true, u"it_IT", u"en_GB"},
        {"another region of a catalogued language", true, u"de_AT", u"de_DE"},
        {"another region of English", true, u"en_US", u"en_GB"},
        {"language part in capitals is another language", true, u"DE_DE", u"en_GB"},
        // What follows the language part only ranks the candidates.
        {"region in small letters", true, u"de_de", u"de_DE"},
        {"file name instead of code", true, u"de_DE.language", u"de_DE"},
        {"code with a blank", true, u"de_DE ", u"de_DE"},
        {"display name instead of code", true, u"Deutsch", u"en_GB"},
        {"empty code", true, u"", u"en_GB"},
        {"English not catalogued", false, u"it_IT", u"en_GB"},
        {"French region, English not catalogued", false, u"fr_CA", u"fr_FR"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        Sandbox sandbox;
        REQUIRE(sandbox.isValid());
        const std::vector<std::string> files =
            c.withEnglish ? std::vector<std::string>{"Deutsch", "English", "Français"}
                          : std::vector<std::string>{"Deutsch", "Français"};
        REQUIRE(writeStore(sandbox.storePath(), filesOf(files), true));

        i18n::LanguageCatalogue catalogue;
        std::u16string language = c.language;
        i18n::BuildLanguageCatalogue(sandbox.storePath(), catalogue, language);
        CHECK(language == c.settled);
        // Settling changes only the code, never the catalogue.
        CHECK(catalogue.size() == files.size());
    }
}

TEST_CASE("Files without a display name share the entry of the empty name") {
    const ZipEntry english = fileEntry("en_GB.language", languageFile("English"));
    // noGroup has its name only under [Texts]. noKey has the [LANGUAGE FILE] group but its name
    // under [Texts] too, so neither has a display name. smallLetters shows that the group and the
    // key match without regard to letter case.
    const ZipEntry noGroup =
        fileEntry("nogroup.language", "[Texts]\r\ntGenOK = OK\r\ntLangFileNAME = Elsewhere\r\n");
    const ZipEntry noKey =
        fileEntry("nokey.language", "[LANGUAGE FILE]\r\ntLangFileVERSION = 1\r\n[Texts]\r\n"
                                    "tLangFileNAME = Elsewhere\r\n");
    const ZipEntry smallLetters =
        fileEntry("sv_SE.language", "[language file]\r\ntlangfilename = Svenska\r\n");
    const ZipEntry emptyFile = fileEntry("empty.language", "");

    // The empty display name has chain 0 in the keyed table, so its entry walks first in each
    // menu. The code after '=' is the stem of that file's name.
    const struct {
        const char* what;
        bool asFolder;
        std::vector<ZipEntry> files;
        std::vector<std::string> menu;
    } cases[] = {
        {"folder, no group", true, {english, noGroup}, {"=nogroup", "English=en_GB"}},
        {"folder, group without the name", true, {noKey, english}, {"=nokey", "English=en_GB"}},
        {"folder, empty file", true, {english, emptyFile}, {"=empty", "English=en_GB"}},
        {"folder, names in small letters",
         true,
         {smallLetters, english},
         {"English=en_GB", "Svenska=sv_SE"}},
        // All files without a name share one entry; the one read later sets its code.
        {"archive, no group then no name",
         false,
         {noGroup, english, noKey, smallLetters},
         {"=nokey", "English=en_GB", "Svenska=sv_SE"}},
        {"archive, no name then no group",
         false,
         {noKey, smallLetters, english, noGroup},
         {"=nogroup", "English=en_GB", "Svenska=sv_SE"}},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        Sandbox sandbox;
        REQUIRE(sandbox.isValid());
        REQUIRE(writeStore(sandbox.storePath(), c.files, c.asFolder));

        i18n::LanguageCatalogue catalogue;
        std::u16string language = u"en_GB";
        i18n::BuildLanguageCatalogue(sandbox.storePath(), catalogue, language);
        CHECK(menuOf(catalogue) == c.menu);
        CHECK(sandbox.strayFiles().empty());
    }
}

// A store far beyond any real one is walked only so far: the first 1024
// entries, and language files up to 64 MiB read in all.
TEST_CASE("A store is walked only up to its bounds of entries and bytes") {
    // i = 7 gives to_string(10007) = "10007", cut to "0007", so the name is "L0007" and the file
    // "x0007.language". Names stay distinct and of fixed width while i is below 10000.
    const auto numbered = [](std::size_t i) {
        const std::string digits = std::to_string(10000 + i).substr(1);
        return std::pair{"L" + digits, "x" + digits + ".language"};
    };
    const struct {
        const char* what;
        std::size_t files;
        std::size_t fileSize; // 0: a plain small language file
        std::size_t catalogued;
    } cases[] = {
        {"as many entries as a walk looks at", i18n::MaxStoreEntries, 0, i18n::MaxStoreEntries},
        {"more entries", i18n::MaxStoreEntries + 40, 0, i18n::MaxStoreEntries},
        // The first 16 fill the allowance exactly; the 17th is not read.
        {"more bytes", 17, i18n::MaxLanguageFileSize, 16},
    };
    // Sixteen files of MaxLanguageFileSize fill MaxStoreBytes exactly, so the 17th would go past
    // it.
    static_assert(16 * i18n::MaxLanguageFileSize == i18n::MaxStoreBytes);
    for (const auto& c : cases) {
        // Both forms of store must keep the same bounds.
        for (const bool asFolder : {true, false}) {
            CAPTURE(c.what);
            CAPTURE(asFolder);
            Sandbox sandbox;
            REQUIRE(sandbox.isValid());
            std::vector<ZipEntry> files;
            for (std::size_t i = 0; i < c.files; ++i) {
                const auto [name, fileName] = numbered(i);
                files.push_back(fileEntry(fileName, c.fileSize == 0
                                                        ? languageFile(name)
                                                        : paddedLanguageFile(name, c.fileSize)));
            }
            // Stored, not deflated: the large files are quicker to pack so.
            REQUIRE(asFolder ? writeStore(sandbox.storePath(), files, true)
                             : writeZip(sandbox.storePath(), files, ZipForm::Stored));

            i18n::LanguageCatalogue catalogue;
            std::u16string language = u"en_GB";
            i18n::BuildLanguageCatalogue(sandbox.storePath(), catalogue, language);
            CHECK(menuOf(catalogue).size() == c.catalogued);
        }
    }
}

TEST_CASE("Other files in the store change nothing") {
    for (const bool asFolder : {true, false}) {
        CAPTURE(asFolder);
        Sandbox sandbox;
        REQUIRE(sandbox.isValid());
        const std::string italiano = languageFile("Italiano");
        // Only de_DE.language and en_GB.language count. The extension must be the last one and in
        // small letters, a file in a subfolder is not read, a folder named .language is ignored,
        // and files holding Italian text under other names change nothing.
        std::vector<ZipEntry> files = {
            fileEntry("flag.png", pictureBytes()),
            fileEntry("de_DE.language", languageFile("Deutsch", {{"tGenOK", "Gut"}})),
            fileEntry("notes.txt", italiano),
            fileEntry("it_IT.language.bak", italiano),
            fileEntry("it_IT.lang", italiano),
            fileEntry("it_IT.languages", italiano),
            fileEntry("it_IT", italiano),
            fileEntry("it_IT.LANGUAGE", italiano),
            folderEntry("pictures"),
            fileEntry("pictures/it_IT.language", italiano),
            folderEntry("folder.language"),
            fileEntry("en_GB.language", languageFile("English", {{"tGenOK", "OK"}})),
            fileEntry("logo.png", pictureBytes()),
        };
#ifdef _WIN32
        // Windows' file systems ignore letter case: loose in a folder there,
        // "it_IT.LANGUAGE" is it_IT.language itself.
        if (asFolder)
            std::erase_if(files,
                          [](const ZipEntry& file) { return file.name == "it_IT.LANGUAGE"; });
#endif
        REQUIRE(writeStore(sandbox.storePath(), files, asFolder));

        i18n::LanguageCatalogue catalogue;
        std::u16string language = u"de_DE";
        i18n::BuildLanguageCatalogue(sandbox.storePath(), catalogue, language);
        CHECK(menuOf(catalogue) == std::vector<std::string>{"English=en_GB", "Deutsch=de_DE"});
        // de_DE is catalogued, so the code stays.
        CHECK(language == u"de_DE");

        i18n::StringTable strings;
        CHECK(i18n::LoadLanguage(sandbox.storePath(), u"de_DE", strings));
        CHECK(i18n::LookupText(strings, u"tGenOK") == u"Gut");
        // The refused load leaves the Deutsch table in place, as tLangFileNAME shows.
        CHECK_FALSE(i18n::LoadLanguage(sandbox.storePath(), u"it_IT", strings));
        CHECK(i18n::LookupText(strings, u"tLangFileNAME") == u"Deutsch");
        CHECK(sandbox.strayFiles().empty());
    }
}

#ifndef _WIN32
// Named pipes and /dev/null: Linux only.
TEST_CASE("A folder store reads only regular files") {
    Sandbox sandbox;
    REQUIRE(sandbox.isValid());
    const fs::path store = sandbox.storePath();
    const fs::path linked = sandbox.outsidePath() / "linked.txt";
    REQUIRE(writeBytes(linked, languageFile("Linked", {{"tGenOK", "linked"}})));
    // li_NK.language links to a regular file outside the store, and null.language links to a
    // device.
    REQUIRE(writeStore(store,
                       {fileEntry("en_GB.language", languageFile("English", {{"tGenOK", "OK"}})),
                        linkEntry("li_NK.language", utf8Of(linked)),
                        linkEntry("null.language", "/dev/null")},
                       true));
    REQUIRE(::mkfifo((store / "pipe.language").c_str(), 0600) == 0);

    // The witness runs from before the build until after the loads, so an open of the pipe by
    // either would be seen.
    FifoWitness witness(store / "pipe.language");
    i18n::LanguageCatalogue catalogue;
    std::u16string language = u"li_NK";
    i18n::BuildLanguageCatalogue(store, catalogue, language);
    i18n::StringTable strings;
    CHECK_FALSE(i18n::LoadLanguage(store, u"pipe", strings));
    CHECK_FALSE(i18n::LoadLanguage(store, u"null", strings));
    // Nobody opened the pipe for reading.
    CHECK_FALSE(witness.stop());

    // A link to a regular file is read like the file, so Linked appears, is kept as the code and
    // loads. The device and the pipe are left out.
    CHECK(menuOf(catalogue) == std::vector<std::string>{"Linked=li_NK", "English=en_GB"});
    CHECK(language == u"li_NK");
    // The two refused loads added nothing.
    CHECK(strings.size() == 0);
    CHECK(i18n::LoadLanguage(store, language, strings));
    CHECK(i18n::LookupText(strings, u"tGenOK") == u"linked");
}

// A language file that turns into a pipe between being looked at and being
// opened must not stop start-up waiting for a writer that never comes. The
// file and a pipe take turns under one name while the store is read again
// and again; were a pipe ever opened to wait for a writer, this would hang.
TEST_CASE("A pipe swapped in for a language file cannot hang start-up") {
    Sandbox sandbox;
    REQUIRE(sandbox.isValid());
    const fs::path store = sandbox.storePath();
    REQUIRE(writeStore(
        store, {fileEntry("en_GB.language", languageFile("English", {{"tGenOK", "OK"}}))}, true));
    const fs::path file = sandbox.outsidePath() / "file";
    const fs::path pipe = sandbox.outsidePath() / "pipe";
    const fs::path swapped = store / "sw_AP.language";

    std::atomic<bool> done{false};
    std::atomic<long> swaps{0};
    // Each round writes a fresh file and makes a pipe outside the store, then renames the file and
    // then the pipe over sw_AP.language, so the name holds each in turn. Rename errors are
    // ignored. A failed write or mkfifo, for instance a pipe left behind by a failed rename, ends
    // the loop.
    std::thread swapper([&] {
        std::error_code error;
        while (!done) {
            const bool ok = writeBytes(file, languageFile("Swapped", {{"tGenOK", "swapped"}})) &&
                            ::mkfifo(pipe.c_str(), 0600) == 0;
            if (!ok)
                break;
            fs::rename(file, swapped, error);
            fs::rename(pipe, swapped, error);
            ++swaps;
        }
    });
    // Every round either loads the swapped file or refuses it. Reaching the end at all shows that
    // no round hung.
    int loaded = 0;
    int refused = 0;
    for (int round = 0; round < 2000; ++round) {
        i18n::LanguageCatalogue catalogue;
        std::u16string language = u"sw_AP";
        i18n::BuildLanguageCatalogue(store, catalogue, language);
        i18n::StringTable strings;
        if (i18n::LoadLanguage(store, u"sw_AP", strings)) {
            ++loaded;
            CHECK(i18n::LookupText(strings, u"tGenOK") == u"swapped");
        } else {
            ++refused;
        }
    }
    done = true;
    swapper.join();
    CAPTURE(loaded);
    CAPTURE(refused);
    // The swapper finished at least one round, so the name really changed under the reads.
    CHECK(swaps > 0);
    CHECK(loaded + refused == 2000);
}
#endif

TEST_CASE("A store without languages gives an empty catalogue") {
    enum class Store { Missing, Empty, Folder, Pictures, Archive, Text };
    const struct {
        const char* what;
        Store store;
    } cases[] = {
        {"nothing at the store path", Store::Missing},
        {"empty file", Store::Empty},
        {"empty folder", Store::Folder},
        {"folder without language files", Store::Pictures},
        {"archive without language files", Store::Archive},
        {"file that is not an archive", Store::Text},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        Sandbox sandbox;
        REQUIRE(sandbox.isValid());
        const fs::path path = sandbox.storePath();
        // readme.txt holds language text, but not under a .language name.
        const std::vector<ZipEntry> others = {
            fileEntry("flag.png", pictureBytes()),
            fileEntry("readme.txt", "[LANGUAGE FILE]\ntLangFileNAME = X\n")};
        switch (c.store) {
        case Store::Missing:
            break;
        case Store::Empty:
            REQUIRE(writeBytes(path, ""));
            break;
        case Store::Folder:
            REQUIRE(fs::create_directories(path));
            break;
        case Store::Pictures:
        case Store::Archive:
            // Pictures writes these files as a folder, Archive as an archive.
            REQUIRE(writeStore(path, others, c.store == Store::Pictures));
            break;
        case Store::Text:
            // Language text written straight to the store path makes a file that is not an
            // archive.
            REQUIRE(writeBytes(path, languageFile("English")));
            break;
        }

        i18n::LanguageCatalogue catalogue;
        std::u16string language = u"de_DE";
        i18n::BuildLanguageCatalogue(path, catalogue, language);
        CHECK(catalogue.size() == 0);
        CHECK(menuOf(catalogue).empty());
        // en_GB is taken even though the catalogue is empty.
        CHECK(language == u"en_GB");

        i18n::StringTable strings;
        // No file holds en_GB, so the load fails and adds nothing.
        CHECK_FALSE(i18n::LoadLanguage(path, language, strings));
        CHECK(strings.size() == 0);
        CHECK(sandbox.strayFiles().empty());
    }
}

TEST_CASE("The code of a language file name") {
    // From these cases: only the last extension comes off, a leading dot starts no extension, and
    // a trailing dot counts as an empty extension and is removed.
    const struct {
        const char* what;
        std::u16string fileName;
        std::u16string code;
    } cases[] = {
        {"plain", u"en_GB.language", u"en_GB"},
        {"only the last extension", u"en_GB.old.language", u"en_GB.old"},
        {"leading dot starts no extension", u".language", u".language"},
        {"hidden file with extension", u".hidden.language", u".hidden"},
        {"no extension", u"en_GB", u"en_GB"},
        {"trailing dot", u"en_GB.", u"en_GB"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        CHECK(i18n::languageCodeOf(c.fileName) == c.code);
    }
}

TEST_CASE("Switching the language from the menu") {
    // The menu holds English (item 4, checked) and Deutsch (item 5). Every
    // language file on disk has been edited since English was loaded.
    const struct {
        const char* what;
        std::int64_t itemNumber;
        std::u16string itemText;
        bool removeFile;
        bool result;
        std::u16string language;
        std::int64_t currentItem;
        std::u16string okText;
    } cases[] = {
        {"checked item", 4, u"English", false, false, u"en_GB", 4, u"OK"},
        {"other item", 5, u"Deutsch", false, true, u"de_DE", 5, u"Gut"},
        {"other item whose file has gone", 5, u"Deutsch", true, true, u"de_DE", 5, u"OK"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        Sandbox sandbox;
        REQUIRE(sandbox.isValid());
        const fs::path store = sandbox.storePath();
        REQUIRE(
            writeStore(store,
                       {fileEntry("en_GB.language",
                                  languageFile("English", {{"tGenOK", "OK"}, {"tGenNO", "No"}})),
                        fileEntry("de_DE.language", languageFile("Deutsch", {{"tGenOK", "Alt"}}))},
                       true));

        i18n::LanguageCatalogue catalogue;
        std::u16string current = u"en_GB";
        i18n::BuildLanguageCatalogue(store, catalogue, current);
        REQUIRE(menuOf(catalogue) == std::vector<std::string>{"English=en_GB", "Deutsch=de_DE"});
        i18n::StringTable strings;
        REQUIRE(i18n::LoadLanguage(store, current, strings));
        // English's item, the first language item, starts as the current one, matching the checked
        // item in the cases.
        std::int64_t currentLanguageItem = i18n::FirstLanguageItem;

        // Both files change after English was loaded. A reload of English would show "Reloaded",
        // and Deutsch would now give "Gut".
        REQUIRE(
            writeBytes(store / "en_GB.language",
                       languageFile("English", {{"tGenOK", "Reloaded"}, {"tGenNO", "Reloaded"}})));
        REQUIRE(writeBytes(store / "de_DE.language", languageFile("Deutsch", {{"tGenOK", "Gut"}})));
        if (c.removeFile)
            REQUIRE(fs::remove(store / "de_DE.language"));

        // The checked item returns false and changes nothing. Another item switches the code and
        // the item and loads its file over the current table, so tGenNO, absent from Deutsch,
        // keeps "No". When that file is gone the call still returns true and switches the code and
        // item, but the texts stay English.
        CHECK(i18n::SwitchLanguage(c.itemNumber, c.itemText, store, catalogue, strings, current,
                                   currentLanguageItem) == c.result);
        CHECK(current == c.language);
        CHECK(currentLanguageItem == c.currentItem);
        CHECK(i18n::LookupText(strings, u"tGenOK") == c.okText);
        CHECK(i18n::LookupText(strings, u"tGenNO") == u"No");
    }
}
