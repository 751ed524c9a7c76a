// Many passwords from one maker: the same passwords as the window's generator
// from the same words, each word taken once and in order, and nothing left
// of a password the words ran out for.
#include "core/PasswordGenerator.h"
#include "core/PasswordMaker.h"
#include "core/RandomWords.h"
#include "tests/TextOutput.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using core::PasswordOptions;

namespace {

constexpr std::uint64_t WordRange = std::uint64_t{1} << 32;

// The classes as the product lists them, to build pools independently.
constexpr std::string_view Classes[] = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "abcdefghijklmnopqrstuvwxyz",
    "0123456789",
    "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
};

// Bit 0 capitals, 1 small letters, 2 digits, 3 specials.
PasswordOptions optionsOf(int mask, std::int64_t length) {
    return {mask & 1 ? 1 : 0, mask & 2 ? 1 : 0, mask & 4 ? 1 : 0, mask & 8 ? 1 : 0, length};
}

std::string poolOf(int mask) {
    std::string pool;
    for (int c = 0; c < 4; ++c)
        if (mask & (1 << c))
            pool += Classes[c];
    return pool;
}

// Seeded random words with the draw's edges for a pool of n mixed in every
// fifth word: the last accepted word, the limit and the words above it, and
// the lowest and highest pool positions.
std::vector<std::uint32_t> edgyWords(std::uint64_t n, std::size_t count, std::uint32_t seed) {
    const std::uint64_t limit = WordRange - WordRange % n;
    std::vector<std::uint32_t> edges{0, std::uint32_t(n - 1), std::uint32_t(n),
                                     std::uint32_t(limit - n), std::uint32_t(limit - 1)};
    for (std::uint64_t w = limit; w < WordRange && w < limit + 3; ++w)
        edges.push_back(std::uint32_t(w));
    edges.push_back(0xFFFFFFFFu);

    std::mt19937 random(seed);
    std::vector<std::uint32_t> words(count);
    for (std::size_t i = 0; i < count; ++i)
        words[i] = i % 5 == 4 ? edges[(i / 5) % edges.size()] : std::uint32_t(random());
    return words;
}

// The rule as written, with the division it stands for: reject words at or
// above 2^32 - (2^32 mod n), take the word mod n. `used` counts the words.
std::string referencePasswords(const std::string& pool, std::size_t length, int count,
                               const std::vector<std::uint32_t>& words, std::size_t& used) {
    const std::uint64_t n = pool.size();
    const std::uint64_t limit = WordRange - WordRange % n;
    std::string text;
    for (int p = 0; p < count; ++p) {
        for (std::size_t i = 0; i < length; ++i) {
            std::uint32_t word;
            do {
                REQUIRE(used < words.size());
                word = words[used++];
            } while (word >= limit);
            text += pool[word % n];
        }
        text += '\n';
    }
    return text;
}

// Hands out the scripted words in order; fails once a request would go
// past them.
struct ScriptedSource {
    explicit ScriptedSource(std::vector<std::uint32_t> script) : words(std::move(script)) {}

    std::vector<std::uint32_t> words;
    std::size_t delivered = 0;
    std::vector<std::size_t> requests;

    core::WordSource source() {
        return [this](std::span<std::uint32_t> out) {
            requests.push_back(out.size());
            if (out.size() > words.size() - delivered)
                return false;
            std::copy_n(words.begin() + std::ptrdiff_t(delivered), out.size(), out.begin());
            delivered += out.size();
            return true;
        };
    }
};

std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// Passwords from one maker and one stream of words, one a line.
template <class Character>
std::string makerPasswords(const PasswordOptions& options, int count, ScriptedSource& scripted) {
    const core::PasswordMaker maker(options);
    core::RandomWords words(scripted.source(), std::size_t(count) * maker.length(),
                            core::RandomWords::LargeBlockWords);
    std::string text;
    for (int p = 0; p < count; ++p) {
        std::basic_string<Character> password(maker.length(), Character('?'));
        REQUIRE(maker.makeInto(std::span<Character>(password), words));
        for (const Character c : password)
            text += static_cast<char>(c);
        text += '\n';
    }
    return text;
}

} // namespace

TEST_CASE("The maker gives the window's passwords byte for byte, also from words at the limit") {
    constexpr int Count = 25;
    for (int mask = 1; mask < 16; ++mask) {
        for (const std::int64_t length : {3, 16, 64}) {
            CAPTURE(mask);
            CAPTURE(length);
            const PasswordOptions options = optionsOf(mask, length);
            const std::string pool = poolOf(mask);
            const auto words = edgyWords(pool.size(), 2 * Count * std::size_t(length) + 64,
                                         std::uint32_t(mask * 100 + length));
            std::size_t used = 0;
            const std::string expected =
                referencePasswords(pool, std::size_t(length), Count, words, used);
            // Rejected words are in the script unless n divides 2^32.
            if (WordRange % pool.size() != 0)
                CHECK(used > Count * std::size_t(length));
            else
                CHECK(used == Count * std::size_t(length));

            ScriptedSource window{words};
            std::string windowText;
            for (int p = 0; p < Count; ++p) {
                const auto password = core::GeneratePassword(options, window.source());
                REQUIRE(password.has_value());
                windowText += narrow(*password) + '\n';
            }
            CHECK(windowText == expected);
            CHECK(window.delivered == used);

            ScriptedSource bytes{words};
            CHECK(makerPasswords<char>(options, Count, bytes) == expected);
            CHECK(bytes.delivered == used);
            ScriptedSource units{words};
            CHECK(makerPasswords<char16_t>(options, Count, units) == expected);
            CHECK(units.delivered == used);
            // The expected words come in one block; each rejection adds one word.
            CHECK(bytes.requests.front() == Count * std::size_t(length));
        }
    }
}

TEST_CASE("A maker whose words run out wipes the password and makes no further one") {
    const struct {
        const char* when;
        std::vector<std::uint32_t> words;
    } cases[] = {
        {"at once", {}},
        {"part-way", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        // The first word is rejected, so 16 words give only 15 characters.
        {"after a rejection", {0xFFFFFFFFu, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    const core::PasswordMaker maker(PasswordOptions{1, 1, 1, 1, 16});
    for (const auto& c : cases) {
        CAPTURE(c.when);
        ScriptedSource scripted{c.words};
        core::RandomWords words(scripted.source(), c.words.size());
        std::string bytes(16, 'x');
        CHECK_FALSE(maker.makeInto(std::span<char>(bytes), words));
        CHECK(bytes == std::string(16, '\0'));

        // The source has failed for good, even with words to spare again.
        scripted.words.resize(scripted.words.size() + 64, 7u);
        std::u16string units(16, u'x');
        CHECK_FALSE(maker.makeInto(std::span<char16_t>(units), words));
        CHECK(units == std::u16string(16, u'\0'));
    }

    // Passwords made before the source failed stay whole.
    ScriptedSource scripted{std::vector<std::uint32_t>(16 + 8, 0u)};
    core::RandomWords words(scripted.source(), 16 + 8, 8);
    std::string first(16, 'x');
    CHECK(maker.makeInto(std::span<char>(first), words));
    CHECK(first == std::string(16, 'A'));
    std::string second(16, 'x');
    CHECK_FALSE(maker.makeInto(std::span<char>(second), words));
    CHECK(first == std::string(16, 'A'));
    CHECK(second == std::string(16, '\0'));
}

TEST_CASE("No class, or no length, makes the empty password without taking a word") {
    for (const PasswordOptions& options :
         {PasswordOptions{0, 0, 0, 0, 16}, PasswordOptions{1, 1, 1, 1, 0},
          PasswordOptions{0, 1, 0, 0, -5}}) {
        const core::PasswordMaker maker(options);
        CHECK(maker.length() == 0);
        ScriptedSource scripted({1, 2, 3});
        core::RandomWords words(scripted.source(), 3);
        CHECK(maker.makeInto(std::span<char>(), words));
        CHECK(scripted.requests.empty());
    }
    CHECK(core::PasswordMaker(PasswordOptions{0, 0, 0, 0, 16}).poolSize() == 0);
    CHECK(core::PasswordMaker(PasswordOptions{1, 0, 1, 1, 3}).poolSize() == 68);
}

TEST_CASE("Words are taken in order and once across draws, makers and bulk fills") {
    // Counting words, fetched in blocks of 8; a draw over the whole 32-bit
    // range returns its word unchanged, so every word shows where it went.
    std::uint32_t counter = 0;
    std::vector<std::size_t> requests;
    const core::WordSource counting = [&](std::span<std::uint32_t> out) {
        requests.push_back(out.size());
        for (auto& w : out)
            w = counter++;
        return true;
    };
    core::RandomWords words(counting, 100, 8);
    const auto whole = [&words] { return core::Draw(0xFFFFFFFFu, words); };

    CHECK(words.next() == std::optional<std::uint32_t>(0));
    CHECK(whole() == std::optional<std::uint32_t>(1));
    std::vector<std::uint32_t> three(3);
    REQUIRE(words.fill(three));
    CHECK(three == std::vector<std::uint32_t>{2, 3, 4});
    // Capitals only: word k gives letter k mod 26, across a block boundary.
    const core::PasswordMaker capitals(PasswordOptions{1, 0, 0, 0, 10});
    std::string letters(10, ' ');
    REQUIRE(capitals.makeInto(std::span<char>(letters), words));
    CHECK(letters == "FGHIJKLMNO");
    CHECK(whole() == std::optional<std::uint32_t>(15));
    std::vector<std::uint32_t> twenty(20);
    REQUIRE(words.fill(twenty));
    CHECK(twenty.front() == 16);
    CHECK(twenty.back() == 35);
    CHECK(words.next() == std::optional<std::uint32_t>(36));
    for (const std::size_t size : requests)
        CHECK(size == 8);
    CHECK(counter == 40); // five blocks: nothing fetched twice or skipped
}
