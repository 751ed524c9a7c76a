#pragma once

#include <QByteArray>
#include <QString>

#include <QSaveFile>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace settings {

// The grouped "key = value" text format of the settings file and of every
// language file. A file is read whole at open(); reads and writes work on the
// in-memory entries; a created file is written whole at close().
//
// Names and values are kept as UTF-8 and given and returned as UTF-16.
// Group and key names match without regard to the case of ASCII letters.
class KeyValueFile {
public:
    KeyValueFile() = default;
    ~KeyValueFile();
    KeyValueFile(const KeyValueFile&) = delete;
    KeyValueFile& operator=(const KeyValueFile&) = delete;

    bool open(const QString& path);
    // Parses bytes already in memory as if they had been read from a file.
    bool openBytes(const QByteArray& content);
    bool create(const QString& path);
    void close();

    bool selectGroup(const QString& name);
    QString readText(const QString& key, const QString& defaultText);
    std::int64_t readInteger(const QString& key, std::int64_t defaultValue);

    bool examineGroups();
    bool nextGroup();
    bool examineKeys();
    bool nextKey();
    QString keyName() const;
    QString keyValue() const;

    bool writeComment(const QString& text);
    void writeText(const QString& key, const QString& value);
    void writeInteger(const QString& key, std::int64_t value);

    // The bytes close() writes for the current entries.
    QByteArray serialise() const;

private:
    enum class Kind { Group, Comment, Key };
    struct Entry {
        Kind kind;
        QByteArray name;  // group name, comment text or key name
        QByteArray value; // key value
    };
    static constexpr std::ptrdiff_t None = -1;

    void reset();
    void parse(const QByteArray& utf8);
    std::ptrdiff_t findGroup(const QByteArray& name) const;
    std::ptrdiff_t findKey(const QByteArray& name) const;
    std::ptrdiff_t sectionEnd(std::ptrdiff_t group) const;
    void materialisePendingGroup();

    QString path_;
    bool held_ = false;
    bool changed_ = false;
    std::unique_ptr<QSaveFile> output_; // set while a created file is held
    std::vector<Entry> entries_;
    std::ptrdiff_t currentGroup_ = None;
    std::ptrdiff_t currentPosition_ = None;
    std::optional<QByteArray> pendingGroup_;
};

// The integer reading rule of stored values: optional blanks, sign and
// decimal digits; no digits read as 0.
std::int64_t parseStoredInteger(const QByteArray& text);

} // namespace settings
