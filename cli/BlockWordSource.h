#pragma once

#include "core/RandomWords.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace cli {

// Hands out the words of another source, fetched from it in large blocks, so
// that many passwords cost few system calls. Each fetched word is handed out
// at most once, in the order the source delivered them. A block is no larger
// than the words still expected, so one short password fetches no more than
// it needs. Once the source has failed, every request fails.
class BlockWordSource {
public:
    static constexpr std::size_t MaximumBlockWords = core::RandomWords::LargeBlockWords;

    BlockWordSource(core::WordSource source, std::size_t expectedWords);

    bool fill(std::span<std::uint32_t> words) { return words_.fill(words); }

    // The words as the password maker reads them: straight from the block.
    core::RandomWords& words() { return words_; }

private:
    core::RandomWords words_;
};

} // namespace cli
