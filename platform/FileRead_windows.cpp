#include "platform/FileRead.h"

#include "platform/UniqueHandle_windows.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

std::optional<std::string> readRegularFile(const std::filesystem::path& path,
                                           std::size_t maxBytes) {
    if (path.empty())
        return std::nullopt;
    // Others may go on reading, writing, renaming or deleting the file
    // meanwhile, as they may on any other system. Opening a named pipe never
    // waits: a busy one fails at once.
    const UniqueHandle file(::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid())
        return std::nullopt;
    // The kind is checked on what was opened, not on the name: only a file on
    // a disk, never a pipe, a console or a device.
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    if (size > maxBytes)
        return std::nullopt;

    // Read until the end rather than trusting the size: the file may grow
    // meanwhile, and one byte more than the bound shows it has.
    const std::size_t room = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    std::string content(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == content.size()) {
            if (content.size() >= room)
                return std::nullopt;
            content.resize(std::min(room, content.size() * 2 + 4096));
        }
        const auto chunk = static_cast<DWORD>(
            std::min<std::size_t>(content.size() - filled, std::numeric_limits<DWORD>::max()));
        DWORD got = 0;
        if (!::ReadFile(file.get(), content.data() + filled, chunk, &got, nullptr))
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxBytes)
        return std::nullopt;
    content.resize(filled);
    return content;
}

} // namespace platform
