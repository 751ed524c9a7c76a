// The archive form of the language store: which entries are read, hostile
// and damaged archives, and nothing of an archive ever written to disk.
#include "LanguageStoreKit.h"

#include "i18n/LanguageCatalogue.h"
#include "i18n/LanguageLoader.h"
#include "i18n/LanguageSource.h"
#include "i18n/StringTable.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace i18ntest;
using i18n::LanguageArchive;

namespace {

// This placeholder stands in entry names and codes, and placed() turns it into this sandbox's
// outside folder. Case tables can therefore name a path that exists only at run time.
constexpr std::string_view Outside = "@OUTSIDE@"; // the sandbox's "outside" folder in names

// Replaces every occurrence, searching again from the start after each replacement.
std::string placed(std::string text, const Sandbox& sandbox) {
    for (auto at = text.find(Outside); at != text.npos; at = text.find(Outside))
        text.replace(at, Outside.size(), utf8Of(sandbox.outsidePath()));
    return text;
}

// The tProbe text shows which entry a load actually read, since two entries may share a file name
// or a display name.
ZipEntry language(const std::string& entryName, const std::string& displayName,
                  const std::string& probe) {
    return fileEntry(entryName, languageFile(displayName, {{"tProbe", probe}}));
}

constexpr std::size_t NotFound = std::string::npos;

// Offset of the `n`th (from 0) local file header of the archive in `bytes`.
std::size_t localHeader(const std::string& bytes, int n) {
    // Each search starts one byte past the previous hit, so n = 1 finds the second signature. An
    // archive with fewer than n + 1 signatures gives NotFound.
    std::size_t at = NotFound;
    for (int i = 0; i <= n; ++i) {
        at = bytes.find(std::string("PK\x03\x04", 4), at == NotFound ? 0 : at + 1);
        if (at == NotFound)
            return NotFound;
    }
    return at;
}

// Offset of the data of the `n`th entry, just past its local file header.
std::size_t entryData(const std::string& bytes, int n) {
    const std::size_t header = localHeader(bytes, n);
    // The fixed part of a ZIP local file header is 30 bytes. A header too close to the end gives
    // NotFound instead of a read past the buffer.
    if (header == NotFound || header + 30 > bytes.size())
        return NotFound;
    const auto le16 = [&](std::size_t at) {
        return std::size_t(std::uint8_t(bytes[at])) | std::size_t(std::uint8_t(bytes[at + 1])) << 8;
    };
    // The name length at offset 26 and the extra-field length at offset 28 are little-endian
    // 16-bit fields. Example: a header at 100 with the 14-byte name "de_DE.language" and no extra
    // field puts the data at 100 + 30 + 14 + 0 = 144.
    return header + 30 + le16(header + 26) + le16(header + 28);
}

// Data, Header and Truncate all strike the second entry (index 1). The first entry stays whole and
// can still be catalogued.
enum class Damage { None, Data, Header, Truncate, StubInFront, NotAnArchive };

// Damages the archive at `path` as `how` names it.
bool damageArchive(const fs::path& path, Damage how) {
    // Returns false when the archive has no second entry or too few bytes to damage. The caller's
    // REQUIRE then fails instead of quietly testing an undamaged store.
    std::string bytes = readBytes(path);
    switch (how) {
    case Damage::None:
        return true;
    case Damage::Data: {
        const std::size_t at = entryData(bytes, 1);
        if (at == NotFound || at + 12 > bytes.size())
            return false;
        // Flips bytes 4 to 11 of the second entry's data, which needs at least 12 data bytes. The
        // header itself stays intact.
        for (std::size_t i = at + 4; i < at + 12; ++i)
            bytes[i] = char(bytes[i] ^ 0x5A);
        break;
    }
    case Damage::Header: {
        const std::size_t at = localHeader(bytes, 1);
        if (at == NotFound)
            return false;
        // Only the signature of the second header changes, so nothing that looks for local header
        // signatures finds an entry there.
        bytes.replace(at, 4, "PK\x7F\x7F");
        break;
    }
    case Damage::Truncate: {
        const std::size_t at = entryData(bytes, 1);
        if (at == NotFound)
            return false;
        // Cutting the file 10 bytes into the second entry's data also drops everything after it,
        // including the central directory at the end of the archive.
        bytes.resize(at + 10);
        break;
    }
    // Every offset in the archive shifts by the length of the inserted bytes.
    case Damage::StubInFront:
        // A self-extracting program's code before the archive.
        bytes.insert(0, std::string("\x7F"
                                    "ELF\x02\x01\x01") +
                            std::string(8185, '\x90'));
        break;
    case Damage::NotAnArchive: {
        // The whole archive is replaced with text shaped like a language file, so the store looks
        // like a language file but is not an archive.
        bytes.clear();
        for (int i = 0; i < 40; ++i)
            bytes += "[LANGUAGE FILE]\r\ntLangFileNAME = English\r\n";
        break;
    }
    }
    return writeBytes(path, bytes);
}

#ifndef _WIN32
// Records every file or folder made directly in a folder while it runs.
class FolderWatch {
public:
    // One name made in the watched folder. The handle and mode are taken as soon as the event is
    // read, so a later check sees what the name was when it appeared.
    struct Folder {
        std::string name;
        int handle = -1; // -1 when the folder had gone before it could be opened
        mode_t mode = 0;
    };

    // The thread starts only when inotify, the eventfd and the watch on the path all succeed;
    // otherwise isValid is false. IN_ONLYDIR makes the watch fail when the path is not a folder.
    explicit FolderWatch(const fs::path& path)
        : path_(path.string()), inotify_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)),
          stop_(eventfd(0, EFD_CLOEXEC)) {
        if (inotify_ >= 0 && stop_ >= 0 &&
            inotify_add_watch(inotify_, path_.c_str(), IN_CREATE | IN_ONLYDIR) >= 0)
            thread_ = std::thread([this] { run(); });
    }
    // stop runs first, so the thread no longer appends to folders_ while the handles are closed.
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

    // True only while the thread started by the constructor is running, so it is false again after
    // stop.
    bool isValid() const { return thread_.joinable(); }

    // Ends the watch; every folder made before the call is then recorded.
    const std::vector<Folder>& stop() {
        if (thread_.joinable()) {
            const std::uint64_t one = 1;
            // Writing to the eventfd wakes the poll in run. join then waits for its last drain, so
            // every event queued before this call is in folders_.
            if (::write(stop_, &one, sizeof one) == sizeof one)
                thread_.join();
        }
        return folders_;
    }

private:
    void run() {
        for (;;) {
            // Blocks with no timeout until either new events or the stop signal arrive. A failed
            // poll, such as one interrupted by a signal, is simply tried again.
            pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0)
                continue;
            // Events are drained before the stop signal is checked and once more after it, so
            // names made just before stop are not lost.
            drain();
            if (fds[1].revents & POLLIN) {
                drain();
                return;
            }
        }
    }
    void drain() {
        // alignas lets the bytes be read in place as inotify_event records.
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            // The inotify descriptor is non-blocking, so read returns -1 once the queue is empty,
            // which ends the drain.
            const ssize_t size = ::read(inotify_, buffer, sizeof buffer);
            if (size <= 0)
                return;
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Records vary in length: a fixed header followed by len bytes of name. Only
                // events that carry a name are recorded.
                if (event->len > 0)
                    record(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }
    void record(const std::string& name) {
        Folder folder;
        folder.name = name;
        const std::string path = path_ + '/' + name;
        // O_PATH with O_NOFOLLOW opens the name itself, without reading it or following a link.
        // O_DIRECTORY makes the open fail for anything but a folder, leaving handle -1 and mode 0.
        // The name is recorded either way.
        folder.handle = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat info {};
        if (folder.handle >= 0 && ::fstat(folder.handle, &info) == 0)
            folder.mode = info.st_mode;
        folders_.push_back(folder);
    }

    std::string path_;
    int inotify_;
    int stop_;
    std::vector<Folder> folders_;
    std::thread thread_;
};
#endif

} // namespace

TEST_CASE("Plain entry names") {
    const struct {
        std::string name;
        bool plain;
    } cases[] = {
        {"en_GB.language", true},
        {"en_GB", true},
        {".language", true},
        {"Français.language", true},
        {"\xEF\xBB\xBF"
         "en_GB.language",
         true},
        // Dots alone cannot leave the archive: only a separator can.
        {"en..language", true},
        {"..language", true},
        {"en_GB..", true},
        {"...", true},
        {".", true},
        {"", false},
        {"..", false},
        {"sub/en_GB.language", false},
        {"sub\\en_GB.language", false},
        {"../en_GB.language", false},
        {"..\\en_GB.language", false},
        {"/tmp/en_GB.language", false},
        {"en_GB.language/", false},
        {"\\en_GB.language", false},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        CHECK(i18n::isPlainEntryName(u16(c.name)) == c.plain);
    }
}

TEST_CASE("Only plain regular entries are read") {
    Sandbox sandbox;
    REQUIRE(sandbox.isValid());
    // edge is exactly MaxEntrySize bytes and big is one byte more, so the limit itself is still
    // read.
    const std::string edge = paddedLanguageFile("Edge", LanguageArchive::MaxEntrySize);
    const std::vector<ZipEntry> entries = {
        language("plain.language", "Plain", "plain"),
        folderEntry("sub"),
        language("sub/inner.language", "Inner", "inner"),
        linkEntry("link.language", "plain.language"),
        linkEntry("escape.language", "../../outside"),
        language("../up.language", "Up", "up"),
        language("../../up.language", "Up", "up"),
        language(placed("@OUTSIDE@/abs.language", sandbox), "Abs", "abs"),
        fileEntry("empty.language", ""),
        fileEntry("big.language", paddedLanguageFile("Big", LanguageArchive::MaxEntrySize + 1)),
        fileEntry("notes.txt", "not a language"),
        fileEntry("edge.language", edge),
        fileEntry("\xEF\xBB\xBF"
                  "bom.language",
                  "bom"),
        fileEntry("two..dots", "dots"),
    };
    REQUIRE(writeZip(sandbox.storePath(), entries));

    std::vector<std::string> walked;
    std::vector<std::string> read;
    LanguageArchive archive;
    REQUIRE(archive.open(sandbox.storePath()));
    // nextEntry visits every entry, refused ones included, while readEntry gives nothing for those
    // it will not read. That is why walked and read differ.
    while (archive.nextEntry()) {
        const std::string name = u8(archive.entryName());
        walked.push_back(name);
        const auto data = archive.readEntry();
        if (!data)
            continue;
        read.push_back(name);
        for (const ZipEntry& entry : entries) {
            if (entry.name == name) {
                CAPTURE(name);
                // Data read back must equal the written bytes exactly.
                CHECK(*data == entry.data);
            }
        }
    }
    // All fourteen entries are walked, readable or not.
    CHECK(walked.size() == entries.size());
    // readEntry does not filter on the .language extension, so notes.txt and two..dots are read.
    // The folder, names with a separator, links, the empty entry and the entry over MaxEntrySize
    // are not.
    CHECK(read == std::vector<std::string>{"plain.language", "notes.txt", "edge.language",
                                           "\xEF\xBB\xBF"
                                           "bom.language",
                                           "two..dots"});
    // Reading the archive leaves no file behind in the sandbox.
    CHECK(sandbox.strayFiles().empty());
}

TEST_CASE("Archive stores, hostile and damaged") {
    const ZipEntry english = language("en_GB.language", "English", "en");
    const ZipEntry deutsch = language("de_DE.language", "Deutsch", "de");
    const ZipEntry francais = language("fr_FR.language", "Français", "fr");
    const std::vector<ZipEntry> three = {english, deutsch, francais};

    // Each case runs in a fresh sandbox. catalogued is compared exactly only when exact is set,
    // because after damaged data or a damaged header the entries past it may or may not be
    // catalogued. The absent codes must never appear.
    const struct {
        const char* what;
        std::vector<ZipEntry> entries;
        ZipForm form;
        Damage damage;
        std::vector<std::string> catalogued; // "display name=code", in walking order
        bool exact;                          // the catalogue holds nothing else
        std::vector<std::string> absent;     // codes that are not catalogued
        Texts loads;                         // code and the text of tProbe it loads
        std::vector<std::string> refused;    // codes that do not load
    } cases[] = {
        {"entry inside a folder",
         {folderEntry("sub"), language("sub/en_GB.language", "English", "sub"), deutsch},
         ZipForm::Deflated,
         Damage::None,
         {"Deutsch=de_DE"},
         true,
         {},
         {{"de_DE", "de"}},
         {"en_GB", "sub/en_GB"}},
        {"extension or code in other letter case",
         {language("xx_XX.LANGUAGE", "Xish", "xx"), language("de_DE.Language", "Deutsch", "caps"),
          language("EN_GB.language", "English", "en"), francais},
         ZipForm::Deflated,
         Damage::None,
         {"English=EN_GB", "Français=fr_FR"},
         true,
         {},
         {{"EN_GB", "en"}, {"fr_FR", "fr"}},
         {"en_GB", "xx_XX", "de_DE"}},
        {"same display name twice",
         {language("de_AT.language", "Deutsch", "at"), english, deutsch},
         ZipForm::Deflated,
         Damage::None,
         {"English=en_GB", "Deutsch=de_DE"},
         true,
         {},
         {{"de_AT", "at"}, {"de_DE", "de"}},
         {}},
        {"same entry name twice",
         {language("de_DE.language", "Deutsch", "first"), english,
          language("de_DE.language", "Neu", "second")},
         ZipForm::Deflated,
         Damage::None,
         {"English=en_GB", "Neu=de_DE", "Deutsch=de_DE"},
         true,
         {},
         {{"de_DE", "first"}, {"en_GB", "en"}},
         {}},
        {"damaged data of the second entry",
         three,
         ZipForm::Stored,
         Damage::Data,
         {"English=en_GB"},
         false,
         {"de_DE"},
         {{"en_GB", "en"}},
         {"de_DE"}},
        {"damaged header of the second entry",
         three,
         ZipForm::Stored,
         Damage::Header,
         {"English=en_GB"},
         false,
         {"de_DE"},
         {{"en_GB", "en"}},
         {"de_DE"}},
        {"truncated stored archive",
         three,
         ZipForm::Stored,
         Damage::Truncate,
         {"English=en_GB"},
         true,
         {},
         {{"en_GB", "en"}},
         {"de_DE", "fr_FR"}},
        {"truncated deflated archive",
         three,
         ZipForm::Deflated,
         Damage::Truncate,
         {"English=en_GB"},
         true,
         {},
         {{"en_GB", "en"}},
         {"de_DE", "fr_FR"}},
        {"self-extractor stub in front",
         three,
         ZipForm::Deflated,
         Damage::StubInFront,
         {"English=en_GB", "Français=fr_FR", "Deutsch=de_DE"},
         true,
         {},
         {{"en_GB", "en"}, {"de_DE", "de"}, {"fr_FR", "fr"}},
         {}},
        {"not an archive",
         three,
         ZipForm::Deflated,
         Damage::NotAnArchive,
         {},
         true,
         {},
         {},
         {"en_GB", "de_DE"}},
        {"symbolic link named like a language",
         {linkEntry("fr_FR.language", "en_GB.language"), english,
          linkEntry("it_IT.language", "/etc/passwd"), deutsch},
         ZipForm::Deflated,
         Damage::None,
         {"English=en_GB", "Deutsch=de_DE"},
         true,
         {},
         {{"en_GB", "en"}, {"de_DE", "de"}},
         {"fr_FR", "it_IT"}},
        {"names that leave the folder",
         {language("../x.language", "Xish", "x"), language("..\\y.language", "Xish", "y"), english,
          language("../../z.language", "Xish", "z"), language("@OUTSIDE@/w.language", "Xish", "w"),
          language("/tmp/v.language", "Xish", "v"), deutsch},
         ZipForm::Deflated,
         Damage::None,
         {"English=en_GB", "Deutsch=de_DE"},
         true,
         {},
         {{"en_GB", "en"}, {"de_DE", "de"}},
         {"../x", "..\\y", "../../z", "@OUTSIDE@/w", "/tmp/v", "x", "y", "z", "w"}},
        // Without a separator a name stays in the archive, however many dots.
        {"names with two dots in a row",
         {language("en..language", "Doubled", "dots"), language("..language", "Dots", "only dots"),
          deutsch},
         ZipForm::Deflated,
         Damage::None,
         {"Dots=.", "Doubled=en.", "Deutsch=de_DE"},
         true,
         {},
         {{"en.", "dots"}, {".", "only dots"}, {"de_DE", "de"}},
         {"en", ".."}},
        // U+FEFF at the start of a name is part of it, as in a folder.
        {"name that starts with U+FEFF",
         {language("\xEF\xBB\xBF"
                   "en_GB.language",
                   "English", "bom"),
          deutsch},
         ZipForm::Deflated,
         Damage::None,
         {"English=\xEF\xBB\xBF"
          "en_GB",
          "Deutsch=de_DE"},
         true,
         {},
         {{"\xEF\xBB\xBF"
           "en_GB",
           "bom"},
          {"de_DE", "de"}},
         {"en_GB"}},
        {"entry larger than 4 MiB",
         {english,
          fileEntry("big.language", paddedLanguageFile("Big", LanguageArchive::MaxEntrySize + 1,
                                                       {{"tProbe", "big"}})),
          fileEntry("edge.language", paddedLanguageFile("Edge", LanguageArchive::MaxEntrySize,
                                                        {{"tProbe", "edge"}})),
          deutsch},
         ZipForm::Deflated,
         Damage::None,
         {"English=en_GB", "Edge=edge", "Deutsch=de_DE"},
         true,
         {},
         {{"en_GB", "en"}, {"edge", "edge"}, {"de_DE", "de"}},
         {"big"}},
        {"encrypted entries",
         three,
         ZipForm::Encrypted,
         Damage::None,
         {},
         true,
         {},
         {},
         {"en_GB", "de_DE", "fr_FR"}},
        {"entry without data",
         {fileEntry("de_DE.language", ""), english},
         ZipForm::Deflated,
         Damage::None,
         {"English=en_GB"},
         true,
         {},
         {{"en_GB", "en"}},
         {"de_DE"}},
    };

    for (const auto& c : cases) {
        CAPTURE(c.what);
        Sandbox sandbox;
        REQUIRE(sandbox.isValid());
        const fs::path store = sandbox.storePath();
        std::vector<ZipEntry> entries = c.entries;
        for (ZipEntry& entry : entries)
            entry.name = placed(entry.name, sandbox);
        REQUIRE(writeZip(store, entries, c.form));
        // Damage::None leaves the archive exactly as written.
        REQUIRE(damageArchive(store, c.damage));

        i18n::LanguageCatalogue catalogue;
        std::u16string code = u"none";
        i18n::BuildLanguageCatalogue(store, catalogue, code);
        const std::vector<std::string> menu = menuOf(catalogue);
        if (c.exact)
            CHECK(menu == c.catalogued);
        // Each expected item must appear even when the menu may hold more. In the same-entry-name
        // case, Neu and Deutsch both carry de_DE, so display names stay apart even under one code.
        // In the same-display-name case only the later file, de_DE, keeps the name Deutsch.
        for (const std::string& item : c.catalogued) {
            CAPTURE(item);
            CHECK(std::find(menu.begin(), menu.end(), item) != menu.end());
        }
        // Every item ends with "=code", so a code that must be absent is caught whatever display
        // name it was listed under.
        for (const std::string& item : menu) {
            for (const std::string& missing : c.absent) {
                CAPTURE(item);
                CHECK_FALSE(item.ends_with('=' + missing));
            }
        }
        CHECK(sandbox.strayFiles().empty());

        i18n::StringTable strings;
        // In the same-entry-name case de_DE loads the first entry of that name ("first"). In the
        // letter-case case a code loads only as written, so EN_GB loads and en_GB is refused.
        for (const auto& [loadCode, probe] : c.loads) {
            CAPTURE(loadCode);
            CHECK(i18n::LoadLanguage(store, u16(loadCode), strings));
            CHECK(i18n::LookupText(strings, u"tProbe") == u16(probe));
        }
        // Refused loads come after all good ones, and the snapshot shows that a refused load
        // leaves the table as it was.
        const std::vector<std::string> before = snapshotOf(strings);
        for (const std::string& refused : c.refused) {
            CAPTURE(refused);
            // Refused codes pass through placed() too, so "@OUTSIDE@/w" is tried as a real path.
            // The bare stems x, y, z and w show that a name with a separator is not read under its
            // last part either.
            CHECK_FALSE(i18n::LoadLanguage(store, u16(placed(refused, sandbox)), strings));
        }
        CHECK(snapshotOf(strings) == before);
        CHECK(sandbox.strayFiles().empty());
    }
}

// A name means the same whichever form the store has: dots stay part of it,
// and so does a U+FEFF at its start.
TEST_CASE("Unusual names mean the same in a folder and in an archive") {
    const std::vector<ZipEntry> files = {
        language("en..language", "Doubled", "dots"),
        language("..language", "Dots", "only dots"),
        language("\xEF\xBB\xBF"
                 "de_DE.language",
                 "Deutsch", "bom"),
    };
    // Indexed by the bool, so menus[true] holds the folder's menu and menus[false] the archive's.
    std::vector<std::string> menus[2];
    for (const bool asFolder : {true, false}) {
        CAPTURE(asFolder);
        Sandbox sandbox;
        REQUIRE(sandbox.isValid());
        REQUIRE(writeStore(sandbox.storePath(), files, asFolder));

        i18n::LanguageCatalogue catalogue;
        // "en." comes from "en..language" and is catalogued, so the code is kept unchanged.
        std::u16string code = u"en.";
        i18n::BuildLanguageCatalogue(sandbox.storePath(), catalogue, code);
        CHECK(code == u"en.");
        menus[asFolder] = menuOf(catalogue);

        i18n::StringTable strings;
        // Only the last ".language" comes off a name, so "en..language" gives "en." and
        // "..language" gives ".".
        for (const auto& [loadCode, probe] : Texts{{"en.", "dots"},
                                                   {".", "only dots"},
                                                   {"\xEF\xBB\xBF"
                                                    "de_DE",
                                                    "bom"}}) {
            CAPTURE(loadCode);
            CHECK(i18n::LoadLanguage(sandbox.storePath(), u16(loadCode), strings));
            CHECK(i18n::LookupText(strings, u"tProbe") == u16(probe));
        }
        // The leading U+FEFF is part of the code, so the bare "de_DE" matches no file.
        CHECK_FALSE(i18n::LoadLanguage(sandbox.storePath(), u"de_DE", strings));
    }
    CHECK(menus[true] == std::vector<std::string>{"Dots=.", "Doubled=en.",
                                                  "Deutsch=\xEF\xBB\xBF"
                                                  "de_DE"});
    CHECK(menus[false] == menus[true]);
}

// Nothing is copied out of the archive, so a temporary folder that cannot be
// used makes no difference.
TEST_CASE("An unusable temporary folder changes nothing") {
    Sandbox sandbox;
    REQUIRE(sandbox.isValid());
    REQUIRE(writeZip(sandbox.storePath(), {language("en_GB.language", "English", "en")}));
    // A regular file now stands where the temporary folder should be, so any attempt to make files
    // inside it would fail.
    const fs::path notAFolder = sandbox.tempPath() / "file";
    REQUIRE(writeBytes(notAFolder, "x"));
    sandbox.setTempPath(notAFolder);

    i18n::LanguageCatalogue catalogue;
    std::u16string code = u"de_DE";
    // de_DE is not in the store, so the code settles on en_GB.
    i18n::BuildLanguageCatalogue(sandbox.storePath(), catalogue, code);
    CHECK(catalogue.size() == 1);
    CHECK(code == u"en_GB");

    i18n::StringTable strings;
    CHECK(i18n::LoadLanguage(sandbox.storePath(), code, strings));
    CHECK(i18n::LookupText(strings, u"tLangFileNAME") == u"English");
    // The only file besides the store is the one the test made itself.
    CHECK(sandbox.strayFiles() == std::vector<std::string>{"tmp/file"});
}

#ifndef _WIN32
// Entries are read into memory: nothing is made in the temporary folder, and
// a link or a pipe planted there under an entry's name is never touched.
// (Watched through inotify, with a named pipe: Linux only.)
TEST_CASE("Nothing is written to the temporary folder") {
    for (const bool buildCatalogue : {true, false}) {
        CAPTURE(buildCatalogue);
        Sandbox sandbox;
        REQUIRE(sandbox.isValid());
        std::vector<ZipEntry> entries;
        for (int i = 0; i < 6; ++i) {
            entries.push_back(
                fileEntry("l" + std::to_string(i) + ".language",
                          paddedLanguageFile("Language " + std::to_string(i), 64 * 1024)));
        }
        REQUIRE(writeZip(sandbox.storePath(), entries));
        const fs::path target = sandbox.outsidePath() / "target";
        REQUIRE(writeBytes(target, "untouched"));
        // The link and the pipe sit under the file names of entries l5 and l4. Anything that wrote
        // those entries into the temporary folder under their own names would meet them, and the
        // link leads to target outside the sandbox.
        fs::create_symlink(target, sandbox.tempPath() / "l5.language");
        REQUIRE(::mkfifo((sandbox.tempPath() / "l4.language").c_str(), 0600) == 0);

        // The watch starts after the link and pipe are planted, so only names made by the code
        // under test are recorded.
        FolderWatch watch(sandbox.tempPath());
        REQUIRE(watch.isValid());
        if (buildCatalogue) {
            i18n::LanguageCatalogue built;
            std::u16string code = u"l5";
            i18n::BuildLanguageCatalogue(sandbox.storePath(), built, code);
            // l5 is catalogued, so the code stays l5.
            CHECK(built.size() == 6);
            CHECK(code == u"l5");
        } else {
            i18n::StringTable strings;
            CHECK(i18n::LoadLanguage(sandbox.storePath(), u"l5", strings));
            CHECK(i18n::LookupText(strings, u"tLangFileNAME") == u"Language 5");
        }
        // Nothing was made in the temporary folder.
        CHECK(watch.stop().empty());
        // The file behind the planted link was not written.
        CHECK(readBytes(target) == "untouched");
        // The sandbox holds only what the test planted: the target, the pipe and the link.
        CHECK(sandbox.strayFiles() ==
              std::vector<std::string>{"outside/target", "tmp/l4.language", "tmp/l5.language"});
    }
}
#endif
