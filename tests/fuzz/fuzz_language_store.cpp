// Fuzzes the language store with arbitrary archive bytes: catalogue building
// and loading every catalogued language, as start-up and the Languages menu
// do. Nothing may be left in the temporary folder.
#include "i18n/LanguageCatalogue.h"
#include "i18n/LanguageLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir work;
    static const bool isolated = [] {
        // Copies out of the archive go below TMPDIR; watch a folder of our own.
        const QString temp = work.filePath(QStringLiteral("tmp"));
        QDir().mkpath(temp);
        qputenv("TMPDIR", QFile::encodeName(temp));
        return true;
    }();
    (void)isolated;

    const QString store = work.filePath(QStringLiteral("Torvane.lang"));
    {
        QFile file(store);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    i18n::LanguageCatalogue catalogue;
    QString language = QStringLiteral("en_GB");
    i18n::BuildLanguageCatalogue(store, catalogue, language);
    i18n::StringTable strings;
    catalogue.walk([&](const QString&, const i18n::LanguageEntry& entry) {
        i18n::LoadLanguage(store, entry.code, strings);
    });
    i18n::LoadLanguage(store, language, strings);

    const QDir temp(work.filePath(QStringLiteral("tmp")));
    if (!temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
             .isEmpty())
        __builtin_trap(); // something of ours was left behind
    return 0;
}
