// Opening help: the help file's path, the viewer's command line and working
// folder, one viewer at a time, ending it at exit, and the failures around
// starting and watching it.
#include "ViewerKit.h"
#include "app/HelpViewerLauncher.h"
#include "platform/TextEncoding.h"
#include "tests/TestFiles.h"

#include <doctest/doctest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <system_error>
#include <thread>

using app::HelpViewerWatch;
using testfiles::TemporaryFolder;
using namespace viewerkit;

#ifndef _WIN32
// The viewers' lives are followed through /proc and the wait calls of Linux.
namespace {

struct WatchState {
    std::int64_t pid = -1; // -1: no viewer
    int watcherRunning = 0;
};

WatchState stateOf(HelpViewerWatch& watch) {
    const std::lock_guard guard(watch.lock);
    return {watch.helpViewer ? watch.helpViewer->id : -1, watch.helpWatcherRunning};
}

// Idle, with no watcher thread left holding the record.
bool settledIdle(const std::shared_ptr<HelpViewerWatch>& watch) {
    const WatchState state = stateOf(*watch);
    return state.pid == -1 && state.watcherRunning == 0 && watch.use_count() == 1;
}

// Where the stand-ins report, for the whole test.
struct Reports {
    TemporaryFolder temporary;
    fs::path folder = temporary / "reports";

    Reports() {
        REQUIRE(temporary.isValid());
        REQUIRE(fs::create_directory(folder));
        ::setenv("TORVANE_TEST_VIEWER_DIR", folder.c_str(), 1);
    }
};

// A program folder with the stand-in as its viewer, and the watch record of
// the program. At the end every viewer is closed as a user would, the
// watcher must let go of the record, and no child may be left.
struct HelpSession {
    const fs::path reports;
    TemporaryFolder folder;
    fs::path programFolder;
    std::shared_ptr<HelpViewerWatch> watch = std::make_shared<HelpViewerWatch>();

    explicit HelpSession(fs::path reportFolder, const fs::path& subfolder = "Torvane Folder")
        : reports(std::move(reportFolder)), programFolder(folder / subfolder) {
        REQUIRE(folder.isValid());
        REQUIRE(fs::create_directories(programFolder));
        REQUIRE(installStandIn(app::helpViewerProgram(programFolder)));
    }
    ~HelpSession() {
        askToQuit(reports, 0);
        CHECK(waitUntil([this] { return settledIdle(watch); }));
        fs::remove(reports / "all.quit");
        CHECK(noChildLeft());
    }

    // Opens help as the Help menu does.
    void openHelp(const std::u16string& languageId,
                  const app::ThreadStarter& startThread = app::startDetachedThread) {
        app::OpenHelp(watch, app::helpViewerProgram(programFolder),
                      app::helpFilePath(programFolder, languageId), programFolder, startThread);
    }
    std::int64_t viewerPid() { return stateOf(*watch).pid; }
    std::string helpFileArgument(const std::u16string& languageId) {
        return app::helpFilePath(programFolder, languageId).string();
    }
};

struct Fixture {
    Reports reports;
    HelpSession session{reports.folder};
};

} // namespace
#endif

#ifdef _WIN32
TEST_CASE("the help file and the viewer lie in the program folder") {
    struct Case {
        const wchar_t* programFolder;
        std::u16string languageId;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"C:\\Torvane\\", u"en_GB", L"C:\\Torvane\\Torvane_en_GB.help"},
        {L"C:\\Torvane", u"en_GB", L"C:\\Torvane\\Torvane_en_GB.help"},
        {L"C:\\Program Files\\Torvane Files", u"de_DE",
         L"C:\\Program Files\\Torvane Files\\Torvane_de_DE.help"},
        {L"C:\\Torvane\\", u"", L"C:\\Torvane\\Torvane_.help"},
        {L"C:\\T\u00f6rvane", u"sv_SE", L"C:\\T\u00f6rvane\\Torvane_sv_SE.help"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        CAPTURE(i);
        CHECK(app::helpFilePath(cases[i].programFolder, cases[i].languageId).wstring() ==
              cases[i].expected);
    }
    CHECK(app::helpViewerProgram(L"C:\\Torvane\\").wstring() == L"C:\\Torvane\\Help Viewer.exe");
    CHECK(app::helpViewerProgram(L"C:\\Torvane").wstring() == L"C:\\Torvane\\Help Viewer.exe");
}
#else
TEST_CASE("the help file and the viewer lie in the program folder") {
    struct Case {
        const char* programFolder;
        std::u16string languageId;
        const char* expected;
    };
    const Case cases[] = {
        {"/opt/torvane/", u"en_GB", "/opt/torvane/Torvane_en_GB.help"},
        {"/opt/torvane", u"en_GB", "/opt/torvane/Torvane_en_GB.help"},
        {"/home/a b/Torvane Files/", u"de_DE", "/home/a b/Torvane Files/Torvane_de_DE.help"},
        {"/opt/torvane/", u"", "/opt/torvane/Torvane_.help"},
        {"/opt/törvane/", u"sv_SE", "/opt/törvane/Torvane_sv_SE.help"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.programFolder);
        CHECK(app::helpFilePath(c.programFolder, c.languageId).string() == c.expected);
    }
    CHECK(app::helpViewerProgram("/opt/torvane/").string() == "/opt/torvane/Help Viewer");
    CHECK(app::helpViewerProgram("/opt/torvane").string() == "/opt/torvane/Help Viewer");
}

TEST_CASE("the viewer gets the help file as one argument and runs in the program folder") {
    Reports reports;
    struct Case {
        const char* subfolder;
        std::u16string languageId;
    };
    const Case cases[] = {
        {"Torvane", u"en_GB"},
        {"Program Files/Torvane Password Maker", u"de_DE"},
        {"it's \"quoted\" $(x) `y` ;z", u"fr_FR"},
        {"Torvane", u""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.subfolder);
        HelpSession session(reports.folder, c.subfolder);
        session.openHelp(c.languageId);
        const std::int64_t pid = session.viewerPid();
        REQUIRE(pid > 0);
        const auto report = waitForReport(reports.folder, pid);
        REQUIRE(report);
        CHECK(report->arguments == std::vector{session.helpFileArgument(c.languageId)});
        CHECK(report->workingFolder == fs::canonical(session.programFolder).string());
    }
}

TEST_CASE_FIXTURE(Fixture, "one viewer at a time; a new one once the user has closed it") {
    session.openHelp(u"en_GB");
    const std::int64_t first = session.viewerPid();
    REQUIRE(first > 0);
    CHECK(stateOf(*session.watch).watcherRunning == 1);
    const auto firstReport = waitForReport(reports.folder, first);
    REQUIRE(firstReport);
    CHECK(firstReport->arguments == std::vector{session.helpFileArgument(u"en_GB")});

    // Pressed again, also after a language switch: the open viewer stays the
    // only one and keeps its file.
    // Each request asks the open viewer to come to the front.
    const auto forwardRequests = [&] {
        return testfiles::readBytes(reports.folder / (std::to_string(first) + ".forward"));
    };
    session.openHelp(u"en_GB");
    CHECK(waitUntil([&] { return forwardRequests() == "1"; }));
    session.openHelp(u"de_DE");
    CHECK(waitUntil([&] { return forwardRequests() == "2"; }));
    CHECK(session.viewerPid() == first);
    CHECK(childProcesses() == std::vector{first});

    // Once the user has closed it, the next request starts a new viewer on
    // the current language's file.
    askToQuit(reports.folder, first);
    CHECK(waitUntil(
        [&] {
            session.openHelp(u"de_DE");
            return session.viewerPid() != first;
        },
        2000));
    const std::int64_t second = session.viewerPid();
    REQUIRE(second > 0);
    CHECK(isCollected(first));
    CHECK(childProcesses() == std::vector{second});
    const auto report = waitForReport(reports.folder, second);
    REQUIRE(report);
    CHECK(report->arguments == std::vector{session.helpFileArgument(u"de_DE")});
}

TEST_CASE("quitting ends a viewer that is still open and leaves a closed one to the watcher") {
    Reports reports;
    for (const bool closedByUser : {false, true}) {
        CAPTURE(closedByUser);
        HelpSession session(reports.folder);
        session.openHelp(u"en_GB");
        const std::int64_t pid = session.viewerPid();
        REQUIRE(pid > 0);
        REQUIRE(waitForReport(reports.folder, pid));
        if (closedByUser) {
            askToQuit(reports.folder, pid);
            REQUIRE(waitUntil([pid] { return hasEnded(pid); }));
        }

        app::StopHelpViewer(*session.watch);

        if (!closedByUser) {
            // Ended and collected at once, the record idle.
            const WatchState state = stateOf(*session.watch);
            CHECK(state.pid == -1);
            CHECK(state.watcherRunning == 0);
            CHECK(isCollected(pid));
        }
        // Either way the watcher lets go soon, and nothing is left behind.
        CHECK(waitUntil([&] { return settledIdle(session.watch); }, 2000));
        CHECK(isCollected(pid));
        CHECK(noChildLeft());
    }
}

TEST_CASE_FIXTURE(Fixture, "a missing viewer does nothing, and every later request tries again") {
    REQUIRE(fs::remove(app::helpViewerProgram(session.programFolder)));
    session.openHelp(u"en_GB");
    CHECK(session.viewerPid() == -1);
    CHECK(stateOf(*session.watch).watcherRunning == 0);
    CHECK(session.watch.use_count() == 1); // no watcher thread was started
    CHECK(noChildLeft());

    session.openHelp(u"en_GB");
    CHECK(session.viewerPid() == -1);

    REQUIRE(installStandIn(app::helpViewerProgram(session.programFolder)));
    session.openHelp(u"en_GB");
    const std::int64_t pid = session.viewerPid();
    REQUIRE(pid > 0);
    CHECK(stateOf(*session.watch).watcherRunning == 1);
    CHECK(waitForReport(reports.folder, pid));
}

// Polls are made to fail by allowing no file descriptors at all. The
// sanitizers' runtime needs descriptors to check memory and then reports
// errors that are not there, so this case runs in the plain build only.
#ifdef TORVANE_UNDER_SANITIZERS
constexpr bool pollFailureNeedsPlainBuild = true;
#else
constexpr bool pollFailureNeedsPlainBuild = false;
#endif

TEST_CASE_FIXTURE(Fixture, "a failing poll neither blocks help and quitting nor leaves the viewer" *
                               doctest::skip(pollFailureNeedsPlainBuild)) {
    session.openHelp(u"en_GB");
    const std::int64_t pid = session.viewerPid();
    REQUIRE(pid > 0);
    REQUIRE(waitForReport(reports.folder, pid));

    // While no descriptor may be watched, every poll of the viewer fails. The
    // watcher keeps polling meanwhile; then the user presses F1 and quits.
    PollsFail failing;
    REQUIRE(failing.active());
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * app::HelpWatchIntervalMs + 50));
    auto pressAndQuit = std::async(std::launch::async, [this] {
        session.openHelp(u"de_DE");
        app::StopHelpViewer(*session.watch);
    });
    // Generous: only a call that blocks until the viewer is closed fails.
    const bool returned =
        pressAndQuit.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    failing.restore();
    if (!returned) {
        askToQuit(reports.folder, pid); // lets a blocked wait go before failing
        pressAndQuit.wait();
    }
    REQUIRE_MESSAGE(returned, "F1 or quitting waited for the viewer to be closed");

    // The viewer counted as running, so quitting ended and collected it.
    CHECK(isCollected(pid));
    CHECK(waitUntil([&] { return settledIdle(session.watch); }, 2000));
    session.openHelp(u"de_DE");
    CHECK(session.viewerPid() > 0);
}

TEST_CASE_FIXTURE(Fixture, "a viewer whose watcher cannot start is ended and help works again") {
    std::vector<std::int64_t> startedViewers;
    const app::ThreadStarter noThread = [&](const std::function<void()>&) {
        startedViewers = childProcesses();
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    CHECK_NOTHROW(session.openHelp(u"en_GB", noThread));

    // The viewer had started; unwatched it is ended and collected at once.
    REQUIRE(startedViewers.size() == 1);
    CHECK(isCollected(startedViewers.front()));
    CHECK(noChildLeft());
    CHECK(settledIdle(session.watch));

    // The next request starts a watched viewer, which quitting ends.
    session.openHelp(u"en_GB");
    const std::int64_t pid = session.viewerPid();
    REQUIRE(pid > 0);
    CHECK(stateOf(*session.watch).watcherRunning == 1);
    CHECK(waitForReport(reports.folder, pid));
    app::StopHelpViewer(*session.watch);
    CHECK(isCollected(pid));
}
#endif
