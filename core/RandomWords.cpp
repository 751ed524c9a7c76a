#include "core/RandomWords.h"

#include "platform/SecureMemory.h"
#include "platform/SecureRandom.h"

#include <algorithm>
#include <cstring>

namespace core {

WordSource secureWordSource() {
    return &platform::fillSecureRandomWords;
}

RandomWords::RandomWords(WordSource source, std::size_t expectedWords, std::size_t blockWords)
    : source_(std::move(source)), expected_(expectedWords),
      blockWords_(std::max<std::size_t>(blockWords, 1)) {}

RandomWords::~RandomWords() {
    wipe();
}

bool RandomWords::fill(std::span<std::uint32_t> words) {
    while (!words.empty()) {
        if (next_ == size_ && !refill(words.size()))
            return false;
        const std::size_t taken = std::min(words.size(), size_ - next_);
        std::memcpy(words.data(), block_.get() + next_, taken * sizeof(std::uint32_t));
        next_ += taken;
        words = words.subspan(taken);
    }
    return true;
}

bool RandomWords::refill(std::size_t wordsNeeded) {
    if (failed_)
        return false;
    // What is still expected, but at least what this request needs.
    const std::size_t size =
        std::clamp(std::max(expected_, wordsNeeded), std::size_t{1}, blockWords_);
    expected_ -= std::min(expected_, size);
    if (size > capacity_) {
        // The old block goes to the allocator: wipe it first.
        wipe();
        block_ = std::make_unique_for_overwrite<std::uint32_t[]>(size);
        capacity_ = size;
    }
    size_ = size;
    next_ = 0;
    if (!source_(std::span(block_.get(), size_))) {
        failed_ = true;
        wipe();
        size_ = 0;
        return false;
    }
    return true;
}

void RandomWords::wipe() {
    if (block_)
        platform::wipeMemory(block_.get(), capacity_ * sizeof(std::uint32_t));
}

} // namespace core
