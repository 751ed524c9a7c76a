#include "LanguageStoreKit.h"

#include "i18n/LanguageCatalogue.h"
#include "i18n/LanguageLoader.h"
#include "i18n/LanguageSource.h"
#include "i18n/StringTable.h"

#include <QTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace i18ntest;
using i18n::LanguageArchive;

Q_DECLARE_METATYPE(QList<i18ntest::ZipEntry>)
Q_DECLARE_METATYPE(i18ntest::ZipForm)

namespace {

constexpr auto Outside = "@OUTSIDE@"; // stands for the sandbox's "outside" folder in names

QString placed(QString text, const Sandbox& sandbox) {
    return text.replace(QLatin1String(Outside), sandbox.outsidePath());
}

ZipEntry language(const QString& entryName, const QString& displayName, const QString& probe) {
    return fileEntry(entryName, languageFile(displayName, {{"tProbe", probe}}));
}

// Offset of the `n`th (from 0) local file header of the archive in `bytes`.
qsizetype localHeader(const QByteArray& bytes, int n) {
    qsizetype at = -1;
    for (int i = 0; i <= n; ++i) {
        at = bytes.indexOf(QByteArray("PK\x03\x04", 4), at + 1);
        if (at < 0)
            return -1;
    }
    return at;
}

// Offset of the data of the `n`th entry, just past its local file header.
qsizetype entryData(const QByteArray& bytes, int n) {
    const qsizetype header = localHeader(bytes, n);
    if (header < 0 || header + 30 > bytes.size())
        return -1;
    const auto u16 = [&](qsizetype at) {
        return qsizetype(quint8(bytes[at])) | qsizetype(quint8(bytes[at + 1])) << 8;
    };
    return header + 30 + u16(header + 26) + u16(header + 28);
}

// Damages the archive at `path` as the case names it.
bool damageArchive(const QString& path, const QString& how) {
    QByteArray bytes = readFile(path);
    if (how == "data") {
        const qsizetype at = entryData(bytes, 1);
        if (at < 0 || at + 12 > bytes.size())
            return false;
        for (qsizetype i = at + 4; i < at + 12; ++i)
            bytes[i] = char(bytes[i] ^ 0x5A);
    } else if (how == "header") {
        const qsizetype at = localHeader(bytes, 1);
        if (at < 0)
            return false;
        bytes.replace(at, 4, "PK\x7F\x7F");
    } else if (how == "truncate") {
        const qsizetype at = entryData(bytes, 1);
        if (at < 0)
            return false;
        bytes.truncate(at + 10);
    } else if (how == "stub in front") {
        // A self-extracting program's code before the archive.
        bytes.prepend(QByteArray("\x7F"
                                 "ELF\x02\x01\x01") +
                      QByteArray(8185, '\x90'));
    } else if (how == "not an archive") {
        bytes = QByteArray("[LANGUAGE FILE]\r\ntLangFileNAME = English\r\n").repeated(40);
    }
    return writeFile(path, bytes);
}

// Records every file or folder made directly in a folder while it runs.
class FolderWatch {
public:
    struct Folder {
        QString name;
        int handle = -1; // -1 when the folder had gone before it could be opened
        mode_t mode = 0;
    };

    explicit FolderWatch(const QString& path)
        : path_(QFile::encodeName(path)), inotify_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)),
          stop_(eventfd(0, EFD_CLOEXEC)) {
        if (inotify_ >= 0 && stop_ >= 0 &&
            inotify_add_watch(inotify_, path_.constData(), IN_CREATE | IN_ONLYDIR) >= 0)
            thread_ = std::thread([this] { run(); });
    }
    ~FolderWatch() {
        stop();
        for (const Folder& folder : folders_) {
            if (folder.handle >= 0)
                ::close(folder.handle);
        }
        if (inotify_ >= 0)
            ::close(inotify_);
        if (stop_ >= 0)
            ::close(stop_);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool isValid() const { return thread_.joinable(); }

    // Ends the watch; every folder made before the call is then recorded.
    const QList<Folder>& stop() {
        if (thread_.joinable()) {
            const std::uint64_t one = 1;
            if (::write(stop_, &one, sizeof one) == sizeof one)
                thread_.join();
        }
        return folders_;
    }

private:
    void run() {
        for (;;) {
            pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0)
                continue;
            drain();
            if (fds[1].revents & POLLIN) {
                drain();
                return;
            }
        }
    }
    void drain() {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t size = ::read(inotify_, buffer, sizeof buffer);
            if (size <= 0)
                return;
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                    record(QByteArray(event->name));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }
    void record(const QByteArray& name) {
        Folder folder;
        folder.name = QFile::decodeName(name);
        const QByteArray path = path_ + '/' + name;
        folder.handle = ::open(path.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat info {};
        if (folder.handle >= 0 && ::fstat(folder.handle, &info) == 0)
            folder.mode = info.st_mode;
        folders_.append(folder);
    }

    QByteArray path_;
    int inotify_;
    int stop_;
    QList<Folder> folders_;
    std::thread thread_;
};

} // namespace

class TestLanguageArchive : public QObject {
    Q_OBJECT

private slots:
    void plainEntryNames_data();
    void plainEntryNames();
    void readsOnlyPlainRegularEntries();
    void archiveStore_data();
    void archiveStore();
    void unusableTemporaryFolderChangesNothing();
    void nothingIsWrittenToTheTemporaryFolder_data();
    void nothingIsWrittenToTheTemporaryFolder();
};

void TestLanguageArchive::plainEntryNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");

    QTest::newRow("language file") << "en_GB.language" << true;
    QTest::newRow("no extension") << "en_GB" << true;
    QTest::newRow("leading dot") << ".language" << true;
    QTest::newRow("not ASCII") << "Français.language" << true;
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("inside a folder") << "sub/en_GB.language" << false;
    QTest::newRow("backslash") << "sub\\en_GB.language" << false;
    QTest::newRow("parent") << "../en_GB.language" << false;
    QTest::newRow("parent with backslash") << "..\\en_GB.language" << false;
    QTest::newRow("absolute") << "/tmp/en_GB.language" << false;
    QTest::newRow("dot dot alone") << ".." << false;
    QTest::newRow("dot dot inside") << "en..language" << false;
    QTest::newRow("trailing slash") << "en_GB.language/" << false;
}

void TestLanguageArchive::plainEntryNames() {
    QFETCH(QString, name);
    QFETCH(bool, plain);

    QCOMPARE(i18n::isPlainEntryName(name), plain);
}

void TestLanguageArchive::readsOnlyPlainRegularEntries() {
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QByteArray edge = paddedLanguageFile("Edge", LanguageArchive::MaxEntrySize);
    const QList<ZipEntry> entries = {
        language("plain.language", "Plain", "plain"),
        {"sub", {}, ZipEntry::Kind::Folder},
        language("sub/inner.language", "Inner", "inner"),
        {"link.language", "plain.language", ZipEntry::Kind::Link},
        {"escape.language", "../../outside", ZipEntry::Kind::Link},
        language("../up.language", "Up", "up"),
        language("../../up.language", "Up", "up"),
        language(placed("@OUTSIDE@/abs.language", sandbox), "Abs", "abs"),
        fileEntry("empty.language", QByteArray()),
        fileEntry("big.language", paddedLanguageFile("Big", LanguageArchive::MaxEntrySize + 1)),
        fileEntry("notes.txt", "not a language"),
        fileEntry("edge.language", edge),
    };
    QVERIFY(writeZip(sandbox.storePath(), entries));

    QStringList read;
    LanguageArchive archive;
    QVERIFY(archive.open(sandbox.storePath()));
    QStringList walked;
    while (archive.nextEntry()) {
        walked << archive.entryName();
        const auto data = archive.readEntry();
        if (!data)
            continue;
        read << archive.entryName();
        if (archive.entryName() == QLatin1String("plain.language"))
            QCOMPARE(*data, entries[0].data);
        if (archive.entryName() == QLatin1String("edge.language"))
            QCOMPARE(*data, edge);
    }
    QCOMPARE(walked.size(), entries.size());
    QCOMPARE(read, (QStringList{"plain.language", "notes.txt", "edge.language"}));
    QCOMPARE(sandbox.strayFiles(), QStringList());
}

void TestLanguageArchive::archiveStore_data() {
    QTest::addColumn<QList<ZipEntry>>("entries");
    QTest::addColumn<ZipForm>("form");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("catalogued"); // "display name=code", in walking order
    QTest::addColumn<bool>("exact");             // the catalogue holds nothing else
    QTest::addColumn<QStringList>("absent");     // codes that are not catalogued
    QTest::addColumn<QStringList>("loads");      // "code=tProbe text"
    QTest::addColumn<QStringList>("refused");    // codes that do not load

    const ZipEntry english = language("en_GB.language", "English", "en");
    const ZipEntry deutsch = language("de_DE.language", "Deutsch", "de");
    const ZipEntry francais = language("fr_FR.language", "Français", "fr");
    const QList<ZipEntry> three = {english, deutsch, francais};

    QTest::newRow("entry inside a folder")
        << QList<ZipEntry>{{"sub", {}, ZipEntry::Kind::Folder},
                           language("sub/en_GB.language", "English", "sub"),
                           deutsch}
        << ZipForm::Deflated << "" << QStringList{"Deutsch=de_DE"} << true << QStringList{}
        << QStringList{"de_DE=de"} << QStringList{"en_GB", "sub/en_GB"};
    QTest::newRow("extension or code in other letter case")
        << QList<ZipEntry>{language("xx_XX.LANGUAGE", "Xish", "xx"),
                           language("de_DE.Language", "Deutsch", "caps"),
                           language("EN_GB.language", "English", "en"), francais}
        << ZipForm::Deflated << "" << QStringList{"English=EN_GB", "Français=fr_FR"} << true
        << QStringList{} << QStringList{"EN_GB=en", "fr_FR=fr"}
        << QStringList{"en_GB", "xx_XX", "de_DE"};
    QTest::newRow("same display name twice")
        << QList<ZipEntry>{language("de_AT.language", "Deutsch", "at"), english, deutsch}
        << ZipForm::Deflated << "" << QStringList{"English=en_GB", "Deutsch=de_DE"} << true
        << QStringList{} << QStringList{"de_AT=at", "de_DE=de"} << QStringList{};
    QTest::newRow("same entry name twice")
        << QList<ZipEntry>{language("de_DE.language", "Deutsch", "first"), english,
                           language("de_DE.language", "Neu", "second")}
        << ZipForm::Deflated << "" << QStringList{"English=en_GB", "Neu=de_DE", "Deutsch=de_DE"}
        << true << QStringList{} << QStringList{"de_DE=first", "en_GB=en"} << QStringList{};
    QTest::newRow("damaged data of the second entry")
        << three << ZipForm::Stored << "data" << QStringList{"English=en_GB"} << false
        << QStringList{"de_DE"} << QStringList{"en_GB=en"} << QStringList{"de_DE"};
    QTest::newRow("damaged header of the second entry")
        << three << ZipForm::Stored << "header" << QStringList{"English=en_GB"} << false
        << QStringList{"de_DE"} << QStringList{"en_GB=en"} << QStringList{"de_DE"};
    QTest::newRow("truncated stored archive")
        << three << ZipForm::Stored << "truncate" << QStringList{"English=en_GB"} << true
        << QStringList{} << QStringList{"en_GB=en"} << QStringList{"de_DE", "fr_FR"};
    QTest::newRow("truncated deflated archive")
        << three << ZipForm::Deflated << "truncate" << QStringList{"English=en_GB"} << true
        << QStringList{} << QStringList{"en_GB=en"} << QStringList{"de_DE", "fr_FR"};
    QTest::newRow("self-extractor stub in front")
        << three << ZipForm::Deflated << "stub in front"
        << QStringList{"English=en_GB", "Français=fr_FR", "Deutsch=de_DE"} << true << QStringList{}
        << QStringList{"en_GB=en", "de_DE=de", "fr_FR=fr"} << QStringList{};
    QTest::newRow("not an archive")
        << three << ZipForm::Deflated << "not an archive" << QStringList{} << true << QStringList{}
        << QStringList{} << QStringList{"en_GB", "de_DE"};
    QTest::newRow("symbolic link named like a language")
        << QList<ZipEntry>{{"fr_FR.language", "en_GB.language", ZipEntry::Kind::Link},
                           english,
                           {"it_IT.language", "/etc/passwd", ZipEntry::Kind::Link},
                           deutsch}
        << ZipForm::Deflated << "" << QStringList{"English=en_GB", "Deutsch=de_DE"} << true
        << QStringList{} << QStringList{"en_GB=en", "de_DE=de"} << QStringList{"fr_FR", "it_IT"};
    QTest::newRow("names that leave the folder")
        << QList<ZipEntry>{language("../x.language", "Xish", "x"),
                           language("..\\y.language", "Xish", "y"),
                           english,
                           language("../../z.language", "Xish", "z"),
                           language("@OUTSIDE@/w.language", "Xish", "w"),
                           language("/tmp/v.language", "Xish", "v"),
                           deutsch}
        << ZipForm::Deflated << "" << QStringList{"English=en_GB", "Deutsch=de_DE"} << true
        << QStringList{} << QStringList{"en_GB=en", "de_DE=de"}
        << QStringList{"../x", "..\\y", "../../z", "@OUTSIDE@/w", "/tmp/v", "x", "y", "z", "w"};
    QTest::newRow("entry larger than 4 MiB")
        << QList<ZipEntry>{english,
                           fileEntry("big.language",
                                     paddedLanguageFile("Big", LanguageArchive::MaxEntrySize + 1,
                                                        {{"tProbe", "big"}})),
                           fileEntry("edge.language",
                                     paddedLanguageFile("Edge", LanguageArchive::MaxEntrySize,
                                                        {{"tProbe", "edge"}})),
                           deutsch}
        << ZipForm::Deflated << "" << QStringList{"English=en_GB", "Edge=edge", "Deutsch=de_DE"}
        << true << QStringList{} << QStringList{"en_GB=en", "edge=edge", "de_DE=de"}
        << QStringList{"big"};
    QTest::newRow("encrypted entries")
        << three << ZipForm::Encrypted << "" << QStringList{} << true << QStringList{}
        << QStringList{} << QStringList{"en_GB", "de_DE", "fr_FR"};
    QTest::newRow("entry without data")
        << QList<ZipEntry>{fileEntry("de_DE.language", QByteArray()), english} << ZipForm::Deflated
        << "" << QStringList{"English=en_GB"} << true << QStringList{} << QStringList{"en_GB=en"}
        << QStringList{"de_DE"};
}

void TestLanguageArchive::archiveStore() {
    QFETCH(QList<ZipEntry>, entries);
    QFETCH(ZipForm, form);
    QFETCH(QString, damage);
    QFETCH(QStringList, catalogued);
    QFETCH(bool, exact);
    QFETCH(QStringList, absent);
    QFETCH(QStringList, loads);
    QFETCH(QStringList, refused);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QString store = sandbox.storePath();
    for (ZipEntry& entry : entries)
        entry.name = placed(entry.name, sandbox);
    QVERIFY(writeZip(store, entries, form));
    if (!damage.isEmpty())
        QVERIFY(damageArchive(store, damage));

    i18n::LanguageCatalogue catalogue;
    QString code = QStringLiteral("none");
    i18n::BuildLanguageCatalogue(store, catalogue, code);
    const QStringList menu = menuOf(catalogue);
    if (exact)
        QCOMPARE(menu, catalogued);
    for (const QString& item : catalogued)
        QVERIFY2(menu.contains(item), qPrintable(item));
    for (const QString& item : menu) {
        for (const QString& missing : absent)
            QVERIFY2(!item.endsWith('=' + missing), qPrintable(item));
    }
    QCOMPARE(sandbox.strayFiles(), QStringList());

    i18n::StringTable strings;
    for (const QString& load : loads) {
        const QString loadCode = load.section('=', 0, 0);
        QVERIFY2(i18n::LoadLanguage(store, loadCode, strings), qPrintable(loadCode));
        QCOMPARE(i18n::LookupText(strings, QStringLiteral("tProbe")), load.section('=', 1));
    }
    const QStringList before = snapshotOf(strings);
    for (const QString& refusedCode : refused) {
        QVERIFY2(!i18n::LoadLanguage(store, placed(refusedCode, sandbox), strings),
                 qPrintable(refusedCode));
    }
    QCOMPARE(snapshotOf(strings), before);
    QCOMPARE(sandbox.strayFiles(), QStringList());
}

// Nothing is copied out of the archive, so a temporary folder that cannot be
// used makes no difference.
void TestLanguageArchive::unusableTemporaryFolderChangesNothing() {
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    QVERIFY(writeZip(sandbox.storePath(), {language("en_GB.language", "English", "en")}));
    const QString notAFolder = sandbox.tempPath() + "/file";
    QVERIFY(writeFile(notAFolder, "x"));
    qputenv("TMPDIR", QFile::encodeName(notAFolder)); // the sandbox puts it back

    i18n::LanguageCatalogue catalogue;
    QString code = QStringLiteral("de_DE");
    i18n::BuildLanguageCatalogue(sandbox.storePath(), catalogue, code);
    QCOMPARE(catalogue.size(), std::size_t(1));
    QCOMPARE(code, QStringLiteral("en_GB"));

    i18n::StringTable strings;
    QVERIFY(i18n::LoadLanguage(sandbox.storePath(), code, strings));
    QCOMPARE(i18n::LookupText(strings, QStringLiteral("tLangFileNAME")), QStringLiteral("English"));
    QCOMPARE(sandbox.strayFiles(), QStringList{"tmp/file"});
}

void TestLanguageArchive::nothingIsWrittenToTheTemporaryFolder_data() {
    QTest::addColumn<bool>("catalogue");

    QTest::newRow("building the catalogue") << true;
    QTest::newRow("loading a language") << false;
}

// Entries are read into memory: nothing is made in the temporary folder, and
// a link or a pipe planted there under an entry's name is never touched.
void TestLanguageArchive::nothingIsWrittenToTheTemporaryFolder() {
    QFETCH(bool, catalogue);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    QList<ZipEntry> entries;
    for (int i = 0; i < 6; ++i) {
        entries << fileEntry(QStringLiteral("l%1.language").arg(i),
                             paddedLanguageFile(QStringLiteral("Language %1").arg(i), 64 * 1024));
    }
    QVERIFY(writeZip(sandbox.storePath(), entries));
    const QString target = sandbox.outsidePath() + QStringLiteral("/target");
    QVERIFY(writeFile(target, "untouched"));
    QVERIFY(QFile::link(target, sandbox.tempPath() + QStringLiteral("/l5.language")));
    QCOMPARE(::mkfifo(QFile::encodeName(sandbox.tempPath() + QStringLiteral("/l4.language")), 0600),
             0);

    FolderWatch watch(sandbox.tempPath());
    QVERIFY(watch.isValid());
    if (catalogue) {
        i18n::LanguageCatalogue built;
        QString code = QStringLiteral("l5");
        i18n::BuildLanguageCatalogue(sandbox.storePath(), built, code);
        QCOMPARE(built.size(), std::size_t(6));
        QCOMPARE(code, QStringLiteral("l5"));
    } else {
        i18n::StringTable strings;
        QVERIFY(i18n::LoadLanguage(sandbox.storePath(), QStringLiteral("l5"), strings));
        QCOMPARE(i18n::LookupText(strings, QStringLiteral("tLangFileNAME")),
                 QStringLiteral("Language 5"));
    }
    QCOMPARE(watch.stop().size(), 0);
    QCOMPARE(readFile(target), QByteArray("untouched"));
    QCOMPARE(sandbox.strayFiles(),
             (QStringList{"outside/target", "tmp/l4.language", "tmp/l5.language"}));
}

QTEST_GUILESS_MAIN(TestLanguageArchive)
#include "test_language_archive.moc"
