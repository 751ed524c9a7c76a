// The system's secure random source, as it is: words that vary, and requests
// of any size filled to the end. (A failing source is covered where the
// password generator meets it.)
#include "platform/SecureRandom.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

TEST_CASE("Random words vary from word to word and from call to call") {
    std::vector<std::uint32_t> first(256, 0);
    std::vector<std::uint32_t> second(256, 0);
    REQUIRE(platform::fillSecureRandomWords(first));
    REQUIRE(platform::fillSecureRandomWords(second));
    // Two equal words among 256 happen with odds of about 1 in 130000.
    const std::set<std::uint32_t> distinct(first.begin(), first.end());
    CHECK(distinct.size() >= 255);
    CHECK(first != second);
    // Every bit position takes both values somewhere.
    std::uint32_t ones = 0;
    std::uint32_t zeros = 0;
    for (const std::uint32_t word : first) {
        ones |= word;
        zeros |= ~word;
    }
    CHECK(ones == 0xFFFFFFFFu);
    CHECK(zeros == 0xFFFFFFFFu);
}

// More than one call of the system delivers at once (32 MiB on Linux), so
// the request is served in parts; the last part must be filled too.
TEST_CASE("A large request is filled to its last word") {
    constexpr std::uint32_t Marker = 0xDEADBEEFu;
    std::vector<std::uint32_t> words((std::size_t{36} << 20) / sizeof(std::uint32_t), Marker);
    REQUIRE(platform::fillSecureRandomWords(words));
    // A word keeps the marker by chance with odds of 1 in 2^32.
    CHECK(std::count(words.begin(), words.end(), Marker) < 8);
    CHECK(std::count(words.end() - 1024, words.end(), Marker) == 0);
}

TEST_CASE("An empty request succeeds") {
    std::vector<std::uint32_t> none;
    CHECK(platform::fillSecureRandomWords(none));
}
