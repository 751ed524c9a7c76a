#include "i18n/LanguageSource.h"

#include "platform/FileRead.h"
#include "platform/TextEncoding.h"

#include <archive.h>
#include <archive_entry.h>

#include <cwchar>
#include <system_error>

namespace i18n {
namespace {

constexpr std::size_t ReadBlockSize = 64 * 1024;

// libarchive takes a path in the system's own form: wide characters where
// paths are wide, bytes elsewhere; path::c_str() picks the matching one.
[[maybe_unused]] int openArchiveFile(struct archive* reader, const char* path) {
    return archive_read_open_filename(reader, path, ReadBlockSize);
}

[[maybe_unused]] int openArchiveFile(struct archive* reader, const wchar_t* path) {
    return archive_read_open_filename_w(reader, path, ReadBlockSize);
}

// The entry's name, never through the system's code page. Where wide
// characters are UTF-16 (Windows), libarchive's wide form is the name itself;
// its UTF-8 form there passes through the code page and is lost when the page
// cannot hold the name. Elsewhere the UTF-8 form is the name.
std::u16string entryNameOf(struct archive_entry* entry) {
    if constexpr (sizeof(wchar_t) == sizeof(char16_t)) {
        if (const wchar_t* wide = archive_entry_pathname_w(entry))
            return std::u16string(wide, wide + std::wcslen(wide));
    }
    if (const char* utf8 = archive_entry_pathname_utf8(entry))
        return platform::utf16FromUtf8(utf8);
    if (const char* raw = archive_entry_pathname(entry))
        return platform::utf16FromLatin1(raw);
    return {};
}

} // namespace

StoreKind storeKindAt(const std::filesystem::path& sourcePath) {
    std::error_code error;
    const auto status = std::filesystem::status(sourcePath, error);
    if (std::filesystem::is_directory(status))
        return StoreKind::Folder;
    if (!std::filesystem::exists(status))
        return StoreKind::Archive;
    // Something that is not a regular file (a pipe, a device) reports no
    // size: it counts as the empty store and is never opened.
    if (!std::filesystem::is_regular_file(status))
        return StoreKind::None;
    const auto size = std::filesystem::file_size(sourcePath, error);
    return !error && size == 0 ? StoreKind::None : StoreKind::Archive;
}

std::optional<std::string> readLooseLanguageFile(const std::filesystem::path& path) {
    // A pipe or device lying in the store is not even opened: whoever waits
    // on its other end learns nothing of us. What is opened is checked again,
    // so one swapped in meanwhile is refused as well.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    return platform::readRegularFile(path, MaxLanguageFileSize);
}

// A name without a separator cannot leave the store, whatever dots it holds;
// only ".." itself names something else.
bool isPlainEntryName(std::u16string_view name) {
    return !name.empty() && name != u".." && name.find_first_of(u"/\\") == name.npos;
}

LanguageArchive::LanguageArchive() = default;

LanguageArchive::~LanguageArchive() {
    close();
}

void LanguageArchive::close() {
    if (reader_)
        archive_read_free(reader_);
    reader_ = nullptr;
}

bool LanguageArchive::open(const std::filesystem::path& path) {
    close();
    allowance_ = {};
    reader_ = archive_read_new();
    if (!reader_)
        return false;
    archive_read_support_format_zip(reader_);
    if (openArchiveFile(reader_, path.c_str()) != ARCHIVE_OK) {
        close();
        return false;
    }
    return true;
}

bool LanguageArchive::nextEntry() {
    if (!reader_ || !allowance_.takeEntry())
        return false;
    struct archive_entry* entry = nullptr;
    if (archive_read_next_header(reader_, &entry) != ARCHIVE_OK)
        return false;
    // A leading U+FEFF is part of the name, as it would be in a folder.
    entryName_ = entryNameOf(entry);
    const auto type = archive_entry_filetype(entry);
    entryIsFolder_ = type == AE_IFDIR;
    entryIsRegular_ = type == AE_IFREG;
    entryIsEncrypted_ = archive_entry_is_encrypted(entry) != 0;
    return true;
}

std::optional<std::string> LanguageArchive::readEntry() {
    if (!reader_ || !entryIsRegular_ || entryIsEncrypted_ || !isPlainEntryName(entryName_))
        return std::nullopt;
    std::string data;
    for (;;) {
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader_, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK || size > MaxLanguageFileSize - data.size() ||
            !allowance_.takeBytes(size))
            return std::nullopt;
        data.append(static_cast<const char*>(block), size);
    }
    if (data.empty())
        return std::nullopt;
    return data;
}

} // namespace i18n
