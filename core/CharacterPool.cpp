#include "core/CharacterPool.h"

#include "platform/SecureMemory.h"

namespace core {

CharacterPool::CharacterPool(const PasswordOptions& options) {
    if (options.CapitalLetters == 1)
        appendRange('A', 'Z');
    if (options.Letters == 1)
        appendRange('a', 'z');
    if (options.Numbers == 1)
        appendRange('0', '9');
    if (options.SpecialCharacters == 1) {
        // Every printable ASCII character that is neither a letter, a digit
        // nor the space, in four runs in ascending order.
        appendRange('!', '/');
        appendRange(':', '@');
        appendRange('[', '`');
        appendRange('{', '~');
    }
}

CharacterPool::~CharacterPool() {
    platform::wipeMemory(characters_.data(), characters_.size());
}

void CharacterPool::appendRange(char first, char last) {
    for (char c = first; c <= last; ++c)
        characters_[size_++] = c;
}

} // namespace core
