#include "cli/BlockWordSource.h"

#include "platform/SecureMemory.h"

#include <algorithm>
#include <cstring>

namespace cli {

BlockWordSource::BlockWordSource(core::WordSource source, std::size_t expectedWords)
    : source_(std::move(source)), expected_(expectedWords) {}

BlockWordSource::~BlockWordSource() {
    platform::wipeMemory(block_.data(), block_.size() * sizeof(std::uint32_t));
}

bool BlockWordSource::fill(std::span<std::uint32_t> words) {
    while (!words.empty()) {
        if (next_ == block_.size() && !refill(words.size()))
            return false;
        const std::size_t taken = std::min(words.size(), block_.size() - next_);
        std::memcpy(words.data(), block_.data() + next_, taken * sizeof(std::uint32_t));
        next_ += taken;
        words = words.subspan(taken);
    }
    return true;
}

core::WordSource BlockWordSource::wordSource() {
    return [this](std::span<std::uint32_t> words) { return fill(words); };
}

bool BlockWordSource::refill(std::size_t wordsNeeded) {
    if (failed_)
        return false;
    // What is still expected, but at least what this request needs (rejected
    // draws ask for more than expected).
    const std::size_t size =
        std::clamp<std::size_t>(std::max(expected_, wordsNeeded), 1, MaximumBlockWords);
    expected_ -= std::min(expected_, size);
    platform::wipeMemory(block_.data(), block_.size() * sizeof(std::uint32_t));
    block_.resize(size);
    next_ = 0;
    if (!source_(block_)) {
        failed_ = true;
        platform::wipeMemory(block_.data(), block_.size() * sizeof(std::uint32_t));
        block_.clear();
        return false;
    }
    return true;
}

} // namespace cli
