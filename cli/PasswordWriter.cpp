#include "cli/PasswordWriter.h"

#include "core/PasswordGenerator.h"
#include "platform/SecureMemory.h"

#include <algorithm>
#include <vector>

namespace cli {
namespace {

// Lines of passwords on their way out; wiped after every write.
class OutputBlock {
public:
    explicit OutputBlock(std::size_t capacity) { bytes_.reserve(capacity); }
    ~OutputBlock() { wipe(); }
    OutputBlock(const OutputBlock&) = delete;
    OutputBlock& operator=(const OutputBlock&) = delete;

    bool hasRoomFor(std::size_t size) const { return bytes_.size() + size <= bytes_.capacity(); }

    void appendLine(std::u16string_view password) {
        const std::size_t start = bytes_.size();
        bytes_.resize(start + password.size() + 1);
        // Every pool character is ASCII: one byte each, the same in UTF-8.
        std::transform(password.begin(), password.end(), bytes_.begin() + std::ptrdiff_t(start),
                       [](char16_t c) { return static_cast<char>(c); });
        bytes_.back() = '\n';
    }

    platform::WriteResult writeTo(const OutputSink& sink) {
        if (bytes_.empty())
            return {};
        auto result = sink(std::string_view(bytes_.data(), bytes_.size()));
        wipe();
        return result;
    }

    void wipe() {
        platform::wipeMemory(bytes_.data(), bytes_.size());
        bytes_.clear();
    }

private:
    std::vector<char> bytes_;
};

// Wipes a finished password however its loop round ends.
class PasswordWipe {
public:
    explicit PasswordWipe(std::u16string& password) : password_(password) {}
    ~PasswordWipe() { platform::wipeMemory(password_.data(), password_.size() * sizeof(char16_t)); }
    PasswordWipe(const PasswordWipe&) = delete;
    PasswordWipe& operator=(const PasswordWipe&) = delete;

private:
    std::u16string& password_;
};

WriteRunResult fromWrite(const platform::WriteResult& write) {
    switch (write.outcome) {
    case platform::WriteOutcome::Written:
        return {};
    case platform::WriteOutcome::ReaderGone:
        return {WriteRunOutcome::ReaderGone, {}};
    case platform::WriteOutcome::Failed:
        break;
    }
    return {WriteRunOutcome::WriteFailed, write.reason};
}

} // namespace

WriteRunResult writePasswords(const core::PasswordOptions& options, std::int64_t count,
                              const core::WordSource& source, const OutputSink& sink,
                              std::size_t blockBytes) {
    const std::size_t lineBytes = static_cast<std::size_t>(options.Length) + 1;
    OutputBlock block(std::max(blockBytes, lineBytes));
    for (std::int64_t i = 0; i < count; ++i) {
        auto password = core::GeneratePassword(options, source);
        if (!password) {
            block.wipe();
            return {WriteRunOutcome::RandomSourceFailed, {}};
        }
        const PasswordWipe wipe(*password);
        if (!block.hasRoomFor(password->size() + 1)) {
            const auto written = fromWrite(block.writeTo(sink));
            if (written.outcome != WriteRunOutcome::Written)
                return written;
        }
        block.appendLine(*password);
    }
    return fromWrite(block.writeTo(sink));
}

} // namespace cli
