// A run of torvane-gen in-process: where its choices come from, that it draws
// exactly the window's passwords, and how it ends when the random source or
// the output fails.
#include "cli/BlockWordSource.h"
#include "cli/ChosenOptions.h"
#include "cli/PasswordWriter.h"
#include "core/PasswordGenerator.h"
#include "tests/TestFiles.h"
#include "tests/cli/FolderSnapshot.h"
#include "tests/cli/RunKit.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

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

TEST_CASE("Saved values are taken as the window takes them") {
    struct Case {
        PasswordOptions saved;
        PasswordOptions used;
    };
    const Case cases[] = {
        {{1, 1, 1, 1, 100}, {1, 1, 1, 1, 64}}, // the slider stops at 64
        {{1, 0, 0, 0, 0}, {1, 0, 0, 0, 3}},    // and at 3
        {{1, 0, 0, 0, -40}, {1, 0, 0, 0, 3}},  {{1, 0, 0, 0, 2}, {1, 0, 0, 0, 3}},
        {{0, 1, 0, 0, 65}, {0, 1, 0, 0, 64}},  {{0, 0, 1, 0, 3}, {0, 0, 1, 0, 3}},
        {{2, 1, -1, 5, 16}, {0, 1, 0, 0, 16}}, // a class counts only when it is 1
    };
    for (const Case& c : cases) {
        CAPTURE(c.saved.Length);
        SettingsScene scene;
        scene.savePerUser(c.saved);
        CHECK(cli::chooseOptions({}, scene.folders.program, scene.folders.user).options == c.used);
    }

    // A length that is not a number reads as 0 and so becomes 3.
    SettingsScene scene;
    REQUIRE(testfiles::writeBytes(scene.folders.user / "Torvane.prefs",
                                  "[General]\r\nLength = lots\r\nNumbers = 1\r\n"));
    CHECK(cli::chooseOptions({}, scene.folders.program, scene.folders.user).options ==
          PasswordOptions{1, 0, 1, 0, 3});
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
            [&errors](std::string_view message) { errors += message; },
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
