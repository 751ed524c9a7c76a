#include "SecureRandom.h"

#include <cerrno>
#include <sys/random.h>

namespace platform {

bool fillSecureRandomWords(std::span<std::uint32_t> words) {
    auto* bytes = reinterpret_cast<unsigned char*>(words.data());
    std::size_t remaining = words.size_bytes();
    while (remaining > 0) {
        // getrandom may deliver fewer bytes than asked (large requests) or be
        // interrupted by a signal; both simply mean "ask again for the rest".
        const ssize_t got = getrandom(bytes, remaining, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return false; // a source that makes no progress would hang us
        bytes += got;
        remaining -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace platform
