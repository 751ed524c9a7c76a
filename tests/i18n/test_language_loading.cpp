#include "LanguageStoreKit.h"

#include "i18n/LanguageLoader.h"
#include "i18n/StringTable.h"

#include <QDir>
#include <QTest>

using namespace i18ntest;

namespace {

i18n::StringTable tableWithTexts() {
    i18n::StringTable strings;
    strings[QStringLiteral("tGenOK")] = QStringLiteral("OK");
    strings[QStringLiteral("tMainGENERATE")] = QStringLiteral("Generate");
    strings[QStringLiteral("tGenMESSAGE")] = QString();
    return strings;
}

} // namespace

class TestLanguageLoading : public QObject {
    Q_OBJECT

private slots:
    void loadsEveryKeyOfEveryGroup_data();
    void loadsEveryKeyOfEveryGroup();
    void fileWithOnlyKeysBeforeFirstGroupChangesNothing();
    void secondLanguageKeepsTextsItLacks();
    void failedLoadChangesNothing_data();
    void failedLoadChangesNothing();
};

void TestLanguageLoading::loadsEveryKeyOfEveryGroup_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("present"); // "key=text" pairs
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("later key wins in one group")
        << QByteArray("[Texts]\r\ntGenOK = first\r\ntGenNO = No\r\ntGenOK = second\r\n")
        << QStringList{"tGenOK=second", "tGenNO=No"} << QStringList{};
    QTest::newRow("later key wins across groups")
        << QByteArray("[Buttons]\ntGenOK = first\n[Menu]\ntMenuQUIT = Quit\n[More]\n"
                      "tGenOK = second\n")
        << QStringList{"tGenOK=second", "tMenuQUIT=Quit"} << QStringList{};
    QTest::newRow("later key wins when a group comes back")
        << QByteArray("[A]\ntGenOK = first\n[B]\ntGenNO = No\n[A]\ntGenOK = second\n")
        << QStringList{"tGenOK=second", "tGenNO=No"} << QStringList{};
    QTest::newRow("metadata keys too")
        << languageFile(QStringLiteral("English"), {{"tLangFileLANGID", "en"}})
        << QStringList{"tLangFileNAME=English", "tLangFileLANGID=en"} << QStringList{};
    QTest::newRow("keys before the first group are not taken")
        << QByteArray("tGenOK = early\r\ntGenNO = early\r\n[Texts]\r\ntGenNO = No\r\n")
        << QStringList{"tGenNO=No"} << QStringList{"tGenOK"};
    QTest::newRow("letter case of keys counts")
        << QByteArray("[Texts]\ntgenok = small\nTGENNO = capital\n")
        << QStringList{"tgenok=small", "TGENNO=capital"} << QStringList{"tGenOK", "tGenNO"};
    QTest::newRow("same key in two letter cases")
        << QByteArray("[Texts]\ntGenOK = OK\ntgenok = ok\n")
        << QStringList{"tGenOK=OK", "tgenok=ok"} << QStringList{};
    QTest::newRow("group names are not part of the key")
        << QByteArray("[Texts]\ntGenOK = OK\n") << QStringList{"tGenOK=OK"}
        << QStringList{"Texts", "[Texts]tGenOK", "Texts.tGenOK"};
}

void TestLanguageLoading::loadsEveryKeyOfEveryGroup() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    QTemporaryDir store;
    QVERIFY(store.isValid());
    QVERIFY(writeFile(store.filePath(QStringLiteral("xx_XX.language")), file));

    i18n::StringTable strings;
    QVERIFY(i18n::LoadLanguage(store.path(), QStringLiteral("xx_XX"), strings));
    for (const QString& pair : present) {
        const QString key = pair.section('=', 0, 0);
        const QString* text = strings.find(key);
        QVERIFY2(text, qPrintable(key));
        QCOMPARE(*text, pair.section('=', 1));
    }
    for (const QString& key : absent)
        QVERIFY2(!strings.find(key), qPrintable(key));
    QCOMPARE(strings.size(), std::size_t(present.size()));
}

void TestLanguageLoading::fileWithOnlyKeysBeforeFirstGroupChangesNothing() {
    QTemporaryDir store;
    QVERIFY(store.isValid());
    QVERIFY(writeFile(store.filePath(QStringLiteral("xx_XX.language")),
                      "; no group at all\r\ntGenOK = changed\r\ntMenuQUIT = Quit\r\n"));

    i18n::StringTable strings = tableWithTexts();
    const QStringList before = snapshotOf(strings);
    QVERIFY(i18n::LoadLanguage(store.path(), QStringLiteral("xx_XX"), strings));
    QCOMPARE(snapshotOf(strings), before);
}

void TestLanguageLoading::secondLanguageKeepsTextsItLacks() {
    QTemporaryDir store;
    QVERIFY(store.isValid());
    QVERIFY(writeFile(store.filePath(QStringLiteral("en_GB.language")),
                      languageFile(QStringLiteral("English"), {{"tLangFileLANGID", "2057"},
                                                               {"tMainGENERATE", "Generate"},
                                                               {"tGenOK", "OK"}})));
    QVERIFY(
        writeFile(store.filePath(QStringLiteral("de_DE.language")),
                  languageFile(QStringLiteral("Deutsch"), {{"tGenOK", "Gut"}, {"tGenYES", "Ja"}})));

    i18n::StringTable strings;
    QVERIFY(i18n::LoadLanguage(store.path(), QStringLiteral("en_GB"), strings));
    QVERIFY(i18n::LoadLanguage(store.path(), QStringLiteral("de_DE"), strings));

    QCOMPARE(i18n::LookupText(strings, QStringLiteral("tMainGENERATE")),
             QStringLiteral("Generate"));
    QCOMPARE(i18n::LookupText(strings, QStringLiteral("tLangFileLANGID")), QStringLiteral("2057"));
    QCOMPARE(i18n::LookupText(strings, QStringLiteral("tGenOK")), QStringLiteral("Gut"));
    QCOMPARE(i18n::LookupText(strings, QStringLiteral("tGenYES")), QStringLiteral("Ja"));
    QCOMPARE(i18n::LookupText(strings, QStringLiteral("tLangFileNAME")), QStringLiteral("Deutsch"));
}

void TestLanguageLoading::failedLoadChangesNothing_data() {
    QTest::addColumn<QString>("store"); // what stands at the store's path
    QTest::addColumn<QString>("code");

    QTest::newRow("file missing from folder") << "folder"
                                              << "fr_FR";
    QTest::newRow("file only in a sub-folder") << "folder"
                                               << "it_IT";
    QTest::newRow("language name is a folder") << "folder"
                                               << "es_ES";
    QTest::newRow("code in other letter case") << "folder"
                                               << "EN_gb";
    QTest::newRow("empty store file") << "empty"
                                      << "en_GB";
    QTest::newRow("nothing at the store path") << "missing"
                                               << "en_GB";
}

void TestLanguageLoading::failedLoadChangesNothing() {
    QFETCH(QString, store);
    QFETCH(QString, code);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QString path = sandbox.storePath();
    if (store == "folder") {
        const QDir folder(path);
        QVERIFY(QDir().mkpath(path + "/sub") && QDir().mkpath(path + "/es_ES.language"));
        QVERIFY(writeFile(folder.filePath("en_GB.language"),
                          languageFile("English", {{"tGenOK", "changed"}})));
        QVERIFY(writeFile(folder.filePath("sub/it_IT.language"),
                          languageFile("Italiano", {{"tGenOK", "changed"}})));
    } else if (store == "empty") {
        QVERIFY(writeFile(path, QByteArray()));
    }

    i18n::StringTable strings = tableWithTexts();
    const QStringList before = snapshotOf(strings);
    QVERIFY(!i18n::LoadLanguage(path, code, strings));
    QCOMPARE(snapshotOf(strings), before);
    QCOMPARE(sandbox.strayFiles(), QStringList());
}

QTEST_GUILESS_MAIN(TestLanguageLoading)
#include "test_language_loading.moc"
