// Writes N passwords of a given length (all four classes) from the real
// generator and the system's secure random source, one per line.
// Usage: generate_passwords [count=100000] [length=16]
//
// One password maker draws every password straight into the output buffer,
// from words fetched in 64 KiB blocks; each word is still a fresh word from
// the operating system and is used once only.
#include "core/PasswordMaker.h"
#include "core/RandomWords.h"
#include "platform/SecureMemory.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    const long length = argc > 2 ? std::atol(argv[2]) : 16;
    const core::PasswordMaker maker(core::PasswordOptions{1, 1, 1, 1, length});
    const std::size_t lineBytes = maker.length() + 1;
    core::RandomWords words(core::secureWordSource(), std::size_t(count) * maker.length(),
                            core::RandomWords::LargeBlockWords);

    std::vector<char> out(lineBytes * 4096);
    std::size_t used = 0;
    for (long i = 0; i < count; ++i) {
        const std::span<char> line(out.data() + used, lineBytes);
        if (!maker.makeInto(line.first(maker.length()), words)) {
            std::fputs("generate_passwords: the secure random source failed\n", stderr);
            return 1;
        }
        line.back() = '\n';
        used += lineBytes;
        if (used == out.size()) {
            std::fwrite(out.data(), 1, used, stdout);
            used = 0;
        }
    }
    std::fwrite(out.data(), 1, used, stdout);
    platform::wipeMemory(out.data(), out.size());
    return 0;
}
