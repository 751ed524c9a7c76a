// The settings file is always either the old or the new content, byte for
// byte: when the program is killed in the middle of saves, and when the
// disk is full.
#include "settings/SettingsStore.h"
#include "tests/TestFiles.h"

#include <doctest/doctest.h>

#include <csignal>
#include <random>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The settings saver, started with its standard output on a pipe.
struct Saver {
    pid_t pid = -1;
    int output = -1;
};

Saver startSaver(const fs::path& folder) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::execl(TORVANE_SETTINGS_SAVER, TORVANE_SETTINGS_SAVER, folder.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

// Whether the saver announced its save loop within five seconds.
bool saverIsSaving(const Saver& saver) {
    pollfd ready{saver.output, POLLIN, 0};
    if (::poll(&ready, 1, 5000) != 1)
        return false;
    char line[8] = {};
    return ::read(saver.output, line, sizeof line - 1) > 0 && std::string(line) == "saving\n";
}

} // namespace

TEST_CASE("A save killed at any moment leaves the old or the new file") {
    const testfiles::TemporaryFolder folder;
    REQUIRE(folder.isValid());
    const fs::path path = folder / "Torvane.prefs";
    const std::string first = testfiles::settingsFileBytes("en_GB", {1, 0, 0, 0, 16});
    const std::string second = testfiles::settingsFileBytes("de_DE", {1, 1, 1, 1, 64});

    settings::saveSettings(folder.path(), {u"en_GB", {1, 0, 0, 0, 16}});
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<unsigned> pause(200, 20000);
    int sawFirst = 0;
    int sawSecond = 0;
    for (int round = 0; round < 60; ++round) {
        const Saver saver = startSaver(folder.path());
        REQUIRE(saver.pid > 0);
        const bool saving = saverIsSaving(saver);
        if (saving) {
            // Kill it at a different moment of its save loop every time.
            ::usleep(pause(random));
        }
        ::kill(saver.pid, SIGKILL);
        int status = 0;
        REQUIRE(::waitpid(saver.pid, &status, 0) == saver.pid);
        ::close(saver.output);
        REQUIRE(saving);

        const std::string content = testfiles::readBytes(path);
        CHECK_MESSAGE((content == first || content == second), content);
        (content == first ? sawFirst : sawSecond)++;
    }
    CHECK((sawFirst > 0 && sawSecond > 0)); // the kills did land mid-loop
}

TEST_CASE("A full disk leaves the old file") {
    if (::geteuid() != 0) {
        MESSAGE("skipped: mounting a small file system needs root");
        return;
    }
    const testfiles::TemporaryFolder mountPoint;
    REQUIRE(mountPoint.isValid());
    if (::mount("tmpfs", mountPoint.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
        MESSAGE("skipped: no tmpfs can be mounted here");
        return;
    }
    const fs::path& folder = mountPoint.path();
    const std::string old = testfiles::settingsFileBytes("en_GB", {1, 0, 0, 0, 16});
    settings::saveSettings(folder, {u"en_GB", {1, 0, 0, 0, 16}});
    CHECK(testfiles::readBytes(folder / "Torvane.prefs") == old);

    // Fill the file system to the last byte.
    {
        const int filler =
            ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        REQUIRE(filler >= 0);
        const std::string block(4096, 'x');
        while (::write(filler, block.data(), block.size()) == ssize_t(block.size())) {
        }
        while (::write(filler, "x", 1) == 1) {
        }
        ::close(filler);
    }
    settings::saveSettings(folder, {u"de_DE", {1, 1, 1, 1, 64}});
    CHECK(testfiles::readBytes(folder / "Torvane.prefs") == old);
    CHECK(testfiles::entriesOf(folder) == std::vector<std::string>{"Torvane.prefs", "filler"});
    CHECK(::umount(mountPoint.path().c_str()) == 0);
}
