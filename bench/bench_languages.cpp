// Languages at scale: building the catalogue of a ZIP language store with 50
// language files and loading one of them, as start-up does.
#include "i18n/LanguageCatalogue.h"
#include "i18n/LanguageLoader.h"

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t LanguageCount = 50;

// A language file of realistic size: the English file with its own name.
std::string languageFile(const std::string& english, std::size_t number) {
    const std::string name = "tLangFileNAME = English";
    std::string file = english;
    const auto at = file.find(name);
    if (at == file.npos)
        std::abort();
    file.replace(at, name.size(), "tLangFileNAME = Language " + std::to_string(number));
    return file;
}

// A fresh folder of its own, removed when the benchmark ends.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "torvane-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

fs::path makeStore(const WorkFolder& folder) {
    std::ifstream english(TORVANE_ENGLISH_LANGUAGE_FILE, std::ios::binary);
    const std::string englishText(std::istreambuf_iterator<char>(english), {});
    if (englishText.empty())
        std::abort();
    const fs::path path = folder.path() / "Torvane.lang";
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open_filename(writer, path.c_str());
    for (std::size_t i = 0; i < LanguageCount; ++i) {
        const std::string data = languageFile(englishText, i);
        const std::string name = "xx_" + std::to_string(i) + ".language";
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
        archive_write_header(writer, entry);
        archive_write_data(writer, data.data(), data.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    return path;
}

void CatalogueAndLoad(benchmark::State& state) {
    const WorkFolder folder;
    const fs::path store = makeStore(folder);
    for (auto _ : state) {
        i18n::LanguageCatalogue catalogue;
        i18n::StringTable strings;
        std::u16string language = u"xx_25";
        i18n::BuildLanguageCatalogue(store, catalogue, language);
        const bool loaded = i18n::LoadLanguage(store, language, strings);
        if (catalogue.size() != LanguageCount || !loaded)
            state.SkipWithError("the store was not read whole");
        benchmark::DoNotOptimize(strings);
    }
}
BENCHMARK(CatalogueAndLoad)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
