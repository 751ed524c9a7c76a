#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct archive;

namespace i18n {

inline constexpr auto LanguageStoreName = "Torvane.lang";
inline constexpr auto LanguageExtension = ".language";

// What stands at the language store's path decides how it is read.
enum class StoreKind {
    Folder,  // one "<code>.language" file per language
    None,    // an empty file: nothing can be loaded
    Archive, // a ZIP archive (also assumed when nothing is there)
};
StoreKind storeKindAt(const QString& sourcePath);

// Walks a ZIP archive of language files and reads single entries into
// memory; nothing of the archive is ever written to disk. Only a regular,
// unencrypted entry whose name is a plain file name is read, and never more
// than a language file can sensibly hold.
class LanguageArchive {
public:
    static constexpr qint64 MaxEntrySize = 4 * 1024 * 1024;

    LanguageArchive();
    ~LanguageArchive();
    LanguageArchive(const LanguageArchive&) = delete;
    LanguageArchive& operator=(const LanguageArchive&) = delete;

    bool open(const QString& path);

    // Moves to the next entry; false at the end of the archive and at the
    // first entry the reader does not report as plain success.
    bool nextEntry();
    QString entryName() const { return entryName_; }
    bool entryIsFolder() const { return entryIsFolder_; }

    // The current entry's data, read to its end. Nothing when the entry may
    // not or cannot be read whole, or holds no data.
    std::optional<QByteArray> readEntry();

private:
    struct archive* reader_ = nullptr;
    QString entryName_;
    bool entryIsFolder_ = false;
    bool entryIsRegular_ = false;
    bool entryIsEncrypted_ = false;
};

// True when `name` is a plain file name: not inside a folder of the archive,
// no path of its own.
bool isPlainEntryName(const QString& name);

} // namespace i18n
