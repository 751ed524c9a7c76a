#pragma once

// File helpers shared by the tests.

#include "core/PasswordOptions.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <random>
#else
#include <sys/resource.h>
#endif

namespace testfiles {

// The whole content of a file, or a marker that no file holds when it
// cannot be read.
inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "<unreadable>";
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return file.bad() ? std::string("<unreadable>") : content;
}

inline bool writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

// The names in a folder, hidden ones included, sorted; empty when it cannot
// be listed.
inline std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A new empty folder below the temporary folder; empty when none was made.
inline std::filesystem::path makeTemporaryFolder() {
#ifdef _WIN32
    // No mkdtemp here: a random name, taken only when it is new.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::random_device random;
    for (int attempt = 0; !error && attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / ("torvane-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate, error))
            return candidate;
    }
    return {};
#else
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/torvane-test-XXXXXX";
    return ::mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern)
                                                : std::filesystem::path();
#endif
}

// A fresh empty folder that is removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder() : path_(makeTemporaryFolder()) {}
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool isValid() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

private:
    std::filesystem::path path_;
};

#ifndef _WIN32
// Runs `action` with files limited to `maxBytes` bytes, as a full disk would
// limit them; a write beyond fails instead of raising SIGXFSZ. False when the
// limit could not be set or lifted again.
template <typename Action> bool withFileSizeLimit(rlim_t maxBytes, Action action) {
    rlimit saved{};
    if (::getrlimit(RLIMIT_FSIZE, &saved) != 0)
        return false;
    rlimit small = saved;
    small.rlim_cur = maxBytes;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
        std::signal(SIGXFSZ, oldHandler);
        return false;
    }
    action();
    const int restored = ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    return restored == 0;
}
#endif

// The exact bytes of a saved settings file.
inline std::string settingsFileBytes(std::string_view language,
                                     const core::PasswordOptions& options = {}) {
    auto line = [](std::string_view key, std::int64_t value) {
        return std::string(key) + " = " + std::to_string(value) + "\r\n";
    };
    return "\xEF\xBB\xBF\r\n; Torvane Preferences\r\n[Language]\r\nLanguage = " +
           std::string(language) + "\r\n[General]\r\n" +
           line("CapitalLetters", options.CapitalLetters) + line("Letters", options.Letters) +
           line("Numbers", options.Numbers) + line("SpecialCharacters", options.SpecialCharacters) +
           line("Length", options.Length);
}

} // namespace testfiles
