// torvane-gen's output from the real secure source looks uniform: every pool
// character appears, no character and no position is favoured, and no
// password repeats.
#include "core/RandomWords.h"
#include "tests/cli/RunKit.h"

#include <doctest/doctest.h>

#include <array>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::string_view AllClasses =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

// Pearson's statistic of counts against the same expected count in each cell.
double chiSquare(const std::vector<long>& counts, double expected) {
    double sum = 0;
    for (const long count : counts)
        sum += (double(count) - expected) * (double(count) - expected) / expected;
    return sum;
}

} // namespace

TEST_CASE("100,000 passwords of 16 characters from the secure source") {
    constexpr int Passwords = 100'000;
    constexpr std::size_t Length = 16;
    static_assert(AllClasses.size() == 94);
    const runkit::Run run =
        runkit::run({"-Aads", "-l", "16", "-n", "100000"}, core::secureWordSource());
    REQUIRE(run.exitCode == 0);
    const auto lines = runkit::linesOf(run.output);
    REQUIRE(lines.size() == Passwords);

    std::array<int, 256> poolPosition{};
    poolPosition.fill(-1);
    for (std::size_t i = 0; i < AllClasses.size(); ++i)
        poolPosition[static_cast<unsigned char>(AllClasses[i])] = int(i);

    std::vector<long> perCharacter(94, 0);
    std::vector<std::vector<long>> perPosition(Length, std::vector<long>(94, 0));
    std::unordered_set<std::string> seen;
    for (const std::string& line : lines) {
        REQUIRE(line.size() == Length);
        for (std::size_t p = 0; p < Length; ++p) {
            const int k = poolPosition[static_cast<unsigned char>(line[p])];
            REQUIRE_MESSAGE(k >= 0, "not a pool character: ", int(line[p]));
            ++perCharacter[std::size_t(k)];
            ++perPosition[p][std::size_t(k)];
        }
        seen.insert(line);
    }

    // 1.6 million characters: about 17,000 of each; none may be missing.
    for (std::size_t k = 0; k < 94; ++k)
        CHECK_MESSAGE(perCharacter[k] > 0, "never drawn: ", AllClasses[k]);

    // Thresholds are the 1 - 1e-6 quantiles of the chi-square distribution,
    // so a sound generator fails about once in a million runs:
    // 93 degrees of freedom (94 characters): 172.75;
    // 1488 degrees of freedom (16 positions times 93, the positions' own
    // statistics summed): 1761.85.
    const double characters = chiSquare(perCharacter, double(Passwords) * Length / 94.0);
    CHECK(characters < 172.75);
    double positions = 0;
    for (const auto& counts : perPosition)
        positions += chiSquare(counts, double(Passwords) / 94.0);
    CHECK(positions < 1761.85);

    // 94^16 possible passwords: a repeat among 100,000 means a broken source.
    CHECK(seen.size() == std::size_t(Passwords));
}
