#pragma once

// What a folder holds, to show that a run made, changed or removed nothing.

#include "tests/TestFiles.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace testfiles {

// Every path below `folder`, each file with its content, sorted.
inline std::vector<std::string> snapshotOf(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        found.push_back(entry.path().string() + " " +
                        (entry.is_regular_file() ? readBytes(entry.path()) : ""));
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace testfiles
