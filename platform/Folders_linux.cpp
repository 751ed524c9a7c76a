#include "platform/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

// The home folder of the user's entry in the password database.
std::optional<std::filesystem::path> homeFromPasswordDatabase() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (std::size_t{1} << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/')
            return std::nullopt;
        return std::filesystem::path(found->pw_dir);
    }
}

} // namespace

std::optional<std::filesystem::path> applicationDataFolder() {
    if (auto config = absoluteFromEnvironment("XDG_CONFIG_HOME"))
        return config;
    // Without a usable HOME (cron, env -i) the password database's home
    // stands in, so the saved choices are those of a normal login.
    if (auto home = profileFolder())
        return *home / ".config";
    return std::nullopt;
}

std::optional<std::filesystem::path> profileFolder() {
    if (auto home = absoluteFromEnvironment("HOME"))
        return home;
    return homeFromPasswordDatabase();
}

std::filesystem::path programFolder() {
    // The kernel's link to the running executable names the real file.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return program.parent_path();
}

bool pathExists(const std::filesystem::path& path) {
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

void createFolder(const std::filesystem::path& path) {
    // Private: the folders hold settings that tell how the user's passwords
    // are made.
    ::mkdir(path.c_str(), 0700);
}

} // namespace platform
