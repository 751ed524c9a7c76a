// Writing to the standard streams: every byte reaches the reader, a reader
// that has gone is told apart from other failures, and a failure carries the
// system's words.
#include "platform/StandardOutput.h"

#include <doctest/doctest.h>

#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

using platform::WriteOutcome;

namespace {

#ifdef _WIN32
using Stream = DWORD;
const Stream Output = STD_OUTPUT_HANDLE;
const Stream Error = STD_ERROR_HANDLE;
using End = HANDLE;
const End NoEnd = nullptr;

// Points one standard stream elsewhere while it lives.
class Redirect {
public:
    Redirect(Stream stream, End to) : stream_(stream), saved_(::GetStdHandle(stream)) {
        ::SetStdHandle(stream, to);
    }
    ~Redirect() { ::SetStdHandle(stream_, saved_); }
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;

private:
    Stream stream_;
    HANDLE saved_;
};

bool makePipe(End& reading, End& writing) {
    return ::CreatePipe(&reading, &writing, nullptr, 0) != 0;
}

void closeEnd(End end) {
    ::CloseHandle(end);
}

// Everything the pipe delivers until its writing end is closed.
std::string readAll(End reading) {
    std::string bytes;
    char block[4096];
    DWORD got = 0;
    while (::ReadFile(reading, block, sizeof block, &got, nullptr) && got > 0)
        bytes.append(block, got);
    return bytes;
}

End openReadOnly() {
    return ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
}
#else
using Stream = int;
const Stream Output = STDOUT_FILENO;
const Stream Error = STDERR_FILENO;
using End = int;
const End NoEnd = -1;

class Redirect {
public:
    Redirect(Stream stream, End to) : stream_(stream), saved_(::dup(stream)) {
        if (to == NoEnd)
            ::close(stream);
        else
            ::dup2(to, stream);
    }
    ~Redirect() {
        ::dup2(saved_, stream_);
        ::close(saved_);
    }
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;

private:
    Stream stream_;
    int saved_;
};

bool makePipe(End& reading, End& writing) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    reading = ends[0];
    writing = ends[1];
    return true;
}

void closeEnd(End end) {
    ::close(end);
}

std::string readAll(End reading) {
    std::string bytes;
    char block[4096];
    ssize_t got = 0;
    while ((got = ::read(reading, block, sizeof block)) > 0)
        bytes.append(block, static_cast<std::size_t>(got));
    return bytes;
}

End openReadOnly() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}
#endif

const struct {
    const char* name;
    Stream stream;
    platform::WriteResult (*write)(std::string_view);
} Streams[] = {
    {"standard output", Output, &platform::writeStandardOutput},
    {"standard error", Error, &platform::writeStandardError},
};

} // namespace

TEST_CASE("Every byte reaches the reader, also more than a pipe holds at once") {
    std::string bytes(1 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 4096);
    for (const auto& s : Streams) {
        CAPTURE(s.name);
        End reading = NoEnd;
        End writing = NoEnd;
        REQUIRE(makePipe(reading, writing));
        std::string received;
        std::thread reader([&] { received = readAll(reading); });
        platform::WriteResult result;
        {
            const Redirect redirect(s.stream, writing);
            result = s.write(bytes);
        }
        closeEnd(writing);
        reader.join();
        closeEnd(reading);
        CHECK(result.outcome == WriteOutcome::Written);
        CHECK(received == bytes);
    }
}

TEST_CASE("A reader that has gone is reported as such, not as a failure") {
    platform::reportClosedReaders();
    for (const auto& s : Streams) {
        CAPTURE(s.name);
        End reading = NoEnd;
        End writing = NoEnd;
        REQUIRE(makePipe(reading, writing));
        closeEnd(reading);
        platform::WriteResult result;
        {
            const Redirect redirect(s.stream, writing);
            result = s.write("password\n");
        }
        closeEnd(writing);
        CHECK(result.outcome == WriteOutcome::ReaderGone);
    }
}

TEST_CASE("Other failures carry the system's words") {
    for (const auto& s : Streams) {
        CAPTURE(s.name);
        const End readOnly = openReadOnly();
        for (const End to : {readOnly, NoEnd}) {
            CAPTURE(to == NoEnd ? "no stream at all" : "a stream that cannot be written");
            platform::WriteResult result;
            {
                const Redirect redirect(s.stream, to);
                result = s.write("password\n");
            }
            CHECK(result.outcome == WriteOutcome::Failed);
            CHECK_FALSE(result.reason.empty());
        }
        closeEnd(readOnly);
    }
}
