#include "platform/StandardOutput.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Cuts a regular file at `fd` back to the end of the last whole line of the
// `written` bytes just written (earlier writes ended in whole lines).
void cutBackToWholeLine(int fd, std::string_view written) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return;
    const std::size_t lastLineEnd = written.rfind('\n');
    const std::size_t partial =
        written.size() - (lastLineEnd == written.npos ? 0 : lastLineEnd + 1);
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (partial == 0 || end < static_cast<off_t>(partial))
        return;
    if (::ftruncate(fd, end - static_cast<off_t>(partial)) == 0)
        ::lseek(fd, end - static_cast<off_t>(partial), SEEK_SET);
}

WriteResult writeAll(int fd, std::string_view bytes, bool wholeLines = false) {
    const std::string_view all = bytes;
    const auto failed = [&](WriteResult result) {
        if (wholeLines)
            cutBackToWholeLine(fd, all.substr(0, all.size() - bytes.size()));
        return result;
    };
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EPIPE)
                return {WriteOutcome::ReaderGone, {}};
            return failed({WriteOutcome::Failed, std::strerror(errno)});
        }
        if (written == 0)
            return failed({WriteOutcome::Failed, "nothing could be written"});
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
    return writeAll(STDOUT_FILENO, bytes, true);
}

WriteResult writeStandardError(std::string_view bytes) {
    return writeAll(STDERR_FILENO, bytes);
}

} // namespace platform
