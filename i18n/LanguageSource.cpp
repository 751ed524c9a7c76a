#include "i18n/LanguageSource.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

namespace i18n {

StoreKind storeKindAt(const QString& sourcePath) {
    const QFileInfo info(sourcePath);
    if (info.isDir())
        return StoreKind::Folder;
    if (info.exists() && info.size() == 0)
        return StoreKind::None;
    return StoreKind::Archive;
}

bool isPlainEntryName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String(".."));
}

LanguageArchive::LanguageArchive() = default;

LanguageArchive::~LanguageArchive() {
    if (reader_)
        archive_read_free(reader_);
}

bool LanguageArchive::open(const QString& path) {
    reader_ = archive_read_new();
    if (!reader_)
        return false;
    archive_read_support_format_zip(reader_);
    if (archive_read_open_filename(reader_, QFile::encodeName(path).constData(), 64 * 1024) !=
        ARCHIVE_OK) {
        archive_read_free(reader_);
        reader_ = nullptr;
        return false;
    }
    return true;
}

bool LanguageArchive::nextEntry() {
    if (!reader_)
        return false;
    struct archive_entry* entry = nullptr;
    if (archive_read_next_header(reader_, &entry) != ARCHIVE_OK)
        return false;
    if (const char* utf8 = archive_entry_pathname_utf8(entry))
        entryName_ = QString::fromUtf8(utf8);
    else if (const char* raw = archive_entry_pathname(entry))
        entryName_ = QString::fromLatin1(raw);
    else
        entryName_.clear();
    const auto type = archive_entry_filetype(entry);
    entryIsFolder_ = type == AE_IFDIR;
    entryIsRegular_ = type == AE_IFREG;
    entryIsEncrypted_ = archive_entry_is_encrypted(entry) != 0;
    return true;
}

std::optional<QString> LanguageArchive::copyEntryInto(const QTemporaryDir& folder) {
    if (!reader_ || !folder.isValid() || !entryIsRegular_ || entryIsEncrypted_ ||
        !isPlainEntryName(entryName_))
        return std::nullopt;

    const QString path = folder.filePath(entryName_);
    QFile copy(path);
    // NewOnly refuses anything already standing under the name, links included.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return std::nullopt;

    qint64 total = 0;
    bool complete = false;
    for (;;) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader_, &block, &size, &offset);
        if (status == ARCHIVE_EOF) {
            complete = true;
            break;
        }
        if (status != ARCHIVE_OK)
            break;
        total += static_cast<qint64>(size);
        if (total > MaxEntrySize ||
            copy.write(static_cast<const char*>(block), static_cast<qint64>(size)) !=
                static_cast<qint64>(size))
            break;
    }
    copy.close();
    if (!complete || total == 0 || copy.error() != QFileDevice::NoError) {
        QFile::remove(path);
        return std::nullopt;
    }
    return path;
}

} // namespace i18n
