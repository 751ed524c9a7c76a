#include "Process.h"

#include "ComeForwardSignal_linux.h"
#include "TextEncoding.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace platform {
namespace {

// Called directly: the C library's wrappers are not declared for C++ everywhere.
int pidfdOpen(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

int pidfdSendSignal(int pidfd, int signal) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

// On Linux the handle holds a process file descriptor.
int descriptorOf(const ProcessHandle& process) {
    return static_cast<int>(process.native);
}

} // namespace

std::filesystem::path programFileName(std::string_view name) {
    return std::filesystem::path(name);
}

std::optional<ProcessHandle> startProcess(const std::filesystem::path& program,
                                          const std::vector<std::u16string>& arguments,
                                          const std::filesystem::path& workingFolder) {
    if (!program.has_root_directory() ||
        (!workingFolder.empty() && !workingFolder.has_root_directory()))
        return std::nullopt;
    std::vector<std::string> encoded;
    encoded.push_back(program.native());
    for (const std::u16string& argument : arguments)
        encoded.push_back(utf8FromUtf16(argument));
    std::vector<char*> argv;
    for (std::string& item : encoded)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    // Nothing of ours is handed on but the standard streams, also not a
    // descriptor that some library opened without close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return std::nullopt;

    // The child cannot be reaped before we wait for it, so its number is
    // still ours here.
    const int pidfd = pidfdOpen(pid);
    if (pidfd < 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return std::nullopt;
    }
    return ProcessHandle{pid, pidfd};
}

bool processRunning(const ProcessHandle& process) {
    if (process.native < 0)
        return false;
    pollfd watch{descriptorOf(process), POLLIN, 0};
    int ready = 0;
    while ((ready = ::poll(&watch, 1, 0)) < 0 && errno == EINTR) {
    }
    // A process file descriptor becomes readable when the process ends. A
    // poll that fails tells nothing about the process: counting it as ended
    // would have it collected with a wait that lasts until the user closes it.
    return ready <= 0 || (watch.revents & (POLLIN | POLLHUP)) == 0;
}

void endProcess(const ProcessHandle& process) {
    if (process.native >= 0)
        pidfdSendSignal(descriptorOf(process), SIGKILL);
}

void bringProcessForward(const ProcessHandle& process) {
    if (process.native >= 0)
        pidfdSendSignal(descriptorOf(process), ComeForwardSignal);
}

void releaseProcess(ProcessHandle& process) {
    if (process.native < 0)
        return;
    siginfo_t info{};
    // A signal that interrupts the wait must not leave the process uncollected.
    while (::waitid(P_PIDFD, static_cast<id_t>(process.native), &info, WEXITED) != 0 &&
           errno == EINTR) {
    }
    ::close(descriptorOf(process));
    process = ProcessHandle{};
}

} // namespace platform
