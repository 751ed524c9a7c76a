#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct archive;

namespace i18n {

inline constexpr auto LanguageStoreName = "Torvane.lang";
inline constexpr auto LanguageExtension = ".language";

// The most a language file may hold, loose in a folder or packed in the
// archive; real ones are a few kilobytes. Anything larger is not read.
inline constexpr std::size_t MaxLanguageFileSize = 4 * 1024 * 1024;

// A store holds a few dozen languages of a few kilobytes each. One far beyond
// that (a stray archive of many thousands of files, or one made to keep the
// program busy at start) is walked only so far: entries after the first
// MaxStoreEntries are not looked at, and no language file is read once
// MaxStoreBytes have been read from the store in one walk.
inline constexpr std::size_t MaxStoreEntries = 1024;
inline constexpr std::size_t MaxStoreBytes = 64 * 1024 * 1024;

// What is left of one walk's allowance of entries and bytes.
class StoreAllowance {
public:
    // One more entry looked at; false once the store has had its share.
    bool takeEntry() {
        if (entries_ == MaxStoreEntries)
            return false;
        ++entries_;
        return true;
    }
    // Whether `bytes` more may still be read; they count when they may.
    bool takeBytes(std::size_t bytes) {
        if (bytes > MaxStoreBytes - bytes_)
            return false;
        bytes_ += bytes;
        return true;
    }

private:
    std::size_t entries_ = 0;
    std::size_t bytes_ = 0;
};

// What stands at the language store's path decides how it is read.
enum class StoreKind {
    Folder,  // one "<code>.language" file per language
    None,    // an empty file: nothing can be loaded
    Archive, // a ZIP archive (also assumed when nothing is there)
};
StoreKind storeKindAt(const std::filesystem::path& sourcePath);

// The bytes of a language file lying loose in a folder store. Nothing when
// it is not a regular file (or a link to one), cannot be read, or is larger
// than any language file: such a file counts as missing.
std::optional<std::string> readLooseLanguageFile(const std::filesystem::path& path);

// Walks a ZIP archive of language files and reads single entries into
// memory; nothing of the archive is ever written to disk. Only a regular,
// unencrypted entry whose name is a plain file name is read, and never more
// than a language file can sensibly hold.
class LanguageArchive {
public:
    static constexpr std::int64_t MaxEntrySize = std::int64_t{MaxLanguageFileSize};

    LanguageArchive();
    ~LanguageArchive();
    LanguageArchive(const LanguageArchive&) = delete;
    LanguageArchive& operator=(const LanguageArchive&) = delete;

    bool open(const std::filesystem::path& path);

    // Moves to the next entry; false at the end of the archive, at the first
    // entry the reader does not report as plain success, and after
    // MaxStoreEntries entries.
    bool nextEntry();
    std::u16string entryName() const { return entryName_; }
    bool entryIsFolder() const { return entryIsFolder_; }

    // The current entry's data, read to its end. Nothing when the entry may
    // not or cannot be read whole, holds no data, or would take the bytes
    // read from this archive beyond MaxStoreBytes.
    std::optional<std::string> readEntry();

private:
    void close();

    struct archive* reader_ = nullptr;
    StoreAllowance allowance_;
    std::u16string entryName_;
    bool entryIsFolder_ = false;
    bool entryIsRegular_ = false;
    bool entryIsEncrypted_ = false;
};

// True when `name` is a plain file name: not inside a folder of the archive,
// no path of its own.
bool isPlainEntryName(std::u16string_view name);

} // namespace i18n
