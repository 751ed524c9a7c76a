#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

// The largest key-value file that is read. Settings and language files are a
// few kilobytes; a larger file counts as one that cannot be read, so that a
// huge file (or a link to one) cannot exhaust memory at start-up.
inline constexpr std::size_t MaxKeyValueFileBytes = std::size_t{4} << 20;

// The grouped "key = value" text format of the settings file and of every
// language file. A file is read whole at open(); reads and writes work on the
// in-memory entries; a changed file is written whole at close(), replacing
// the old one in one step.
//
// Names and values are kept as UTF-8 and given and returned as UTF-16.
// Group and key names match without regard to the case of ASCII letters.
class KeyValueFile {
public:
    KeyValueFile() = default;
    ~KeyValueFile();
    KeyValueFile(const KeyValueFile&) = delete;
    KeyValueFile& operator=(const KeyValueFile&) = delete;

    bool open(const std::filesystem::path& path);
    // Parses bytes already in memory as if they had been read from a file.
    bool openBytes(std::string_view content);
    bool create(const std::filesystem::path& path);
    void close();

    bool selectGroup(std::u16string_view name);
    std::u16string readText(std::u16string_view key, std::u16string_view defaultText);
    std::int64_t readInteger(std::u16string_view key, std::int64_t defaultValue);

    bool examineGroups();
    bool nextGroup();
    bool examineKeys();
    bool nextKey();
    std::u16string keyName() const;
    std::u16string keyValue() const;

    bool writeComment(std::u16string_view text);
    void writeText(std::u16string_view key, std::u16string_view value);
    void writeInteger(std::u16string_view key, std::int64_t value);

    // The bytes close() writes for the current entries.
    std::string serialise() const;

private:
    enum class Kind { Group, Comment, Key };
    struct Entry {
        Kind kind;
        std::string name;  // group name, comment text or key name
        std::string value; // key value
    };
    static constexpr std::ptrdiff_t None = -1;

    void reset();
    void parse(std::string_view utf8);
    std::ptrdiff_t findGroup(std::string_view name) const;
    std::ptrdiff_t findKey(std::string_view name) const;
    std::ptrdiff_t sectionEnd(std::ptrdiff_t group) const;
    void materialisePendingGroup();

    std::filesystem::path path_; // where close() writes; empty for openBytes()
    bool held_ = false;
    bool changed_ = false;
    std::vector<Entry> entries_;
    std::ptrdiff_t currentGroup_ = None;
    std::ptrdiff_t currentPosition_ = None;
    std::optional<std::string> pendingGroup_;
};

// The integer reading rule of stored values: optional blanks, sign and
// decimal digits; no digits read as 0.
std::int64_t parseStoredInteger(std::string_view text);

} // namespace settings
