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

#ifdef _WIN32
#include <windows.h>

#include <tlhelp32.h>
#else
#include <fcntl.h>
#include <pthread.h>
#endif

using platform::ProcessHandle;
using testfiles::TemporaryFolder;
using namespace viewerkit;

namespace {

std::string utf8Of(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

// Sets an environment variable that the programs started from here inherit.
void setVariable(const char* name, const fs::path& value) {
#ifdef _WIN32
    const std::string narrow = name;
    ::SetEnvironmentVariableW(std::wstring(narrow.begin(), narrow.end()).c_str(), value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

#ifdef _WIN32
// A second handle of our own on a started program, to look at it after the
// one under test has been released; with `access`, or just enough to wait
// for its end and read its exit code.
HANDLE watchProcess(std::int64_t id,
                    DWORD access = SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION) {
    return ::OpenProcess(access, FALSE, static_cast<DWORD>(id));
}

DWORD exitCodeOf(HANDLE process) {
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(process, &code);
    return code;
}

bool handleIsOpen(std::intptr_t native) {
    DWORD flags = 0;
    return ::GetHandleInformation(reinterpret_cast<HANDLE>(native), &flags) != 0;
}

// True when no program started from here still runs (Windows keeps no ended
// child to collect).
bool noChildLeft() {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool running = false;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more && !running;
         more = ::Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID != ::GetCurrentProcessId())
            continue;
        if (const HANDLE child = watchProcess(entry.th32ProcessID)) {
            running = ::WaitForSingleObject(child, 0) == WAIT_TIMEOUT;
            ::CloseHandle(child);
        }
    }
    ::CloseHandle(snapshot);
    return !running;
}
#else
std::string descriptorTarget(int fd) {
    char target[4096];
    const ssize_t length =
        ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    return length < 0 ? std::string() : std::string(target, static_cast<std::size_t>(length));
}
#endif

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

#ifndef _WIN32
std::atomic<int> interruptions{0};
#endif

// Ends a started program for good. On Windows its end is awaited here, as a
// running program holds on to its working folder; on Linux collecting it
// waits for the end.
void endForGood(ProcessHandle& handle) {
    platform::endProcess(handle);
#ifdef _WIN32
    waitUntil([&] { return !platform::processRunning(handle); });
#endif
    platform::releaseProcess(handle);
}

// Every program a test starts is ended and collected when the test is over;
// no child may be left behind.
struct Started {
    TemporaryFolder temporary;
    fs::path reports = temporary / "reports";
    std::vector<ProcessHandle> started;

    Started() {
        REQUIRE(temporary.isValid());
        REQUIRE(fs::create_directory(reports));
        setVariable("TORVANE_TEST_VIEWER_DIR", reports);
        REQUIRE(noChildLeft());
    }
    ~Started() {
        for (ProcessHandle& handle : started)
            endForGood(handle);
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
    const std::u16string quoted = u"'" + platform::utf16FromUtf8(utf8Of(marker)) + u"'";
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
        {"Windows shell syntax", {u"%PATH%", u"^& echo made", u"\" & echo made & \""}},
        {"backslashes", {u"C:\\Program Files\\Torvane\\", u"\\\"", u"\\\\\"", u"a\\\\b\\"}},
        {"a folder with blanks, quotes and a trailing backslash, as one argument",
         {u"C:\\My \"Torvane\" Files\\"}},
        {"non-ASCII", {u"Hjälp – ☃ 日本 \U0001F600"}},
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
    const fs::path nonAscii = temporary / u8"Hjälp ☃ 日本";
    REQUIRE(fs::create_directories(spaced));
    REQUIRE(fs::create_directories(nonAscii));
    struct Case {
        const char* what;
        fs::path given;
        fs::path expected;
    };
    const Case cases[] = {
        {"given folder", spaced, spaced},
        {"non-ASCII folder", nonAscii, nonAscii},
        {"empty means the current one", fs::path(), fs::current_path()},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        const auto handle = start({u"x"}, c.given);
        REQUIRE(handle);
        const auto report = waitForReport(reports, handle->id);
        REQUIRE(report);
        INFO("reported: ", report->workingFolder);
#ifdef _WIN32
        // The same folder, however its name is spelled (separators, case);
        // the C runtime finds no folder behind a name with a trailing one.
        const fs::path reported(
            std::u8string(report->workingFolder.begin(), report->workingFolder.end()));
        const fs::path expected = c.expected.has_filename() ? c.expected : c.expected.parent_path();
        CHECK(fs::equivalent(reported, expected));
#else
        CHECK(report->workingFolder == fs::canonical(c.expected).string());
#endif
    }
}

#ifdef _WIN32
TEST_CASE_FIXTURE(Started, "no handle of ours is handed on") {
    // A pipe whose writing end may be inherited: while any process holds that
    // end, the pipe is not broken.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    REQUIRE(::CreatePipe(&reading, &writing, &inheritable, 0));

    const auto handle = start({}, fs::path());
    REQUIRE(handle);
    REQUIRE(waitForReport(reports, handle->id));
    REQUIRE(platform::processRunning(*handle));
    ::CloseHandle(writing);
    DWORD available = 0;
    const BOOL peeked = ::PeekNamedPipe(reading, nullptr, 0, nullptr, &available, nullptr);
    const DWORD error = ::GetLastError();
    ::CloseHandle(reading);
    CHECK_FALSE(peeked);
    CHECK(error == ERROR_BROKEN_PIPE);
}

TEST_CASE_FIXTURE(Started, "a program counts as running until it ends, then is released") {
    auto handle = start({}, fs::path());
    REQUIRE(handle);
    const std::int64_t pid = handle->id;
    const std::intptr_t native = handle->native;
    CHECK(pid > 0);
    const HANDLE watch = watchProcess(pid);
    REQUIRE(watch != nullptr);
    CHECK(platform::processRunning(*handle));
    REQUIRE(waitForReport(reports, pid));
    CHECK(platform::processRunning(*handle));

    askToQuit(reports, pid);
    CHECK(waitUntil([&] { return !platform::processRunning(*handle); }));
    CHECK(exitCodeOf(watch) == 0); // it ended by itself

    platform::releaseProcess(*handle);
    forget();
    CHECK(handle->id == -1);
    CHECK(handle->native == -1);
    CHECK_FALSE(handleIsOpen(native));
    CHECK_FALSE(platform::processRunning(*handle));
    ::CloseHandle(watch);
}

TEST_CASE_FIXTURE(Started, "endProcess ends a program at once") {
    auto handle = start({}, fs::path()); // runs until it is ended
    REQUIRE(handle);
    const HANDLE watch = watchProcess(handle->id);
    REQUIRE(watch != nullptr);
    REQUIRE(waitForReport(reports, handle->id));
    CHECK(platform::processRunning(*handle));

    platform::endProcess(*handle);
    CHECK(waitUntil([&] { return !platform::processRunning(*handle); }));
    CHECK(exitCodeOf(watch) == static_cast<DWORD>(-1)); // the mark of a forced end

    // Released at once, without waiting: the system keeps nothing of it.
    platform::releaseProcess(*handle);
    forget();
    CHECK(::WaitForSingleObject(watch, 0) == WAIT_OBJECT_0);
    ::CloseHandle(watch);
}

// A handle whose wait fails on a program that has already ended: counted as
// ended, it would be released while it might still run.
TEST_CASE_FIXTURE(Started, "a wait that fails counts as running") {
    auto handle = start({}, fs::path());
    REQUIRE(handle);
    const std::int64_t pid = handle->id;
    const HANDLE queryOnly = watchProcess(pid, PROCESS_QUERY_LIMITED_INFORMATION);
    REQUIRE(queryOnly != nullptr);
    const HANDLE closed = watchProcess(pid);
    REQUIRE(closed != nullptr);
    ::CloseHandle(closed);
    REQUIRE(waitForReport(reports, pid));
    askToQuit(reports, pid);
    REQUIRE(waitUntil([&] { return !platform::processRunning(*handle); }));

    CHECK(platform::processRunning(ProcessHandle{pid, reinterpret_cast<std::intptr_t>(queryOnly)}));
    CHECK(platform::processRunning(ProcessHandle{pid, reinterpret_cast<std::intptr_t>(closed)}));
    ::CloseHandle(queryOnly);
}
#else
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

#endif

// As a handle, -1 means this very process on Windows: a released handle must
// never reach the system.
TEST_CASE("a released handle is left alone") {
    ProcessHandle released;
    CHECK_FALSE(platform::processRunning(released));
    platform::endProcess(released);
    platform::releaseProcess(released);
    CHECK(released.id == -1);
    CHECK(released.native == -1);
}

TEST_CASE_FIXTURE(Started, "a program that cannot be started gives no handle") {
#ifdef _WIN32
    // Plain text: Wine would run a script that starts with "#!" as a program
    // of the system beneath it.
    const fs::path notExecutable = temporary / "not executable.exe";
    REQUIRE(testfiles::writeBytes(notExecutable, "not a program\r\n"));
#else
    const fs::path notExecutable = temporary / "not executable";
    REQUIRE(testfiles::writeBytes(notExecutable, "#!/bin/sh\nexit 0\n"));
#endif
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
        // The program is there, in the current folder, but a relative name
        // would be looked up from whatever folder is current.
        {"relative name", standInProgram().filename(), fs::path()},
        {"relative working folder", standInProgram(), fs::path(".")},
    };
    const fs::path current = fs::current_path();
    fs::current_path(standInProgram().parent_path());
    for (const Case& c : cases) {
        CAPTURE(c.what);
        const auto handle = platform::startProcess(c.program, {u"x"}, c.folder);
        CHECK_FALSE(handle);
        CHECK(noChildLeft());
    }
    fs::current_path(current);
    CHECK(fs::is_empty(reports));
}
