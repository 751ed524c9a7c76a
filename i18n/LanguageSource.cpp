#include "i18n/LanguageSource.h"

#include <QFile>
#include <QFileInfo>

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

std::optional<QByteArray> LanguageArchive::readEntry() {
    if (!reader_ || !entryIsRegular_ || entryIsEncrypted_ || !isPlainEntryName(entryName_))
        return std::nullopt;
    QByteArray data;
    for (;;) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader_, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK || data.size() + qint64(size) > MaxEntrySize)
            return std::nullopt;
        data.append(static_cast<const char*>(block), qsizetype(size));
    }
    if (data.isEmpty())
        return std::nullopt;
    return data;
}

} // namespace i18n
