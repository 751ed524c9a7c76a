#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Replaces the whole content of the file at `path` with `bytes` so that, after
// a crash, a kill or a full disk, the file holds either its old or its new
// content, never a mixture. The bytes go to a temporary file in the same
// folder, every byte is written and checked, the file is flushed to the disk
// and renamed over the old one, and the folder is flushed. The old file's
// permission bits carry over; a new file may be read and written by the user
// alone.
//
// A symbolic link is followed only when it is the user's own and leads to a
// file of the user's own (settings kept with other dotfiles): the content
// goes to that file, by a temporary file in its folder, and the link stays a
// link. A link someone else made, in a folder others may write to, is never
// followed, and a file of another user is never replaced: either would let
// them choose which file a save overwrites.
//
// Returns false, leaving the old file as it was and no temporary file behind,
// when anything fails, including when the old file may not be written.
bool replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Whether replaceFileAtomically could be tried at all for `path`: its folder
// (of the link's target) exists and may be written, and an existing file
// there is a regular file of the user's own that may be written.
bool canReplaceFile(const std::filesystem::path& path);

} // namespace platform
