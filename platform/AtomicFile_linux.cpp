#include "platform/AtomicFile.h"

#include "platform/SecureRandom.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Enough for any sensible chain of links; a longer one is taken as a loop.
constexpr int MaxLinkHops = 40;

// The file a save to `path` must replace: `path` itself, or the end of the
// chain of symbolic links it starts (which need not exist yet).
std::optional<fs::path> replacedFile(const fs::path& path) {
    fs::path file = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(file, error)))
            return file;
        const fs::path target = fs::read_symlink(file, error);
        if (error)
            return std::nullopt;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return std::nullopt;
}

fs::path folderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

bool mayWrite(const fs::path& path, int mode) {
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

// What stands at `file` now: nothing, or a regular file with its mode.
struct Existing {
    bool usable = false;
    bool exists = false;
    mode_t permissions = 0;
};

Existing examine(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return {errno == ENOENT, false, 0};
    if (!S_ISREG(info.st_mode) || !mayWrite(file, W_OK))
        return {false, true, 0};
    return {true, true, static_cast<mode_t>(info.st_mode & 0777)};
}

// A fresh name beside `file`; hidden, so that one left behind by a killed
// save does not clutter the folder.
fs::path temporaryNameFor(const fs::path& file, unsigned attempt) {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::array<std::uint32_t, 2> words{};
    if (!fillSecureRandomWords(words)) {
        // Only the name's uniqueness is at stake; O_EXCL guards the rest.
        words = {static_cast<std::uint32_t>(::getpid()), attempt};
    }
    std::string suffix;
    for (std::uint32_t word : words) {
        for (int i = 0; i < 4; ++i, word /= 62)
            suffix += Letters[word % 62];
    }
    return folderOf(file) / ("." + file.filename().string() + "." + suffix);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false; // a full disk or a file size limit
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot flush a folder;
// the new content is in place either way, so this is done on a best-effort
// basis.
void flushFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool canReplaceFile(const fs::path& path) {
    const auto file = replacedFile(path);
    if (!file || file->filename().empty())
        return false;
    const fs::path folder = folderOf(*file);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        !mayWrite(folder, W_OK | X_OK))
        return false;
    return examine(*file).usable;
}

bool replaceFileAtomically(const fs::path& path, std::string_view bytes) {
    const auto file = replacedFile(path);
    if (!file || file->filename().empty())
        return false;
    const Existing existing = examine(*file);
    if (!existing.usable)
        return false;

    // A new file gets 0666 less the umask, as any new file does; the old
    // file's bits are put on after creation, so the content is never readable
    // by more users than it is now.
    fs::path temporary;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryNameFor(*file, attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                    existing.exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool written = (!existing.exists || ::fchmod(fd, existing.permissions) == 0) &&
                   writeAll(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), file->c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    flushFolder(folderOf(*file));
    return true;
}

} // namespace platform
