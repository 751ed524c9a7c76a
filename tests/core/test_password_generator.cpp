#include "core/CharacterPool.h"
#include "core/PasswordGenerator.h"
#include "tests/TextOutput.h"

#include <doctest/doctest.h>

#include <cmath>
#include <deque>
#include <random>
#include <string>
#include <vector>

using core::PasswordOptions;

namespace {

// A word source that hands out scripted words, then fails.
struct ScriptedSource {
    std::deque<std::uint32_t> words;
    std::size_t delivered = 0;

    core::WordSource source() {
        return [this](std::span<std::uint32_t> out) {
            if (out.size() > words.size())
                return false;
            for (auto& w : out) {
                w = words.front();
                words.pop_front();
                ++delivered;
            }
            return true;
        };
    }
};

// Pearson's chi-square statistic of observed counts against a uniform spread.
double chiSquare(const std::vector<long>& counts, long total) {
    const double expected = double(total) / double(counts.size());
    double sum = 0;
    for (long c : counts)
        sum += (double(c) - expected) * (double(c) - expected) / expected;
    return sum;
}

} // namespace

TEST_CASE("Every combination of classes gives its pool and only its characters") {
    // Bit 0 capitals, 1 small letters, 2 digits, 3 specials.
    const int sizes[] = {0, 26, 26, 52, 10, 36, 36, 62, 32, 58, 58, 84, 42, 68, 68, 94};
    for (int mask = 1; mask < 16; ++mask) {
        CAPTURE(mask);
        PasswordOptions options{mask & 1 ? 1 : 0, mask & 2 ? 1 : 0, mask & 4 ? 1 : 0,
                                mask & 8 ? 1 : 0, 16};
        CHECK(int(core::CharacterPool(options).size()) == sizes[mask]);

        const auto allowed = [mask](char16_t c) {
            if (c >= u'A' && c <= u'Z')
                return bool(mask & 1);
            if (c >= u'a' && c <= u'z')
                return bool(mask & 2);
            if (c >= u'0' && c <= u'9')
                return bool(mask & 4);
            return bool(mask & 8) && c > u' ' && c < 127;
        };
        for (const std::int64_t length : {3, 16, 64}) {
            options.Length = length;
            for (int round = 0; round < 20; ++round) {
                const auto password = core::GeneratePassword(options);
                REQUIRE(password.has_value());
                CHECK(std::int64_t(password->size()) == length);
                for (const char16_t c : *password) {
                    CAPTURE(int(c));
                    CHECK(allowed(c));
                }
            }
        }
    }
}

TEST_CASE("With every class the pool runs capitals, small letters, digits, specials") {
    const core::CharacterPool pool(PasswordOptions{1, 1, 1, 1, 16});
    CHECK(pool.at(0) == 'A');
    CHECK(pool.at(26) == 'a');
    CHECK(pool.at(52) == '0');
    CHECK(pool.at(62) == '!');
    CHECK(pool.at(93) == '~');
    std::string all;
    for (std::size_t i = 0; i < pool.size(); ++i)
        all += pool.at(i);
    CHECK(all.substr(62) == "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    CHECK(all.find(' ') == std::string::npos);
}

TEST_CASE("No class gives the empty text for every length") {
    for (std::int64_t length = 3; length <= 64; ++length) {
        CAPTURE(length);
        const auto password = core::GeneratePassword(PasswordOptions{0, 0, 0, 0, length});
        REQUIRE(password.has_value());
        CHECK(password->empty());
    }
}

TEST_CASE("A draw with max 0 is always 0") {
    ScriptedSource scripted{{0xFFFFFFFFu, 7u, 123456789u}};
    core::RandomWords words(scripted.source(), 3);
    for (int i = 0; i < 3; ++i)
        CHECK(core::Draw(0, words) == std::optional<std::uint32_t>(0));
}

TEST_CASE("A draw rejects words at and above the limit") {
    // The largest multiple of 94 that fits in 32 bits.
    const std::uint64_t limit = (std::uint64_t{1} << 32) / 94 * 94;
    REQUIRE((limit % 94 == 0 && limit + 94 > (std::uint64_t{1} << 32)));
    ScriptedSource scripted{{std::uint32_t(limit - 1), std::uint32_t(limit), 0xFFFFFFFFu, 5u}};
    core::RandomWords words(scripted.source(), 2);
    CHECK(core::Draw(93, words) == std::optional<std::uint32_t>((limit - 1) % 94));
    // The limit itself and the word above it are rejected; the next word is used.
    CHECK(core::Draw(93, words) == std::optional<std::uint32_t>(5));
    CHECK(scripted.delivered == 4);
}

TEST_CASE("Draws are uniform") {
    // Chi-square over 94 outcomes has 93 degrees of freedom. Its upper 1e-6
    // quantile is about 173 (Wilson-Hilferty: 93 * (1 - 2/837 + 4.753 *
    // sqrt(2/837))^3), so a fair draw fails this test at most once in a
    // million runs. A plain modulo over random bytes favours 0..67 three to
    // two and scores in the tens of thousands.
    const double threshold = 173.0;
    const long draws = 1'000'000;

    std::vector<long> counts(94, 0);
    core::RandomWords words(core::secureWordSource(), std::size_t(draws));
    for (long i = 0; i < draws; ++i) {
        const auto value = core::Draw(93, words);
        REQUIRE(value.has_value());
        ++counts[*value];
    }
    const double fair = chiSquare(counts, draws);
    CHECK_MESSAGE(fair < threshold, "chi-square ", fair);

    // The same statistic catches a biased draw.
    std::mt19937 bytes(42);
    std::vector<long> biased(94, 0);
    for (long i = 0; i < draws; ++i)
        ++biased[(bytes() & 0xFF) % 94];
    CHECK(chiSquare(biased, draws) > threshold);
}

TEST_CASE("A failing source gives no password") {
    const struct {
        const char* when;
        int wordsBeforeFailure;
    } cases[] = {
        {"at once", 0},
        {"part-way", 10},
        {"after a rejection", 16}, // one rejected word uses up the supply
    };
    for (const auto& c : cases) {
        CAPTURE(c.when);
        ScriptedSource scripted;
        for (int i = 0; i < c.wordsBeforeFailure; ++i)
            scripted.words.push_back(i == 0 ? 0xFFFFFFFFu : std::uint32_t(i));
        const auto password =
            core::GeneratePassword(PasswordOptions{1, 1, 1, 1, 16}, scripted.source());
        CHECK_FALSE(password.has_value());
    }
}

TEST_CASE("Each word is used once") {
    // Without rejections a password of n characters takes exactly n words,
    // and each character comes from its own word.
    ScriptedSource scripted;
    for (std::uint32_t i = 0; i < 64; ++i)
        scripted.words.push_back(i);
    const auto password =
        core::GeneratePassword(PasswordOptions{1, 0, 0, 0, 30}, scripted.source());
    REQUIRE(password.has_value());
    CHECK(*password == u"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");
    CHECK(scripted.delivered == 30);
}
