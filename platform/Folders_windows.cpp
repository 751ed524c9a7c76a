#include "platform/Folders.h"

#include <string>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace platform {
namespace {

// A known folder of the user, when the shell gives an absolute path for it.
std::optional<std::filesystem::path> knownFolder(REFKNOWNFOLDERID id) {
    PWSTR folder = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(id, 0, nullptr, &folder);
    std::optional<std::filesystem::path> path;
    if (SUCCEEDED(result) && folder != nullptr && folder[0] != L'\0')
        path = std::filesystem::path(folder);
    // The shell allocates the text even when it fails.
    ::CoTaskMemFree(folder);
    if (path && !path->is_absolute())
        path.reset();
    return path;
}

} // namespace

std::optional<std::filesystem::path> applicationDataFolder() {
    return knownFolder(FOLDERID_RoamingAppData);
}

std::optional<std::filesystem::path> profileFolder() {
    return knownFolder(FOLDERID_Profile);
}

std::filesystem::path programFolder() {
    // The size needed is not told: grow the buffer until the name fits, as a
    // long path can exceed MAX_PATH.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return {};
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        if (name.size() >= 32768) // the longest path Windows has
            return {};
        name.resize(name.size() * 2);
    }
}

bool pathExists(const std::filesystem::path& path) {
    // The attributes of the name itself: a link counts even when what it
    // points to is gone, and a drive ("C:") counts as a folder.
    return !path.empty() && ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void createFolder(const std::filesystem::path& path) {
    ::CreateDirectoryW(path.c_str(), nullptr);
}

} // namespace platform
