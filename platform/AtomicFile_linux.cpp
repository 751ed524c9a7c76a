#include "platform/AtomicFile.h"

#include "platform/SecureRandom.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Enough for any sensible chain of links; a longer one is taken as a loop.
constexpr int MaxLinkHops = 40;

// An open folder; every name of a save is looked up, created and renamed
// relative to it, so that a link put in place of a folder on the way cannot
// send part of the save elsewhere.
class Folder {
public:
    explicit Folder(const fs::path& path)
        : fd_(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Folder() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Folder& operator=(Folder&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    int fd_;
};

// Where a save writes: a name in an open folder, with what stands there now.
struct Destination {
    Folder folder;
    std::string name;
    bool exists = false;
    mode_t permissions = 0;
};

bool ownedByUser(const struct stat& info) {
    return info.st_uid == ::geteuid();
}

// Follows `path` through links of the user's own to the name the save must replace: a
// regular file of the user's own that may be written, or a free name in a
// folder. None when the way there is refused or leads nowhere usable.
std::optional<Destination> destinationOf(const fs::path& path) {
    fs::path name = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        if (name.filename().empty())
            return std::nullopt;
        Destination destination{Folder(name.parent_path()), name.filename().string()};
        if (!destination.folder.valid())
            return std::nullopt;
        const int dir = destination.folder.fd();
        struct stat info {};
        if (::fstatat(dir, destination.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return std::nullopt;
            return destination; // a new file
        }
        if (S_ISLNK(info.st_mode)) {
            if (!ownedByUser(info))
                return std::nullopt;
            std::array<char, 4096> target{};
            const ssize_t length =
                ::readlinkat(dir, destination.name.c_str(), target.data(), target.size());
            if (length <= 0 || std::size_t(length) >= target.size())
                return std::nullopt;
            const fs::path pointsTo(std::string(target.data(), std::size_t(length)));
            name = pointsTo.is_absolute() ? pointsTo : name.parent_path() / pointsTo;
            continue;
        }
        if (!S_ISREG(info.st_mode) || !ownedByUser(info) ||
            ::faccessat(dir, destination.name.c_str(), W_OK, AT_EACCESS) != 0)
            return std::nullopt;
        destination.exists = true;
        destination.permissions = static_cast<mode_t>(info.st_mode & 0777);
        return destination;
    }
    return std::nullopt;
}

bool mayAddFiles(const Folder& folder) {
    return ::faccessat(folder.fd(), ".", W_OK | X_OK, AT_EACCESS) == 0;
}

// A fresh name beside `name`; hidden, so that one left behind by a killed
// save does not clutter the folder.
std::string temporaryNameFor(const std::string& name, unsigned attempt) {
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
    return "." + name + "." + suffix;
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

} // namespace

bool canReplaceFile(const fs::path& path) {
    const auto destination = destinationOf(path);
    return destination && mayAddFiles(destination->folder);
}

bool replaceFileAtomically(const fs::path& path, std::string_view bytes) {
    const auto destination = destinationOf(path);
    if (!destination)
        return false;
    const int dir = destination->folder.fd();

    // Made for the user alone; an old file's bits are put on after creation,
    // so the content is never readable by more users than it is now.
    std::string temporary;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryNameFor(destination->name, attempt);
        fd = ::openat(dir, temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool written = (!destination->exists || ::fchmod(fd, destination->permissions) == 0) &&
                   writeAll(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    // The rename replaces whatever stands at the name by then, a link
    // included, and never writes through it.
    if (!written || ::renameat(dir, temporary.c_str(), dir, destination->name.c_str()) != 0) {
        ::unlinkat(dir, temporary.c_str(), 0);
        return false;
    }
    // Makes the rename itself durable. Some file systems cannot flush a
    // folder; the new content is in place either way.
    ::fsync(dir);
    return true;
}

} // namespace platform
