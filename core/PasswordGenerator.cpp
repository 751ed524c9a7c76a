#include "core/PasswordGenerator.h"

#include "core/CharacterPool.h"
#include "platform/SecureMemory.h"

namespace core {

std::optional<std::uint32_t> Draw(std::uint32_t max, RandomWords& words) {
    const std::uint64_t n = std::uint64_t{max} + 1;
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % n);
    for (;;) {
        const auto word = words.next();
        if (!word)
            return std::nullopt;
        if (*word < limit)
            return static_cast<std::uint32_t>(*word % n);
    }
}

std::optional<std::u16string> GeneratePassword(const PasswordOptions& options,
                                               const WordSource& source) {
    const CharacterPool pool(options);
    if (pool.empty() || options.Length <= 0)
        return std::u16string();

    const auto length = static_cast<std::size_t>(options.Length);
    const auto maxPosition = static_cast<std::uint32_t>(pool.size() - 1);
    RandomWords words(source, length);
    std::u16string password(length, u'\0');
    for (std::size_t i = 0; i < length; ++i) {
        const auto position = Draw(maxPosition, words);
        if (!position) {
            // The characters drawn so far are part of a secret: wipe them.
            platform::wipeMemory(password.data(), password.size() * sizeof(char16_t));
            return std::nullopt;
        }
        password[i] = static_cast<char16_t>(static_cast<unsigned char>(pool.at(*position)));
    }
    return password;
}

} // namespace core
