#pragma once

#include <cstdint>

namespace core {

// The lengths the window offers and the settings file keeps.
inline constexpr int MinimumLength = 3;
inline constexpr int MaximumLength = 64;

// The five choices that shape a password. A class is included when its field
// is exactly 1; Length is the number of characters (MinimumLength to
// MaximumLength from the window). The defaults are a new user's choices.
struct PasswordOptions {
    std::int64_t CapitalLetters = 1;
    std::int64_t Letters = 0;
    std::int64_t Numbers = 0;
    std::int64_t SpecialCharacters = 0;
    std::int64_t Length = 16;

    bool operator==(const PasswordOptions&) const = default;
};

} // namespace core
