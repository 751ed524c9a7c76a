// Writes N passwords of a given length (all four classes) from the real
// generator and the system's secure random source, one per line.
// Usage: generate_passwords [count=100000] [length=16]
//
// Words are fetched from the source in large blocks; each word is still a
// fresh word from the operating system and is used once only.
#include "core/PasswordGenerator.h"
#include "platform/SecureMemory.h"
#include "platform/SecureRandom.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class BlockSource {
public:
    bool fill(std::span<std::uint32_t> out) {
        for (auto& word : out) {
            if (next_ == block_.size()) {
                if (!platform::fillSecureRandomWords(block_))
                    return false;
                next_ = 0;
            }
            word = block_[next_];
            block_[next_++] = 0;
        }
        return true;
    }
    ~BlockSource() { platform::wipeMemory(block_.data(), block_.size() * sizeof(std::uint32_t)); }

private:
    std::vector<std::uint32_t> block_ = std::vector<std::uint32_t>(16384);
    std::size_t next_ = 16384;
};

} // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    const long length = argc > 2 ? std::atol(argv[2]) : 16;
    BlockSource block;
    const core::WordSource source = [&block](std::span<std::uint32_t> out) {
        return block.fill(out);
    };
    const core::PasswordOptions options{1, 1, 1, 1, length};
    std::string out;
    out.reserve(std::size_t(length + 1) * 4096);
    for (long i = 0; i < count; ++i) {
        const auto password = core::GeneratePassword(options, source);
        if (!password) {
            std::fputs("generate_passwords: the secure random source failed\n", stderr);
            return 1;
        }
        for (const char16_t c : *password)
            out += static_cast<char>(c); // every character is ASCII
        out += '\n';
        if (out.size() > std::size_t(length + 1) * 4000) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
