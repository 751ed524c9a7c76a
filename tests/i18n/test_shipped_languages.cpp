// The language files and help files that ship with Torvane are complete.
#include "i18n/LanguageLoader.h"
#include "i18n/StringTable.h"
#include "settings/KeyValueFile.h"
#include "tests/LanguageKeys.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

#include <span>

namespace {

const QString Resources = QStringLiteral(TORVANE_RESOURCES);

} // namespace

class TestShippedLanguages : public QObject {
    Q_OBJECT

private slots:
    void everyFileIsComplete() {
        const QString folder = Resources + QStringLiteral("/languages");
        const QStringList files =
            QDir(folder).entryList({QStringLiteral("*.language")}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 10);
        QSet<QString> displayNames;
        for (const QString& name : files) {
            const QString code = name.chopped(int(qstrlen(".language")));
            QFile raw(folder + QLatin1Char('/') + name);
            QVERIFY(raw.open(QIODevice::ReadOnly));
            QVERIFY2(raw.read(3) == "\xEF\xBB\xBF", qPrintable(name + " has no byte-order mark"));

            i18n::StringTable strings;
            QVERIFY(i18n::LoadLanguage(folder, code, strings));
            for (const auto& keys : {std::span<const char* const>(languagekeys::MetadataKeys),
                                     std::span<const char* const>(languagekeys::InterfaceKeys)}) {
                for (const char* key : keys) {
                    QVERIFY2(!i18n::LookupText(strings, QLatin1String(key)).isEmpty(),
                             qPrintable(name + " lacks " + QLatin1String(key)));
                }
            }
            // ... and nothing misspelt besides.
            QCOMPARE(strings.size(), std::size(languagekeys::MetadataKeys) +
                                         std::size(languagekeys::InterfaceKeys));

            QCOMPARE(i18n::LookupText(strings, QStringLiteral("tLangFileLANGID")), code);
            const QString displayName = i18n::LookupText(strings, QStringLiteral("tLangFileNAME"));
            QVERIFY2(!displayNames.contains(displayName), qPrintable(displayName));
            displayNames.insert(displayName);
            // The display name is what the Languages menu finds the file by.
            settings::KeyValueFile file;
            QVERIFY(file.open(folder + QLatin1Char('/') + name));
            QVERIFY(file.selectGroup(QStringLiteral("LANGUAGE FILE")));
            QCOMPARE(file.readText(QStringLiteral("tLangFileNAME"), QString()), displayName);

            QVERIFY2(QFile::exists(Resources + QStringLiteral("/help/Torvane_") + code +
                                   QStringLiteral(".help")),
                     qPrintable("no help file for " + code));
        }
    }
};

QTEST_GUILESS_MAIN(TestShippedLanguages)
#include "test_shipped_languages.moc"
