#pragma once

// Only for the Windows sources of this layer.

#include <windows.h>

namespace platform {

// Whether the file system of an open file keeps owners and access rules.
// FAT on a memory stick, where the program may well run portably, keeps
// none: there is nothing to carry over or to tell owners apart by. When the
// system cannot tell, the rules are taken as kept.
inline bool keepsAccessRules(HANDLE file) {
    DWORD volumeFlags = 0;
    return !::GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr, &volumeFlags,
                                            nullptr, 0) ||
           (volumeFlags & FILE_PERSISTENT_ACLS) != 0;
}

} // namespace platform
