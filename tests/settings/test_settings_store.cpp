#include "settings/SettingsStore.h"
#include "tests/TestFiles.h"
#include "tests/TextOutput.h"
#ifndef _WIN32
#include "tests/UnprivilegedRun.h"
#endif

#include <doctest/doctest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using settings::StoredSettings;
namespace fs = std::filesystem;

namespace {

using testfiles::entriesOf;
using testfiles::readBytes;
using testfiles::writeBytes;
using Names = std::vector<std::string>;
using Options = std::array<std::int64_t, 5>;

// The settings file as saved with the default options and language en_GB.
const std::string DefaultFile = testfiles::settingsFileBytes("en_GB");

const Options DefaultOptions{1, 0, 0, 0, 16};

Options optionList(const core::PasswordOptions& o) {
    return {o.CapitalLetters, o.Letters, o.Numbers, o.SpecialCharacters, o.Length};
}

#ifdef _WIN32
// Windows names the per-user folder and the language itself, whatever the
// environment holds: each test hands in a per-user folder of its own, as the
// program hands in the system's, and the locale's language is the system's.
struct StoreFixture {
    StoreFixture() {
        REQUIRE(root_.isValid());
        programFolder_ = root_ / "program";
        REQUIRE(fs::create_directory(programFolder_));
        REQUIRE(fs::create_directory(root_ / "home"));
        configHome_ = root_ / "xdg/config";
        userFolder_ = configHome_ / "Velmora/Torvane";
    }

    testfiles::TemporaryFolder root_;
    fs::path programFolder_;
    fs::path configHome_; // missing at the start
    fs::path userFolder_;
};

const std::u16string LocaleLanguage = settings::defaultLanguage();
#else
// The language the fixture's locale gives.
const std::u16string LocaleLanguage = u"de_DE";

// The environment variables these tests set; "-" in a table means unset.
const char* const TouchedVariables[] = {"HOME", "XDG_CONFIG_HOME", "LC_ALL", "LC_MESSAGES", "LANG"};

void setVariable(const char* name, const std::string& value) {
    if (value == "-")
        ::unsetenv(name);
    else
        ::setenv(name, value.c_str(), 1);
}

// Each test gets its own program folder, home and (missing) configuration
// folder two levels deep, and a German locale; the environment is put back
// afterwards.
struct StoreFixture {
    StoreFixture() {
        for (std::size_t i = 0; i < std::size(TouchedVariables); ++i) {
            if (const char* value = std::getenv(TouchedVariables[i]))
                savedEnvironment_[i] = value;
        }
        REQUIRE(root_.isValid());
        REQUIRE(::chmod(root_.path().c_str(), 0755) == 0);
        programFolder_ = root_ / "program";
        REQUIRE(fs::create_directory(programFolder_));
        REQUIRE(fs::create_directory(root_ / "home"));
        configHome_ = root_ / "xdg/config";
        ::setenv("HOME", (root_ / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", "de_DE.UTF-8", 1);
        userFolder_ = settings::userSettingsFolder(settings::UserSubfolder);
        REQUIRE(userFolder_ == configHome_ / "Velmora/Torvane");
    }
    ~StoreFixture() {
        for (std::size_t i = 0; i < std::size(TouchedVariables); ++i) {
            if (savedEnvironment_[i])
                ::setenv(TouchedVariables[i], savedEnvironment_[i]->c_str(), 1);
            else
                ::unsetenv(TouchedVariables[i]);
        }
    }
    StoreFixture(const StoreFixture&) = delete;
    StoreFixture& operator=(const StoreFixture&) = delete;

    std::optional<std::string> savedEnvironment_[std::size(TouchedVariables)];
    testfiles::TemporaryFolder root_;
    fs::path programFolder_;
    fs::path configHome_; // $XDG_CONFIG_HOME, missing at the start
    fs::path userFolder_;
};

// The home folder the password database gives this process's user, if any.
std::optional<fs::path> passwordDatabaseHome() {
    const passwd* entry = ::getpwuid(::getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/')
        return std::nullopt;
    return fs::path(entry->pw_dir);
}
#endif

} // namespace

#ifndef _WIN32

TEST_CASE_FIXTURE(StoreFixture, "The per-user folder comes from the environment") {
    // Without either variable, .config in the home folder of the password
    // database stands in, as for a normal login: never a relative folder.
    const auto home = passwordDatabaseHome();
    const fs::path fromDatabase = home ? *home / ".config/Velmora/Torvane" : fs::path();
    const struct {
        const char* what;
        std::string xdgConfigHome;
        std::string home;
        std::string belowRoot; // "" for the password database's home
    } cases[] = {
        {"XDG_CONFIG_HOME", "/xdg", "/home", "xdg/Velmora/Torvane"},
        {"XDG_CONFIG_HOME without HOME", "/xdg", "-", "xdg/Velmora/Torvane"},
        {"XDG_CONFIG_HOME unset", "-", "/home", "home/.config/Velmora/Torvane"},
        {"XDG_CONFIG_HOME empty", "", "/home", "home/.config/Velmora/Torvane"},
        {"XDG_CONFIG_HOME relative", "xdg", "/home", "home/.config/Velmora/Torvane"},
        {"HOME relative", "-", "home", ""},
        {"both relative", "xdg", "home", ""},
        {"neither", "-", "-", ""},
    };
    // Absolute values are placed below the test's root folder.
    const std::string base = root_.path().string();
    for (const auto& c : cases) {
        CAPTURE(c.what);
        setVariable("XDG_CONFIG_HOME",
                    c.xdgConfigHome.starts_with('/') ? base + c.xdgConfigHome : c.xdgConfigHome);
        setVariable("HOME", c.home.starts_with('/') ? base + c.home : c.home);
        const fs::path expected = c.belowRoot.empty() ? fromDatabase : root_ / c.belowRoot;
        CHECK(settings::userSettingsFolder(settings::UserSubfolder) == expected);
    }
}
#endif

// A readable file beside the program wins: it is read, the per-user folder is
// neither made nor read, and the save goes back beside the program.
TEST_CASE_FIXTURE(StoreFixture, "A portable file is read and saved beside the program") {
    bool userFileExists = false;
    SUBCASE("no per-user folder") {
        userFileExists = false;
    }
    SUBCASE("per-user file present") {
        userFileExists = true;
    }

    const fs::path portableFile = programFolder_ / settings::SettingsFileName;
    REQUIRE(writeBytes(portableFile, "\xEF\xBB\xBF\r\n[Language]\r\nLanguage = pt_BR\r\n"
                                     "[General]\r\nLetters = 1\r\nLength = 32\r\n"));
    const fs::path userFile = userFolder_ / settings::SettingsFileName;
    const std::string userContent = "[Language]\nLanguage = it_IT\n[General]\nLength = 50\n";
    if (userFileExists) {
        REQUIRE(fs::create_directories(userFolder_));
        REQUIRE(writeBytes(userFile, userContent));
    }

    fs::path settingsFolder;
    StoredSettings stored;
    settings::loadSettings(programFolder_, userFolder_, settingsFolder, stored);
    CHECK(stored.language == u"pt_BR");
    CHECK(optionList(stored.options) == Options{1, 1, 0, 0, 32});
    CHECK(settingsFolder == programFolder_);

    stored.language = u"en_GB";
    stored.options = core::PasswordOptions();
    settings::saveSettings(settingsFolder, stored);
    CHECK(readBytes(portableFile) == DefaultFile);
    if (userFileExists)
        CHECK(readBytes(userFile) == userContent);
    else
        CHECK_FALSE(fs::exists(configHome_));
}

// An empty file beside the program still means portable use, with every
// default and no language: the locale is not asked.
TEST_CASE_FIXTURE(StoreFixture, "An empty portable file gives the defaults") {
    REQUIRE(writeBytes(programFolder_ / settings::SettingsFileName, ""));
    fs::path settingsFolder;
    StoredSettings stored;
    stored.options.Length = 99; // must be replaced by the default
    settings::loadSettings(programFolder_, userFolder_, settingsFolder, stored);
    CHECK(stored.language == u"");
    CHECK(optionList(stored.options) == DefaultOptions);
    CHECK(settingsFolder == programFolder_);
    CHECK_FALSE(fs::exists(configHome_));
}

// Without a usable file beside the program, the per-user folder chain is made,
// the language comes from the locale and the save goes there.
TEST_CASE_FIXTURE(StoreFixture, "The per-user folder is used without a portable file") {
    bool folderBesideProgram = false;
    SUBCASE("no file anywhere") {
        folderBesideProgram = false;
    }
    SUBCASE("folder in place of the file beside the program") {
        folderBesideProgram = true;
    }

    const fs::path besideProgram = programFolder_ / settings::SettingsFileName;
    if (folderBesideProgram)
        REQUIRE(fs::create_directory(besideProgram));

    fs::path settingsFolder;
    StoredSettings stored;
    settings::loadSettings(programFolder_, userFolder_, settingsFolder, stored);
    CHECK(fs::is_directory(userFolder_));
    CHECK(entriesOf(userFolder_).empty());
    CHECK(settingsFolder == userFolder_);
    CHECK(stored.language == LocaleLanguage);
    CHECK(optionList(stored.options) == DefaultOptions);

    stored.language = u"en_GB";
    settings::saveSettings(settingsFolder, stored);
    CHECK(readBytes(userFolder_ / settings::SettingsFileName) == DefaultFile);
    CHECK(fs::is_directory(besideProgram) == folderBesideProgram);
    CHECK(fs::exists(besideProgram) == folderBesideProgram);
}

// A per-user folder that cannot be made leaves the defaults and the locale's
// language, and the save fails without a trace.
TEST_CASE_FIXTURE(StoreFixture, "A per-user folder that cannot be created") {
    const fs::path plainFile = root_ / "plain";
    REQUIRE(writeBytes(plainFile, "not a folder"));
#ifdef _WIN32
    const fs::path userFolder = plainFile / "config/Velmora/Torvane";
#else
    ::setenv("XDG_CONFIG_HOME", (plainFile / "config").c_str(), 1);
    const fs::path userFolder = settings::userSettingsFolder(settings::UserSubfolder);
#endif

    fs::path settingsFolder;
    StoredSettings stored;
    settings::loadSettings(programFolder_, userFolder, settingsFolder, stored);
    CHECK(settingsFolder == userFolder);
    CHECK(stored.language == LocaleLanguage);
    CHECK(optionList(stored.options) == DefaultOptions);

    settings::saveSettings(settingsFolder, stored);
    CHECK(readBytes(plainFile) == "not a folder");
    CHECK(entriesOf(root_.path()) == Names{"home", "plain", "program"});
    CHECK(entriesOf(programFolder_).empty());
}

#ifndef _WIN32
// With neither $XDG_CONFIG_HOME nor $HOME, and a user the password database
// does not know, there is no per-user folder at all: the settings are neither
// read from nor written to the current folder, whatever lies there. Shown in
// a child process that has become such a user.
TEST_CASE_FIXTURE(StoreFixture, "Without any home folder there is no per-user file") {
    if (::geteuid() != 0) {
        MESSAGE("skipped: becoming a user without a password entry needs root");
        return;
    }
    uid_t stranger = 54321;
    while (::getpwuid(stranger) != nullptr)
        ++stranger;

    const fs::path current = root_ / "current";
    REQUIRE(fs::create_directory(current));
    REQUIRE(::chmod(current.c_str(), 0777) == 0);
    const std::string planted = "[General]\nLength = 33\n";
    REQUIRE(writeBytes(current / "Torvane.prefs", planted));
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");

    // The child reports the first check that failed as its exit code.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(stranger) != 0 || ::setuid(stranger) != 0 ||
            ::chdir(current.c_str()) != 0)
            ::_exit(10);
        const fs::path userFolder = settings::userSettingsFolder(settings::UserSubfolder);
        if (!userFolder.empty())
            ::_exit(11);
        fs::path settingsFolder = "(unchanged)";
        StoredSettings stored;
        settings::loadSettings(programFolder_, userFolder, settingsFolder, stored);
        if (!settingsFolder.empty())
            ::_exit(12);
        if (stored.options.Length != 16 || stored.language != u"de_DE")
            ::_exit(13);
        settings::saveSettings(settingsFolder, stored);
        ::_exit(0);
    }
    int status = 0;
    REQUIRE(child > 0);
    REQUIRE(::waitpid(child, &status, 0) == child);
    REQUIRE(WIFEXITED(status));
    switch (WEXITSTATUS(status)) {
    case 10:
        FAIL("the child could not become a user without a password entry");
        break;
    case 11:
        FAIL("a per-user folder was given without any home folder");
        break;
    case 12:
        FAIL("loadSettings chose a settings folder without any home folder");
        break;
    case 13:
        FAIL("the file in the current folder was read");
        break;
    default:
        CHECK(WEXITSTATUS(status) == 0);
    }
    CHECK(readBytes(current / "Torvane.prefs") == planted);
    CHECK(entriesOf(current) == Names{"Torvane.prefs"});
    CHECK(entriesOf(root_.path()) == Names{"current", "home", "program"});
}

TEST_CASE("A per-user file is read by name without regard to case") {
    const struct {
        const char* what;
        std::string content;
        std::string lang;
        std::u16string language;
        Options options;
    } cases[] = {
        {"no Language group",
         "[General]\nCapitalLetters=0\nLetters=1\nNumbers=1\nSpecialCharacters=1\nLength=20\n",
         "de_DE.UTF-8",
         u"de_DE",
         {0, 1, 1, 1, 20}},
        {"empty language",
         "[Language]\nLanguage =  \n[General]\nLength = 30\n",
         "de_DE.UTF-8",
         u"de_DE",
         {1, 0, 0, 0, 30}},
        {"names in small letters",
         "[language]\nlanguage = fr_FR\n[general]\ncapitalletters = 0\n"
         "letters = 1\nnumbers = 0\nspecialcharacters = 1\nlength = 12\n",
         "de_DE.UTF-8",
         u"fr_FR",
         {0, 1, 0, 1, 12}},
        {"Length not a number",
         "[General]\nLength = sixteen\n",
         "de_DE.UTF-8",
         u"de_DE",
         {1, 0, 0, 0, 0}},
        {"values taken as they are",
         "[Language]\nLanguage = xx_YY\n[General]\nCapitalLetters = 2\n"
         "Numbers = -1\nLength = 1000\n",
         "de_DE.UTF-8",
         u"xx_YY",
         {2, 0, -1, 0, 1000}},
        {"no language and no locale", "[General]\nLetters = 1\n", "C", u"en_GB", {1, 1, 0, 0, 16}},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        const StoreFixture fixture;
        const fs::path& programFolder = fixture.programFolder_;
        const fs::path& userFolder = fixture.userFolder_;

        ::setenv("LANG", c.lang.c_str(), 1);
        REQUIRE(fs::create_directories(userFolder));
        const fs::path userFile = userFolder / settings::SettingsFileName;
        REQUIRE(writeBytes(userFile, c.content));

        fs::path settingsFolder;
        StoredSettings stored;
        settings::loadSettings(programFolder, userFolder, settingsFolder, stored);
        CHECK(stored.language == c.language);
        CHECK(optionList(stored.options) == c.options);
        CHECK(settingsFolder == userFolder);
        CHECK(readBytes(userFile) == c.content);
    }
}

TEST_CASE("The language comes from the locale") {
    const std::string unset = "-";
    const struct {
        const char* what;
        std::string lcAll;
        std::string lcMessages;
        std::string lang;
        std::u16string locale; // what the locale gives; "" for none
    } cases[] = {
        {"codeset", unset, unset, "de_DE.UTF-8", u"de_DE"},
        {"modifier", unset, unset, "sr_RS@latin", u"sr_RS"},
        {"codeset and modifier", unset, unset, "ca_ES.UTF-8@valencia", u"ca_ES"},
        {"region, codeset and modifier", unset, unset, "de_AT.UTF-8@euro", u"de_AT"},
        {"plain", unset, unset, "pt_BR", u"pt_BR"},
        {"C", unset, unset, "C", u""},
        {"C with codeset", unset, unset, "C.UTF-8", u""},
        {"POSIX", unset, unset, "POSIX", u""},
        {"unset", unset, unset, unset, u""},
        {"empty", "", "", "", u""},
        {"LC_ALL before LANG", "fr_FR.UTF-8", unset, "de_DE.UTF-8", u"fr_FR"},
        {"LC_MESSAGES before LANG", unset, "it_IT", "de_DE.UTF-8", u"it_IT"},
        {"LC_ALL before LC_MESSAGES", "fr_FR", "it_IT", "de_DE", u"fr_FR"},
        {"empty LC_ALL passed over", "", unset, "de_DE.UTF-8", u"de_DE"},
        {"LC_ALL=C decides", "C", unset, "de_DE", u""},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        const StoreFixture fixture;
        setVariable("LC_ALL", c.lcAll);
        setVariable("LC_MESSAGES", c.lcMessages);
        setVariable("LANG", c.lang);
        CHECK(settings::defaultLanguage() == c.locale);

        fs::path settingsFolder;
        StoredSettings stored;
        settings::loadSettings(fixture.programFolder_, fixture.userFolder_, settingsFolder, stored);
        CHECK(stored.language == (c.locale.empty() ? u"en_GB" : c.locale));
    }
}

#endif

// The save writes exactly the comment, two groups and six keys, whatever the
// file held before.
TEST_CASE_FIXTURE(StoreFixture, "The saved file is exact") {
    const fs::path path = programFolder_ / settings::SettingsFileName;
    REQUIRE(writeBytes(path, "; old comment\n[Other]\nkey = 1\n[General]\nLength = 40\n"
                             "Extra = 2\n[Language]\nLanguage = de_DE\n"));
    StoredSettings stored;
    stored.language = u"en_GB";
    settings::saveSettings(programFolder_, stored);
    CHECK(DefaultFile.size() == 151);
    CHECK(readBytes(path) == DefaultFile);
}

TEST_CASE_FIXTURE(StoreFixture, "Saved values read back") {
    const struct {
        const char* what;
        std::u16string language;
    } cases[] = {
        {"text with an equals sign and a Cyrillic letter", u"sr_RS \u0436=1"},
        {"text that starts with U+FEFF", u"\uFEFFde_DE"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        StoredSettings saved;
        saved.language = c.language;
        saved.options = {0, 1, -1, 1, 64};
        settings::saveSettings(programFolder_, saved);

        StoredSettings read;
        REQUIRE(settings::readSettingsFile(programFolder_, read));
        CHECK(read.language == saved.language);
        CHECK(optionList(read.options) == optionList(saved.options));
    }
}

#ifndef _WIN32
// A settings file or folder that cannot be written: nothing is saved, and the
// old file stays byte for byte.
TEST_CASE_FIXTURE(StoreFixture, "An unwritable save leaves the file alone") {
    bool readOnlyFolder = false;
    SUBCASE("read-only file in a writable folder") {
        readOnlyFolder = false;
    }
    SUBCASE("writable file in a read-only folder") {
        readOnlyFolder = true;
    }

    const fs::path path = programFolder_ / settings::SettingsFileName;
    const std::string old = "[Language]\r\nLanguage = de_DE\r\n";
    REQUIRE(writeBytes(path, old));
    const fs::path probe = root_ / "probe";
    REQUIRE(writeBytes(probe, "read-only"));
    REQUIRE(::chmod(probe.c_str(), 0444) == 0);
    REQUIRE(::chmod(path.c_str(), readOnlyFolder ? 0666 : 0444) == 0);
    REQUIRE(::chmod(programFolder_.c_str(), readOnlyFolder ? 0555 : 0777) == 0);

    StoredSettings stored;
    stored.language = u"en_GB";
    const auto run = testfiles::runWherePermissionsBind(probe, [&] {
        settings::saveSettings(programFolder_, stored);
        return true;
    });
    ::chmod(programFolder_.c_str(), 0777);
    if (!run.ran) {
        MESSAGE("skipped: " << run.whyNotRun);
        return;
    }
    CHECK(readBytes(path) == old);
    CHECK(entriesOf(programFolder_) == Names{"Torvane.prefs"});
}
#endif

// Root-proof variant: the folder is a regular file, so nothing can be made.
TEST_CASE_FIXTURE(StoreFixture, "A save below a file creates nothing") {
    const fs::path plainFile = root_ / "plain";
    REQUIRE(writeBytes(plainFile, "not a folder"));
    settings::saveSettings(plainFile, StoredSettings{});
    CHECK(readBytes(plainFile) == "not a folder");
    CHECK(entriesOf(root_.path()) == Names{"home", "plain", "program"});
}

#ifndef _WIN32
// A per-user settings file that is the user's own symbolic link (settings
// kept with other dotfiles) stays one; its target gets the new content, in
// the target's own folder. (The standard library makes no symbolic links on
// Windows.)
TEST_CASE_FIXTURE(StoreFixture, "A save through the user's own link in the per-user folder") {
    const fs::path store = root_ / "dotfiles";
    REQUIRE(fs::create_directory(store));
    const fs::path target = store / "real.prefs";
    REQUIRE(writeBytes(target, "[General]\nLength = 40\n"));
    fs::create_directories(userFolder_);
    const fs::path link = userFolder_ / settings::SettingsFileName;
    const fs::path pointsTo = fs::relative(target, userFolder_);
    fs::create_symlink(pointsTo, link);

    fs::path settingsFolder;
    StoredSettings stored;
    CHECK(settings::loadSettings(programFolder_, userFolder_, settingsFolder, stored).empty());
    CHECK(stored.options.Length == 40);
    CHECK(settingsFolder == userFolder_);

    stored.language = u"en_GB";
    stored.options.Length = 16;
    settings::saveSettings(settingsFolder, stored);
    CHECK(fs::is_symlink(link));
    CHECK(fs::read_symlink(link) == pointsTo);
    CHECK(readBytes(target) == DefaultFile);
    CHECK(entriesOf(userFolder_) == Names{"Torvane.prefs"});
    CHECK(entriesOf(store) == Names{"real.prefs"});
}

// The program folder is shared: others may write into it (a group folder, a
// memory stick, an archive unpacked in a shared place). What they put there
// under the settings file's name is not the user's portable settings, and
// the save never writes through it into one of the user's files.
TEST_CASE_FIXTURE(StoreFixture,
                  "A settings file beside the program that anyone could have put there") {
    REQUIRE(::chmod(programFolder_.c_str(), 0777) == 0);
    const fs::path victim = root_ / "home/.ssh/authorized_keys";
    REQUIRE(fs::create_directories(victim.parent_path()));
    const std::string keys = "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5 victim@host\n";
    REQUIRE(writeBytes(victim, keys));
    REQUIRE(::chmod(victim.c_str(), 0600) == 0);
    const fs::path planted = programFolder_ / settings::SettingsFileName;
    const std::string plant = planted.string();

    struct Case {
        const char* what;
        bool byAnotherUser;
        std::string command; // run by the user or by the other user
        const char* why;
    };
    const Case cases[] = {
        {"a link the user made", false, "ln -s " + victim.string() + " " + plant,
         "it is a symbolic link"},
        {"a link another user planted", true, "ln -s " + victim.string() + " " + plant,
         "it is a symbolic link"},
        {"a file of another user", true,
         "printf \"[General]\\nLength = 4\\n\" > " + plant + "; chmod 666 " + plant,
         "it belongs to another user"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        fs::remove(planted);
        fs::remove_all(configHome_);
        if (c.byAnotherUser) {
            if (!testfiles::runAsAnotherUser(c.command)) {
                MESSAGE("skipped: this test cannot act as another user");
                continue;
            }
        } else {
            REQUIRE(std::system(c.command.c_str()) == 0);
        }

        fs::path settingsFolder;
        StoredSettings stored;
        const std::string note =
            settings::loadSettings(programFolder_, userFolder_, settingsFolder, stored);
        CHECK(note == "Torvane: " + plant + " is not used as portable settings: " + c.why +
                          "; the settings are kept in the per-user folder");
        CHECK(settingsFolder == userFolder_);
        CHECK(optionList(stored.options) == DefaultOptions);

        stored.language = u"en_GB";
        settings::saveSettings(settingsFolder, stored);
        CHECK(readBytes(victim) == keys);
        const fs::perms victimMode = fs::status(victim).permissions() & fs::perms::all;
        CHECK(victimMode == (fs::perms::owner_read | fs::perms::owner_write));
        CHECK(fs::is_symlink(planted) == (std::string_view(c.why) == "it is a symbolic link"));
        CHECK(readBytes(userFolder_ / settings::SettingsFileName) == DefaultFile);
    }
}

// What Torvane creates for the user's settings only the user may read: they
// tell which kinds of characters and which length the passwords have.
TEST_CASE_FIXTURE(StoreFixture, "New settings folders and files are private") {
    fs::path settingsFolder;
    StoredSettings stored;
    settings::loadSettings(programFolder_, userFolder_, settingsFolder, stored);
    settings::saveSettings(settingsFolder, stored);
    const auto modeOf = [](const fs::path& path) {
        struct stat info {};
        REQUIRE(::stat(path.c_str(), &info) == 0);
        return info.st_mode & 07777;
    };
    for (const fs::path& folder : {configHome_ / "Velmora", userFolder_}) {
        CAPTURE(folder);
        CHECK(modeOf(folder) == 0700);
    }
    CHECK(modeOf(userFolder_ / settings::SettingsFileName) == 0600);

    // An existing file keeps the mode the user gave it.
    REQUIRE(::chmod((userFolder_ / settings::SettingsFileName).c_str(), 0644) == 0);
    settings::saveSettings(settingsFolder, stored);
    CHECK(modeOf(userFolder_ / settings::SettingsFileName) == 0644);
}
#endif

#ifdef _WIN32
// A symbolic link beside the program, where the system lets the test make
// one: it is not the user's portable settings, and the save goes to the
// per-user folder, never through the link.
TEST_CASE_FIXTURE(StoreFixture, "A link beside the program is not taken as portable settings") {
    const fs::path victim = root_ / "victim.txt";
    const std::string keys = "the user's own file\r\n";
    REQUIRE(writeBytes(victim, keys));
    const fs::path link = programFolder_ / settings::SettingsFileName;
    constexpr DWORD WithoutPrivilege = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    if (!::CreateSymbolicLinkW(link.c_str(), victim.c_str(), WithoutPrivilege)) {
        MESSAGE("skipped: this system makes no symbolic link here");
        return;
    }
    // Wine makes the link, but as one its own calls cannot follow or see.
    const DWORD attributes = ::GetFileAttributesW(link.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        MESSAGE("skipped: the link made here does not show as one");
        return;
    }

    fs::path settingsFolder;
    StoredSettings stored;
    const std::string note =
        settings::loadSettings(programFolder_, userFolder_, settingsFolder, stored);
    CAPTURE(note);
    CHECK(note.find("is not used as portable settings: it is a symbolic link") !=
          std::string::npos);
    CHECK(settingsFolder == userFolder_);
    stored.language = u"en_GB";
    settings::saveSettings(settingsFolder, stored);
    CHECK(readBytes(victim) == keys);
    CHECK(readBytes(userFolder_ / settings::SettingsFileName) == DefaultFile);
}
#endif
