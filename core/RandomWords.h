#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace core {

// Where 32-bit random words come from: fills the span and reports success.
// The program uses the operating system's secure source; tests feed scripted
// words through the same seam.
using WordSource = std::function<bool(std::span<std::uint32_t>)>;

WordSource secureWordSource();

// Hands out fresh words from a source, each word once. Words are fetched in
// batches no larger than the caller expects to need, so no system call is
// spent per word and few words are fetched that are never used. Once the
// source has failed, no further word is handed out.
class RandomWords {
public:
    RandomWords(WordSource source, std::size_t expectedWords);
    ~RandomWords();
    RandomWords(const RandomWords&) = delete;
    RandomWords& operator=(const RandomWords&) = delete;

    std::optional<std::uint32_t> next();

private:
    static constexpr std::size_t BatchCapacity = 64;

    WordSource source_;
    std::size_t expected_;
    std::array<std::uint32_t, BatchCapacity> batch_{};
    std::size_t batchSize_ = 0;
    std::size_t position_ = 0;
    bool failed_ = false;
};

} // namespace core
