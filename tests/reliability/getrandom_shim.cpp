// A stand-in for the C library's getrandom, loaded with LD_PRELOAD, that
// misbehaves on request. TORVANE_GETRANDOM_MODE selects how:
//   interrupt:N  the first N calls fail with EINTR, then calls work
//   short:K      every call delivers at most K bytes
//   fail:ERRNO   every call fails with that error number
//   zero         every call "succeeds" with 0 bytes
// Anything else: calls pass through to the kernel.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

long passThrough(void* buffer, size_t length, unsigned flags) {
    return syscall(SYS_getrandom, buffer, length, flags);
}

int calls = 0;

} // namespace

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned flags) {
    const char* mode = std::getenv("TORVANE_GETRANDOM_MODE");
    if (!mode)
        return passThrough(buffer, length, flags);
    ++calls;
    if (std::strncmp(mode, "interrupt:", 10) == 0) {
        if (calls <= std::atoi(mode + 10)) {
            errno = EINTR;
            return -1;
        }
        return passThrough(buffer, length, flags);
    }
    if (std::strncmp(mode, "short:", 6) == 0) {
        const size_t most = size_t(std::atoi(mode + 6));
        return passThrough(buffer, length < most ? length : most, flags);
    }
    if (std::strncmp(mode, "fail:", 5) == 0) {
        errno = std::atoi(mode + 5);
        return -1;
    }
    if (std::strcmp(mode, "zero") == 0)
        return 0;
    return passThrough(buffer, length, flags);
}

extern "C" void torvaneShimResetCalls() {
    calls = 0;
}
