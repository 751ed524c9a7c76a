// Fuzzes the language store with arbitrary archive bytes: catalogue building
// and loading every catalogued language, as start-up and the Languages menu
// do. Nothing may be left in the temporary folder.
#include "i18n/LanguageCatalogue.h"
#include "i18n/LanguageLoader.h"

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

// A private working folder with "tmp" inside, which TMPDIR names: anything
// the store might write to a temporary folder lands there and is seen. The
// character type is UTF-8, as the program's front end sets it.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "torvane-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()) || !std::setlocale(LC_CTYPE, "C.UTF-8"))
            std::abort();
        path_ = pattern;
        fs::create_directory(tempPath());
        ::setenv("TMPDIR", tempPath().c_str(), 1);
    }
    ~WorkFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    fs::path storePath() const { return path_ / "Torvane.lang"; }
    fs::path tempPath() const { return path_ / "tmp"; }

private:
    fs::path path_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const WorkFolder work;
    const fs::path store = work.storePath();
    {
        std::ofstream file(store, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file)
            std::abort();
    }

    i18n::LanguageCatalogue catalogue;
    std::u16string language = u"en_GB";
    i18n::BuildLanguageCatalogue(store, catalogue, language);
    i18n::StringTable strings;
    catalogue.walk([&](const std::u16string&, const i18n::LanguageEntry& entry) {
        i18n::LoadLanguage(store, entry.code, strings);
    });
    i18n::LoadLanguage(store, language, strings);

    if (!fs::is_empty(work.tempPath()))
        __builtin_trap(); // something of ours was left behind
    return 0;
}
