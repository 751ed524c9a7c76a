#include "core/PasswordGenerator.h"

#include "core/CharacterPool.h"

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

std::optional<QString> GeneratePassword(const PasswordOptions& options, const WordSource& source) {
    const CharacterPool pool(options);
    if (pool.empty() || options.Length <= 0)
        return QString();

    const auto length = static_cast<qsizetype>(options.Length);
    const auto maxPosition = static_cast<std::uint32_t>(pool.size() - 1);
    RandomWords words(source, static_cast<std::size_t>(length));
    QString password(length, QChar());
    for (qsizetype i = 0; i < length; ++i) {
        const auto position = Draw(maxPosition, words);
        if (!position) {
            password.fill(QChar());
            return std::nullopt;
        }
        password[i] = QLatin1Char(pool.at(*position));
    }
    return password;
}

} // namespace core
