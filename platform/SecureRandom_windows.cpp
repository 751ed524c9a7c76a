#include "platform/SecureRandom.h"

#include "platform/SystemLibrary_windows.h"

#include <algorithm>
#include <limits>

#include <windows.h>

#include <bcrypt.h>

namespace platform {

bool fillSecureRandomWords(std::span<std::uint32_t> words) {
    // bcrypt.dll is not one of the system's known libraries: it is taken from
    // the system folder here rather than imported.
    static const auto generateRandom =
        systemFunction<decltype(&::BCryptGenRandom)>(L"bcrypt.dll", "BCryptGenRandom");
    if (!generateRandom)
        return false;
    auto* bytes = reinterpret_cast<unsigned char*>(words.data());
    std::size_t remaining = words.size_bytes();
    while (remaining > 0) {
        // One call takes at most a ULONG's worth of bytes.
        const auto chunk =
            static_cast<ULONG>(std::min<std::size_t>(remaining, std::numeric_limits<ULONG>::max()));
        if (!BCRYPT_SUCCESS(generateRandom(nullptr, bytes, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
            return false;
        bytes += chunk;
        remaining -= chunk;
    }
    return true;
}

} // namespace platform
