#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// Fills `words` with unpredictable 32-bit words from the operating system's
// secure random source. Returns false when the source fails; the words are
// then unspecified and must not be used. There is never a weaker fallback.
bool fillSecureRandomWords(std::span<std::uint32_t> words);

} // namespace platform
