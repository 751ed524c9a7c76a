#include "core/RandomWords.h"

#include "platform/SecureMemory.h"
#include "platform/SecureRandom.h"

#include <algorithm>

namespace core {

WordSource secureWordSource() {
    return &platform::fillSecureRandomWords;
}

RandomWords::RandomWords(WordSource source, std::size_t expectedWords)
    : source_(std::move(source)), expected_(expectedWords) {}

RandomWords::~RandomWords() {
    platform::wipeMemory(batch_.data(), sizeof batch_);
}

std::optional<std::uint32_t> RandomWords::next() {
    if (failed_)
        return std::nullopt;
    if (position_ == batchSize_) {
        // Ask for what is still expected; after rejections, one word at a time.
        batchSize_ = std::clamp<std::size_t>(expected_, 1, BatchCapacity);
        expected_ -= std::min(expected_, batchSize_);
        position_ = 0;
        if (!source_(std::span(batch_.data(), batchSize_))) {
            failed_ = true;
            platform::wipeMemory(batch_.data(), sizeof batch_);
            return std::nullopt;
        }
    }
    return batch_[position_++];
}

} // namespace core
