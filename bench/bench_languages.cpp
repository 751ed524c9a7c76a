// Languages at scale: building the catalogue of a ZIP language store with 50
// language files and loading one of them, as start-up does.
#include "i18n/LanguageCatalogue.h"
#include "i18n/LanguageLoader.h"

#include <QFile>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int LanguageCount = 50;

// A language file of realistic size: the English file with its own name.
QByteArray languageFile(const QByteArray& english, int number) {
    QByteArray file = english;
    file.replace("tLangFileNAME = English",
                 "tLangFileNAME = Language " + QByteArray::number(number));
    return file;
}

QString makeStore(const QTemporaryDir& folder) {
    QFile english(QStringLiteral(TORVANE_ENGLISH_LANGUAGE_FILE));
    if (!english.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray englishText = english.readAll();
    const QString path = folder.filePath(QStringLiteral("Torvane.lang"));
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open_filename(writer, QFile::encodeName(path).constData());
    for (int i = 0; i < LanguageCount; ++i) {
        const QByteArray data = languageFile(englishText, i);
        const QByteArray name = "xx_" + QByteArray::number(i) + ".language";
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, data.size());
        archive_write_header(writer, entry);
        archive_write_data(writer, data.constData(), size_t(data.size()));
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    return path;
}

void CatalogueAndLoad(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString store = makeStore(folder);
    for (auto _ : state) {
        i18n::LanguageCatalogue catalogue;
        i18n::StringTable strings;
        QString language = QStringLiteral("xx_25");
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
