#pragma once

#include "core/RandomWords.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace cli {

// Hands out the words of another source, fetched from it in large blocks, so
// that many passwords cost few system calls. Each fetched word is handed out
// at most once, in the order the source delivered them. A block is no larger
// than the words still expected, so one short password fetches no more than
// it needs. Once the source has failed, every request fails.
class BlockWordSource {
public:
    static constexpr std::size_t MaximumBlockWords = 16384; // 64 KiB

    BlockWordSource(core::WordSource source, std::size_t expectedWords);
    ~BlockWordSource();
    BlockWordSource(const BlockWordSource&) = delete;
    BlockWordSource& operator=(const BlockWordSource&) = delete;

    bool fill(std::span<std::uint32_t> words);

    // This object as a word source for the generator; it must outlive the
    // returned function.
    core::WordSource wordSource();

private:
    bool refill(std::size_t wordsNeeded);

    core::WordSource source_;
    std::size_t expected_;
    std::vector<std::uint32_t> block_;
    std::size_t next_ = 0;
    bool failed_ = false;
};

} // namespace cli
