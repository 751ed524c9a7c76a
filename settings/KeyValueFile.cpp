#include "settings/KeyValueFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/TextEncoding.h"

namespace settings {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names match when equal after folding A-Z to a-z; every other byte,
// including those of non-ASCII letters, must be the same.
bool namesMatch(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

std::string_view trimBlanks(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string toUtf8(std::u16string_view text) {
    return platform::utf8FromUtf16(text);
}

// A U+FEFF at the start of a name or value is part of it: only the file's
// own byte-order mark was taken off, at open().
std::u16string fromUtf8(std::string_view bytes) {
    return platform::utf16FromUtf8(bytes);
}

} // namespace

std::int64_t parseStoredInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (isBlank(text[i]) || text[i] == '\r' || text[i] == '\n' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps instead of overflowing on absurdly long numbers.
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    return static_cast<std::int64_t>(negative ? 0 - value : value);
}

KeyValueFile::~KeyValueFile() {
    close();
}

void KeyValueFile::reset() {
    path_.clear();
    held_ = false;
    changed_ = false;
    entries_.clear();
    currentGroup_ = None;
    currentPosition_ = None;
    pendingGroup_.reset();
}

bool KeyValueFile::open(const std::filesystem::path& path) {
    close();
    // Only a regular file (or a link to one) of a sensible size is read: a
    // folder has no content, a pipe or device could block start-up for ever,
    // and a huge file could exhaust memory.
    const auto content = platform::readRegularFile(path, MaxKeyValueFileBytes);
    if (!content)
        return false;
    openBytes(*content);
    path_ = path;
    return true;
}

bool KeyValueFile::openBytes(std::string_view content) {
    close();
    held_ = true;
    if (content.starts_with(ByteOrderMark))
        parse(content.substr(ByteOrderMark.size()));
    else
        parse(platform::utf8FromUtf16(platform::utf16FromLatin1(content)));
    return true;
}

bool KeyValueFile::create(const std::filesystem::path& path) {
    close();
    // The new content replaces the old file whole at close(), so the old file
    // survives a crash or a full disk; here it is only checked that the
    // replacement can be tried at all.
    if (!platform::canReplaceFile(path))
        return false;
    path_ = path;
    held_ = true;
    changed_ = true;
    return true;
}

void KeyValueFile::close() {
    if (!held_)
        return;
    // A failed write leaves the old file as it was; the caller learns nothing.
    if (changed_ && !path_.empty())
        platform::replaceFileAtomically(path_, serialise());
    reset();
}

void KeyValueFile::parse(std::string_view utf8) {
    std::size_t start = 0;
    const std::size_t size = utf8.size();
    while (start < size) {
        std::size_t end = start;
        while (end < size && utf8[end] != '\r' && utf8[end] != '\n' && utf8[end] != '\0')
            ++end;
        std::size_t i = start;
        while (i < end && isBlank(utf8[i]))
            ++i;
        if (i < end) {
            const char first = utf8[i];
            if (first == ';') {
                ++i;
                if (i < end && utf8[i] == ' ')
                    ++i;
                entries_.push_back({Kind::Comment, std::string(utf8.substr(i, end - i)), {}});
            } else if (first == '[') {
                ++i;
                std::size_t close = i;
                while (close < end && utf8[close] != ']')
                    ++close;
                entries_.push_back({Kind::Group, std::string(utf8.substr(i, close - i)), {}});
            } else {
                std::size_t equals = i;
                while (equals < end && utf8[equals] != '=')
                    ++equals;
                std::size_t nameEnd = equals;
                while (nameEnd > i && isBlank(utf8[nameEnd - 1]))
                    --nameEnd;
                std::size_t valueStart = equals < end ? equals + 1 : end;
                while (valueStart < end && isBlank(utf8[valueStart]))
                    ++valueStart;
                entries_.push_back({Kind::Key, std::string(utf8.substr(i, nameEnd - i)),
                                    std::string(utf8.substr(valueStart, end - valueStart))});
            }
        }
        start = end + 1;
    }
}

std::ptrdiff_t KeyValueFile::findGroup(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].kind == Kind::Group && namesMatch(entries_[i].name, name))
            return static_cast<std::ptrdiff_t>(i);
    }
    return None;
}

std::ptrdiff_t KeyValueFile::findKey(std::string_view name) const {
    for (std::size_t i = static_cast<std::size_t>(currentGroup_ + 1); i < entries_.size(); ++i) {
        if (entries_[i].kind == Kind::Group)
            break;
        if (entries_[i].kind == Kind::Key && namesMatch(entries_[i].name, name))
            return static_cast<std::ptrdiff_t>(i);
    }
    return None;
}

// Index just past the last entry of the section that starts after `group`
// (None: the part before the first group header).
std::ptrdiff_t KeyValueFile::sectionEnd(std::ptrdiff_t group) const {
    std::size_t i = static_cast<std::size_t>(group + 1);
    while (i < entries_.size() && entries_[i].kind != Kind::Group)
        ++i;
    return static_cast<std::ptrdiff_t>(i);
}

bool KeyValueFile::selectGroup(std::u16string_view name) {
    if (!held_)
        return false;
    if (name.empty()) {
        currentGroup_ = None;
        currentPosition_ = None;
        pendingGroup_.reset();
        return true;
    }
    std::string utf8 = toUtf8(name);
    const std::ptrdiff_t group = findGroup(utf8);
    if (group == None) {
        pendingGroup_ = std::move(utf8);
        return false;
    }
    currentGroup_ = group;
    currentPosition_ = group;
    pendingGroup_.reset();
    return true;
}

std::u16string KeyValueFile::readText(std::u16string_view key, std::u16string_view defaultText) {
    if (!held_ || pendingGroup_)
        return std::u16string(defaultText);
    const std::ptrdiff_t found = findKey(toUtf8(key));
    if (found == None)
        return std::u16string(defaultText);
    return fromUtf8(trimBlanks(entries_[static_cast<std::size_t>(found)].value));
}

std::int64_t KeyValueFile::readInteger(std::u16string_view key, std::int64_t defaultValue) {
    if (!held_ || pendingGroup_)
        return defaultValue;
    const std::ptrdiff_t found = findKey(toUtf8(key));
    if (found == None)
        return defaultValue;
    return parseStoredInteger(entries_[static_cast<std::size_t>(found)].value);
}

bool KeyValueFile::examineGroups() {
    if (!held_)
        return false;
    currentGroup_ = None;
    currentPosition_ = None;
    pendingGroup_.reset();
    return true;
}

bool KeyValueFile::nextGroup() {
    if (!held_)
        return false;
    for (std::size_t i = static_cast<std::size_t>(currentGroup_ + 1); i < entries_.size(); ++i) {
        if (entries_[i].kind == Kind::Group) {
            currentGroup_ = static_cast<std::ptrdiff_t>(i);
            currentPosition_ = currentGroup_;
            return true;
        }
    }
    return false;
}

bool KeyValueFile::examineKeys() {
    if (!held_ || pendingGroup_)
        return false;
    currentPosition_ = currentGroup_;
    return true;
}

bool KeyValueFile::nextKey() {
    if (!held_)
        return false;
    for (std::size_t i = static_cast<std::size_t>(currentPosition_ + 1); i < entries_.size(); ++i) {
        if (entries_[i].kind == Kind::Group)
            return false;
        if (entries_[i].kind == Kind::Key) {
            currentPosition_ = static_cast<std::ptrdiff_t>(i);
            return true;
        }
    }
    return false;
}

std::u16string KeyValueFile::keyName() const {
    if (!held_ || currentPosition_ == None)
        return {};
    const Entry& entry = entries_[static_cast<std::size_t>(currentPosition_)];
    return entry.kind == Kind::Key ? fromUtf8(entry.name) : std::u16string();
}

std::u16string KeyValueFile::keyValue() const {
    if (!held_ || currentPosition_ == None)
        return {};
    const Entry& entry = entries_[static_cast<std::size_t>(currentPosition_)];
    return entry.kind == Kind::Key ? fromUtf8(trimBlanks(entry.value)) : std::u16string();
}

void KeyValueFile::materialisePendingGroup() {
    if (!pendingGroup_)
        return;
    entries_.push_back({Kind::Group, *pendingGroup_, {}});
    currentGroup_ = static_cast<std::ptrdiff_t>(entries_.size() - 1);
    currentPosition_ = currentGroup_;
    pendingGroup_.reset();
}

bool KeyValueFile::writeComment(std::u16string_view text) {
    if (!held_)
        return false;
    materialisePendingGroup();
    const std::ptrdiff_t at = currentPosition_ + 1; // None + 1 is the very start
    entries_.insert(entries_.begin() + at, {Kind::Comment, toUtf8(text), {}});
    if (currentGroup_ != None && currentGroup_ >= at)
        ++currentGroup_;
    currentPosition_ = at;
    changed_ = true;
    return true;
}

void KeyValueFile::writeText(std::u16string_view key, std::u16string_view value) {
    if (!held_)
        return;
    materialisePendingGroup();
    const std::string name = toUtf8(key);
    std::ptrdiff_t at = findKey(name);
    if (at != None) {
        Entry& entry = entries_[static_cast<std::size_t>(at)];
        entry.name = name;
        entry.value = toUtf8(value);
    } else {
        at = sectionEnd(currentGroup_);
        entries_.insert(entries_.begin() + at, {Kind::Key, name, toUtf8(value)});
    }
    currentPosition_ = at;
    changed_ = true;
}

void KeyValueFile::writeInteger(std::u16string_view key, std::int64_t value) {
    const std::string digits = std::to_string(value);
    writeText(key, std::u16string(digits.begin(), digits.end()));
}

std::string KeyValueFile::serialise() const {
    std::string out(ByteOrderMark);
    out += "\r\n";
    for (const Entry& entry : entries_) {
        switch (entry.kind) {
        case Kind::Group:
            out += '[';
            out += entry.name;
            out += ']';
            break;
        case Kind::Comment:
            out += "; ";
            out += entry.name;
            break;
        case Kind::Key:
            out += entry.name;
            out += " = ";
            out += entry.value;
            break;
        }
        out += "\r\n";
    }
    return out;
}

} // namespace settings
