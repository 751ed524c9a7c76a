#include "platform/FileOwner.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

NameOwnership ownershipOf(const std::filesystem::path& path) {
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0)
        return {};
    return {true, S_ISLNK(info.st_mode), info.st_uid == ::geteuid()};
}

} // namespace platform
