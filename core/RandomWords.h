#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace core {

// Where 32-bit random words come from: fills the span and reports success.
// The program uses the operating system's secure source; tests feed scripted
// words through the same seam.
using WordSource = std::function<bool(std::span<std::uint32_t>)>;

WordSource secureWordSource();

// Hands out fresh words from a source, each word once, in the order the
// source delivered them. Words are fetched in blocks of at most `blockWords`
// and no larger than what the caller still expects to need, so no system call
// is spent per word and few words are fetched that are never used; a request
// beyond the expected words (after rejected draws) fetches just what it
// needs. Once the source has failed, no further word is handed out. The block
// is wiped when the object goes and when the source fails.
class RandomWords {
public:
    static constexpr std::size_t PasswordBlockWords = 64; // the longest password
    static constexpr std::size_t LargeBlockWords = 16384; // 64 KiB

    RandomWords(WordSource source, std::size_t expectedWords,
                std::size_t blockWords = PasswordBlockWords);
    ~RandomWords();
    RandomWords(const RandomWords&) = delete;
    RandomWords& operator=(const RandomWords&) = delete;

    // Takes words one at a time for a draw loop, straight from the block.
    // Its place in the block lives in the cursor itself, where the compiler
    // can keep it in registers while the loop stores characters, and goes
    // back to the RandomWords when the cursor goes. Use one cursor at a time.
    class Cursor {
    public:
        explicit Cursor(RandomWords& words)
            : words_(words), next_(words.block_.get() + words.next_),
              end_(words.block_.get() + words.size_) {}
        ~Cursor() { words_.next_ = static_cast<std::size_t>(next_ - words_.block_.get()); }
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;

        bool take(std::uint32_t& word) {
            if (next_ == end_ && !refill())
                return false;
            word = *next_++;
            return true;
        }

    private:
        bool refill() {
            words_.next_ = words_.size_;
            const bool fetched = words_.refill(1);
            next_ = words_.block_.get() + words_.next_;
            end_ = words_.block_.get() + words_.size_;
            return fetched;
        }

        RandomWords& words_;
        const std::uint32_t* next_;
        const std::uint32_t* end_;
    };

    std::optional<std::uint32_t> next() {
        Cursor cursor(*this);
        std::uint32_t word;
        if (!cursor.take(word))
            return std::nullopt;
        return word;
    }

    // Fills `words` with the next words; false when the source failed.
    bool fill(std::span<std::uint32_t> words);

private:
    bool refill(std::size_t wordsNeeded);
    void wipe();

    WordSource source_;
    std::size_t expected_;
    std::size_t blockWords_;
    std::unique_ptr<std::uint32_t[]> block_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::size_t next_ = 0;
    bool failed_ = false;
};

} // namespace core
