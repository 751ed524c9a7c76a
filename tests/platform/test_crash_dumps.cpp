// A crash of a program that holds passwords leaves no core dump behind, even
// where the user has core dumps switched on.
#include "platform/CrashDumps.h"
#include "tests/TestFiles.h"

#include <doctest/doctest.h>

#include <csignal>
#include <filesystem>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How a child process that crashes in `folder` ends: with a core dump or
// without. `keepOut` says whether it keeps out of dumps before it crashes.
struct Crash {
    bool crashed = false;
    bool dumped = false;
};

Crash crashIn(const std::filesystem::path& folder, bool keepOut) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Core dumps on, as far as this user may switch them on.
        rlimit limit{};
        ::getrlimit(RLIMIT_CORE, &limit);
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_CORE, &limit);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(3);
        if (keepOut && !platform::keepOutOfCrashDumps())
            ::_exit(4);
        std::signal(SIGABRT, SIG_DFL);
        ::raise(SIGABRT);
        ::_exit(5);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSIGNALED(status))
        return {};
    return {true, WCOREDUMP(status) != 0};
}

} // namespace

TEST_CASE("A crash after keeping out of dumps writes no core dump") {
    testfiles::TemporaryFolder folder;
    REQUIRE(folder.isValid());
    const Crash kept = crashIn(folder.path(), true);
    REQUIRE(kept.crashed);
    CHECK_FALSE(kept.dumped);
    CHECK(std::filesystem::is_empty(folder.path()));

    // The same crash without it does dump here, where the system writes
    // core dumps at all: so the check above is not passed by default.
    const Crash plain = crashIn(folder.path(), false);
    REQUIRE(plain.crashed);
    if (!plain.dumped)
        MESSAGE("this system writes no core dumps at all; only the first check counts");
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        std::filesystem::remove(entry.path());
}

TEST_CASE("Keeping out of dumps also keeps debuggers of the same user out") {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(platform::keepOutOfCrashDumps() && ::prctl(PR_GET_DUMPABLE) == 0 ? 0 : 1);
    int status = 0;
    REQUIRE(::waitpid(child, &status, 0) == child);
    CHECK(WIFEXITED(status));
    CHECK(WEXITSTATUS(status) == 0);
}
