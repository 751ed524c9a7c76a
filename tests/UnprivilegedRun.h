#pragma once

// Permission bits bind every user but root, and the tests may run as root.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testfiles {

// What became of an action run where permission bits bind.
struct UnprivilegedRun {
    bool ran = false;      // false: the bits bind no user this test can be
    bool held = false;     // what the action returned, when it ran
    std::string whyNotRun; // when it did not run
};

// Runs `action` where permission bits bind: here, or as root in a child
// process that has become the user "nobody". `probe` is a read-only file; if
// it can be opened for writing there, the bits do not bind.
inline UnprivilegedRun runWherePermissionsBind(const std::filesystem::path& probe,
                                               const std::function<bool()>& action) {
    const auto bound = [&probe] {
        const int fd = ::open(probe.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0)
            return true;
        ::close(fd);
        return false;
    };
    if (::geteuid() != 0) {
        if (!bound())
            return {false, false, "permission bits do not bind this user"};
        return {true, action(), ""};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(3);
        if (!bound())
            ::_exit(4);
        ::_exit(action() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return {false, false, "the unprivileged child process did not run"};
    switch (WEXITSTATUS(status)) {
    case 0:
        return {true, true, ""};
    case 1:
        return {true, false, ""};
    case 4:
        return {false, false, "permission bits do not bind the user nobody"};
    default:
        return {false, false, "cannot give up root to check permission bits"};
    }
}

// Runs the shell command `command` as another user ("nobody"), as someone
// who shares a folder with the user would; the files it makes are theirs.
// False when this test cannot be another user (it does not run as root).
inline bool runAsAnotherUser(const std::string& command) {
    if (::geteuid() != 0)
        return false;
    const std::string line =
        "setpriv --reuid=65534 --regid=65534 --clear-groups /bin/sh -c '" + command + "'";
    return std::system(line.c_str()) == 0;
}

} // namespace testfiles
