#include "core/PasswordGenerator.h"

#include "core/PasswordMaker.h"
#include "core/UniformDraw.h"

namespace core {

std::optional<std::uint32_t> Draw(std::uint32_t max, RandomWords& words) {
    RandomWords::Cursor cursor(words);
    std::uint32_t value;
    if (!UniformDraw(max).from(cursor, value))
        return std::nullopt;
    return value;
}

std::optional<std::u16string> GeneratePassword(const PasswordOptions& options,
                                               const WordSource& source) {
    const PasswordMaker maker(options);
    if (maker.length() == 0)
        return std::u16string();

    RandomWords words(source, maker.length());
    std::u16string password(maker.length(), u'\0');
    if (!maker.makeInto(password, words))
        return std::nullopt; // the maker has wiped what it drew
    return password;
}

} // namespace core
