#include "settings/KeyValueFile.h"

#include <QFile>
#include <QFileInfo>

namespace settings {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names match when equal after folding A-Z to a-z; every other byte,
// including those of non-ASCII letters, must be the same.
bool namesMatch(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

QByteArray trimBlanks(const QByteArray& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QByteArray toUtf8(const QString& text) {
    return text.toUtf8();
}

QString fromUtf8(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

} // namespace

std::int64_t parseStoredInteger(const QByteArray& text) {
    qsizetype i = 0;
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
    output_.reset();
    path_.clear();
    held_ = false;
    changed_ = false;
    entries_.clear();
    currentGroup_ = None;
    currentPosition_ = None;
    pendingGroup_.reset();
}

bool KeyValueFile::open(const QString& path) {
    close();
    // Only a regular file (or a link to one) is read: a folder has no
    // content, and a pipe or device could block start-up for ever.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    openBytes(content);
    path_ = path;
    return true;
}

bool KeyValueFile::openBytes(const QByteArray& content) {
    close();
    held_ = true;
    if (content.startsWith("\xEF\xBB\xBF"))
        parse(content.mid(3));
    else
        parse(QString::fromLatin1(content).toUtf8());
    return true;
}

bool KeyValueFile::create(const QString& path) {
    close();
    // The new content goes to a temporary file beside the old one and replaces
    // it whole at close(), so the old file survives a crash or a full disk.
    auto output = std::make_unique<QSaveFile>(path);
    if (!output->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    output_ = std::move(output);
    path_ = path;
    held_ = true;
    changed_ = true;
    return true;
}

void KeyValueFile::close() {
    if (!held_)
        return;
    if (changed_) {
        if (!output_) {
            output_ = std::make_unique<QSaveFile>(path_);
            if (!output_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                output_.reset();
        }
        // Unbuffered, so that a short write (full disk, size limit) shows in
        // the count here: QSaveFile::commit() does not notice a failure of the
        // flush it does itself and would put a cut-off file in place.
        const QByteArray content = serialise();
        if (output_ && output_->write(content) == content.size())
            output_->commit(); // a failed write or commit leaves the old file
    }
    reset();
}

void KeyValueFile::parse(const QByteArray& utf8) {
    qsizetype start = 0;
    const qsizetype size = utf8.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && utf8[end] != '\r' && utf8[end] != '\n' && utf8[end] != '\0')
            ++end;
        qsizetype i = start;
        while (i < end && isBlank(utf8[i]))
            ++i;
        if (i < end) {
            const char first = utf8[i];
            if (first == ';') {
                ++i;
                if (i < end && utf8[i] == ' ')
                    ++i;
                entries_.push_back({Kind::Comment, utf8.mid(i, end - i), {}});
            } else if (first == '[') {
                ++i;
                qsizetype close = i;
                while (close < end && utf8[close] != ']')
                    ++close;
                entries_.push_back({Kind::Group, utf8.mid(i, close - i), {}});
            } else {
                qsizetype equals = i;
                while (equals < end && utf8[equals] != '=')
                    ++equals;
                qsizetype nameEnd = equals;
                while (nameEnd > i && isBlank(utf8[nameEnd - 1]))
                    --nameEnd;
                qsizetype valueStart = equals < end ? equals + 1 : end;
                while (valueStart < end && isBlank(utf8[valueStart]))
                    ++valueStart;
                entries_.push_back(
                    {Kind::Key, utf8.mid(i, nameEnd - i), utf8.mid(valueStart, end - valueStart)});
            }
        }
        start = end + 1;
    }
}

std::ptrdiff_t KeyValueFile::findGroup(const QByteArray& name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].kind == Kind::Group && namesMatch(entries_[i].name, name))
            return static_cast<std::ptrdiff_t>(i);
    }
    return None;
}

std::ptrdiff_t KeyValueFile::findKey(const QByteArray& name) const {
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

bool KeyValueFile::selectGroup(const QString& name) {
    if (!held_)
        return false;
    if (name.isEmpty()) {
        currentGroup_ = None;
        currentPosition_ = None;
        pendingGroup_.reset();
        return true;
    }
    const QByteArray utf8 = toUtf8(name);
    const std::ptrdiff_t group = findGroup(utf8);
    if (group == None) {
        pendingGroup_ = utf8;
        return false;
    }
    currentGroup_ = group;
    currentPosition_ = group;
    pendingGroup_.reset();
    return true;
}

QString KeyValueFile::readText(const QString& key, const QString& defaultText) {
    if (!held_ || pendingGroup_)
        return defaultText;
    const std::ptrdiff_t found = findKey(toUtf8(key));
    if (found == None)
        return defaultText;
    return fromUtf8(trimBlanks(entries_[static_cast<std::size_t>(found)].value));
}

std::int64_t KeyValueFile::readInteger(const QString& key, std::int64_t defaultValue) {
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

QString KeyValueFile::keyName() const {
    if (!held_ || currentPosition_ == None)
        return QString();
    const Entry& entry = entries_[static_cast<std::size_t>(currentPosition_)];
    return entry.kind == Kind::Key ? fromUtf8(entry.name) : QString();
}

QString KeyValueFile::keyValue() const {
    if (!held_ || currentPosition_ == None)
        return QString();
    const Entry& entry = entries_[static_cast<std::size_t>(currentPosition_)];
    return entry.kind == Kind::Key ? fromUtf8(trimBlanks(entry.value)) : QString();
}

void KeyValueFile::materialisePendingGroup() {
    if (!pendingGroup_)
        return;
    entries_.push_back({Kind::Group, *pendingGroup_, {}});
    currentGroup_ = static_cast<std::ptrdiff_t>(entries_.size() - 1);
    currentPosition_ = currentGroup_;
    pendingGroup_.reset();
}

bool KeyValueFile::writeComment(const QString& text) {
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

void KeyValueFile::writeText(const QString& key, const QString& value) {
    if (!held_)
        return;
    materialisePendingGroup();
    const QByteArray name = toUtf8(key);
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

void KeyValueFile::writeInteger(const QString& key, std::int64_t value) {
    writeText(key, QString::number(value));
}

QByteArray KeyValueFile::serialise() const {
    QByteArray out("\xEF\xBB\xBF\r\n");
    for (const Entry& entry : entries_) {
        switch (entry.kind) {
        case Kind::Group:
            out += '[' + entry.name + ']';
            break;
        case Kind::Comment:
            out += "; " + entry.name;
            break;
        case Kind::Key:
            out += entry.name + " = " + entry.value;
            break;
        }
        out += "\r\n";
    }
    return out;
}

} // namespace settings
