#include "platform/StandardOutput.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace platform {
namespace {

WriteResult writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EPIPE)
                return {WriteOutcome::ReaderGone, {}};
            return {WriteOutcome::Failed, std::strerror(errno)};
        }
        if (written == 0)
            return {WriteOutcome::Failed, "nothing could be written"};
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

} // namespace

void reportClosedReaders() {
    // Without this, SIGPIPE would end the process on the first write to a pipe
    // whose reader has gone; ignored, the write fails with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
}

WriteResult writeStandardOutput(std::string_view bytes) {
    return writeAll(STDOUT_FILENO, bytes);
}

WriteResult writeStandardError(std::string_view bytes) {
    return writeAll(STDERR_FILENO, bytes);
}

} // namespace platform
