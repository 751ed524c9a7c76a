// The draw's limit and its division-free modulo against the plain arithmetic
// they stand for.
#include "core/UniformDraw.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr std::uint64_t WordRange = std::uint64_t{1} << 32;
constexpr std::uint32_t LastWord = 0xFFFFFFFFu;

// The pool sizes one to four classes can give.
constexpr std::uint64_t PoolSizes[] = {10, 26, 32, 36, 42, 52, 58, 62, 68, 84, 94};

// Draw ranges far beyond any pool, where the estimate and the limit behave
// differently: powers of two, their neighbours, and n = 2^32 itself.
constexpr std::uint64_t LargeCounts[] = {95,         1000,       65535,      65536,
                                         65537,      2147483647, 2147483648, 2147483649,
                                         3000000000, 4294967295, 4294967296};

// Words where a modulo goes wrong if it goes wrong anywhere: the lowest and
// the highest 65,536 (the limit lies among the highest), the words around
// 4,096 multiples of n spread over the whole range, and seeded random words.
std::vector<std::uint32_t> wordsToCheck(std::uint64_t n) {
    std::vector<std::uint32_t> words;
    for (std::uint32_t w = 0; w < 65536; ++w) {
        words.push_back(w);
        words.push_back(LastWord - w);
    }
    const std::uint64_t lastMultiple = (WordRange - 1) / n;
    for (std::uint64_t i = 0; i <= 4096; ++i) {
        const std::uint64_t multiple = lastMultiple * i / 4096 * n;
        for (const std::uint64_t w : {multiple - 1, multiple, multiple + 1, multiple + n - 1})
            if (w < WordRange)
                words.push_back(static_cast<std::uint32_t>(w));
    }
    std::mt19937 random(static_cast<std::uint32_t>(n));
    for (int i = 0; i < 65536; ++i)
        words.push_back(static_cast<std::uint32_t>(random()));
    return words;
}

// Checks the draw for n against % and counts the words whose first
// estimate of the quotient (before the correction step) was one short.
std::size_t checkModulo(std::uint64_t n) {
    const core::UniformDraw draw(static_cast<std::uint32_t>(n - 1));
    REQUIRE(draw.count() == n);
    const std::uint64_t reciprocal = WordRange / n;
    std::size_t corrected = 0;
    std::size_t wrong = 0;
    for (const std::uint32_t word : wordsToCheck(n)) {
        if (draw.reduce(word) != word % n && ++wrong <= 5)
            FAIL_CHECK("n = ", n, ", word = ", word, ": ", draw.reduce(word), " instead of ",
                       word % n);
        if (((std::uint64_t{word} * reciprocal) >> 32) != word / n)
            ++corrected;
    }
    CHECK(wrong == 0);
    return corrected;
}

} // namespace

TEST_CASE("The modulo equals % for every pool size of the product") {
    for (const std::uint64_t n : PoolSizes) {
        CAPTURE(n);
        const std::size_t corrected = checkModulo(n);
        // Only a power of two has an exact reciprocal; every other size
        // passes words through the correction step.
        if (n == 32)
            CHECK(corrected == 0);
        else
            CHECK(corrected > 0);
    }
}

TEST_CASE("The modulo equals % for every draw range from 1 to 94 and far beyond") {
    for (std::uint64_t n = 1; n <= 94; ++n) {
        CAPTURE(n);
        checkModulo(n);
    }
    for (const std::uint64_t n : LargeCounts) {
        CAPTURE(n);
        checkModulo(n);
    }
}

TEST_CASE("The limit is the largest multiple of n in 32 bits; words from it on are rejected") {
    std::vector<std::uint64_t> counts(LargeCounts, LargeCounts + std::size(LargeCounts));
    for (std::uint64_t n = 1; n <= 94; ++n)
        counts.push_back(n);
    for (const std::uint64_t n : counts) {
        CAPTURE(n);
        const core::UniformDraw draw(static_cast<std::uint32_t>(n - 1));
        const std::uint64_t limit = draw.limit();
        CHECK(limit % n == 0);
        CHECK(limit <= WordRange);
        CHECK(limit + n > WordRange);
        CHECK(draw.accepts(static_cast<std::uint32_t>(limit - 1)));
        if (limit == WordRange) {
            // n divides 2^32: no word is rejected.
            CHECK(draw.accepts(LastWord));
            continue;
        }
        for (std::uint64_t w = limit; w < WordRange && w < limit + 3; ++w)
            CHECK_FALSE(draw.accepts(static_cast<std::uint32_t>(w)));
        CHECK_FALSE(draw.accepts(LastWord));
    }

    // The figures for the pool of every class: 2^32 mod 94 is 42.
    const core::UniformDraw every(93);
    CHECK(every.limit() == 4294967254u);
    CHECK(every.accepts(4294967253u));
    CHECK_FALSE(every.accepts(4294967254u));
    CHECK(every.reduce(4294967253u) == 93);
}
