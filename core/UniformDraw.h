#pragma once

#include <cstdint>

namespace core {

// The unbiased draw of a whole number from 0 to max: a 32-bit word u is
// rejected when it lies at or above limit = 2^32 - (2^32 mod n), n = max + 1,
// and otherwise gives u mod n. Everything that depends on n alone is worked
// out once, so that drawing many numbers costs no division.
class UniformDraw {
public:
    explicit constexpr UniformDraw(std::uint32_t max)
        : count_(std::uint64_t{max} + 1), limit_(WordRange - WordRange % count_),
          reciprocal_(WordRange / count_) {}

    constexpr std::uint64_t count() const { return count_; }
    constexpr std::uint64_t limit() const { return limit_; }

    constexpr bool accepts(std::uint32_t word) const { return word < limit_; }

    // Exactly word % count() for every 32-bit word, by multiplication. With
    // m = floor(2^32 / n) > 2^32 / n - 1, word * m / 2^32 lies above
    // word / n - word / 2^32 > word / n - 1 and at most at word / n, so the
    // estimate q, its floor, is floor(word / n) or one less, and word - q * n
    // is below 2n: one subtraction corrects it. word * m < 2^64 because
    // m <= 2^32 (m is 2^32 only for n = 1).
    constexpr std::uint32_t reduce(std::uint32_t word) const {
        const std::uint64_t estimate = (std::uint64_t{word} * reciprocal_) >> 32;
        std::uint64_t rest = word - estimate * count_;
        if (rest >= count_)
            rest -= count_;
        return static_cast<std::uint32_t>(rest);
    }

    // The one draw loop: takes words until one is accepted and leaves its
    // number in `result`. False when the words ran out (the source failed);
    // `result` is then untouched.
    template <class Words> bool from(Words& words, std::uint32_t& result) const {
        std::uint32_t word;
        do {
            if (!words.take(word))
                return false;
        } while (!accepts(word));
        result = reduce(word);
        return true;
    }

private:
    static constexpr std::uint64_t WordRange = std::uint64_t{1} << 32;

    std::uint64_t count_;
    std::uint64_t limit_;
    std::uint64_t reciprocal_;
};

} // namespace core
