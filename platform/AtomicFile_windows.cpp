#include "platform/AtomicFile.h"

#include "platform/AccessRules_windows.h"
#include "platform/FileOwner.h"
#include "platform/SecureRandom.h"
#include "platform/UniqueHandle_windows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <aclapi.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

fs::path folderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// What stands at the name a save must replace: nothing, or a file on a disk
// that may be written. `file` is where the content goes: the name itself, or
// for a symbolic link the file at the end of it, so that the link stays a link.
struct Existing {
    bool usable = false;
    bool exists = false;
    fs::path file;
};

// The full name of the file a handle refers to, links resolved.
std::optional<fs::path> finalNameOf(HANDLE handle) {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            handle, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
        if (length == 0)
            return std::nullopt;
        if (length < name.size()) {
            name.resize(length);
            return fs::path(name);
        }
        name.resize(length); // too small: the length needed, NUL included
    }
}

Existing examine(const fs::path& path) {
    if (path.filename().empty())
        return {};
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Only a missing file in an existing folder can be created.
        if (::GetLastError() == ERROR_FILE_NOT_FOUND)
            return {true, false, path};
        return {};
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        return {};
    // A file of another user is never replaced, and a link only followed
    // when it is the user's own.
    const NameOwnership name = ownershipOf(path);
    if (!name.mine)
        return {};
    // Opened as the save will need it: for writing, and it must be a file on
    // a disk. Opening follows a link; one that leads nowhere is refused.
    const UniqueHandle file(::CreateFileW(path.c_str(), FILE_WRITE_DATA | FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK)
        return {};
    if (!name.link)
        return {true, true, path};
    const auto target = finalNameOf(file.get());
    if (!target)
        return {};
    const NameOwnership end = ownershipOf(*target);
    if (!end.exists || end.link || !end.mine)
        return {};
    return {true, true, *target};
}

// Whether new files may be made in `folder`: opening it with the right to
// add a file asks the system's own access check.
bool mayAddFileTo(const fs::path& folder) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return false;
    const UniqueHandle handle(::CreateFileW(
        folder.c_str(), FILE_ADD_FILE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return handle.valid();
}

// A fresh name beside `file`, starting with a dot like its Linux counterpart.
fs::path temporaryNameFor(const fs::path& file, unsigned attempt) {
    static constexpr wchar_t Letters[] =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::array<std::uint32_t, 2> words{};
    if (!fillSecureRandomWords(words)) {
        // Only the name's uniqueness is at stake; CREATE_NEW guards the rest.
        words = {static_cast<std::uint32_t>(::GetCurrentProcessId()), attempt};
    }
    std::wstring suffix;
    for (std::uint32_t word : words) {
        for (int i = 0; i < 4; ++i, word /= 62)
            suffix += Letters[word % 62];
    }
    return folderOf(file) / (L"." + file.filename().wstring() + L"." + suffix);
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(
            std::min<std::size_t>(bytes.size(), std::numeric_limits<DWORD>::max()));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false; // a full disk or a quota
        bytes.remove_prefix(written);
    }
    return true;
}

// Puts the old file's access rules on the new one, so that its content is
// never open to more users than now. Rules the folder hands down are left to
// the system, which works them out again for the new file.
bool carryAccessRights(const fs::path& from, HANDLE to) {
    if (!keepsAccessRules(to))
        return true;
    PACL rules = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(from.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                nullptr, &rules, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(descriptor, &control, &revision);
    const SECURITY_INFORMATION what =
        DACL_SECURITY_INFORMATION |
        ((control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION
                                            : UNPROTECTED_DACL_SECURITY_INFORMATION);
    const DWORD result =
        ::SetSecurityInfo(to, SE_FILE_OBJECT, what, nullptr, nullptr, rules, nullptr);
    ::LocalFree(descriptor);
    return result == ERROR_SUCCESS;
}

} // namespace

bool canReplaceFile(const fs::path& path) {
    const Existing existing = examine(path);
    return existing.usable && mayAddFileTo(folderOf(existing.file));
}

bool replaceFileAtomically(const fs::path& path, std::string_view bytes) {
    const Existing existing = examine(path);
    if (!existing.usable)
        return false;

    fs::path temporary;
    UniqueHandle file;
    for (unsigned attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        temporary = temporaryNameFor(existing.file, attempt);
        file = UniqueHandle(::CreateFileW(temporary.c_str(), GENERIC_WRITE | WRITE_DAC, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                return false;
        }
    }
    if (!file.valid())
        return false;

    bool written = (!existing.exists || carryAccessRights(existing.file, file.get())) &&
                   writeAll(file.get(), bytes) && ::FlushFileBuffers(file.get()) != 0;
    written = file.close() && written;
    // A rename over the old file is one step on every Windows file system
    // (and under Wine, whose ReplaceFileW leaves a moment with no file).
    if (!written || !::MoveFileExW(temporary.c_str(), existing.file.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace platform
