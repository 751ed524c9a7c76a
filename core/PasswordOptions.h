#pragma once

#include <cstdint>

namespace core {

// The five choices that shape a password. A class is included when its field
// is exactly 1; Length is the number of characters (3 to 64 from the window).
struct PasswordOptions {
    std::int64_t CapitalLetters = 1;
    std::int64_t Letters = 0;
    std::int64_t Numbers = 0;
    std::int64_t SpecialCharacters = 0;
    std::int64_t Length = 16;

    bool operator==(const PasswordOptions&) const = default;
};

} // namespace core
