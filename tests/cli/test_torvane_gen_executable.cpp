// The built torvane-gen as a user starts it: which settings file it reads
// (and that it writes nothing), its streams and exit codes, and a reader that
// stops reading.
#include "tests/TestFiles.h"
#include "tests/cli/ChildProgram.h"
#include "tests/cli/FolderSnapshot.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using childprogram::Reader;

namespace {

// BuiltProgram is the path given at build time by the TORVANE_GEN_EXECUTABLE macro; each
// Installation copies it, so the program runs from a folder of the test's own where a settings
// file can sit beside it.
const std::filesystem::path BuiltProgram = TORVANE_GEN_EXECUTABLE;

// A home folder, a configuration folder and a program folder holding a copy
// of torvane-gen, below one temporary folder.
struct Installation {
    // root is declared first because the paths below are built from it by default member
    // initializers, and those run in declaration order.
    testfiles::TemporaryFolder root;
    std::filesystem::path home = root / "home";
    std::filesystem::path config = root / "config";
    // The folder name holds a space, so the program's own path has one; the shell case below
    // passes that path as "$0" so it stays one argument.
    std::filesystem::path programFolder = root / "program folder";
    std::filesystem::path program = programFolder / "torvane-gen";

    Installation() {
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(config);
        std::filesystem::create_directories(programFolder);
        std::filesystem::copy_file(BuiltProgram, program);
    }

    // The environment is built from nothing. HOME and XDG_CONFIG_HOME point into the temporary
    // root, so settings are looked for only there. LANG=C keeps system messages such as "No space
    // left on device" in English. Passing false drops XDG_CONFIG_HOME, so the program must fall
    // back to HOME.
    std::vector<std::string> environment(bool withConfigHome = true) const {
        std::vector<std::string> variables{"HOME=" + home.string(), "PATH=/usr/bin:/bin", "LANG=C"};
        if (withConfigHome)
            variables.push_back("XDG_CONFIG_HOME=" + config.string());
        return variables;
    }

    // run always passes XDG_CONFIG_HOME; tests that need it missing call childprogram::run
    // themselves with environment(false).
    childprogram::Outcome run(const std::vector<std::string>& arguments,
                              Reader reader = Reader::ReadsAll) const {
        return childprogram::run(program, arguments, environment(), reader);
    }

    // The snapshot covers the whole root, including the program and the settings files, so two
    // equal snapshots show that the run left the tree as it found it.
    std::vector<std::string> everything() const { return testfiles::snapshotOf(root.path()); }
};

// The folder is made first because the per-user path can be several levels deep. REQUIRE ends the
// test case if the file cannot be written. Options run capitals, small letters, digits, specials,
// then length, so {0, 0, 1, 0, 5} means five digits.
void writeSettings(const std::filesystem::path& folder, const core::PasswordOptions& options) {
    std::filesystem::create_directories(folder);
    REQUIRE(testfiles::writeBytes(folder / "Torvane.prefs",
                                  testfiles::settingsFileBytes("en_GB", options)));
}

// '\n' is always allowed, so the whole multi-line output can be checked in one call; an empty text
// passes.
bool allOf(const std::string& text, std::string_view allowed) {
    return std::all_of(text.begin(), text.end(), [allowed](char c) {
        return c == '\n' || allowed.find(c) != std::string_view::npos;
    });
}

constexpr std::string_view Digits = "0123456789";
constexpr std::string_view SmallLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view CapitalLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

} // namespace

TEST_CASE("Settings: beside the program, else per user, else defaults; nothing is written") {
    struct Case {
        const char* name;
        bool beside;
        bool perUser;
        std::vector<std::string> arguments;
        std::string_view characters;
        std::size_t length;
        std::string origin; // "beside", "per user", or the report's own words
    };
    const Case cases[] = {
        {"portable file wins", true, true, {"-v", "3"}, Digits, 5, "beside"},
        {"per-user file", false, true, {"-v", "3"}, SmallLetters, 7, "per user"},
        {"no file",
         false,
         false,
         {"-v", "3"},
         CapitalLetters,
         16,
         "defaults (no settings file found)"},
        {"--no-settings",
         true,
         true,
         {"-v", "--no-settings", "3"},
         CapitalLetters,
         16,
         "defaults (--no-settings)"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Installation installation;
        // The per-user file lies below XDG_CONFIG_HOME in Velmora/Torvane.
        const auto perUserFolder = installation.config / "Velmora" / "Torvane";
        if (c.beside)
            writeSettings(installation.programFolder, {0, 0, 1, 0, 5});
        if (c.perUser)
            writeSettings(perUserFolder, {0, 1, 0, 0, 7});
        // The snapshot is taken after the settings are written, so any difference afterwards comes
        // from the run alone.
        const auto before = installation.everything();

        const auto outcome = installation.run(c.arguments);
        REQUIRE(outcome.started);
        CHECK(outcome.exitCode == 0);
        // A file that was found is reported by its full path; otherwise the report uses the case's
        // own words.
        const std::string origin =
            c.origin == "beside"     ? (installation.programFolder / "Torvane.prefs").string()
            : c.origin == "per user" ? (perUserFolder / "Torvane.prefs").string()
                                     : c.origin;
        CHECK(outcome.errors.starts_with("settings: " + origin + "\n"));
        // Three passwords, each with its newline. For example, the portable file's five digits
        // give 3 × 6 = 18 bytes.
        CHECK(outcome.output.size() == 3 * (c.length + 1));
        CHECK(allOf(outcome.output, c.characters));
        CHECK(installation.everything() == before);
    }
}

TEST_CASE("Without XDG_CONFIG_HOME the per-user file lies below ~/.config") {
    Installation installation;
    const auto perUserFolder = installation.home / ".config" / "Velmora" / "Torvane";
    // Nine digits, so the two passwords asked for give 2 × 10 bytes.
    writeSettings(perUserFolder, {0, 0, 1, 0, 9});
    const auto outcome =
        childprogram::run(installation.program, {"2"}, installation.environment(false));
    CHECK(outcome.exitCode == 0);
    CHECK(outcome.output.size() == 2 * 10);
    CHECK(allOf(outcome.output, Digits));

    // And with no file at all, not even ~/.config is made.
    Installation bare;
    const auto before = bare.everything();
    CHECK(childprogram::run(bare.program, {}, bare.environment(false)).exitCode == 0);
    CHECK(bare.everything() == before);
}

TEST_CASE("Streams and exit codes") {
    Installation installation;
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::size_t lines;  // on standard output
        bool errorsWritten; // anything on standard error
    };
    // -l 1025 exits 2 while -l 1024 works, so 1024 is the largest length accepted. A count of 0
    // and a -n with no value are usage errors too. -v writes to standard error yet still exits 0.
    const Case cases[] = {
        {{}, 0, 1, false},
        {{"25", "-Aads"}, 0, 25, false},
        {{"-n", "1000000", "-l", "3", "-d"}, 0, 1000000, false},
        {{"-v"}, 0, 1, true},
        {{"-l", "1025"}, 2, 0, true},
        {{"-l", "1024", "-Aads", "--every-class", "3"}, 0, 3, false},
        {{"--what"}, 2, 0, true},
        {{"0"}, 2, 0, true},
        {{"-n"}, 2, 0, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.arguments.size());
        const auto outcome = installation.run(c.arguments);
        REQUIRE(outcome.started);
        CHECK(outcome.exited);
        CHECK(outcome.exitCode == c.exitCode);
        // Newlines are counted rather than bytes, so the number of passwords is checked whatever
        // their length.
        CHECK(std::size_t(std::count(outcome.output.begin(), outcome.output.end(), '\n')) ==
              c.lines);
        CHECK(outcome.errors.empty() == !c.errorsWritten);
        if (c.exitCode == 2)
            CHECK(outcome.errors.starts_with("torvane-gen: "));
    }
}

TEST_CASE("A reader that stops reading ends the program quietly with 0") {
    Installation installation;
    for (const Reader reader : {Reader::ClosedAtStart, Reader::StopsAfterLine}) {
        CAPTURE(int(reader));
        // A million passwords of 64 characters make many megabytes, so the program is still
        // writing after the reader has gone.
        const auto outcome = installation.run({"-Aads", "-l", "64", "1000000"}, reader);
        REQUIRE(outcome.started);
        // exited with signal 0 means the failed write ended the program normally rather than by a
        // signal, and the empty errors mean it printed no message.
        CHECK(outcome.exited); // not ended by SIGPIPE
        CHECK(outcome.signal == 0);
        CHECK(outcome.exitCode == 0);
        CHECK(outcome.errors == "");
    }
}

TEST_CASE("Help, version and passwords that cannot be written: exit 1 and a message") {
    Installation installation;
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--help"}, {"--version"}, {"5"}}) {
        CAPTURE(arguments[0]);
        // Under FullDevice every write to standard output fails, so help and version text fail in
        // the same way as passwords do. They exit 1, unlike the usage errors, which exit 2.
        const auto outcome = installation.run(arguments, Reader::FullDevice);
        REQUIRE(outcome.started);
        CHECK(outcome.exitCode == 1);
        CHECK(outcome.errors.starts_with("torvane-gen: cannot write the "));
        CHECK(outcome.errors.find("No space left on device") != std::string::npos);
    }
}

// A file that fills up part-way through a run: what stays in it is whole
// passwords only, each on a line of its own, so no script takes a cut
// password for one. Both ways a file fills: the file size limit, and a full
// file system (a small one of its own, when this test may mount one).
TEST_CASE("Output to a file that fills up ends in whole passwords") {
    Installation installation;
    const std::filesystem::path small = installation.root / "small";
    std::filesystem::create_directories(small);
    // Mounting needs privileges. When it fails, mounted stays false and the full file system case
    // is skipped; the shell's error is discarded.
    const bool mounted =
        std::system(
            ("mount -t tmpfs -o size=64k tmpfs '" + small.string() + "' 2>/dev/null").c_str()) == 0;
    const struct {
        const char* what;
        std::filesystem::path file;
        std::string limit; // shell lines before the run
        bool runs;
    } cases[] = {
        {"file size limit", installation.root / "limited", "ulimit -f 3; trap '' XFSZ; ", true},
        {"full file system", small / "out", "", mounted},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        if (!c.runs) {
            MESSAGE("skipped: this test may not mount a small file system");
            continue;
        }
        const auto outcome =
            childprogram::run("/bin/sh",
                              {"-c", c.limit + "exec \"$0\" --no-settings -l 16 -n 100000 > \"$1\"",
                               installation.program.string(), c.file.string()},
                              installation.environment());
        REQUIRE(outcome.started);
        CHECK(outcome.exitCode == 1);
        CHECK(outcome.errors.starts_with("torvane-gen: cannot write the passwords"));
        const std::string written = testfiles::readBytes(c.file);
        CHECK(written.size() > 0);
        // Each line is 16 capitals and a newline, so a file of 1,700 bytes holds 100 whole
        // passwords.
        CHECK(written.size() % 17 == 0);
        CHECK(written.back() == '\n');
        CHECK(allOf(written, CapitalLetters));
        // The line count times 17 equals the file size, so no line is shorter or longer than a
        // whole password.
        CHECK(std::count(written.begin(), written.end(), '\n') * 17 ==
              static_cast<std::ptrdiff_t>(written.size()));
    }
    // The unmount runs only if the mount succeeded.
    if (mounted)
        std::system(("umount '" + small.string() + "'").c_str());
}
