// Reading a whole file with a bound: only regular files, never blocking on a
// pipe, never more than the bound.
#include "platform/FileRead.h"
#include "tests/TestFiles.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST_CASE("Regular files are read whole, up to the bound") {
    testfiles::TemporaryFolder dir;
    REQUIRE(dir.isValid());
    const std::string content = "line\r\n\0\xFF end"s;
    REQUIRE(testfiles::writeBytes(dir / "file", content));
    REQUIRE(testfiles::writeBytes(dir / "empty", ""));
    REQUIRE(testfiles::writeBytes(dir / u8"Hjälp ☃", content));
#ifndef _WIN32
    fs::create_symlink("file", dir / "link");
    fs::create_symlink("link", dir / "link to link");
#endif

    struct Case {
        const char* what;
        fs::path name;
        std::size_t bound;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"file", "file", 1000, content},
        {"file of exactly the bound", "file", content.size(), content},
        {"file one byte over the bound", "file", content.size() - 1, std::nullopt},
        {"bound of zero", "file", 0, std::nullopt},
        {"empty file", "empty", 0, ""},
        {"non-ASCII name", u8"Hjälp ☃", 1000, content},
#ifndef _WIN32
        {"symbolic link followed", "link", 1000, content},
        {"chain of links followed", "link to link", 1000, content},
        {"link followed, bound applies to the target", "link", content.size() - 1, std::nullopt},
#endif
        {"missing file", "missing", 1000, std::nullopt},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        CHECK(platform::readRegularFile(dir / c.name, c.bound) == c.expected);
    }
}

#ifndef _WIN32
// None of these is read, and none of them blocks: a pipe without a writer
// would wait for one for ever if it were opened for a blocking read.
TEST_CASE("Anything but a regular file is refused without blocking") {
    testfiles::TemporaryFolder dir;
    REQUIRE(dir.isValid());
    REQUIRE(fs::create_directory(dir / "folder"));
    REQUIRE(::mkfifo((dir / "fifo").c_str(), 0600) == 0);
    fs::create_symlink("fifo", dir / "link to fifo");
    REQUIRE(testfiles::writeBytes(dir / "plain", "x"));
    fs::create_symlink("missing", dir / "dangling");

    for (const fs::path& path :
         {dir / "folder", dir / "fifo", dir / "link to fifo", fs::path("/dev/null"),
          dir / "plain" / "below", dir / "dangling"}) {
        CAPTURE(path);
        CHECK_FALSE(platform::readRegularFile(path, 1 << 20).has_value());
    }
}

// The bound holds for what is read, not only for the size the file claims at
// the start: files of the kernel's /proc claim a size of 0 and yet have
// content, like a file that grows while it is read.
TEST_CASE("The bound holds for a file that claims a smaller size") {
    const fs::path status = "/proc/self/status";
    struct stat info {};
    REQUIRE(::stat(status.c_str(), &info) == 0);
    REQUIRE(info.st_size == 0);
    const auto whole = platform::readRegularFile(status, 1 << 20);
    REQUIRE(whole.has_value());
    CHECK(whole->starts_with("Name:"));
    CHECK(whole->size() > 64);
    CHECK_FALSE(platform::readRegularFile(status, 64).has_value());
}
#else

// Only a file on a disk is read. A named pipe whose server waits for a
// client is opened at once, so only the check of what was opened refuses
// it; a busy pipe fails without waiting.
TEST_CASE("Anything but a file on a disk is refused without blocking") {
    testfiles::TemporaryFolder dir;
    REQUIRE(dir.isValid());
    REQUIRE(fs::create_directory(dir / "folder"));
    REQUIRE(testfiles::writeBytes(dir / "plain", "x"));

    const std::wstring pipeName =
        L"\\\\.\\pipe\\torvane-test-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE server = ::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND,
                                             PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    REQUIRE(server != INVALID_HANDLE_VALUE);

    for (const fs::path& path : {dir / "folder", dir / "plain" / "below", fs::path("NUL"),
                                 dir / "NUL", fs::path(pipeName), fs::path(pipeName)}) {
        CAPTURE(path.string());
        CHECK_FALSE(platform::readRegularFile(path, 1 << 20).has_value());
    }
    ::CloseHandle(server);
}
#endif
