// Entry names of the language archive are read as UTF-8, never in the
// system's code page: on Windows a name outside that page (Greek, Japanese,
// beyond the BMP, under Windows-1252) would otherwise come back as question
// marks.
#include "i18n/LanguageSource.h"
#include "tests/TestFiles.h"
#include "tests/TextOutput.h"

#include <archive.h>
#include <archive_entry.h>
#include <doctest/doctest.h>

#include <clocale>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The Linux program runs with a UTF-8 character type, which its front end
// sets; so do its tests. Windows takes no notice of it.
const bool Utf8CharacterType = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;

[[maybe_unused]] int openForWriting(struct archive* writer, const char* path) {
    return archive_write_open_filename(writer, path);
}
[[maybe_unused]] int openForWriting(struct archive* writer, const wchar_t* path) {
    return archive_write_open_filename_w(writer, path);
}

// libarchive 3.6.2 on Windows loses a name given only as UTF-8 when the
// code page cannot hold it (and its ZIP writer then crashes): there the name
// goes in as wide characters.
void setName(struct archive_entry* entry, const std::string& utf8) {
#ifdef _WIN32
    const std::u16string text = platform::utf16FromUtf8(utf8);
    archive_entry_copy_pathname_w(entry, std::wstring(text.begin(), text.end()).c_str());
#else
    archive_entry_set_pathname_utf8(entry, utf8.c_str());
#endif
}

// A ZIP archive of small files with these UTF-8 names.
bool writeArchive(const fs::path& path, const std::vector<std::string>& names) {
    struct archive* writer = archive_write_new();
    // Names written as UTF-8 (and flagged so) whatever the code page.
    bool ok = archive_write_set_format_zip(writer) == ARCHIVE_OK &&
              archive_write_set_options(writer, "hdrcharset=UTF-8") == ARCHIVE_OK &&
              openForWriting(writer, path.c_str()) == ARCHIVE_OK;
    for (const std::string& name : names) {
        struct archive_entry* entry = archive_entry_new();
        setName(entry, name);
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, 1);
        ok = ok && archive_write_header(writer, entry) == ARCHIVE_OK &&
             archive_write_data(writer, "x", 1) == 1;
        archive_entry_free(entry);
    }
    ok = archive_write_close(writer) == ARCHIVE_OK && ok;
    archive_write_free(writer);
    return ok;
}

} // namespace

TEST_CASE("Entry names outside ASCII come back as they were written") {
    const std::vector<std::string> names = {
        "en_GB.language",
        "Fran\xC3\xA7"
        "ais.language",
        "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC.language",
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.language",
        "\xF0\x9F\x98\x80.language",
    };
    testfiles::TemporaryFolder dir;
    REQUIRE(dir.isValid());
    REQUIRE(writeArchive(dir / "Torvane.lang", names));

    i18n::LanguageArchive archive;
    REQUIRE(archive.open(dir / "Torvane.lang"));
    std::vector<std::u16string> read;
    while (archive.nextEntry())
        read.push_back(archive.entryName());
    std::vector<std::u16string> expected;
    for (const std::string& name : names)
        expected.push_back(platform::utf16FromUtf8(name));
    std::string shown;
    for (const std::u16string& name : read)
        shown += "[" + platform::utf8FromUtf16(name) + "]";
    INFO("read: ", shown);
    CHECK(read == expected);
}
