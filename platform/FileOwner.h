#pragma once

#include <filesystem>

namespace platform {

// What stands at a name itself, a symbolic link not followed.
struct NameOwnership {
    bool exists = false;
    bool link = false; // a symbolic link (on Windows any reparse point)
    bool mine = false; // owned by the user running the program; false when unknown
};

// Where a file system knows no owners (FAT on a memory stick), every file
// counts as the user's own: nobody else can be told apart there, and such a
// file system holds no links either.
NameOwnership ownershipOf(const std::filesystem::path& path);

} // namespace platform
