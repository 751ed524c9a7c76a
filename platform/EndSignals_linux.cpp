#include "platform/EndSignals.h"

#include "platform/ComeForwardSignal_linux.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// The pipes' writing ends; each set before its handlers are installed.
int endPipe = -1;
int comeForwardPipe = -1;

// Only async-signal-safe work here: one byte into the pipe, errno kept.
extern "C" void noteSignal(int signal) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written =
        ::write(signal == ComeForwardSignal ? comeForwardPipe : endPipe, &byte, 1);
    errno = saved;
}

// Makes a pipe whose reading end becomes readable when one of `signals`
// comes, keeping its writing end in `writingEnd`; -1 when it is made already
// or cannot be. A signal the process was started with ignored stays so.
int watchSignals(std::initializer_list<int> signals, int& writingEnd, int flags) {
    int ends[2];
    if (writingEnd >= 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    writingEnd = ends[1];
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | flags;
    for (const int signal : signals) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue; // started with it ignored (nohup, a background job)
        ::sigaction(signal, &action, nullptr);
    }
    return ends[0];
}

} // namespace

int watchEndSignals() {
    // The handler answers once; the next signal of the kind has its default
    // effect again.
    return watchSignals({SIGTERM, SIGHUP, SIGINT}, endPipe, SA_RESETHAND);
}

int watchComeForwardRequests() {
    return watchSignals({ComeForwardSignal}, comeForwardPipe, 0);
}

void clearEndSignals(int descriptor) {
    char bytes[64];
    while (::read(descriptor, bytes, sizeof bytes) > 0) {
    }
}

} // namespace platform
