#pragma once

// Small helpers shared by the localisation tests: language files, language
// stores (folders and ZIP archives written here with libarchive's writer) and
// a sandbox that points TMPDIR at a fresh folder.

#include "i18n/LanguageCatalogue.h"
#include "i18n/LanguageSource.h"
#include "i18n/StringTable.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <utility>

namespace i18ntest {

using Texts = QList<std::pair<QString, QString>>;

// A language file as a translator writes it: UTF-8 with a byte-order mark,
// the group LANGUAGE FILE with the display name (left out when
// `displayName` is null), then the group "Texts".
inline QByteArray languageFile(const QString& displayName, const Texts& texts = {}) {
    QByteArray out("\xEF\xBB\xBF\r\n");
    if (!displayName.isNull())
        out += "[LANGUAGE FILE]\r\ntLangFileNAME = " + displayName.toUtf8() + "\r\n";
    out += "[Texts]\r\n";
    for (const auto& [key, value] : texts)
        out += key.toUtf8() + " = " + value.toUtf8() + "\r\n";
    return out;
}

// A language file of exactly `size` bytes, padded with comment lines.
inline QByteArray paddedLanguageFile(const QString& displayName, qsizetype size,
                                     const Texts& texts = {}) {
    QByteArray out = languageFile(displayName, texts);
    const QByteArray line = "; " + QByteArray(76, 'x') + "\r\n";
    while (out.size() + line.size() <= size)
        out += line;
    out += QByteArray(size - out.size(), ';');
    return out;
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ZipEntry {
    enum class Kind { File, Folder, Link };
    QString name;
    QByteArray data; // a file's bytes, or a link's target
    Kind kind = Kind::File;
};

inline ZipEntry fileEntry(const QString& name, const QByteArray& data) {
    return {name, data, ZipEntry::Kind::File};
}

enum class ZipForm { Deflated, Stored, Encrypted };

// Writes `entries` in order as a ZIP archive at `path`.
inline bool writeZip(const QString& path, const QList<ZipEntry>& entries,
                     ZipForm form = ZipForm::Deflated) {
    struct archive* writer = archive_write_new();
    bool ok = archive_write_set_format_zip(writer) == ARCHIVE_OK;
    if (ok && form == ZipForm::Stored)
        ok = archive_write_set_options(writer, "zip:compression=store") == ARCHIVE_OK;
    if (ok && form == ZipForm::Encrypted)
        ok = archive_write_set_options(writer, "zip:encryption=traditional") == ARCHIVE_OK &&
             archive_write_set_passphrase(writer, "secret") == ARCHIVE_OK;
    ok = ok &&
         archive_write_open_filename(writer, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const ZipEntry& item : entries) {
        if (!ok)
            break;
        struct archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, item.name.toUtf8().constData());
        switch (item.kind) {
        case ZipEntry::Kind::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_size(entry, item.data.size());
            break;
        case ZipEntry::Kind::Folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            archive_entry_set_size(entry, 0);
            break;
        case ZipEntry::Kind::Link:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_perm(entry, 0777);
            archive_entry_set_symlink(entry, item.data.constData());
            archive_entry_set_size(entry, 0);
            break;
        }
        ok = archive_write_header(writer, entry) == ARCHIVE_OK;
        if (ok && item.kind == ZipEntry::Kind::File && !item.data.isEmpty())
            ok = archive_write_data(writer, item.data.constData(),
                                    static_cast<size_t>(item.data.size())) == item.data.size();
        archive_entry_free(entry);
    }
    ok = archive_write_close(writer) == ARCHIVE_OK && ok;
    archive_write_free(writer);
    return ok;
}

// Lays `entries` out at `storePath` as a folder store (in order, folders
// created as needed) or as an archive store.
inline bool writeStore(const QString& storePath, const QList<ZipEntry>& entries, bool asFolder) {
    if (!asFolder)
        return writeZip(storePath, entries);
    const QDir store(storePath);
    if (!QDir().mkpath(storePath))
        return false;
    for (const ZipEntry& item : entries) {
        const QString path = store.filePath(item.name);
        const bool ok = item.kind == ZipEntry::Kind::Folder
                            ? store.mkpath(item.name)
                            : QDir().mkpath(QFileInfo(path).path()) &&
                                  (item.kind == ZipEntry::Kind::File
                                       ? writeFile(path, item.data)
                                       : QFile::link(QString::fromUtf8(item.data), path));
        if (!ok)
            return false;
    }
    return true;
}

// The catalogue in walking order, one "display name=code" per entry.
inline QStringList menuOf(const i18n::LanguageCatalogue& catalogue) {
    QStringList menu;
    catalogue.walk([&](const QString& name, const i18n::LanguageEntry& entry) {
        menu << (name == entry.displayName
                     ? name + QLatin1Char('=') + entry.code
                     : QStringLiteral("<key %1 != name %2>").arg(name, entry.displayName));
    });
    return menu;
}

// Every entry of a string table as "key=text", in walking order.
inline QStringList snapshotOf(const i18n::StringTable& strings) {
    QStringList entries;
    strings.walk(
        [&](const QString& key, const QString& text) { entries << key + QLatin1Char('=') + text; });
    return entries;
}

// Everything below `path`, as paths relative to it.
inline QStringList contentsOf(const QString& path) {
    QStringList names;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(path).relativeFilePath(it.next());
    names.sort();
    return names;
}

// A fresh folder with three sub-folders: "tmp", which TMPDIR names while the
// sandbox lives, "store" for the language store and "outside", which stands
// for the rest of the file system and is HOME meanwhile.
class Sandbox {
public:
    Sandbox()
        : hadTempDir_(qEnvironmentVariableIsSet("TMPDIR")), oldTempDir_(qgetenv("TMPDIR")),
          oldHome_(qgetenv("HOME")) {
        const QDir root(root_.path());
        valid_ = root_.isValid() && root.mkdir(QStringLiteral("tmp")) &&
                 root.mkdir(QStringLiteral("store")) && root.mkdir(QStringLiteral("outside"));
        qputenv("TMPDIR", QFile::encodeName(tempPath()));
        // The user's home folder is part of what must stay untouched.
        qputenv("HOME", QFile::encodeName(outsidePath()));
        valid_ = valid_ && QDir::tempPath() == tempPath();
    }
    ~Sandbox() {
        if (hadTempDir_)
            qputenv("TMPDIR", oldTempDir_);
        else
            qunsetenv("TMPDIR");
        qputenv("HOME", oldHome_);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    bool isValid() const { return valid_; }
    QString rootPath() const { return root_.path(); }
    QString tempPath() const { return root_.filePath(QStringLiteral("tmp")); }
    QString storeFolder() const { return root_.filePath(QStringLiteral("store")); }
    QString outsidePath() const { return root_.filePath(QStringLiteral("outside")); }
    QString storePath() const {
        return storeFolder() + QLatin1Char('/') + QLatin1String(i18n::LanguageStoreName);
    }

    // What lies in the sandbox besides the store itself: empty when nothing
    // was left in the temporary folder or written anywhere else.
    QStringList strayFiles() const {
        const QString store = QStringLiteral("store/") + QLatin1String(i18n::LanguageStoreName);
        QStringList stray = contentsOf(rootPath());
        stray.removeIf(
            [&](const QString& name) { return name.startsWith(store + QLatin1Char('/')); });
        for (const QString& expected :
             {QStringLiteral("tmp"), QStringLiteral("store"), QStringLiteral("outside"), store})
            stray.removeOne(expected);
        return stray;
    }

private:
    QTemporaryDir root_;
    bool hadTempDir_;
    QByteArray oldTempDir_;
    QByteArray oldHome_;
    bool valid_ = false;
};

} // namespace i18ntest
