#include "LanguageStoreKit.h"

#include "i18n/LanguageCatalogue.h"
#include "i18n/LanguageLoader.h"
#include "i18n/StringTable.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace i18ntest;

Q_DECLARE_METATYPE(QList<i18ntest::ZipEntry>)

namespace {

struct Language {
    const char* name;
    const char* code;
};
constexpr Language Languages[] = {
    {"English", "en_GB"}, {"Polski", "pl_PL"},   {"Deutsch", "de_DE"}, {"Français", "fr_FR"},
    {"Español", "es_ES"}, {"Italiano", "it_IT"}, {"Dansk", "da_DK"},   {"Suomi", "fi_FI"},
};

// The language files of `names`, in that order.
QList<ZipEntry> filesOf(const QStringList& names) {
    QList<ZipEntry> files;
    for (const QString& name : names) {
        for (const Language& language : Languages) {
            if (name == QString::fromUtf8(language.name))
                files << fileEntry(QLatin1String(language.code) + ".language", languageFile(name));
        }
    }
    return files;
}

QStringList names(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items)
        out << QString::fromUtf8(item);
    return out;
}

QByteArray pictureBytes() {
    return QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                               "1f15c4890000000d49444154789c6360000002000001e221bc330000000049"
                               "454e44ae426082");
}

// Tells whether anybody opened the FIFO at `path` for reading while it ran,
// and lets such a reader go on (it reads the end of the file at once).
class FifoWitness {
public:
    explicit FifoWitness(const QString& path)
        : thread_([this, name = QFile::encodeName(path)] {
              while (!done_) {
                  const int end = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (end >= 0) {
                      opened_ = true;
                      ::close(end);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}
    ~FifoWitness() { stop(); }
    FifoWitness(const FifoWitness&) = delete;
    FifoWitness& operator=(const FifoWitness&) = delete;

    bool stop() {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
        return opened_;
    }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> opened_{false};
    std::thread thread_;
};

} // namespace

class TestLanguageCatalogue : public QObject {
    Q_OBJECT

private slots:
    void menuOrder_data();
    void menuOrder();
    void settlesLanguage_data();
    void settlesLanguage();
    void fileWithoutDisplayName_data();
    void fileWithoutDisplayName();
    void otherFilesChangeNothing_data();
    void otherFilesChangeNothing();
    void folderStoreReadsOnlyRegularFiles();
    void emptyStoreGivesEmptyCatalogue_data();
    void emptyStoreGivesEmptyCatalogue();
    void languageCode_data();
    void languageCode();
    void switchLanguage_data();
    void switchLanguage();
};

void TestLanguageCatalogue::menuOrder_data() {
    QTest::addColumn<bool>("asFolder");
    QTest::addColumn<QStringList>("files"); // display names in store order
    QTest::addColumn<QStringList>("menu");

    const QStringList six =
        names({"English", "Polski", "Deutsch", "Français", "Español", "Italiano"});
    const QStringList sixMenu = {"English=en_GB", "Italiano=it_IT", "Español=es_ES",
                                 "Polski=pl_PL",  "Français=fr_FR", "Deutsch=de_DE"};
    QStringList reversed = six;
    std::reverse(reversed.begin(), reversed.end());
    const QStringList shuffled =
        names({"Français", "English", "Deutsch", "Italiano", "Polski", "Español"});

    QTest::newRow("folder") << true << six << sixMenu;
    QTest::newRow("folder, files written in reverse") << true << reversed << sixMenu;
    QTest::newRow("archive") << false << six << sixMenu;
    QTest::newRow("archive reversed") << false << reversed << sixMenu;
    QTest::newRow("archive shuffled") << false << shuffled << sixMenu;
    QTest::newRow("archive, Dansk before Suomi")
        << false << names({"Deutsch", "Dansk", "English", "Suomi"})
        << QStringList{"English=en_GB", "Suomi=fi_FI", "Dansk=da_DK", "Deutsch=de_DE"};
    QTest::newRow("archive, Suomi before Dansk")
        << false << names({"Suomi", "Deutsch", "English", "Dansk"})
        << QStringList{"English=en_GB", "Dansk=da_DK", "Suomi=fi_FI", "Deutsch=de_DE"};
}

void TestLanguageCatalogue::menuOrder() {
    QFETCH(bool, asFolder);
    QFETCH(QStringList, files);
    QFETCH(QStringList, menu);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    QVERIFY(writeStore(sandbox.storePath(), filesOf(files), asFolder));

    i18n::LanguageCatalogue catalogue;
    QString language = QStringLiteral("en_GB");
    i18n::BuildLanguageCatalogue(sandbox.storePath(), catalogue, language);
    QCOMPARE(menuOf(catalogue), menu);
    QCOMPARE(catalogue.size(), std::size_t(menu.size()));
    QCOMPARE(language, QStringLiteral("en_GB"));
    QCOMPARE(sandbox.strayFiles(), QStringList());
}

void TestLanguageCatalogue::settlesLanguage_data() {
    QTest::addColumn<bool>("withEnglish");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("settled");

    QTest::newRow("catalogued code is kept") << true << "de_DE"
                                             << "de_DE";
    QTest::newRow("catalogued English is kept") << true << "en_GB"
                                                << "en_GB";
    QTest::newRow("code that is not catalogued") << true << "it_IT"
                                                 << "en_GB";
    QTest::newRow("code in capitals") << true << "DE_DE"
                                      << "en_GB";
    QTest::newRow("code in small letters") << true << "de_de"
                                           << "en_GB";
    QTest::newRow("display name instead of code") << true << "Deutsch"
                                                  << "en_GB";
    QTest::newRow("file name instead of code") << true << "de_DE.language"
                                               << "en_GB";
    QTest::newRow("code with a blank") << true << "de_DE "
                                       << "en_GB";
    QTest::newRow("empty code") << true << ""
                                << "en_GB";
    QTest::newRow("English not catalogued") << false << "it_IT"
                                            << "en_GB";
}

void TestLanguageCatalogue::settlesLanguage() {
    QFETCH(bool, withEnglish);
    QFETCH(QString, language);
    QFETCH(QString, settled);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QStringList files =
        withEnglish ? names({"Deutsch", "English", "Français"}) : names({"Deutsch", "Français"});
    QVERIFY(writeStore(sandbox.storePath(), filesOf(files), true));

    i18n::LanguageCatalogue catalogue;
    i18n::BuildLanguageCatalogue(sandbox.storePath(), catalogue, language);
    QCOMPARE(language, settled);
    QCOMPARE(catalogue.size(), std::size_t(files.size()));
}

void TestLanguageCatalogue::fileWithoutDisplayName_data() {
    QTest::addColumn<bool>("asFolder");
    QTest::addColumn<QList<ZipEntry>>("files");
    QTest::addColumn<QStringList>("menu");

    const ZipEntry english = fileEntry("en_GB.language", languageFile("English"));
    const ZipEntry noGroup =
        fileEntry("nogroup.language", "[Texts]\r\ntGenOK = OK\r\ntLangFileNAME = Elsewhere\r\n");
    const ZipEntry noKey =
        fileEntry("nokey.language", "[LANGUAGE FILE]\r\ntLangFileVERSION = 1\r\n[Texts]\r\n"
                                    "tLangFileNAME = Elsewhere\r\n");
    const ZipEntry smallLetters =
        fileEntry("sv_SE.language", "[language file]\r\ntlangfilename = Svenska\r\n");
    const ZipEntry emptyFile = fileEntry("empty.language", "");

    QTest::newRow("folder, no group")
        << true << QList<ZipEntry>{english, noGroup} << QStringList{"=nogroup", "English=en_GB"};
    QTest::newRow("folder, group without the name")
        << true << QList<ZipEntry>{noKey, english} << QStringList{"=nokey", "English=en_GB"};
    QTest::newRow("folder, empty file")
        << true << QList<ZipEntry>{english, emptyFile} << QStringList{"=empty", "English=en_GB"};
    QTest::newRow("folder, names in small letters")
        << true << QList<ZipEntry>{smallLetters, english}
        << QStringList{"English=en_GB", "Svenska=sv_SE"};
    // All files without a name share one entry; the one read later sets its code.
    QTest::newRow("archive, no group then no name")
        << false << QList<ZipEntry>{noGroup, english, noKey, smallLetters}
        << QStringList{"=nokey", "English=en_GB", "Svenska=sv_SE"};
    QTest::newRow("archive, no name then no group")
        << false << QList<ZipEntry>{noKey, smallLetters, english, noGroup}
        << QStringList{"=nogroup", "English=en_GB", "Svenska=sv_SE"};
}

void TestLanguageCatalogue::fileWithoutDisplayName() {
    QFETCH(bool, asFolder);
    QFETCH(QList<ZipEntry>, files);
    QFETCH(QStringList, menu);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    QVERIFY(writeStore(sandbox.storePath(), files, asFolder));

    i18n::LanguageCatalogue catalogue;
    QString language = QStringLiteral("en_GB");
    i18n::BuildLanguageCatalogue(sandbox.storePath(), catalogue, language);
    QCOMPARE(menuOf(catalogue), menu);
    QCOMPARE(sandbox.strayFiles(), QStringList());
}

void TestLanguageCatalogue::otherFilesChangeNothing_data() {
    QTest::addColumn<bool>("asFolder");

    QTest::newRow("folder") << true;
    QTest::newRow("archive") << false;
}

void TestLanguageCatalogue::otherFilesChangeNothing() {
    QFETCH(bool, asFolder);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QByteArray italiano = languageFile("Italiano");
    QList<ZipEntry> files = {
        fileEntry("flag.png", pictureBytes()),
        fileEntry("de_DE.language", languageFile("Deutsch", {{"tGenOK", "Gut"}})),
        fileEntry("notes.txt", italiano),
        fileEntry("it_IT.language.bak", italiano),
        fileEntry("it_IT.lang", italiano),
        fileEntry("it_IT.languages", italiano),
        fileEntry("it_IT", italiano),
        fileEntry("it_IT.LANGUAGE", italiano),
        {"pictures", {}, ZipEntry::Kind::Folder},
        fileEntry("pictures/it_IT.language", italiano),
        {"folder.language", {}, ZipEntry::Kind::Folder},
        fileEntry("en_GB.language", languageFile("English", {{"tGenOK", "OK"}})),
        fileEntry("logo.png", pictureBytes()),
    };
    QVERIFY(writeStore(sandbox.storePath(), files, asFolder));

    i18n::LanguageCatalogue catalogue;
    QString language = QStringLiteral("de_DE");
    i18n::BuildLanguageCatalogue(sandbox.storePath(), catalogue, language);
    QCOMPARE(menuOf(catalogue), (QStringList{"English=en_GB", "Deutsch=de_DE"}));
    QCOMPARE(language, QStringLiteral("de_DE"));

    i18n::StringTable strings;
    QVERIFY(i18n::LoadLanguage(sandbox.storePath(), QStringLiteral("de_DE"), strings));
    QCOMPARE(i18n::LookupText(strings, QStringLiteral("tGenOK")), QStringLiteral("Gut"));
    QVERIFY(!i18n::LoadLanguage(sandbox.storePath(), QStringLiteral("it_IT"), strings));
    QCOMPARE(i18n::LookupText(strings, QStringLiteral("tLangFileNAME")), QStringLiteral("Deutsch"));
    QCOMPARE(sandbox.strayFiles(), QStringList());
}

void TestLanguageCatalogue::folderStoreReadsOnlyRegularFiles() {
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QString store = sandbox.storePath();
    const QString linked = sandbox.outsidePath() + "/linked.txt";
    QVERIFY(writeFile(linked, languageFile("Linked", {{"tGenOK", "linked"}})));
    QVERIFY(writeStore(store,
                       {fileEntry("en_GB.language", languageFile("English", {{"tGenOK", "OK"}})),
                        {"li_NK.language", linked.toUtf8(), ZipEntry::Kind::Link},
                        {"null.language", "/dev/null", ZipEntry::Kind::Link}},
                       true));
    QCOMPARE(::mkfifo(QFile::encodeName(store + "/pipe.language").constData(), 0600), 0);

    FifoWitness witness(store + "/pipe.language");
    i18n::LanguageCatalogue catalogue;
    QString language = QStringLiteral("li_NK");
    i18n::BuildLanguageCatalogue(store, catalogue, language);
    i18n::StringTable strings;
    QVERIFY(!i18n::LoadLanguage(store, QStringLiteral("pipe"), strings));
    QVERIFY(!i18n::LoadLanguage(store, QStringLiteral("null"), strings));
    QVERIFY(!witness.stop());

    QCOMPARE(menuOf(catalogue), (QStringList{"Linked=li_NK", "English=en_GB"}));
    QCOMPARE(language, QStringLiteral("li_NK"));
    QCOMPARE(strings.size(), std::size_t(0));
    QVERIFY(i18n::LoadLanguage(store, language, strings));
    QCOMPARE(i18n::LookupText(strings, QStringLiteral("tGenOK")), QStringLiteral("linked"));
}

void TestLanguageCatalogue::emptyStoreGivesEmptyCatalogue_data() {
    QTest::addColumn<QString>("store");

    QTest::newRow("nothing at the store path") << "missing";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("empty folder") << "folder";
    QTest::newRow("folder without language files") << "pictures";
    QTest::newRow("archive without language files") << "archive";
    QTest::newRow("file that is not an archive") << "text";
}

void TestLanguageCatalogue::emptyStoreGivesEmptyCatalogue() {
    QFETCH(QString, store);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QString path = sandbox.storePath();
    const QList<ZipEntry> others = {
        fileEntry("flag.png", pictureBytes()),
        fileEntry("readme.txt", "[LANGUAGE FILE]\ntLangFileNAME = X\n")};
    if (store == "empty")
        QVERIFY(writeFile(path, QByteArray()));
    else if (store == "folder")
        QVERIFY(QDir().mkpath(path));
    else if (store == "pictures" || store == "archive")
        QVERIFY(writeStore(path, others, store == "pictures"));
    else if (store == "text")
        QVERIFY(writeFile(path, languageFile("English")));

    i18n::LanguageCatalogue catalogue;
    QString language = QStringLiteral("de_DE");
    i18n::BuildLanguageCatalogue(path, catalogue, language);
    QCOMPARE(catalogue.size(), std::size_t(0));
    QCOMPARE(menuOf(catalogue), QStringList());
    QCOMPARE(language, QStringLiteral("en_GB"));

    i18n::StringTable strings;
    QVERIFY(!i18n::LoadLanguage(path, language, strings));
    QCOMPARE(strings.size(), std::size_t(0));
    QCOMPARE(sandbox.strayFiles(), QStringList());
}

void TestLanguageCatalogue::languageCode_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("code");

    QTest::newRow("plain") << "en_GB.language"
                           << "en_GB";
    QTest::newRow("only the last extension") << "en_GB.old.language"
                                             << "en_GB.old";
    QTest::newRow("leading dot starts no extension") << ".language"
                                                     << ".language";
    QTest::newRow("hidden file with extension") << ".hidden.language"
                                                << ".hidden";
    QTest::newRow("no extension") << "en_GB"
                                  << "en_GB";
    QTest::newRow("trailing dot") << "en_GB."
                                  << "en_GB";
}

void TestLanguageCatalogue::languageCode() {
    QFETCH(QString, fileName);
    QFETCH(QString, code);

    QCOMPARE(i18n::languageCodeOf(fileName), code);
}

void TestLanguageCatalogue::switchLanguage_data() {
    QTest::addColumn<qint64>("itemNumber");
    QTest::addColumn<QString>("itemText");
    QTest::addColumn<bool>("removeFile");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("currentItem");
    QTest::addColumn<QString>("okText");

    // The menu holds English (item 4, checked) and Deutsch (item 5). Every
    // language file on disk has been edited since English was loaded.
    QTest::newRow("checked item") << qint64(4) << "English" << false << false << "en_GB"
                                  << qint64(4) << "OK";
    QTest::newRow("other item") << qint64(5) << "Deutsch" << false << true << "de_DE" << qint64(5)
                                << "Gut";
    QTest::newRow("other item whose file has gone")
        << qint64(5) << "Deutsch" << true << true << "de_DE" << qint64(5) << "OK";
}

void TestLanguageCatalogue::switchLanguage() {
    QFETCH(qint64, itemNumber);
    QFETCH(QString, itemText);
    QFETCH(bool, removeFile);
    QFETCH(bool, result);
    QFETCH(QString, language);
    QFETCH(qint64, currentItem);
    QFETCH(QString, okText);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QString store = sandbox.storePath();
    QVERIFY(writeStore(
        store,
        {fileEntry("en_GB.language", languageFile("English", {{"tGenOK", "OK"}, {"tGenNO", "No"}})),
         fileEntry("de_DE.language", languageFile("Deutsch", {{"tGenOK", "Alt"}}))},
        true));

    i18n::LanguageCatalogue catalogue;
    QString current = QStringLiteral("en_GB");
    i18n::BuildLanguageCatalogue(store, catalogue, current);
    QCOMPARE(menuOf(catalogue), (QStringList{"English=en_GB", "Deutsch=de_DE"}));
    i18n::StringTable strings;
    QVERIFY(i18n::LoadLanguage(store, current, strings));
    std::int64_t currentLanguageItem = i18n::FirstLanguageItem;

    QVERIFY(writeFile(store + "/en_GB.language",
                      languageFile("English", {{"tGenOK", "Reloaded"}, {"tGenNO", "Reloaded"}})));
    QVERIFY(writeFile(store + "/de_DE.language", languageFile("Deutsch", {{"tGenOK", "Gut"}})));
    if (removeFile)
        QVERIFY(QFile::remove(store + "/de_DE.language"));

    QCOMPARE(i18n::SwitchLanguage(itemNumber, itemText, store, catalogue, strings, current,
                                  currentLanguageItem),
             result);
    QCOMPARE(current, language);
    QCOMPARE(currentLanguageItem, currentItem);
    QCOMPARE(i18n::LookupText(strings, QStringLiteral("tGenOK")), okText);
    QCOMPARE(i18n::LookupText(strings, QStringLiteral("tGenNO")), QStringLiteral("No"));
}

QTEST_GUILESS_MAIN(TestLanguageCatalogue)
#include "test_language_catalogue.moc"
