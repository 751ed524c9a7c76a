// Starting, polling, ending and collecting a program, with the stand-in
// viewer as the program.
#include "ViewerKit.h"
#include "platform/Process.h"
#include "platform/TextEncoding.h"
#include "tests/TestFiles.h"

#include <doctest/doctest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <pthread.h>

using platform::ProcessHandle;
using testfiles::TemporaryFolder;
using namespace viewerkit;

namespace {

std::string descriptorTarget(int fd) {
    char target[4096];
    const ssize_t length =
        ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    return length < 0 ? std::string() : std::string(target, static_cast<std::size_t>(length));
}

std::vector<std::string> utf8Of(const std::vector<std::u16string>& texts) {
    std::vector<std::string> result;
    for (const std::u16string& text : texts)
        result.push_back(platform::utf8FromUtf16(text));
    return result;
}

std::string joined(const std::vector<std::string>& items) {
    std::string result;
    for (const std::string& item : items)
        result += "[" + item + "]";
    return result;
}

std::atomic<int> interruptions{0};

// Every program a test starts is ended and collected when the test is over;
// no child may be left behind.
struct Started {
    TemporaryFolder temporary;
    fs::path reports = temporary / "reports";
    std::vector<ProcessHandle> started;

    Started() {
        REQUIRE(temporary.isValid());
        REQUIRE(fs::create_directory(reports));
        ::setenv("TORVANE_TEST_VIEWER_DIR", reports.c_str(), 1);
        REQUIRE(noChildLeft());
    }
    ~Started() {
        for (ProcessHandle& handle : started) {
            platform::endProcess(handle);
            platform::releaseProcess(handle);
        }
        CHECK(noChildLeft());
    }

    std::optional<ProcessHandle> start(const std::vector<std::u16string>& arguments,
                                       const fs::path& folder) {
        auto handle = platform::startProcess(standInProgram(), arguments, folder);
        if (handle)
            started.push_back(*handle);
        return handle;
    }
    void forget() { started.clear(); } // the test has collected them itself
};

} // namespace

TEST_CASE_FIXTURE(Started, "arguments arrive unchanged, never through a shell") {
    const fs::path marker = temporary / "made by a shell";
    const std::u16string quoted = u"'" + platform::utf16FromUtf8(marker.string()) + u"'";
    struct Case {
        const char* what;
        std::vector<std::u16string> arguments;
    };
    const Case cases[] = {
        {"none", {}},
        {"one file", {u"/opt/Torvane/Torvane_en_GB.help"}},
        {"blanks and quotes",
         {u"a b  c", u"\"double\" and 'single'", u" blanks around ", u"tab\there"}},
        {"empty argument between others", {u"first", u"", u"third"}},
        {"shell syntax",
         {u"$(touch " + quoted + u")", u"`touch " + quoted + u"`", u"; touch " + quoted,
          u"| touch " + quoted + u" &", u"*", u"~", u"$HOME"}},
        {"backslashes", {u"C:\\Program Files\\Torvane\\", u"\\\""}},
        {"non-ASCII", {u"Hjälp – ☃ 日本"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        const auto handle = start(c.arguments, temporary.path());
        REQUIRE(handle);
        const auto report = waitForReport(reports, handle->id);
        REQUIRE(report);
        INFO("arrived: ", joined(report->arguments));
        CHECK(report->arguments == utf8Of(c.arguments));
        CHECK_FALSE(fs::exists(marker));
    }
}

TEST_CASE_FIXTURE(Started, "the program runs in the given working folder, or in the current one") {
    const fs::path spaced = temporary / "Program Files/My Torvane/";
    REQUIRE(fs::create_directories(spaced));
    struct Case {
        const char* what;
        fs::path given;
        fs::path expected;
    };
    const Case cases[] = {
        {"given folder", spaced, spaced},
        {"empty means the current one", fs::path(), fs::current_path()},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        const auto handle = start({u"x"}, c.given);
        REQUIRE(handle);
        const auto report = waitForReport(reports, handle->id);
        REQUIRE(report);
        CHECK(report->workingFolder == fs::canonical(c.expected).string());
    }
}

TEST_CASE_FIXTURE(Started, "no descriptor but the standard streams is handed on") {
    // A descriptor the program holds without close-on-exec, as libraries
    // sometimes leave them.
    int ends[2];
    REQUIRE(::pipe(ends) == 0);
    const std::string held = descriptorTarget(ends[0]);
    REQUIRE(held.rfind("pipe:", 0) == 0);

    const auto handle = start({}, fs::path());
    ::close(ends[0]);
    ::close(ends[1]);
    REQUIRE(handle);
    const auto report = waitForReport(reports, handle->id);
    REQUIRE(report);
    // Only the standard streams may be shared; nothing else of this process.
    for (const std::string& descriptor : report->descriptors) {
        CAPTURE(descriptor);
        CHECK(std::stoi(descriptor.substr(0, descriptor.find(' '))) <= 2);
        CHECK(descriptor.find(held) == std::string::npos);
    }
}

TEST_CASE_FIXTURE(Started, "a program counts as running until it ends, then is collected") {
    auto handle = start({}, fs::path());
    REQUIRE(handle);
    const std::int64_t pid = handle->id;
    const auto pidfd = static_cast<int>(handle->native);
    CHECK(pid > 0);
    CHECK(platform::processRunning(*handle));
    REQUIRE(waitForReport(reports, pid));
    CHECK(platform::processRunning(*handle));

    askToQuit(reports, pid);
    CHECK(waitUntil([&] { return !platform::processRunning(*handle); }));
    CHECK(processState(pid) == "Z"); // ended, not yet collected

    platform::releaseProcess(*handle);
    forget();
    CHECK(isCollected(pid));
    CHECK(handle->id == -1);
    CHECK(handle->native == -1);
    CHECK(descriptorTarget(pidfd).find("pidfd") == std::string::npos);
    CHECK_FALSE(platform::processRunning(*handle));
}

TEST_CASE_FIXTURE(Started, "endProcess ends a program at once") {
    auto handle = start({}, fs::path()); // runs until it is killed
    REQUIRE(handle);
    const std::int64_t pid = handle->id;
    REQUIRE(waitForReport(reports, pid));
    CHECK(platform::processRunning(*handle));

    platform::endProcess(*handle);
    CHECK(waitUntil([&] { return !platform::processRunning(*handle); }));
    siginfo_t info{};
    CHECK(::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0);
    CHECK(info.si_code == CLD_KILLED);
    CHECK(info.si_status == SIGKILL);

    platform::releaseProcess(*handle);
    forget();
    CHECK(isCollected(pid));
    CHECK(noChildLeft());
}

TEST_CASE_FIXTURE(Started, "releaseProcess collects the program despite an interrupting signal") {
    struct sigaction interrupt {};
    interrupt.sa_handler = [](int) { ++interruptions; };
    sigemptyset(&interrupt.sa_mask);
    interrupt.sa_flags = 0; // no SA_RESTART: a blocking call returns EINTR
    struct sigaction previous {};
    REQUIRE(::sigaction(SIGUSR1, &interrupt, &previous) == 0);

    ::setenv("TORVANE_TEST_VIEWER_LIFETIME_MS", "600", 1);
    auto handle = start({}, fs::path());
    ::unsetenv("TORVANE_TEST_VIEWER_LIFETIME_MS");
    REQUIRE(handle);
    const std::int64_t pid = handle->id;

    // The signal arrives while releaseProcess waits for the program to end.
    interruptions = 0;
    const pthread_t waiting = ::pthread_self();
    std::thread signaller([waiting] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ::pthread_kill(waiting, SIGUSR1);
    });
    platform::releaseProcess(*handle);
    signaller.join();
    ::sigaction(SIGUSR1, &previous, nullptr);

    CHECK(interruptions.load() == 1);
    const bool collected = isCollected(pid);
    if (collected)
        forget();
    else
        ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
    CHECK(collected);
}

TEST_CASE_FIXTURE(Started, "a poll that fails counts as running") {
    const auto handle = start({}, fs::path()); // runs until it is ended
    REQUIRE(handle);
    REQUIRE(waitForReport(reports, handle->id));

    SUBCASE("a descriptor that is not open: the poll reports it invalid") {
        const int unused = ::open("/dev/null", O_RDONLY);
        REQUIRE(unused >= 0);
        ::close(unused);
        CHECK(platform::processRunning(ProcessHandle{handle->id, unused}));
    }
    SUBCASE("the poll itself fails while no descriptor may be watched") {
        PollsFail failing;
        REQUIRE(failing.active());
        const bool running = platform::processRunning(*handle);
        failing.restore();
        CHECK(running);
    }
}

TEST_CASE_FIXTURE(Started, "a program that cannot be started gives no handle") {
    const fs::path notExecutable = temporary / "not executable";
    REQUIRE(testfiles::writeBytes(notExecutable, "#!/bin/sh\nexit 0\n"));
    struct Case {
        const char* what;
        fs::path program;
        fs::path folder;
    };
    const Case cases[] = {
        {"no such program", temporary / "missing", fs::path()},
        {"a folder", temporary.path(), fs::path()},
        {"not executable", notExecutable, fs::path()},
        {"empty name", fs::path(), fs::path()},
        {"working folder missing", standInProgram(), temporary / "no such folder"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        const auto handle = platform::startProcess(c.program, {u"x"}, c.folder);
        CHECK_FALSE(handle);
        CHECK(noChildLeft());
    }
}
