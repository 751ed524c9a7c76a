// Opening and stopping the help viewer over and over while its watcher
// thread polls it; also meant to run under ThreadSanitizer.
#include "ViewerKit.h"
#include "app/HelpViewerLauncher.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <set>
#include <string>

using app::HelpViewerWatch;
using namespace viewerkit;

TEST_CASE("opening and stopping race the watcher without a second viewer or a lost one") {
    ::unsetenv("TORVANE_TEST_VIEWER_DIR"); // the stand-in reports nothing here
    REQUIRE(noChildLeft());

    const auto watch = std::make_shared<HelpViewerWatch>();
    std::set<std::int64_t> started;
    auto open = [&](int round) {
        app::OpenHelp(watch, standInProgram(), "Torvane_" + std::to_string(round) + ".help",
                      fs::path());
        const std::lock_guard guard(watch->lock);
        if (watch->helpViewer)
            started.insert(watch->helpViewer->id);
    };

    // How long each viewer lives (-1: until it is ended) and how long the
    // user waits before the next step, around the watcher's 100 ms polls.
    const int lifetimes[] = {-1, 0, 40, 95, 100, 105, 150, -1};
    const int pauses[] = {0, 0, 30, 90, 100, 110, 160, 5};
    constexpr int Rounds = 64;
    for (int round = 0; round < Rounds; ++round) {
        CAPTURE(round);
        const int lifetime = lifetimes[round % 8];
        if (lifetime < 0)
            ::unsetenv("TORVANE_TEST_VIEWER_LIFETIME_MS");
        else
            ::setenv("TORVANE_TEST_VIEWER_LIFETIME_MS", std::to_string(lifetime).c_str(), 1);

        open(round);
        CHECK(childProcesses().size() <= 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauses[(round + round / 8) % 8]));
        open(round); // a second press, or a new viewer once the last one has gone
        CHECK(childProcesses().size() <= 1);
        if (round % 3 != 2)
            app::StopHelpViewer(*watch);
        CHECK(childProcesses().size() <= 1);
    }
    ::unsetenv("TORVANE_TEST_VIEWER_LIFETIME_MS");
    app::StopHelpViewer(*watch);

    // Idle, every watcher thread gone, every viewer ended and collected.
    CHECK(waitUntil([&] { return watch.use_count() == 1; }));
    {
        const std::lock_guard guard(watch->lock);
        CHECK_FALSE(watch->helpViewer);
        CHECK(watch->helpWatcherRunning == 0);
    }
    CHECK(started.size() >= Rounds / 2);
    for (const std::int64_t pid : started) {
        CAPTURE(pid);
        CHECK(isCollected(pid));
    }
    CHECK(noChildLeft());
}
