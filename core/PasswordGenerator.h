#pragma once

#include "core/PasswordOptions.h"
#include "core/RandomWords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace core {

// A whole number from 0 to max inclusive, every value equally likely: words at
// or above the largest multiple of max + 1 that fits in 32 bits are rejected
// and replaced by fresh ones. Empty when the random source failed.
std::optional<std::uint32_t> Draw(std::uint32_t max, RandomWords& words);

// A new password of options.Length characters drawn from the character pool,
// or the empty text when no class is chosen. Empty (no value at all) when the
// random source failed: never a partial or weaker password.
std::optional<std::u16string> GeneratePassword(const PasswordOptions& options,
                                               const WordSource& source = secureWordSource());

} // namespace core
