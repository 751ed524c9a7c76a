// A run of torvane-gen in-process: where its choices come from, that it draws
// exactly the window's passwords, and how it ends when the random source or
// the output fails.
#include "cli/BlockWordSource.h"
#include "cli/ChosenOptions.h"
#include "cli/DrawPlan.h"
#include "cli/PasswordWriter.h"
#include "core/PasswordGenerator.h"
#include "core/PasswordMaker.h"
#include "tests/TestFiles.h"
#include "tests/cli/FolderSnapshot.h"
#include "tests/cli/RunKit.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using core::PasswordOptions;

namespace {

// The passwords the window's generator makes from the same words, one a line.
std::string windowPasswords(const PasswordOptions& options, int count, std::uint32_t seed) {
    runkit::SeededWords words(seed);
    const core::WordSource source = words.source();
    std::string text;
    for (int i = 0; i < count; ++i) {
        const auto password = core::GeneratePassword(options, source);
        REQUIRE(password.has_value());
        for (const char16_t c : *password)
            text += static_cast<char>(c);
        text += '\n';
    }
    return text;
}

// A program folder and a per-user folder, each with or without a settings
// file, below one temporary folder that is watched for anything new.
struct SettingsScene {
    testfiles::TemporaryFolder root;
    runkit::Folders folders{root / "program", root / "user" / "Velmora" / "Torvane"};

    SettingsScene() {
        std::filesystem::create_directories(folders.program);
        std::filesystem::create_directories(folders.user);
    }
    void saveBeside(const PasswordOptions& options) {
        REQUIRE(testfiles::writeBytes(folders.program / "Torvane.prefs",
                                      testfiles::settingsFileBytes("de_DE", options)));
    }
    void savePerUser(const PasswordOptions& options) {
        REQUIRE(testfiles::writeBytes(folders.user / "Torvane.prefs",
                                      testfiles::settingsFileBytes("de_DE", options)));
    }
    std::vector<std::string> everything() const { return testfiles::snapshotOf(root.path()); }
};

bool allOf(const std::string& text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string::npos;
}

cli::CommandLine request(std::vector<std::string_view> arguments) {
    const auto parsed = cli::parseCommandLine(arguments);
    REQUIRE(parsed.error == "");
    return parsed.request;
}

} // namespace

TEST_CASE("The saved choices: beside the program first, then per user, read only") {
    const PasswordOptions beside{0, 0, 1, 0, 5};
    const PasswordOptions perUser{0, 1, 0, 0, 7};
    const PasswordOptions defaults{};
    struct Case {
        const char* name;
        bool fileBeside;
        bool filePerUser;
        std::vector<std::string_view> arguments;
        PasswordOptions expected;
        std::string origin; // "beside", "per user", or the text that says why none
    };
    const Case cases[] = {
        {"both files: the one beside the program wins", true, true, {}, beside, "beside"},
        {"only the per-user file", false, true, {}, perUser, "per user"},
        {"only the file beside the program", true, false, {}, beside, "beside"},
        {"no file: defaults", false, false, {}, defaults, "defaults (no settings file found)"},
        {"--no-settings: defaults",
         true,
         true,
         {"--no-settings"},
         defaults,
         "defaults (--no-settings)"},
        {"classes and length given: nothing read",
         true,
         true,
         {"-a", "-l", "9"},
         {0, 1, 0, 0, 9},
         "not read (classes and length given)"},
        {"classes given: the saved length stays", true, true, {"-As"}, {1, 0, 0, 1, 5}, "beside"},
        {"length given: the saved classes stay",
         false,
         true,
         {"-l", "30"},
         {0, 1, 0, 0, 30},
         "per user"},
        {"--no-settings with a length",
         true,
         true,
         {"--no-settings", "-l", "4"},
         {1, 0, 0, 0, 4},
         "defaults (--no-settings)"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        SettingsScene scene;
        if (c.fileBeside)
            scene.saveBeside(beside);
        if (c.filePerUser)
            scene.savePerUser(perUser);
        const auto before = scene.everything();

        const auto choice =
            cli::chooseOptions(request(c.arguments), scene.folders.program, scene.folders.user);
        CHECK(choice.error == "");
        CHECK(choice.options == c.expected);
        if (c.origin == "beside")
            CHECK(choice.origin == (scene.folders.program / "Torvane.prefs").string());
        else if (c.origin == "per user")
            CHECK(choice.origin == (scene.folders.user / "Torvane.prefs").string());
        else
            CHECK(choice.origin == c.origin);
        CHECK(scene.everything() == before);
    }
}

TEST_CASE("A settings file beside the program that cannot be read leaves the per-user one") {
    SettingsScene scene;
    std::filesystem::create_directory(scene.folders.program / "Torvane.prefs");
    scene.savePerUser({0, 0, 0, 1, 12});
    const auto choice = cli::chooseOptions({}, scene.folders.program, scene.folders.user);
    CHECK(choice.options == PasswordOptions{0, 0, 0, 1, 12});
    CHECK(choice.origin == (scene.folders.user / "Torvane.prefs").string());

    // No per-user folder at all: defaults, and the folder is not made.
    testfiles::TemporaryFolder home;
    const auto none = cli::chooseOptions({}, home / "program", home / "Velmora" / "Torvane");
    CHECK(none.options == PasswordOptions{});
    CHECK(testfiles::entriesOf(home.path()).empty());
}

TEST_CASE("Saved values the window could have written are used as they stand") {
    struct Case {
        PasswordOptions saved;
        PasswordOptions used;
    };
    const Case cases[] = {
        {{1, 1, 1, 1, 64}, {1, 1, 1, 1, 64}},
        {{1, 0, 0, 0, 3}, {1, 0, 0, 0, 3}},
        {{2, 1, -1, 5, 16}, {0, 1, 0, 0, 16}}, // a class counts only when it is 1
    };
    for (const Case& c : cases) {
        CAPTURE(c.saved.Length);
        SettingsScene scene;
        scene.savePerUser(c.saved);
        const auto choice = cli::chooseOptions({}, scene.folders.program, scene.folders.user);
        CHECK(choice.error == "");
        CHECK(choice.options == c.used);
    }
}

// A hand-edited value must never give a weaker password without a word.
TEST_CASE("A saved value that cannot be used: exit 2 naming file, key and value, and the way out") {
    struct Case {
        std::string line; // in the General group
        std::string shown;
        std::string bypass; // the option that makes the value irrelevant
    };
    const Case cases[] = {
        {"Length = abc", "Length = 'abc'", "-l"},
        {"Length =", "Length = ''", "-l"},
        {"Length = -20", "Length = '-20'", "-l"},
        {"Length = 0x20", "Length = '0x20'", "-l"},
        {"Length = 1e2", "Length = '1e2'", "-l"},
        {"Length = 2", "Length = '2'", "-l"},
        {"Length = 65", "Length = '65'", "-l"},
        {"Length = 100", "Length = '100'", "-l"},
        {"Length = 99999999999999999999999", "Length = '99999999999999999999999'", "-l"},
        {"Length = 16 bits", "Length = '16 bits'", "-l"},
        {"CapitalLetters = yes", "CapitalLetters = 'yes'", "-A"},
        {"SpecialCharacters = on", "SpecialCharacters = 'on'", "-s"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.line);
        SettingsScene scene;
        const std::filesystem::path file = scene.folders.user / "Torvane.prefs";
        REQUIRE(testfiles::writeBytes(file, "[General]\r\nLetters = 1\r\n" + c.line + "\r\n"));
        runkit::SeededWords words(3);
        const runkit::Run run = runkit::run({"5"}, words.source(), scene.folders);
        CHECK(run.exitCode == cli::ExitUsage);
        CHECK(run.output == "");
        CHECK(words.requests.empty());
        CHECK(run.errors.find(file.string()) != std::string::npos);
        CHECK(run.errors.find(c.shown) != std::string::npos);
        CHECK(run.errors.find("--no-settings") != std::string::npos);
        CHECK(run.errors.find(c.bypass == "-l"
                                  ? "give the length with -l N"
                                  : "give the classes with -A, -a, -d, -s") != std::string::npos);
        CHECK(std::count(run.errors.begin(), run.errors.end(), '\n') == 1);

        // Either way out works: the value is then not used.
        const bool length = c.bypass == "-l";
        for (const std::vector<std::string_view>& arguments :
             {std::vector<std::string_view>{"--no-settings", "5"},
              length ? std::vector<std::string_view>{"-l", "8", "5"}
                     : std::vector<std::string_view>{c.bypass, "5"}}) {
            runkit::SeededWords more(3);
            const runkit::Run done = runkit::run(arguments, more.source(), scene.folders);
            CHECK(done.exitCode == cli::ExitSuccess);
            CHECK(runkit::linesOf(done.output).size() == 5);
        }
    }
}

TEST_CASE("A settings file that is there but cannot be used: one line saying which and why") {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        std::string why;
        // Beside the program any link is passed over for being one, before
        // what it leads to is looked at.
        bool link = false;
    };
    const Case cases[] = {
        {"a folder", [](const auto& path) { std::filesystem::create_directory(path); },
         "it is a folder"},
        {"too large",
         [](const auto& path) {
             REQUIRE(testfiles::writeBytes(path, std::string((4 << 20) + 1, '\n')));
         },
         "it is larger than 4194304 bytes"},
#ifndef _WIN32
        {"a pipe", [](const auto& path) { REQUIRE(::mkfifo(path.c_str(), 0600) == 0); },
         "it is a pipe"},
        {"a link to a device",
         [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "it is a device", true},
        {"a link to nothing",
         [](const auto& path) { std::filesystem::create_symlink("gone", path); },
         "a symbolic link to nothing", true},
        {"no permission",
         [](const auto& path) {
             REQUIRE(testfiles::writeBytes(path, "[General]\r\nNumbers = 1\r\n"));
             std::filesystem::permissions(path, std::filesystem::perms::none);
         },
         "Permission denied"},
#endif
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
#ifndef _WIN32
        if (c.why == "Permission denied" && ::geteuid() == 0)
            continue; // the superuser reads any file
#endif
        for (const bool beside : {true, false}) {
            CAPTURE(beside);
            SettingsScene scene;
            const auto file =
                (beside ? scene.folders.program : scene.folders.user) / "Torvane.prefs";
            c.make(file);
            if (beside)
                scene.savePerUser({0, 0, 1, 0, 9}); // used instead, as the window would
            runkit::SeededWords words(3);
            const runkit::Run run = runkit::run({"-v", "2"}, words.source(), scene.folders);
            CHECK(run.exitCode == cli::ExitSuccess);
            const std::string warning =
                "torvane-gen: settings file " + file.string() + " not used: ";
            REQUIRE(run.errors.starts_with(warning));
            const std::string firstLine = run.errors.substr(0, run.errors.find('\n'));
            CHECK(firstLine.find(beside && c.link ? "it is a symbolic link" : c.why) !=
                  std::string::npos);
            const std::string settingsLine =
                run.errors.substr(firstLine.size() + 1)
                    .substr(0, run.errors.find('\n', firstLine.size() + 1) - firstLine.size() - 1);
            if (beside)
                CHECK(settingsLine ==
                      "settings: " + (scene.folders.user / "Torvane.prefs").string());
            else
                CHECK(settingsLine == "settings: defaults (" + firstLine.substr(13) + ")");
            CHECK(runkit::linesOf(run.output).size() == 2);
            std::error_code ignored; // give the clean-up its file back
            std::filesystem::permissions(file, std::filesystem::perms::owner_all, ignored);
        }
    }
}

TEST_CASE("Saved settings without a class: exit 2 naming the file, unless classes are given") {
    SettingsScene scene;
    scene.savePerUser({0, 0, 0, 0, 12});
    const std::string file = (scene.folders.user / "Torvane.prefs").string();
    for (const std::vector<std::string_view>& arguments :
         {std::vector<std::string_view>{}, {"-l", "20"}, {"-v", "5"}}) {
        runkit::SeededWords words(3);
        const runkit::Run run = runkit::run(arguments, words.source(), scene.folders);
        CHECK(run.exitCode == cli::ExitUsage);
        CHECK(run.output == "");
        CHECK(run.errors.starts_with("torvane-gen: "));
        CHECK(run.errors.find(file) != std::string::npos);
        CHECK(run.errors.find("-A, -a, -d, -s") != std::string::npos);
        CHECK(words.requests.empty());
    }
    runkit::SeededWords words(3);
    const runkit::Run run = runkit::run({"-d", "2"}, words.source(), scene.folders);
    CHECK(run.exitCode == cli::ExitSuccess);
    CHECK(run.output == windowPasswords({0, 0, 1, 0, 12}, 2, 3));
}

TEST_CASE("The passwords are the window's, drawn from the same words in the same order") {
    struct Case {
        std::vector<std::string_view> arguments;
        PasswordOptions options;
        int count;
    };
    const Case cases[] = {
        {{"--no-settings"}, {1, 0, 0, 0, 16}, 1},
        {{"-Aads", "-l", "64", "300"}, {1, 1, 1, 1, 64}, 300},
        {{"-d", "-l3", "-n", "5000"}, {0, 0, 1, 0, 3}, 5000}, // several blocks of output
        {{"-sa", "--length=17", "40"}, {0, 1, 0, 1, 17}, 40},
    };
    for (const Case& c : cases) {
        CAPTURE(c.count);
        runkit::SeededWords words(77);
        const runkit::Run run = runkit::run(c.arguments, words.source());
        CHECK(run.exitCode == cli::ExitSuccess);
        CHECK(run.errors == "");
        CHECK(run.output == windowPasswords(c.options, c.count, 77));
        CHECK(runkit::linesOf(run.output).size() == std::size_t(c.count));
        // Every word fetched is one the passwords needed: no rejection is
        // likely with these seeds, so nothing is fetched beyond them.
        CHECK(words.delivered == std::size_t(c.count * c.options.Length));
    }
}

TEST_CASE("A failing random source: exit 1, a message, nothing of the failed password") {
    SUBCASE("the whole run") {
        for (const std::size_t budget : {std::size_t{0}, std::size_t{40}}) {
            CAPTURE(budget);
            runkit::SeededWords words(5, budget);
            const runkit::Run run =
                runkit::run({"-Aads", "-l", "16", "5", "--no-settings"}, words.source());
            CHECK(run.exitCode == cli::ExitFailure);
            CHECK(run.output == "");
            CHECK(run.errors.starts_with("torvane-gen: "));
            CHECK(run.errors.find("random source failed") != std::string::npos);
        }
    }
    SUBCASE("passwords already written stay whole; the rest is dropped") {
        // Words for three passwords and half of a fourth; two lines a block.
        const PasswordOptions options{1, 1, 1, 1, 16};
        runkit::SeededWords words(9, 3 * 16 + 8);
        std::string output;
        const auto result = cli::writePasswords(
            options, 10, words.source(),
            [&output](std::string_view bytes) {
                output += bytes;
                return platform::WriteResult{};
            },
            2 * 17);
        CHECK(result.outcome == cli::WriteRunOutcome::RandomSourceFailed);
        CHECK(output == windowPasswords(options, 2, 9));
    }
}

TEST_CASE("A reader that goes away ends the run quietly; other write failures are reported") {
    struct Case {
        platform::WriteOutcome outcome;
        int exitCode;
        std::string errors;
    };
    const Case cases[] = {
        {platform::WriteOutcome::ReaderGone, cli::ExitSuccess, ""},
        {platform::WriteOutcome::Failed, cli::ExitFailure,
         "torvane-gen: cannot write the passwords: No space left on device\n"},
    };
    for (const Case& c : cases) {
        runkit::SeededWords words(2);
        int writes = 0;
        std::string errors;
        const cli::ProgramContext context{
            {},
            {},
            words.source(),
            [&](std::string_view) {
                ++writes;
                return platform::WriteResult{c.outcome, "No space left on device"};
            },
            [&errors](std::string_view message) {
                errors += message;
                return platform::WriteResult{};
            },
        };
        const std::vector<std::string_view> arguments{"--no-settings", "-l64", "1000000"};
        CHECK(cli::runGenerator(arguments, context) == c.exitCode);
        CHECK(errors == c.errors);
        CHECK(writes == 1); // the run ends at the first failed write
        CHECK(words.delivered < 100 * cli::BlockWordSource::MaximumBlockWords);
    }
}

TEST_CASE("Verbose: settings, pool size and strength on standard error") {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string report;
        std::size_t count;
        std::size_t length;
    };
    const Case cases[] = {
        {{"-v", "-Aads", "-l16"},
         "settings: not read (classes and length given)\npool size: 94\nlength: 16\n"
         "strength: 104.9 bits\n",
         1,
         16},
        {{"--verbose", "-d", "-l", "3", "4"},
         "settings: not read (classes and length given)\npool size: 10\nlength: 3\n"
         "strength: 10.0 bits\n",
         4,
         3},
        {{"--no-settings", "-v"},
         "settings: defaults (--no-settings)\npool size: 26\nlength: 16\nstrength: 75.2 bits\n",
         1,
         16},
        {{"-vsd", "-l", "64"},
         "settings: not read (classes and length given)\npool size: 42\nlength: 64\n"
         "strength: 345.1 bits\n",
         1,
         64},
    };
    for (const Case& c : cases) {
        runkit::SeededWords words(4);
        const runkit::Run run = runkit::run(c.arguments, words.source());
        CHECK(run.exitCode == cli::ExitSuccess);
        CHECK(run.errors == c.report);
        // Standard output holds the passwords alone.
        CHECK(run.output.size() == c.count * (c.length + 1));
        CHECK(runkit::linesOf(run.output).size() == c.count);
    }
}

TEST_CASE("Words are fetched in large blocks and each one is handed out once, in order") {
    // The underlying source counts upwards, so every word is recognisable.
    std::uint32_t counter = 0;
    std::vector<std::size_t> requests;
    std::size_t failAfter = 1'000'000;
    const core::WordSource counting = [&](std::span<std::uint32_t> words) {
        requests.push_back(words.size());
        if (counter + words.size() > failAfter)
            return false;
        for (auto& word : words)
            word = counter++;
        return true;
    };

    SUBCASE("requests of every size, across block boundaries") {
        cli::BlockWordSource block(counting, 40'000);
        std::vector<std::uint32_t> received;
        for (const std::size_t size : {1, 16, 64, 7, 20'000, 16'384, 3, 5'000}) {
            std::vector<std::uint32_t> words(size);
            REQUIRE(block.fill(words));
            received.insert(received.end(), words.begin(), words.end());
        }
        std::vector<std::uint32_t> expected(received.size());
        std::iota(expected.begin(), expected.end(), 0u);
        CHECK(received == expected);
        for (const std::size_t size : requests)
            CHECK(size <= cli::BlockWordSource::MaximumBlockWords);
        CHECK(requests.size() <= 5); // 45,475 words in blocks of 16,384 at most
    }
    SUBCASE("a short run fetches what it expects, not a whole block") {
        cli::BlockWordSource block(counting, 16);
        std::vector<std::uint32_t> words(16);
        REQUIRE(block.fill(words));
        CHECK(requests == std::vector<std::size_t>{16});
        // A rejected draw asks for one more word than expected: fetched alone.
        std::vector<std::uint32_t> extra(1);
        REQUIRE(block.fill(extra));
        CHECK(extra[0] == 16);
        CHECK(requests == std::vector<std::size_t>{16, 1});
    }
    SUBCASE("once the source failed, every request fails") {
        failAfter = 100;
        cli::BlockWordSource block(counting, 64);
        std::vector<std::uint32_t> words(64);
        REQUIRE(block.fill(words));
        CHECK_FALSE(block.fill(words)); // needs a block the source cannot give
        failAfter = 1'000'000;
        std::vector<std::uint32_t> one(1);
        CHECK_FALSE(block.fill(one));
    }
}

TEST_CASE("Words at and above the draw's limit: still the window's passwords, across blocks") {
    struct Case {
        std::vector<std::string_view> arguments;
        PasswordOptions options;
        int count;
        std::uint32_t limit; // 2^32 - (2^32 mod pool size)
    };
    const Case cases[] = {
        {{"-Aads", "-l", "16", "2000"}, {1, 1, 1, 1, 16}, 2000, 4294967254u},
        {{"-d", "-l", "64", "600"}, {0, 0, 1, 0, 64}, 600, 4294967290u},
    };
    for (const Case& c : cases) {
        CAPTURE(c.count);
        // Every third word is the last accepted one, the limit or above it.
        const std::uint32_t edges[] = {c.limit - 1, c.limit, c.limit + 1, 0xFFFFFFFFu};
        std::mt19937 random(c.limit);
        std::vector<std::uint32_t> script(std::size_t(c.count * c.options.Length) * 2);
        for (std::size_t i = 0; i < script.size(); ++i)
            script[i] = i % 3 == 2 ? edges[(i / 3) % 4] : std::uint32_t(random());
        const auto scripted = [&script](std::size_t& next) {
            return [&script, &next](std::span<std::uint32_t> words) {
                if (words.size() > script.size() - next)
                    return false;
                std::copy_n(script.begin() + std::ptrdiff_t(next), words.size(), words.begin());
                next += words.size();
                return true;
            };
        };

        std::size_t windowNext = 0;
        const core::WordSource windowWords = scripted(windowNext);
        std::string expected;
        for (int i = 0; i < c.count; ++i) {
            const auto password = core::GeneratePassword(c.options, windowWords);
            REQUIRE(password.has_value());
            expected += std::string(password->begin(), password->end()) + '\n';
        }
        // Half of the edge words are rejected.
        CHECK(windowNext > std::size_t(c.count * c.options.Length) * 7 / 6);

        std::size_t runNext = 0;
        const runkit::Run run = runkit::run(c.arguments, scripted(runNext));
        CHECK(run.exitCode == cli::ExitSuccess);
        CHECK(run.output == expected);
        CHECK(runNext == windowNext);
    }
}

TEST_CASE("Only whole lines go out, in blocks of the size asked for") {
    const PasswordOptions options{1, 1, 1, 1, 16};
    const std::string expected = windowPasswords(options, 10, 11);
    for (const std::size_t blockBytes : {1, 16, 17, 34, 35, 100, 170, 65536}) {
        CAPTURE(blockBytes);
        runkit::SeededWords words(11);
        std::vector<std::size_t> writes;
        std::string output;
        const auto result = cli::writePasswords(
            options, 10, words.source(),
            [&](std::string_view bytes) {
                writes.push_back(bytes.size());
                output += bytes;
                return platform::WriteResult{};
            },
            blockBytes);
        CHECK(result.outcome == cli::WriteRunOutcome::Written);
        CHECK(output == expected);
        const std::size_t linesPerBlock = std::max<std::size_t>(blockBytes / 17, 1);
        CHECK(writes.size() == (10 + linesPerBlock - 1) / linesPerBlock);
        for (const std::size_t size : writes)
            CHECK((size % 17 == 0 && size / 17 <= linesPerBlock));
    }
}

TEST_CASE("Pool options combine in one order: classes, special set, look-alikes, exclusions") {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string pool; // exactly the characters drawn from, in order
        std::string strength;
    };
    const Case cases[] = {
        {{"-s", "--special=#!@"}, "!#@", "25.4"},
        {{"--special=#!@", "-d"}, "0123456789!#@", "59.2"},
        {{"-d", "--exclude", "13579"}, "02468", "37.2"},
        {{"-d", "--exclude=0a!"}, "123456789", "50.7"}, // characters outside the pool are fine
        {{"-Ad", "--no-lookalikes"}, "ABCDEFGHJKLMNPQRSTUVWXYZ23456789", "80.0"},
        {{"-as", "--no-lookalikes"},
         "abcdefghijkmnpqrstuvwxyz!#$%&()*+,-./:;<=>?@[\\]^_{}~",
         "91.2"},
        // The special set first, then the look-alikes, then the exclusions.
        {{"-d", "--special=|!`#", "--no-lookalikes", "--exclude=#9"}, "2345678!", "48.0"},
        {{"-Aads"},
         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
         "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
         "104.9"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pool);
        std::vector<std::string_view> arguments = c.arguments;
        arguments.insert(arguments.end(), {"-v", "-l", "16", "2000"});
        runkit::SeededWords words(21);
        const runkit::Run run = runkit::run(arguments, words.source());
        REQUIRE(run.exitCode == cli::ExitSuccess);
        CHECK(run.errors == "settings: not read (classes and length given)\npool size: " +
                                std::to_string(c.pool.size()) +
                                "\nlength: 16\nstrength: " + c.strength + " bits\n");
        // One unbiased draw from the final pool: the same words give the
        // passwords the window's draw gives for a pool of these characters.
        runkit::SeededWords same(21);
        core::RandomWords sameWords(same.source(), 2000 * 16);
        const core::PasswordMaker maker(c.pool, 16);
        std::string expected;
        for (int i = 0; i < 2000; ++i) {
            std::string password(16, '\0');
            REQUIRE(maker.makeInto(std::span<char>(password), sameWords));
            expected += password + '\n';
        }
        CHECK(run.output == expected);
        std::string seen = run.output;
        std::erase(seen, '\n');
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        std::string pool = c.pool;
        std::sort(pool.begin(), pool.end());
        CHECK(seen == pool); // every pool character shows up in 32,000 draws
    }
}

TEST_CASE("A pool that cannot be drawn from: exit 2 and what took it away") {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"-d", "--exclude=0123456789"},
         "no character is left to draw from: --exclude took out every character of the "
         "chosen classes (digits)"},
        {{"--special=|`'\"", "--no-lookalikes"},
         "no character is left to draw from: --no-lookalikes took out every character of the "
         "chosen classes (special characters)"},
        {{"-d", "--special=`", "--no-lookalikes", "--exclude=23456789"},
         "no character is left to draw from: --no-lookalikes and --exclude took out every "
         "character of the chosen classes (digits, "
         "special characters)"},
        {{"-Ad", "--every-class", "--exclude=0123456789"},
         "--every-class cannot be met: --exclude took out every character of the digits"},
        {{"-Aads", "--every-class", "-l", "3"},
         "--every-class needs a length of at least 4 for 4 chosen classes, not 3"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.message);
        runkit::SeededWords words(1);
        std::vector<std::string_view> arguments = c.arguments;
        arguments.push_back("--no-settings");
        const runkit::Run run = runkit::run(arguments, words.source());
        CHECK(run.exitCode == cli::ExitUsage);
        CHECK(run.output == "");
        CHECK(words.requests.empty());
        CHECK(run.errors == "torvane-gen: " + c.message + "\n");
    }
    // Classes that lose every character are fine while others are left.
    runkit::SeededWords words(1);
    const runkit::Run run =
        runkit::run({"-Ad", "--exclude=0123456789", "-l", "5", "3"}, words.source());
    CHECK(run.exitCode == cli::ExitSuccess);
    CHECK(allOf(run.output, "ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"));
}

// --every-class draws whole passwords and throws away those missing a class,
// so its passwords are exactly the window's passwords from the same words
// with the others left out: no position is forced.
TEST_CASE("Every class at least once: whole passwords drawn again, never patched") {
    struct Case {
        std::vector<std::string_view> arguments;
        PasswordOptions options;
        std::vector<std::string_view> classes;
    };
    const Case cases[] = {
        {{"-Aads", "-l", "4"},
         {1, 1, 1, 1, 4},
         {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", "0123456789",
          "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"}},
        {{"-ad", "-l", "3"}, {0, 1, 1, 0, 3}, {"abcdefghijklmnopqrstuvwxyz", "0123456789"}},
        {{"-A", "-l", "3"}, {1, 0, 0, 0, 3}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.arguments[0]);
        std::vector<std::string_view> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--every-class", "500"});
        runkit::SeededWords words(31);
        const runkit::Run run = runkit::run(arguments, words.source());
        REQUIRE(run.exitCode == cli::ExitSuccess);

        std::string expected;
        std::size_t drawn = 0;
        const std::string window = windowPasswords(c.options, 20'000, 31);
        for (const std::string& password : runkit::linesOf(window)) {
            ++drawn;
            if (std::all_of(c.classes.begin(), c.classes.end(), [&](std::string_view set) {
                    return password.find_first_of(set) != std::string::npos;
                }))
                expected += password + '\n';
            if (expected.size() == 500 * (password.size() + 1))
                break;
        }
        CHECK(run.output == expected);
        if (c.classes.size() == 1)
            CHECK(drawn == 500); // nothing to throw away
        else
            CHECK(drawn > 500);
        // The passwords thrown away were expected: words still come in
        // large blocks, not one at a time.
        CHECK(words.requests.size() <= 3);
    }
}

// The strength -v reports for --every-class against a count of every allowed
// password, for pools small enough to list them all.
TEST_CASE("The strength of --every-class is the count of the passwords it allows") {
    const struct {
        std::vector<std::string> classes;
        std::size_t length;
    } cases[] = {
        {{"AB", "012"}, 3},         {{"AB", "a", "012"}, 4}, {{"A", "a", "0", "!"}, 4},
        {{"ABC", "abcd", "01"}, 6}, {{"A", "bcdefgh"}, 7},
    };
    for (const auto& c : cases) {
        cli::DrawPlan plan;
        plan.everyClass = true;
        plan.length = c.length;
        plan.classes = c.classes;
        for (const auto& set : c.classes)
            plan.pool += set;
        CAPTURE(plan.pool);
        // Every password of the pool, as a number in base pool size.
        std::size_t total = 1;
        for (std::size_t i = 0; i < c.length; ++i)
            total *= plan.pool.size();
        std::size_t allowed = 0;
        for (std::size_t n = 0; n < total; ++n) {
            std::string password;
            for (std::size_t rest = n, i = 0; i < c.length; ++i, rest /= plan.pool.size())
                password += plan.pool[rest % plan.pool.size()];
            allowed += std::all_of(c.classes.begin(), c.classes.end(), [&](const std::string& set) {
                return password.find_first_of(set) != std::string::npos;
            });
        }
        CHECK(cli::strengthBits(plan) == doctest::Approx(std::log2(double(allowed))).epsilon(1e-9));
        plan.everyClass = false;
        CHECK(cli::strengthBits(plan) == doctest::Approx(std::log2(double(total))).epsilon(1e-9));
    }

    // 1,024 characters: no overflow; the rule then costs next to nothing.
    cli::DrawPlan longest{
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0", 1024, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0"}, true};
    CHECK(cli::strengthBits(longest) == doctest::Approx(1024 * std::log2(27.0)).epsilon(1e-12));
    // 64 characters: 27^64 - 26^64 - 1 passwords hold both classes.
    longest.length = 64;
    CHECK(cli::strengthBits(longest) ==
          doctest::Approx(64 * std::log2(27.0) + std::log2(1 - std::pow(26.0 / 27.0, 64)))
              .epsilon(1e-12));
}

#ifndef _WIN32
TEST_CASE("A settings path with control characters is shown escaped, its UTF-8 kept") {
    testfiles::TemporaryFolder root;
    const runkit::Folders folders{root / "program", root / "h\xc3\xa9\nforged\x1b[2J"};
    std::filesystem::create_directories(folders.user);
    REQUIRE(testfiles::writeBytes(folders.user / "Torvane.prefs",
                                  testfiles::settingsFileBytes("de_DE", {0, 0, 1, 0, 5})));
    runkit::SeededWords words(3);
    const runkit::Run run = runkit::run({"-v"}, words.source(), folders);
    CHECK(run.exitCode == cli::ExitSuccess);
    CHECK(run.errors.starts_with("settings: " + root.path().string() +
                                 "/h\xc3\xa9\\x0aforged\\x1b[2J/Torvane.prefs\n"));
}
#endif
