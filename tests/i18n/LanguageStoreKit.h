#pragma once

// Small helpers shared by the localisation tests: language files, language
// stores (folders and ZIP archives written here with libarchive's writer) and
// a sandbox that points TMPDIR and HOME at fresh folders.

#include "TextKit.h"
#include "tests/TestFiles.h"

#include "i18n/LanguageCatalogue.h"
#include "i18n/LanguageSource.h"
#include "i18n/StringTable.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace i18ntest {

namespace fs = std::filesystem;

using Texts = std::vector<std::pair<std::string, std::string>>;

// The program runs with a UTF-8 character type, which its front end sets
// before anything else; libarchive reads and writes entry names outside
// ASCII through it. The tests run under the same condition. On Windows
// libarchive takes the names as UTF-16, and the character type plays no part.
#ifdef _WIN32
inline const bool Utf8CharacterType = true;
#else
inline const bool Utf8CharacterType = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
#endif

// A path named by UTF-8 text, whatever the locale.
inline fs::path pathOf(std::string_view utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8Of(const fs::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// A language file as a translator writes it: UTF-8 with a byte-order mark,
// the group LANGUAGE FILE with the display name, then the group "Texts".
inline std::string languageFile(std::string_view displayName, const Texts& texts = {}) {
    std::string out = "\xEF\xBB\xBF\r\n";
    out += "[LANGUAGE FILE]\r\ntLangFileNAME = " + std::string(displayName) + "\r\n";
    out += "[Texts]\r\n";
    for (const auto& [key, value] : texts)
        out += key + " = " + value + "\r\n";
    return out;
}

// A language file of exactly `size` bytes, padded with comment lines.
inline std::string paddedLanguageFile(std::string_view displayName, std::size_t size,
                                      const Texts& texts = {}) {
    std::string out = languageFile(displayName, texts);
    const std::string line = "; " + std::string(76, 'x') + "\r\n";
    while (out.size() + line.size() <= size)
        out += line;
    out.append(size - out.size(), ';');
    return out;
}

using testfiles::readBytes;
using testfiles::TemporaryFolder;
using testfiles::writeBytes;

struct ZipEntry {
    enum class Kind { File, Folder, Link };
    std::string name; // UTF-8
    std::string data; // a file's bytes, or a link's target
    Kind kind = Kind::File;
};

inline ZipEntry fileEntry(std::string name, std::string data) {
    return {std::move(name), std::move(data), ZipEntry::Kind::File};
}

inline ZipEntry folderEntry(std::string name) {
    return {std::move(name), {}, ZipEntry::Kind::Folder};
}

inline ZipEntry linkEntry(std::string name, std::string target) {
    return {std::move(name), std::move(target), ZipEntry::Kind::Link};
}

// The archive's path in the system's own form, as path::c_str() gives it.
inline int openForWriting(struct archive* writer, const char* path) {
    return archive_write_open_filename(writer, path);
}
inline int openForWriting(struct archive* writer, const wchar_t* path) {
    return archive_write_open_filename_w(writer, path);
}

enum class ZipForm { Deflated, Stored, Encrypted };

// Writes `entries` in order as a ZIP archive at `path`.
inline bool writeZip(const fs::path& path, const std::vector<ZipEntry>& entries,
                     ZipForm form = ZipForm::Deflated) {
    struct archive* writer = archive_write_new();
    bool ok = archive_write_set_format_zip(writer) == ARCHIVE_OK;
    if (ok && form == ZipForm::Stored)
        ok = archive_write_set_options(writer, "zip:compression=store") == ARCHIVE_OK;
    if (ok && form == ZipForm::Encrypted)
        ok = archive_write_set_options(writer, "zip:encryption=traditional") == ARCHIVE_OK &&
             archive_write_set_passphrase(writer, "secret") == ARCHIVE_OK;
#ifdef _WIN32
    // On Windows libarchive writes names through the system's code page and
    // fails on one the page cannot hold; handed over as UTF-16 and written
    // as UTF-8, every name passes whole.
    ok = ok && archive_write_set_options(writer, "zip:hdrcharset=UTF-8") == ARCHIVE_OK;
#endif
    ok = ok && openForWriting(writer, path.c_str()) == ARCHIVE_OK;
    for (const ZipEntry& item : entries) {
        if (!ok)
            break;
        struct archive_entry* entry = archive_entry_new();
#ifdef _WIN32
        const std::u16string name = u16(item.name);
        archive_entry_copy_pathname_w(entry, std::wstring(name.begin(), name.end()).c_str());
#else
        archive_entry_set_pathname_utf8(entry, item.name.c_str());
#endif
        switch (item.kind) {
        case ZipEntry::Kind::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_size(entry, static_cast<la_int64_t>(item.data.size()));
            break;
        case ZipEntry::Kind::Folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            archive_entry_set_size(entry, 0);
            break;
        case ZipEntry::Kind::Link:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_perm(entry, 0777);
            archive_entry_set_symlink(entry, item.data.c_str());
            archive_entry_set_size(entry, 0);
            break;
        }
        ok = archive_write_header(writer, entry) == ARCHIVE_OK;
        if (ok && item.kind == ZipEntry::Kind::File && !item.data.empty())
            ok = archive_write_data(writer, item.data.data(), item.data.size()) ==
                 static_cast<la_ssize_t>(item.data.size());
        archive_entry_free(entry);
    }
    ok = archive_write_close(writer) == ARCHIVE_OK && ok;
    archive_write_free(writer);
    return ok;
}

// Lays `entries` out at `storePath` as a folder store (in order, folders
// created as needed) or as an archive store.
inline bool writeStore(const fs::path& storePath, const std::vector<ZipEntry>& entries,
                       bool asFolder) {
    if (!asFolder)
        return writeZip(storePath, entries);
    std::error_code error;
    fs::create_directories(storePath, error);
    if (error)
        return false;
    for (const ZipEntry& item : entries) {
        const fs::path path = storePath / pathOf(item.name);
        if (item.kind == ZipEntry::Kind::Folder) {
            fs::create_directories(path, error);
        } else {
            fs::create_directories(path.parent_path(), error);
            if (!error && item.kind == ZipEntry::Kind::File && !writeBytes(path, item.data))
                return false;
            if (!error && item.kind == ZipEntry::Kind::Link)
                fs::create_symlink(pathOf(item.data), path, error);
        }
        if (error)
            return false;
    }
    return true;
}

// The catalogue in walking order, one "display name=code" per entry.
inline std::vector<std::string> menuOf(const i18n::LanguageCatalogue& catalogue) {
    std::vector<std::string> menu;
    catalogue.walk([&](const std::u16string& name, const i18n::LanguageEntry& entry) {
        menu.push_back(name == entry.displayName
                           ? u8(name) + '=' + u8(entry.code)
                           : "<key " + u8(name) + " != name " + u8(entry.displayName) + ">");
    });
    return menu;
}

// Every entry of a string table as "key=text", in walking order.
inline std::vector<std::string> snapshotOf(const i18n::StringTable& strings) {
    std::vector<std::string> entries;
    strings.walk([&](const std::u16string& key, const std::u16string& text) {
        entries.push_back(u8(key) + '=' + u8(text));
    });
    return entries;
}

// The text of `key`, "<absent>" when the table lacks it; looks without adding.
inline std::string textOf(const i18n::StringTable& strings, std::string_view key) {
    const std::u16string* text = strings.find(u16(key));
    return text ? u8(*text) : "<absent>";
}

// Everything below `path` (links not followed), as sorted paths relative to it.
inline std::vector<std::string> contentsOf(const fs::path& path) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::recursive_directory_iterator item(path, error), end; !error && item != end;
         item.increment(error))
        names.push_back(utf8Of(item->path().lexically_relative(path)));
    std::sort(names.begin(), names.end());
    return names;
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
#ifdef _WIN32
    // Windows keeps the environment as UTF-16; paths go in unchanged.
    ScopedVariable(const char* name, const fs::path& value)
        : name_(name, name + std::char_traits<char>::length(name)) {
        if (const wchar_t* old = ::_wgetenv(name_.c_str()))
            old_ = fs::path(old);
        set(value);
    }
    ~ScopedVariable() {
        ::_wputenv_s(name_.c_str(), old_ ? old_->c_str() : L"");
    }
    void set(const fs::path& value) {
        ::_wputenv_s(name_.c_str(), value.c_str());
    }
#else
    ScopedVariable(const char* name, const fs::path& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        set(value);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    void set(const fs::path& value) {
        ::setenv(name_.c_str(), value.c_str(), 1);
    }
#endif
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    fs::path::string_type name_;
    std::optional<fs::path> old_;
};

// The variable that names the temporary folder.
#ifdef _WIN32
inline constexpr const char* TemporaryFolderVariable = "TMP";
#else
inline constexpr const char* TemporaryFolderVariable = "TMPDIR";
#endif

// A fresh folder with three sub-folders: "tmp", which TMPDIR (on Windows TMP)
// names while the sandbox lives, "store" for the language store and "outside", which stands
// for the rest of the file system and is HOME meanwhile.
class Sandbox {
public:
    Sandbox()
        : made_(root_.isValid() && fs::create_directory(root_ / "tmp") &&
                fs::create_directory(root_ / "store") && fs::create_directory(root_ / "outside")),
          tempDir_(TemporaryFolderVariable, tempPath()),
          // The user's home folder is part of what must stay untouched.
          home_("HOME", outsidePath()) {}

    bool isValid() const {
        // Both with a separator at the end: Windows names the temporary
        // folder with one.
        return made_ && Utf8CharacterType && fs::temp_directory_path() / "" == tempPath() / "";
    }
    fs::path rootPath() const { return root_.path(); }
    fs::path tempPath() const { return root_ / "tmp"; }
    fs::path storeFolder() const { return root_ / "store"; }
    fs::path outsidePath() const { return root_ / "outside"; }
    fs::path storePath() const { return storeFolder() / i18n::LanguageStoreName; }

    // Points TMPDIR elsewhere until the sandbox goes.
    void setTempPath(const fs::path& path) { tempDir_.set(path); }

    // What lies in the sandbox besides the store itself: empty when nothing
    // was left in the temporary folder or written anywhere else.
    std::vector<std::string> strayFiles() const {
        const std::string store = std::string("store/") + i18n::LanguageStoreName;
        std::vector<std::string> stray = contentsOf(rootPath());
        std::erase_if(stray, [&](const std::string& name) {
            return name.starts_with(store + '/') || name == "tmp" || name == "store" ||
                   name == "outside" || name == store;
        });
        return stray;
    }

private:
    TemporaryFolder root_;
    bool made_;
    ScopedVariable tempDir_;
    ScopedVariable home_;
};

} // namespace i18ntest
