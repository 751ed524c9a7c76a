#include "settings/SettingsStore.h"
#include "tests/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

using settings::StoredSettings;

namespace {

using testfiles::readBytes;
using testfiles::writeBytes;

// The settings file as saved with the default options and language en_GB.
const QByteArray DefaultFile = testfiles::settingsFileBytes("en_GB");

// The environment variables these tests set; "-" in a table means unset.
const char* const TouchedVariables[] = {"HOME", "XDG_CONFIG_HOME", "LC_ALL", "LC_MESSAGES", "LANG"};

void setVariable(const char* name, const QByteArray& value) {
    if (value == "-")
        qunsetenv(name);
    else
        qputenv(name, value);
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

QList<qint64> optionList(const core::PasswordOptions& o) {
    return {o.CapitalLetters, o.Letters, o.Numbers, o.SpecialCharacters, o.Length};
}

const QList<qint64> DefaultOptions{1, 0, 0, 0, 16};

constexpr auto AllRead = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr auto AllReadWrite = AllRead | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
constexpr auto AllTraverse = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

// Permission bits bind every user but root, and the tests may run as root.
// Runs `action` where they bind: here, or as root in a child process that
// has become the user "nobody". `probe` is a read-only file; if it can be
// opened for writing there, the bits do not bind. Returns "" when the action
// ran, else why not.
QString runWherePermissionsBind(const QString& probe, const std::function<void()>& action) {
    const auto bound = [&probe] { return !QFile(probe).open(QIODevice::Append); };
    if (::geteuid() != 0) {
        if (!bound())
            return QStringLiteral("permission bits do not bind this user");
        action();
        return QString();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(3);
        if (!bound())
            ::_exit(4);
        action();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return QStringLiteral("the unprivileged child process did not run");
    switch (WEXITSTATUS(status)) {
    case 0:
        return QString();
    case 4:
        return QStringLiteral("permission bits do not bind the user nobody");
    default:
        return QStringLiteral("cannot give up root to check permission bits");
    }
}

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void userSettingsFolderFromEnvironment_data();
    void userSettingsFolderFromEnvironment();
    void portableFileIsReadAndSavedBeside_data();
    void portableFileIsReadAndSavedBeside();
    void emptyPortableFileGivesDefaults();
    void perUserFolderUsedWithoutPortableFile_data();
    void perUserFolderUsedWithoutPortableFile();
    void perUserFolderThatCannotBeCreated();
    void noApplicationDataFolderUsesCurrentFolder();
    void perUserFile_data();
    void perUserFile();
    void languageFromLocale_data();
    void languageFromLocale();

    void savedFileIsExact();
    void savedValuesReadBack();
    void unwritableSaveLeavesFileAlone_data();
    void unwritableSaveLeavesFileAlone();
    void saveBelowAFileCreatesNothing();
    void saveThroughSymbolicLinkUpdatesTarget();

private:
    std::optional<QByteArray> savedEnvironment_[std::size(TouchedVariables)];
    std::unique_ptr<QTemporaryDir> root_;
    QString programFolder_; // ends in "/"
    QString configHome_;    // $XDG_CONFIG_HOME, missing at the start
    QString userFolder_;    // ends in "/"
};

void TestSettingsStore::initTestCase() {
    for (std::size_t i = 0; i < std::size(TouchedVariables); ++i) {
        if (qEnvironmentVariableIsSet(TouchedVariables[i]))
            savedEnvironment_[i] = qgetenv(TouchedVariables[i]);
    }
}

void TestSettingsStore::cleanupTestCase() {
    for (std::size_t i = 0; i < std::size(TouchedVariables); ++i) {
        if (savedEnvironment_[i])
            qputenv(TouchedVariables[i], *savedEnvironment_[i]);
        else
            qunsetenv(TouchedVariables[i]);
    }
}

// Each test gets its own program folder, home and (missing) configuration
// folder two levels deep, and a German locale.
void TestSettingsStore::init() {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    QVERIFY(QFile::setPermissions(root_->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                     AllTraverse | QFile::ReadGroup |
                                                     QFile::ReadOther));
    programFolder_ = root_->filePath(QStringLiteral("program")) + QLatin1Char('/');
    QVERIFY(QDir().mkdir(programFolder_));
    QVERIFY(QDir().mkdir(root_->filePath(QStringLiteral("home"))));
    configHome_ = root_->filePath(QStringLiteral("xdg/config"));
    qputenv("HOME", QFile::encodeName(root_->filePath(QStringLiteral("home"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_));
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", "de_DE.UTF-8");
    userFolder_ = settings::userSettingsFolder(QLatin1String(settings::UserSubfolder));
    QCOMPARE(userFolder_, configHome_ + QStringLiteral("/Velmora/Torvane/"));
}

void TestSettingsStore::cleanup() {
    root_.reset();
}

void TestSettingsStore::userSettingsFolderFromEnvironment_data() {
    QTest::addColumn<QByteArray>("xdgConfigHome");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("expected"); // below the test's root folder, or ""

    QTest::newRow("XDG_CONFIG_HOME")
        << QByteArray("/xdg") << QByteArray("/home") << "/xdg/Velmora/Torvane/";
    QTest::newRow("XDG_CONFIG_HOME without HOME")
        << QByteArray("/xdg") << QByteArray("-") << "/xdg/Velmora/Torvane/";
    QTest::newRow("XDG_CONFIG_HOME unset")
        << QByteArray("-") << QByteArray("/home") << "/home/.config/Velmora/Torvane/";
    QTest::newRow("XDG_CONFIG_HOME empty")
        << QByteArray("") << QByteArray("/home") << "/home/.config/Velmora/Torvane/";
    QTest::newRow("XDG_CONFIG_HOME relative")
        << QByteArray("xdg") << QByteArray("/home") << "/home/.config/Velmora/Torvane/";
    QTest::newRow("HOME relative") << QByteArray("-") << QByteArray("home") << "";
    QTest::newRow("both relative") << QByteArray("xdg") << QByteArray("home") << "";
    QTest::newRow("neither") << QByteArray("-") << QByteArray("-") << "";
}

void TestSettingsStore::userSettingsFolderFromEnvironment() {
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QByteArray, home);
    QFETCH(QString, expected);

    // Absolute values are placed below the test's root folder.
    const QByteArray base = QFile::encodeName(root_->path());
    setVariable("XDG_CONFIG_HOME",
                xdgConfigHome.startsWith('/') ? base + xdgConfigHome : xdgConfigHome);
    setVariable("HOME", home.startsWith('/') ? base + home : home);
    QCOMPARE(settings::userSettingsFolder(QLatin1String(settings::UserSubfolder)),
             expected.isEmpty() ? QString() : root_->path() + expected);
}

// A readable file beside the program wins: it is read, the per-user folder is
// neither made nor read, and the save goes back beside the program.
void TestSettingsStore::portableFileIsReadAndSavedBeside_data() {
    QTest::addColumn<bool>("userFileExists");
    QTest::newRow("no per-user folder") << false;
    QTest::newRow("per-user file present") << true;
}

void TestSettingsStore::portableFileIsReadAndSavedBeside() {
    QFETCH(bool, userFileExists);

    const QString portableFile = programFolder_ + QLatin1String(settings::SettingsFileName);
    QVERIFY(writeBytes(portableFile, "\xEF\xBB\xBF\r\n[Language]\r\nLanguage = pt_BR\r\n"
                                     "[General]\r\nLetters = 1\r\nLength = 32\r\n"));
    const QString userFile = userFolder_ + QLatin1String(settings::SettingsFileName);
    const QByteArray userContent = "[Language]\nLanguage = it_IT\n[General]\nLength = 50\n";
    if (userFileExists) {
        QVERIFY(QDir().mkpath(userFolder_));
        QVERIFY(writeBytes(userFile, userContent));
    }

    QString settingsFolder;
    StoredSettings stored;
    settings::loadSettings(programFolder_, userFolder_, settingsFolder, stored);
    QCOMPARE(stored.language, "pt_BR");
    QCOMPARE(optionList(stored.options), QList<qint64>({1, 1, 0, 0, 32}));
    QCOMPARE(settingsFolder, programFolder_);

    stored.language = QStringLiteral("en_GB");
    stored.options = core::PasswordOptions();
    settings::saveSettings(settingsFolder, stored);
    QCOMPARE(readBytes(portableFile), DefaultFile);
    if (userFileExists) {
        QCOMPARE(readBytes(userFile), userContent);
    } else {
        QVERIFY(!QFileInfo::exists(configHome_));
    }
}

// An empty file beside the program still means portable use, with every
// default and no language: the locale is not asked.
void TestSettingsStore::emptyPortableFileGivesDefaults() {
    QVERIFY(writeBytes(programFolder_ + QLatin1String(settings::SettingsFileName), {}));
    QString settingsFolder;
    StoredSettings stored;
    stored.options.Length = 99; // must be replaced by the default
    settings::loadSettings(programFolder_, userFolder_, settingsFolder, stored);
    QCOMPARE(stored.language, QString());
    QCOMPARE(optionList(stored.options), DefaultOptions);
    QCOMPARE(settingsFolder, programFolder_);
    QVERIFY(!QFileInfo::exists(configHome_));
}

// Without a usable file beside the program, the per-user folder chain is made,
// the language comes from the locale and the save goes there.
void TestSettingsStore::perUserFolderUsedWithoutPortableFile_data() {
    QTest::addColumn<bool>("folderBesideProgram");
    QTest::newRow("no file anywhere") << false;
    QTest::newRow("folder in place of the file beside the program") << true;
}

void TestSettingsStore::perUserFolderUsedWithoutPortableFile() {
    QFETCH(bool, folderBesideProgram);

    const QString besideProgram = programFolder_ + QLatin1String(settings::SettingsFileName);
    if (folderBesideProgram)
        QVERIFY(QDir().mkdir(besideProgram));

    QString settingsFolder;
    StoredSettings stored;
    settings::loadSettings(programFolder_, userFolder_, settingsFolder, stored);
    QVERIFY(QFileInfo(userFolder_).isDir());
    QCOMPARE(entriesOf(userFolder_), QStringList());
    QCOMPARE(settingsFolder, userFolder_);
    QCOMPARE(stored.language, "de_DE");
    QCOMPARE(optionList(stored.options), DefaultOptions);

    stored.language = QStringLiteral("en_GB");
    settings::saveSettings(settingsFolder, stored);
    QCOMPARE(readBytes(userFolder_ + QLatin1String(settings::SettingsFileName)), DefaultFile);
    QCOMPARE(QFileInfo(besideProgram).isDir(), folderBesideProgram);
    QCOMPARE(QFileInfo::exists(besideProgram), folderBesideProgram);
}

// A per-user folder that cannot be made leaves the defaults and the locale's
// language, and the save fails without a trace.
void TestSettingsStore::perUserFolderThatCannotBeCreated() {
    const QString plainFile = root_->filePath(QStringLiteral("plain"));
    QVERIFY(writeBytes(plainFile, "not a folder"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(plainFile + QStringLiteral("/config")));
    const QString userFolder = settings::userSettingsFolder(QLatin1String(settings::UserSubfolder));

    QString settingsFolder;
    StoredSettings stored;
    settings::loadSettings(programFolder_, userFolder, settingsFolder, stored);
    QCOMPARE(settingsFolder, userFolder);
    QCOMPARE(stored.language, "de_DE");
    QCOMPARE(optionList(stored.options), DefaultOptions);

    settings::saveSettings(settingsFolder, stored);
    QCOMPARE(readBytes(plainFile), "not a folder");
    QCOMPARE(entriesOf(root_->path()), QStringList({"home", "plain", "program"}));
    QCOMPARE(entriesOf(programFolder_), QStringList());
}

// Without $XDG_CONFIG_HOME and $HOME the per-user folder is "", so the file
// is read and saved in the current folder.
void TestSettingsStore::noApplicationDataFolderUsesCurrentFolder() {
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    const QString userFolder = settings::userSettingsFolder(QLatin1String(settings::UserSubfolder));
    QCOMPARE(userFolder, QString());

    const QString current = root_->filePath(QStringLiteral("current"));
    QVERIFY(QDir().mkdir(current));
    QVERIFY(writeBytes(current + QStringLiteral("/Torvane.prefs"), "[General]\nLength = 33\n"));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current));
    const auto back = qScopeGuard([&previous] { QDir::setCurrent(previous); });

    QString settingsFolder = QStringLiteral("(unchanged)");
    StoredSettings stored;
    settings::loadSettings(programFolder_, userFolder, settingsFolder, stored);
    QCOMPARE(settingsFolder, QString());
    QCOMPARE(stored.options.Length, 33);
    QCOMPARE(stored.language, "de_DE");

    stored.language = QStringLiteral("en_GB");
    stored.options.Length = 16;
    settings::saveSettings(settingsFolder, stored);
    QCOMPARE(readBytes(current + QStringLiteral("/Torvane.prefs")), DefaultFile);
    QCOMPARE(entriesOf(current), QStringList({"Torvane.prefs"}));
}

void TestSettingsStore::perUserFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QList<qint64>>("options");

    QTest::newRow("no Language group")
        << QByteArray("[General]\nCapitalLetters=0\nLetters=1\nNumbers=1\n"
                      "SpecialCharacters=1\nLength=20\n")
        << QByteArray("de_DE.UTF-8") << "de_DE" << QList<qint64>{0, 1, 1, 1, 20};
    QTest::newRow("empty language")
        << QByteArray("[Language]\nLanguage =  \n[General]\nLength = 30\n")
        << QByteArray("de_DE.UTF-8") << "de_DE" << QList<qint64>{1, 0, 0, 0, 30};
    QTest::newRow("names in small letters")
        << QByteArray("[language]\nlanguage = fr_FR\n[general]\ncapitalletters = 0\n"
                      "letters = 1\nnumbers = 0\nspecialcharacters = 1\nlength = 12\n")
        << QByteArray("de_DE.UTF-8") << "fr_FR" << QList<qint64>{0, 1, 0, 1, 12};
    QTest::newRow("Length not a number")
        << QByteArray("[General]\nLength = sixteen\n") << QByteArray("de_DE.UTF-8") << "de_DE"
        << QList<qint64>{1, 0, 0, 0, 0};
    QTest::newRow("values taken as they are")
        << QByteArray("[Language]\nLanguage = xx_YY\n[General]\nCapitalLetters = 2\n"
                      "Numbers = -1\nLength = 1000\n")
        << QByteArray("de_DE.UTF-8") << "xx_YY" << QList<qint64>{2, 0, -1, 0, 1000};
    QTest::newRow("no language and no locale")
        << QByteArray("[General]\nLetters = 1\n") << QByteArray("C") << "en_GB"
        << QList<qint64>{1, 1, 0, 0, 16};
}

void TestSettingsStore::perUserFile() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, lang);
    QFETCH(QString, language);
    QFETCH(QList<qint64>, options);

    qputenv("LANG", lang);
    QVERIFY(QDir().mkpath(userFolder_));
    const QString userFile = userFolder_ + QLatin1String(settings::SettingsFileName);
    QVERIFY(writeBytes(userFile, content));

    QString settingsFolder;
    StoredSettings stored;
    settings::loadSettings(programFolder_, userFolder_, settingsFolder, stored);
    QCOMPARE(stored.language, language);
    QCOMPARE(optionList(stored.options), options);
    QCOMPARE(settingsFolder, userFolder_);
    QCOMPARE(readBytes(userFile), content);
}

void TestSettingsStore::languageFromLocale_data() {
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcMessages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("locale"); // what the locale gives; "" for none

    const QByteArray unset("-");
    QTest::newRow("codeset") << unset << unset << QByteArray("de_DE.UTF-8") << "de_DE";
    QTest::newRow("modifier") << unset << unset << QByteArray("sr_RS@latin") << "sr_RS";
    QTest::newRow("codeset and modifier")
        << unset << unset << QByteArray("ca_ES.UTF-8@valencia") << "ca_ES";
    QTest::newRow("plain") << unset << unset << QByteArray("pt_BR") << "pt_BR";
    QTest::newRow("C") << unset << unset << QByteArray("C") << "";
    QTest::newRow("C with codeset") << unset << unset << QByteArray("C.UTF-8") << "";
    QTest::newRow("POSIX") << unset << unset << QByteArray("POSIX") << "";
    QTest::newRow("unset") << unset << unset << unset << "";
    QTest::newRow("empty") << QByteArray("") << QByteArray("") << QByteArray("") << "";
    QTest::newRow("LC_ALL before LANG")
        << QByteArray("fr_FR.UTF-8") << unset << QByteArray("de_DE.UTF-8") << "fr_FR";
    QTest::newRow("LC_MESSAGES before LANG")
        << unset << QByteArray("it_IT") << QByteArray("de_DE.UTF-8") << "it_IT";
    QTest::newRow("LC_ALL before LC_MESSAGES")
        << QByteArray("fr_FR") << QByteArray("it_IT") << QByteArray("de_DE") << "fr_FR";
    QTest::newRow("empty LC_ALL passed over")
        << QByteArray("") << unset << QByteArray("de_DE.UTF-8") << "de_DE";
    QTest::newRow("LC_ALL=C decides") << QByteArray("C") << unset << QByteArray("de_DE") << "";
}

void TestSettingsStore::languageFromLocale() {
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcMessages);
    QFETCH(QByteArray, lang);
    QFETCH(QString, locale);

    setVariable("LC_ALL", lcAll);
    setVariable("LC_MESSAGES", lcMessages);
    setVariable("LANG", lang);
    QCOMPARE(settings::defaultLanguage(), locale);

    QString settingsFolder;
    StoredSettings stored;
    settings::loadSettings(programFolder_, userFolder_, settingsFolder, stored);
    QCOMPARE(stored.language, locale.isEmpty() ? QStringLiteral("en_GB") : locale);
}

// The save writes exactly the comment, two groups and six keys, whatever the
// file held before.
void TestSettingsStore::savedFileIsExact() {
    const QString path = programFolder_ + QLatin1String(settings::SettingsFileName);
    QVERIFY(writeBytes(path, "; old comment\n[Other]\nkey = 1\n[General]\nLength = 40\n"
                             "Extra = 2\n[Language]\nLanguage = de_DE\n"));
    StoredSettings stored;
    stored.language = QStringLiteral("en_GB");
    settings::saveSettings(programFolder_, stored);
    QCOMPARE(DefaultFile.size(), 151);
    QCOMPARE(readBytes(path), DefaultFile);
}

void TestSettingsStore::savedValuesReadBack() {
    StoredSettings saved;
    saved.language = QStringLiteral(u"sr_RS \u0436=1");
    saved.options = {0, 1, -1, 1, 64};
    settings::saveSettings(programFolder_, saved);

    StoredSettings read;
    QVERIFY(settings::readSettingsFile(programFolder_, read));
    QCOMPARE(read.language, saved.language);
    QCOMPARE(optionList(read.options), optionList(saved.options));
}

// A settings file or folder that cannot be written: nothing is saved, and the
// old file stays byte for byte.
void TestSettingsStore::unwritableSaveLeavesFileAlone_data() {
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only file in a writable folder") << false;
    QTest::newRow("writable file in a read-only folder") << true;
}

void TestSettingsStore::unwritableSaveLeavesFileAlone() {
    QFETCH(bool, readOnlyFolder);

    const QString path = programFolder_ + QLatin1String(settings::SettingsFileName);
    const QByteArray old = "[Language]\r\nLanguage = de_DE\r\n";
    QVERIFY(writeBytes(path, old));
    const QString probe = root_->filePath(QStringLiteral("probe"));
    QVERIFY(writeBytes(probe, "read-only"));
    QVERIFY(QFile::setPermissions(probe, AllRead));
    QVERIFY(QFile::setPermissions(path, readOnlyFolder ? AllReadWrite : AllRead));
    QVERIFY(QFile::setPermissions(programFolder_,
                                  (readOnlyFolder ? AllRead : AllReadWrite) | AllTraverse));
    const auto restore =
        qScopeGuard([this] { QFile::setPermissions(programFolder_, AllReadWrite | AllTraverse); });

    StoredSettings stored;
    stored.language = QStringLiteral("en_GB");
    const QString notRun =
        runWherePermissionsBind(probe, [&] { settings::saveSettings(programFolder_, stored); });
    if (!notRun.isEmpty())
        QSKIP(qPrintable(notRun));
    QCOMPARE(readBytes(path), old);
    QCOMPARE(entriesOf(programFolder_), QStringList({"Torvane.prefs"}));
}

// Root-proof variant: the folder is a regular file, so nothing can be made.
void TestSettingsStore::saveBelowAFileCreatesNothing() {
    const QString plainFile = root_->filePath(QStringLiteral("plain"));
    QVERIFY(writeBytes(plainFile, "not a folder"));
    settings::saveSettings(plainFile + QLatin1Char('/'), StoredSettings{});
    QCOMPARE(readBytes(plainFile), "not a folder");
    QCOMPARE(entriesOf(root_->path()), QStringList({"home", "plain", "program"}));
}

// A settings file that is a symbolic link stays one; its target gets the new
// content, in the target's own folder.
void TestSettingsStore::saveThroughSymbolicLinkUpdatesTarget() {
    const QString store = root_->filePath(QStringLiteral("store"));
    QVERIFY(QDir().mkdir(store));
    const QString target = store + QStringLiteral("/real.prefs");
    QVERIFY(writeBytes(target, "[General]\nLength = 40\n"));
    const QString link = programFolder_ + QLatin1String(settings::SettingsFileName);
    QVERIFY(QFile::link(QStringLiteral("../store/real.prefs"), link));

    QString settingsFolder;
    StoredSettings stored;
    settings::loadSettings(programFolder_, userFolder_, settingsFolder, stored);
    QCOMPARE(stored.options.Length, 40);
    QCOMPARE(settingsFolder, programFolder_);

    stored.language = QStringLiteral("en_GB");
    stored.options.Length = 16;
    settings::saveSettings(settingsFolder, stored);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    QCOMPARE(readBytes(target), DefaultFile);
    QCOMPARE(entriesOf(programFolder_), QStringList({"Torvane.prefs"}));
    QCOMPARE(entriesOf(store), QStringList({"real.prefs"}));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
