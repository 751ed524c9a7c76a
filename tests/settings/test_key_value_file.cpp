#include "settings/KeyValueFile.h"
#include "tests/TestFiles.h"
#include "tests/TextOutput.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using settings::KeyValueFile;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

using testfiles::entriesOf;
using testfiles::readBytes;
using testfiles::TemporaryFolder;
using testfiles::writeBytes;

// What every written file starts with: the byte-order mark and an empty line.
const std::string Header = "\xEF\xBB\xBF\r\n";

using Names = std::vector<std::string>;
using Texts = std::vector<std::u16string>;

// Everything the walk visits: "[" for each group header, "name=value" for each key.
Texts walk(KeyValueFile& file) {
    Texts visited;
    if (!file.examineGroups())
        return visited;
    while (file.nextGroup()) {
        visited.push_back(u"[");
        if (!file.examineKeys())
            continue;
        while (file.nextKey())
            visited.push_back(file.keyName() + u'=' + file.keyValue());
    }
    return visited;
}

} // namespace

// Each line of the input becomes the entries shown in the form the writer
// gives them, which shows kind, name and value of every entry.
TEST_CASE("Lines are parsed into groups, comments and keys") {
    const struct {
        const char* what;
        std::string input;
        std::string entries;
    } cases[] = {
        {"no blanks around =", "key=value", "key = value\r\n"},
        {"blanks and tabs around =", " \t key \t  =  \t value", "key = value\r\n"},
        {"blanks after value kept in the file", "key = value \t", "key = value \t\r\n"},
        {"no =", "  key  ", "key = \r\n"},
        {"leading =", "=value", " = value\r\n"},
        {"= inside value", "url = a=b = c", "url = a=b = c\r\n"},
        {"; inside value", "key = a;b", "key = a;b\r\n"},
        {"comment without space", ";note", "; note\r\n"},
        {"comment with space", "; note", "; note\r\n"},
        {"comment with two spaces", ";  note", ";  note\r\n"},
        {"indented comment", "\t ; note", "; note\r\n"},
        {"group with inner blanks", "[ My Group ]", "[ My Group ]\r\n"},
        {"text after ]", "  [G] x = 1 ; c", "[G]\r\n"},
        {"no ]", "[G x", "[G x]\r\n"},
        {"blank lines dropped", "\r\n\n \t \r\n\t\n", ""},
        {"CR", "a=1\rb=2\r", "a = 1\r\nb = 2\r\n"},
        {"LF", "a=1\nb=2\n", "a = 1\r\nb = 2\r\n"},
        {"CR LF", "a=1\r\nb=2\r\n", "a = 1\r\nb = 2\r\n"},
        {"NUL", "a=1\0b=2\0"s, "a = 1\r\nb = 2\r\n"},
        {"run of line ends", "a=1\r\r\n\n\0\rb=2"s, "a = 1\r\nb = 2\r\n"},
        {"no = then CR LF", "key\r\nnext=1", "key = \r\nnext = 1\r\n"},
        {"no = then LF", "key\nnext=1", "key = \r\nnext = 1\r\n"},
        {"keys before first group", "pre=1\n[G]\nk=2", "pre = 1\r\n[G]\r\nk = 2\r\n"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        KeyValueFile file;
        REQUIRE(file.openBytes(c.input));
        CHECK(file.serialise() == Header + c.entries);
    }
}

TEST_CASE("Group and key names match without regard to the case of ASCII letters only") {
    const std::u16string byDefault = u"(default)";
    const std::u16string groesse = u"Gr\u00F6\u00DFe";
    const std::u16string aenderung = u"\u00C4nderung";
    const struct {
        const char* what;
        std::u16string group;
        bool groupFound;
        std::u16string key;
        std::u16string expected;
    } cases[] = {
        {"exact names", u"General", true, u"Length", u"20"},
        {"group in other case", u"gENERAL", true, u"Length", u"20"},
        {"key in other case", u"General", true, u"lENGTH", u"20"},
        {"empty value is not the default", u"General", true, u"Empty", u""},
        {"missing key", u"General", true, u"Missing", byDefault},
        {"key of another group", u"General", true, u"k", byDefault},
        {"missing group", u"Nowhere", false, u"Length", byDefault},
        {"inner blanks belong to the name", u"Spaced", false, u"k", byDefault},
        {"inner blanks given", u" Spaced ", true, u"k", u"v"},
        {"non-ASCII names exact", groesse, true, aenderung, u"1"},
        {"ASCII letters folded next to non-ASCII", u"gR\u00F6\u00DFE", true, aenderung, u"1"},
        {"non-ASCII capital differs", u"GR\u00D6\u00DFE", false, aenderung, byDefault},
        {"non-ASCII small letter differs", groesse, true, u"\u00E4nderung", byDefault},
        {"before first group", u"", true, u"pre", u"0"},
        {"before first group, later key", u"", true, u"Length", byDefault},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        KeyValueFile file;
        REQUIRE(file.openBytes("\xEF\xBB\xBF"
                               "pre = 0\n"
                               "[General]\n"
                               "Length = 20  \t\n"
                               "Empty =   \n"
                               "[ Spaced ]\n"
                               "k = v\n"
                               "[Gr\xC3\xB6\xC3\x9F"
                               "e]\n"
                               "\xC3\x84nderung = 1\n"));
        CHECK(file.selectGroup(c.group) == c.groupFound);
        CHECK(file.readText(c.key, u"(default)") == c.expected);
    }
}

TEST_CASE("Integers are read by the stored-integer rule") {
    const struct {
        const char* what;
        std::string line;
        std::int64_t expected;
    } cases[] = {
        {"digits", "k = 42", 42},
        {"minus", "k = -42", -42},
        {"plus", "k = +42", 42},
        {"leading zeros", "k = 007", 7},
        {"empty value", "k =", 0},
        {"no =", "k", 0},
        {"letters", "k = abc", 0},
        {"plus alone", "k = +", 0},
        {"minus alone", "k = -", 0},
        {"blank after sign", "k = - 5", 0},
        {"digits then letters", "k = 12abc", 12},
        {"digits then blank and digits", "k = 3 4", 3},
        {"hexadecimal", "k = 0x10", 0},
        {"largest", "k = 9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"smallest", "k = -9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"missing key", "other = 5", 16},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        KeyValueFile file;
        REQUIRE(file.openBytes("[G]\n" + c.line + "\n"));
        REQUIRE(file.selectGroup(u"G"));
        CHECK(file.readInteger(u"k", 16) == c.expected);
    }
}

// Without a byte-order mark every byte is the character of the same number;
// with it the rest is UTF-8. The written form is always UTF-8.
TEST_CASE("Files are Latin-1 without a byte-order mark and UTF-8 with one") {
    const struct {
        const char* what;
        std::string input;
        std::u16string key;
        std::u16string expected;
        std::string written;
    } cases[] = {
        {"E9 without byte-order mark", "k=caf\xE9", u"k", u"caf\u00E9", "k = caf\xC3\xA9"},
        {"bytes 80 to FF without byte-order mark", "k=\x80\xBF\xC0\xFF", u"k",
         u"\u0080\u00BF\u00C0\u00FF", "k = \xC2\x80\xC2\xBF\xC3\x80\xC3\xBF"},
        {"UTF-8 without byte-order mark", "k=caf\xC3\xA9", u"k", u"caf\u00C3\u00A9",
         "k = caf\xC3\x83\xC2\xA9"},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBFk=caf\xC3\xA9", u"k", u"caf\u00E9",
         "k = caf\xC3\xA9"},
        {"UTF-8 four-byte character with byte-order mark", "\xEF\xBB\xBFk=\xF0\x9F\x94\x91", u"k",
         u"\U0001F511", "k = \xF0\x9F\x94\x91"},
        {"key name without byte-order mark", "\xC4nderung=1", u"\u00C4nderung", u"1",
         "\xC3\x84nderung = 1"},
        {"byte-order mark not at the start", "k=\xEF\xBB\xBF", u"k", u"\u00EF\u00BB\u00BF",
         "k = \xC3\xAF\xC2\xBB\xC2\xBF"},
        // Only the file's own byte-order mark is taken off; one more at the
        // start of a value or name is part of it.
        {"U+FEFF at the start of a value", "\xEF\xBB\xBFk=\xEF\xBB\xBFv", u"k", u"\uFEFFv",
         "k = \xEF\xBB\xBFv"},
        {"U+FEFF at the start of a key name", "\xEF\xBB\xBF\xEF\xBB\xBFk=v", u"\uFEFFk", u"v",
         "\xEF\xBB\xBFk = v"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        KeyValueFile file;
        REQUIRE(file.openBytes(c.input));
        CHECK(file.readText(c.key, u"(default)") == c.expected);
        CHECK(file.serialise() == Header + c.written + "\r\n");
    }
}

TEST_CASE("The walk visits every group and key in file order") {
    KeyValueFile file;
    REQUIRE(file.openBytes("pre = 0\n"
                           "[A]\n"
                           "; comment\n"
                           "a = 1\n"
                           "a = 2  \n"
                           "[B]\n"
                           "b = 3\n"
                           "; comment between keys\n"
                           "B = 4\n"
                           "[A]\n"
                           "a = 9\n"
                           "[Empty]\n"
                           "[OnlyComment]\n"
                           "; nothing else\n"
                           "[Last]\n"
                           "=\n"));
    // A read before the walk must not shorten it.
    REQUIRE(file.selectGroup(u"B"));
    const Texts expected{u"[", u"a=1", u"a=2", u"[", u"b=3", u"B=4",
                         u"[", u"a=9", u"[",   u"[", u"[",   u"="};
    CHECK(walk(file) == expected);
    // A second walk starts again from the first group.
    CHECK(walk(file) == expected);
}

TEST_CASE("Reads and writes use the first of repeated groups") {
    KeyValueFile file;
    REQUIRE(file.openBytes("[G]\na=1\n[H]\nh=1\n[g]\na=2\nb=3\n"));
    REQUIRE(file.selectGroup(u"g"));
    CHECK(file.readText(u"a", u"(default)") == u"1");
    CHECK(file.readText(u"b", u"(default)") == u"(default)");
    file.writeText(u"b", u"new");
    CHECK(file.serialise() ==
          Header + "[G]\r\na = 1\r\nb = new\r\n[H]\r\nh = 1\r\n[g]\r\na = 2\r\nb = 3\r\n");
}

TEST_CASE("A missing group gives defaults until another is selected") {
    KeyValueFile file;
    REQUIRE(file.openBytes("pre = 5\n[G]\na = 1\nn = 7\n"));
    REQUIRE(file.selectGroup(u"G"));
    CHECK(file.readText(u"a", u"") == u"1");

    CHECK_FALSE(file.selectGroup(u"Missing"));
    CHECK(file.readText(u"a", u"(default)") == u"(default)");
    CHECK(file.readInteger(u"n", 16) == 16);
    CHECK_FALSE(file.examineKeys());

    CHECK(file.selectGroup(u""));
    CHECK(file.readInteger(u"pre", 16) == 5);
    CHECK(file.readInteger(u"n", 16) == 16);

    CHECK_FALSE(file.selectGroup(u"Missing"));
    CHECK(file.selectGroup(u"G"));
    CHECK(file.readInteger(u"n", 16) == 7);

    // The walk also ends a pending group, and nothing was written for it.
    CHECK_FALSE(file.selectGroup(u"Missing"));
    CHECK(walk(file) == Texts{u"[", u"a=1", u"n=7"});
    CHECK(file.serialise() == Header + "pre = 5\r\n[G]\r\na = 1\r\nn = 7\r\n");
}

TEST_CASE("Bad input is read without harm and the file is left alone") {
    const std::string longValue(1 << 20, 'x');
    const struct {
        const char* what;
        std::string input;
        std::u16string key;
        std::u16string expected;
    } cases[] = {
        {"NUL bytes", "[G]\0\0k\0= 1\0"s, u"k", u""},
        {"NUL inside a value", "[G]\nk = ab\0cd = 2\n"s, u"k", u"ab"},
        {"invalid UTF-8 after byte-order mark",
         "\xEF\xBB\xBF[G]\nbad = \xFF\xC3\n\xC3\x28 = 1\nk = 2", u"k", u"2"},
        {"byte-order mark only", "\xEF\xBB\xBF", u"k", u"(default)"},
        {"no final line end", "[G]\r\nk = last", u"k", u"last"},
        {"1 MB line", "[G]\nk = " + longValue + "\nz = 1", u"k",
         std::u16string(longValue.begin(), longValue.end())},
        {"key after 1 MB line", "[G]\nk = " + longValue + "\nz = 1", u"z", u"1"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        TemporaryFolder dir;
        REQUIRE(dir.isValid());
        const fs::path path = dir / "bad.prefs";
        REQUIRE(writeBytes(path, c.input));

        KeyValueFile file;
        REQUIRE(file.open(path));
        file.selectGroup(u"G");
        CHECK(file.readText(c.key, u"(default)") == c.expected);
        file.close();
        CHECK(readBytes(path) == c.input);
    }
}

// Every operation gives its empty result when no file is held.
static void checkHoldsNothing(KeyValueFile& file) {
    CHECK_FALSE(file.selectGroup(u"G"));
    CHECK(file.readText(u"k", u"d") == u"d");
    CHECK(file.readInteger(u"k", 16) == 16);
    CHECK_FALSE(file.examineGroups());
    CHECK_FALSE(file.nextGroup());
    CHECK_FALSE(file.examineKeys());
    CHECK_FALSE(file.nextKey());
    CHECK(file.keyName() == u"");
    CHECK(file.keyValue() == u"");
}

// Nothing can be read from or written to a folder or a path below a file;
// every operation then gives its empty result and nothing is created.
TEST_CASE("Unusable paths give empty results") {
    TemporaryFolder dir;
    REQUIRE(dir.isValid());
    const fs::path folder = dir / "Torvane.prefs";
    REQUIRE(fs::create_directory(folder));
    const fs::path plainFile = dir / "plain";
    REQUIRE(writeBytes(plainFile, "[G]\nk = 1\n"));
    const fs::path belowFile = plainFile / "Torvane.prefs";

    KeyValueFile file;
    for (const fs::path& path : {folder, belowFile, dir / "missing.prefs"}) {
        CAPTURE(path);
        CHECK_FALSE(file.open(path));
        checkHoldsNothing(file);
        file.close();
    }
    for (const fs::path& path : {folder, belowFile}) {
        CAPTURE(path);
        CHECK_FALSE(file.create(path));
        CHECK_FALSE(file.writeComment(u"c"));
        file.writeText(u"k", u"v");
        file.close();
    }
    CHECK(fs::is_directory(folder));
    CHECK(entriesOf(folder).empty());
    CHECK(readBytes(plainFile) == "[G]\nk = 1\n");
    CHECK(entriesOf(dir.path()) == Names{"Torvane.prefs", "plain"});
}

// A pipe put where the file should be, or a file too large to be a settings
// or language file, counts as a file that cannot be read: open() neither
// blocks nor reads it, and nothing is held afterwards.
TEST_CASE("A pipe or an oversized file is not read") {
    TemporaryFolder dir;
    REQUIRE(dir.isValid());
    const fs::path largest = dir / "largest.prefs";
    const fs::path tooLarge = dir / "too-large.prefs";
    std::string content = "[G]\nk = 1\n";
    content.resize(settings::MaxKeyValueFileBytes, ' ');
    REQUIRE(writeBytes(largest, content));
    REQUIRE(writeBytes(tooLarge, content + "\n"));
    std::vector<fs::path> unreadable{tooLarge};
#ifndef _WIN32
    // The standard library makes no symbolic links on Windows, and only POSIX
    // systems put named pipes into folders.
    const fs::path linkToLarge = dir / "link.prefs";
    fs::create_symlink(tooLarge, linkToLarge);
    unreadable.push_back(linkToLarge);
    const fs::path fifo = dir / "fifo.prefs";
    REQUIRE(::mkfifo(fifo.c_str(), 0600) == 0);
    unreadable.push_back(fifo);
#endif

    KeyValueFile file;
    for (const fs::path& path : unreadable) {
        CAPTURE(path);
        REQUIRE(file.openBytes("[G]\nk = 2\n")); // a previous file is let go
        CHECK_FALSE(file.open(path));
        checkHoldsNothing(file);
    }
    REQUIRE(file.open(largest));
    REQUIRE(file.selectGroup(u"G"));
    CHECK(file.readInteger(u"k", 16) == 1);
}

TEST_CASE("A file created without entries holds only the byte-order mark and a line end") {
    TemporaryFolder dir;
    REQUIRE(dir.isValid());
    const fs::path path = dir / "new.prefs";
    KeyValueFile file;
    REQUIRE(file.create(path));
    file.close();
    CHECK(readBytes(path) == "\xEF\xBB\xBF\r\n");

    REQUIRE(writeBytes(path, "[Old]\nk = a much longer old content\n"));
    REQUIRE(file.create(path));
    file.close();
    CHECK(readBytes(path) == "\xEF\xBB\xBF\r\n");
}

TEST_CASE("Comments go after the current position") {
    TemporaryFolder dir;
    REQUIRE(dir.isValid());
    const fs::path path = dir / "new.prefs";
    KeyValueFile file;
    REQUIRE(file.create(path));
    CHECK(file.writeComment(u"first"));
    CHECK_FALSE(file.selectGroup(u"G"));
    file.writeInteger(u"a", 1);
    file.writeInteger(u"b", -2);
    CHECK(file.selectGroup(u"G"));
    CHECK(file.writeComment(u"below the header"));
    file.writeText(u"a", u"one");
    CHECK(file.writeComment(u"below a"));
    CHECK(file.selectGroup(u""));
    CHECK(file.writeComment(u"new first"));
    file.close();
    CHECK(readBytes(path) == Header + "; new first\r\n"
                                      "; first\r\n"
                                      "[G]\r\n"
                                      "; below the header\r\n"
                                      "a = one\r\n"
                                      "; below a\r\n"
                                      "b = -2\r\n");
}

TEST_CASE("Keys go into their group of an opened file") {
    TemporaryFolder dir;
    REQUIRE(dir.isValid());
    const fs::path path = dir / "old.prefs";
    REQUIRE(writeBytes(path, "pre=0\n[A]\nx=1\n; note\n\n[B]\ny=2\n"));

    KeyValueFile file;
    REQUIRE(file.open(path));
    REQUIRE(file.selectGroup(u"a"));
    file.writeText(u"z", u"3");
    file.writeText(u"X", u"4"); // replaces x, new case
    REQUIRE(file.selectGroup(u""));
    file.writeText(u"pre2", u"5");
    file.close();
    CHECK(readBytes(path) == Header + "pre = 0\r\n"
                                      "pre2 = 5\r\n"
                                      "[A]\r\n"
                                      "X = 4\r\n"
                                      "; note\r\n"
                                      "z = 3\r\n"
                                      "[B]\r\n"
                                      "y = 2\r\n");
}

TEST_CASE("A write creates the pending group at the end") {
    KeyValueFile file;
    REQUIRE(file.openBytes("[A]\na=1\n[B]\nb=1\n"));
    REQUIRE(file.selectGroup(u"A"));
    CHECK_FALSE(file.selectGroup(u"C"));
    file.writeInteger(u"n", -7);
    file.writeInteger(u"m", 0);
    CHECK(file.selectGroup(u"c"));
    CHECK(file.readInteger(u"N", 16) == -7);
    CHECK_FALSE(file.selectGroup(u"D"));
    CHECK(file.writeComment(u"under D"));
    CHECK(file.selectGroup(u""));
    file.writeText(u"top", u"");
    CHECK(file.serialise() == Header + "top = \r\n"
                                       "[A]\r\n"
                                       "a = 1\r\n"
                                       "[B]\r\n"
                                       "b = 1\r\n"
                                       "[C]\r\n"
                                       "n = -7\r\n"
                                       "m = 0\r\n"
                                       "[D]\r\n"
                                       "; under D\r\n");
}

TEST_CASE("A value with a line break is written unchanged") {
    TemporaryFolder dir;
    REQUIRE(dir.isValid());
    const fs::path path = dir / "new.prefs";
    KeyValueFile file;
    REQUIRE(file.create(path));
    CHECK_FALSE(file.selectGroup(u"G"));
    file.writeText(u"k", u"one\r\ntwo = 2");
    file.close();
    CHECK(readBytes(path) == Header + "[G]\r\nk = one\r\ntwo = 2\r\n");

    REQUIRE(file.open(path));
    REQUIRE(file.selectGroup(u"G"));
    CHECK(file.readText(u"k", u"") == u"one");
    CHECK(file.readInteger(u"two", 16) == 2);
}

// A U+FEFF that starts a name or value is text like any other, not a
// byte-order mark, and must come back from the file as it was written.
TEST_CASE("A leading U+FEFF in a name or value survives a write and a read") {
    TemporaryFolder dir;
    REQUIRE(dir.isValid());
    const fs::path path = dir / "new.prefs";
    const std::u16string value = u"\uFEFFvalue";
    const std::u16string name = u"\uFEFFname";
    KeyValueFile file;
    REQUIRE(file.create(path));
    CHECK_FALSE(file.selectGroup(u"G"));
    file.writeText(u"k", value);
    file.writeText(name, u"\uFEFF");
    file.close();

    REQUIRE(file.open(path));
    REQUIRE(file.selectGroup(u"G"));
    CHECK(file.readText(u"k", u"(default)") == value);
    CHECK(file.readText(name, u"(default)") == u"\uFEFF");
    CHECK(file.readText(u"name", u"(default)") == u"(default)");
    CHECK(walk(file) == Texts{u"[", u"k=" + value, name + u"=\uFEFF"});
}

TEST_CASE("A file opened only for reading is not rewritten") {
    TemporaryFolder dir;
    REQUIRE(dir.isValid());
    const fs::path path = dir / "old.prefs";
    const std::string content = "  [G]  \n\nk=1   \n;c\n";
    REQUIRE(writeBytes(path, content));
    {
        KeyValueFile file;
        REQUIRE(file.open(path));
        REQUIRE(file.selectGroup(u"G"));
        CHECK(file.readInteger(u"k", 16) == 1);
        CHECK_FALSE(file.selectGroup(u"Missing"));
        CHECK(walk(file) == Texts{u"[", u"k=1"});
        file.close();
        CHECK(readBytes(path) == content);
        REQUIRE(file.open(path)); // left held: the destructor closes it
    }
    CHECK(readBytes(path) == content);
}

// The new content goes to the file only at close, and replaces it whole.
TEST_CASE("Create keeps the old file until close") {
    TemporaryFolder dir;
    REQUIRE(dir.isValid());
    const fs::path path = dir / "Torvane.prefs";
    const std::string old = "[Old]\nkey = a longer value than the new file has\n";
    REQUIRE(writeBytes(path, old));
#ifndef _WIN32
    REQUIRE(::chmod(path.c_str(), 0640) == 0);
#endif

    KeyValueFile file;
    REQUIRE(file.create(path));
    CHECK(readBytes(path) == old);
    CHECK_FALSE(file.selectGroup(u"New"));
    file.writeInteger(u"k", 1);
    CHECK(readBytes(path) == old);

    // Reading the old file meanwhile is unaffected by the held one.
    KeyValueFile reader;
    REQUIRE(reader.open(path));
    REQUIRE(reader.selectGroup(u"Old"));
    CHECK(reader.readText(u"key", u"") == u"a longer value than the new file has");
    reader.close();

    file.close();
    CHECK(readBytes(path) == Header + "[New]\r\nk = 1\r\n");
    CHECK(entriesOf(dir.path()) == Names{"Torvane.prefs"});
#ifndef _WIN32
    // The mode bits of the old file carry over.
    struct stat info {};
    REQUIRE(::stat(path.c_str(), &info) == 0);
    CHECK((info.st_mode & 07777) == 0640);
#endif
}

// Something goes wrong between create and close; the old file must stay as
// it was, byte for byte, and nothing may be left behind.
TEST_CASE("A failed close keeps the old file") {
    TemporaryFolder dir;
    REQUIRE(dir.isValid());
    const fs::path folder = dir / "Torvane";
    const fs::path moved = dir / "Moved";
    REQUIRE(fs::create_directory(folder));
    const fs::path path = folder / "Torvane.prefs";
    const std::string old = "[Old]\r\nkey = value\r\n";
    REQUIRE(writeBytes(path, old));

    KeyValueFile file;
    REQUIRE(file.create(path));
    REQUIRE(file.writeComment(u"A comment long enough to pass the size limit"));
    CHECK_FALSE(file.selectGroup(u"New"));
    file.writeText(u"key", std::u16string(200, u'v'));

    SUBCASE("folder replaced by a file") {
        fs::rename(folder, moved);
        REQUIRE(writeBytes(folder, "not a folder"));
        file.close();
        CHECK(readBytes(folder) == "not a folder");
        CHECK(readBytes(moved / "Torvane.prefs") == old);
        CHECK(entriesOf(moved) == Names{"Torvane.prefs"});
    }
    SUBCASE("folder removed") {
        fs::remove_all(folder);
        file.close();
        CHECK_FALSE(fs::exists(folder));
    }
#ifndef _WIN32
    SUBCASE("file size limit reached") {
        REQUIRE(testfiles::withFileSizeLimit(64, [&] { file.close(); }));
        CHECK(readBytes(path) == old);
        CHECK(entriesOf(folder) == Names{"Torvane.prefs"});
    }
#endif
}
