// Runs with the misbehaving getrandom of getrandom_shim.cpp preloaded.
#include "core/PasswordGenerator.h"
#include "platform/SecureRandom.h"
#include "tests/TextOutput.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace {

// Selects how the preloaded getrandom misbehaves, from its first call on;
// the mode is cleared again when the object goes.
class ShimMode {
public:
    explicit ShimMode(const std::string& mode) {
        ::setenv("TORVANE_GETRANDOM_MODE", mode.c_str(), 1);
        using Reset = void (*)();
        if (auto reset = reinterpret_cast<Reset>(dlsym(RTLD_DEFAULT, "torvaneShimResetCalls")))
            reset();
    }
    ~ShimMode() { ::unsetenv("TORVANE_GETRANDOM_MODE"); }
    ShimMode(const ShimMode&) = delete;
    ShimMode& operator=(const ShimMode&) = delete;
};

bool shimPreloaded() {
    return dlsym(RTLD_DEFAULT, "torvaneShimResetCalls") != nullptr;
}

} // namespace

TEST_CASE("Interrupted and short reads are retried") {
    REQUIRE_MESSAGE(shimPreloaded(), "the getrandom stand-in is not preloaded");
    for (const char* mode : {"interrupt:3", "short:1", "short:3"}) {
        CAPTURE(mode);
        const ShimMode shim(mode);
        // Words start at a marker no draw returns, so an unfilled word shows.
        std::vector<std::uint32_t> words(64, 0xDEADBEEFu);
        CHECK(platform::fillSecureRandomWords(words));
        CHECK(std::count(words.begin(), words.end(), 0xDEADBEEFu) < 2);

        const auto password = core::GeneratePassword({1, 1, 1, 1, 64});
        REQUIRE(password.has_value());
        CHECK(password->size() == 64);
    }
}

TEST_CASE("Other failures give no password") {
    REQUIRE_MESSAGE(shimPreloaded(), "the getrandom stand-in is not preloaded");
    const std::string modes[] = {"fail:" + std::to_string(EIO), "fail:" + std::to_string(ENOSYS),
                                 "fail:" + std::to_string(EFAULT), "zero"};
    for (const std::string& mode : modes) {
        CAPTURE(mode);
        const ShimMode shim(mode);
        std::vector<std::uint32_t> words(4);
        CHECK_FALSE(platform::fillSecureRandomWords(words));
        for (const std::int64_t length : {3, 16, 64}) {
            const auto password = core::GeneratePassword({1, 1, 1, 1, length});
            CHECK_FALSE(password.has_value());
        }
        // An empty pool needs no randomness: still the empty text.
        const auto empty = core::GeneratePassword({0, 0, 0, 0, 16});
        REQUIRE(empty.has_value());
        CHECK(*empty == u"");
    }
}
