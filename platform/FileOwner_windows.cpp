#include "platform/FileOwner.h"

#include "platform/AccessRules_windows.h"
#include "platform/UniqueHandle_windows.h"

#include <memory>
#include <vector>

#include <windows.h>

#include <aclapi.h>

namespace platform {
namespace {

// One piece of this process's token: the user, or the owner its new files
// get (for an administrator running elevated, the Administrators group).
std::vector<unsigned char> tokenInformation(TOKEN_INFORMATION_CLASS kind) {
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw))
        return {};
    const UniqueHandle token(raw);
    DWORD size = 0;
    ::GetTokenInformation(token.get(), kind, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !::GetTokenInformation(token.get(), kind, buffer.data(), size, &size))
        return {};
    return buffer;
}

bool isUsersOwn(PSID owner) {
    if (!owner || !::IsValidSid(owner))
        return false;
    const auto user = tokenInformation(TokenUser);
    if (!user.empty() &&
        ::EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid))
        return true;
    const auto defaultOwner = tokenInformation(TokenOwner);
    return !defaultOwner.empty() &&
           ::EqualSid(owner, reinterpret_cast<const TOKEN_OWNER*>(defaultOwner.data())->Owner);
}

bool ownedByUser(HANDLE file) {
    if (!keepsAccessRules(file))
        return true;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                          nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const bool mine = isUsersOwn(owner);
    ::LocalFree(descriptor);
    return mine;
}

} // namespace

NameOwnership ownershipOf(const std::filesystem::path& path) {
    if (path.empty())
        return {};
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    // The name itself, not what a reparse point leads to.
    const UniqueHandle handle(::CreateFileW(
        path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return {true, link, handle.valid() && ownedByUser(handle.get())};
}

} // namespace platform
