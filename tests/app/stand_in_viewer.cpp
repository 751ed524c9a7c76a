// A stand-in for the help viewer, for the tests of starting, watching and
// ending it. It tells what it was given and then waits to be ended.
//
// TORVANE_TEST_VIEWER_DIR: a folder. On start the stand-in writes
//   "<folder>/<pid>.started" with, each followed by a NUL byte: its working
//   folder, the number of its arguments, each argument (without the program
//   name), then "<number> -> <target>" for every file descriptor it was
//   handed. It ends
//   as soon as "<folder>/<pid>.quit" or "<folder>/all.quit" exists.
//   Each request to come forward (the signal Torvane sends when help is asked
//   for while the viewer runs) is counted in "<folder>/<pid>.forward".
// TORVANE_TEST_VIEWER_LIFETIME_MS: ends by itself after that many ms.
// Otherwise it runs until it is killed, or until the test that started it
// ends, however it ends.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Targets of the descriptors open at start, except the one that lists them.
std::vector<std::string> openDescriptors() {
    std::vector<std::string> targets;
    DIR* listing = ::opendir("/proc/self/fd");
    if (!listing)
        return targets;
    const int own = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || std::atoi(name.c_str()) == own)
            continue;
        char target[4096];
        const ssize_t length =
            ::readlink(("/proc/self/fd/" + name).c_str(), target, sizeof target - 1);
        if (length >= 0)
            targets.push_back(name + " -> " + std::string(target, std::size_t(length)));
    }
    ::closedir(listing);
    return targets;
}

void report(const fs::path& folder, int argc, char** argv) {
    const std::vector<std::string> descriptors = openDescriptors();
    std::string record = fs::current_path().string();
    record += '\0';
    record += std::to_string(argc - 1);
    record += '\0';
    for (int i = 1; i < argc; ++i) {
        record += argv[i];
        record += '\0';
    }
    for (const std::string& target : descriptors) {
        record += target;
        record += '\0';
    }
    const std::string pid = std::to_string(::getpid());
    const fs::path partial = folder / (pid + ".part");
    if (std::FILE* file = std::fopen(partial.c_str(), "wb")) {
        std::fwrite(record.data(), 1, record.size(), file);
        std::fclose(file);
        // Renamed only when complete, so a reader never sees half of it.
        fs::rename(partial, folder / (pid + ".started"));
    }
}

volatile std::sig_atomic_t forwardRequests = 0;

void countForwardRequest(int) {
    forwardRequests = forwardRequests + 1;
}

void reportForwardRequests(const fs::path& folder, int count) {
    const std::string pid = std::to_string(::getpid());
    const fs::path partial = folder / (pid + ".forward.part");
    if (std::FILE* file = std::fopen(partial.c_str(), "wb")) {
        std::fputs(std::to_string(count).c_str(), file);
        std::fclose(file);
        fs::rename(partial, folder / (pid + ".forward"));
    }
}

} // namespace

int main(int argc, char** argv) {
    // Never outlive the test: a leaked stand-in would hold its output open.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1)
        return 0;
    std::signal(SIGURG, countForwardRequest);
    const char* folderName = std::getenv("TORVANE_TEST_VIEWER_DIR");
    const char* lifetimeText = std::getenv("TORVANE_TEST_VIEWER_LIFETIME_MS");
    const fs::path folder = folderName ? folderName : "";
    if (!folder.empty())
        report(folder, argc, argv);
    const int nothing = ::open("/dev/null", O_RDWR);
    for (int stream = 0; stream <= 2; ++stream)
        ::dup2(nothing, stream);

    const auto start = std::chrono::steady_clock::now();
    const auto lifetime = std::chrono::milliseconds(lifetimeText ? std::atol(lifetimeText) : -1);
    const fs::path ownQuit = folder / (std::to_string(::getpid()) + ".quit");
    const fs::path allQuit = folder / "all.quit";
    int forwardsReported = 0;
    for (;;) {
        if (!folder.empty() && forwardRequests != forwardsReported) {
            forwardsReported = forwardRequests;
            reportForwardRequests(folder, forwardsReported);
        }
        if (lifetimeText && std::chrono::steady_clock::now() - start >= lifetime)
            return 0;
        std::error_code ignored;
        if (!folder.empty() && (fs::exists(ownQuit, ignored) || fs::exists(allQuit, ignored)))
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
