// A save ended from outside at a random moment, again and again, through the
// platform's own way of ending a process (SIGKILL on Linux, TerminateProcess
// on Windows): the file always holds one of the two contents, byte for byte.
#include "platform/AtomicFile.h"
#include "platform/Process.h"
#include "platform/TextEncoding.h"
#include "tests/TestFiles.h"
#include "tests/platform/AtomicSaves.h"

#include <doctest/doctest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Asks again every few milliseconds until `condition` holds; the limit only
// keeps a failing test from hanging.
bool waitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::u16string textOf(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return platform::utf16FromUtf8(std::string(utf8.begin(), utf8.end()));
}

} // namespace

TEST_CASE("A save ended at any moment leaves the old or the new file") {
    const testfiles::TemporaryFolder folder;
    REQUIRE(folder.isValid());
    const fs::path file = folder / "Torvane.prefs";
    const fs::path marker = atomicsaves::savingMarkerFor(file);
    const std::string first = atomicsaves::firstContent();
    const std::string second = atomicsaves::secondContent();
    REQUIRE(platform::replaceFileAtomically(file, first));

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pause(200, 20000);
    int sawFirst = 0;
    int sawSecond = 0;
    for (int round = 0; round < 32; ++round) {
        CAPTURE(round);
        fs::remove(marker);
        auto saver = platform::startProcess(TORVANE_ATOMIC_SAVER, {textOf(file)}, fs::path());
        REQUIRE(saver);
        const bool saving = waitUntil([&] { return fs::exists(marker); });
        if (saving) {
            // End it at a different moment of its save loop every time.
            std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        }
        platform::endProcess(*saver);
        const bool ended = waitUntil([&] { return !platform::processRunning(*saver); });
        platform::releaseProcess(*saver);
        REQUIRE(saving);
        REQUIRE(ended);

        const std::string content = testfiles::readBytes(file);
        CHECK_MESSAGE((content == first || content == second), content.size(), " bytes");
        (content == first ? sawFirst : sawSecond)++;
    }
    CHECK((sawFirst > 0 && sawSecond > 0)); // the ends did land mid-loop
}
