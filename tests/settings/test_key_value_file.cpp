#include "settings/KeyValueFile.h"
#include "tests/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <limits>

#include <sys/resource.h>

using settings::KeyValueFile;

namespace {

using testfiles::readBytes;
using testfiles::writeBytes;

// What every written file starts with: the byte-order mark and an empty line.
const QByteArray Header("\xEF\xBB\xBF\r\n");

// A byte string that may hold NUL bytes.
template <std::size_t N> QByteArray raw(const char (&text)[N]) {
    return QByteArray(text, static_cast<qsizetype>(N - 1));
}

// Everything the walk visits: "[" for each group header, "name=value" for each key.
QStringList walk(KeyValueFile& file) {
    QStringList visited;
    if (!file.examineGroups())
        return visited;
    while (file.nextGroup()) {
        visited << QStringLiteral("[");
        if (!file.examineKeys())
            continue;
        while (file.nextKey())
            visited << file.keyName() + QLatin1Char('=') + file.keyValue();
    }
    return visited;
}

} // namespace

class TestKeyValueFile : public QObject {
    Q_OBJECT

private slots:
    // Reading
    void parsesLines_data();
    void parsesLines();
    void matchesNames_data();
    void matchesNames();
    void readsIntegers_data();
    void readsIntegers();
    void decodesEncodings_data();
    void decodesEncodings();
    void walkVisitsEveryGroupAndKey();
    void readsAndWritesUseFirstOfRepeatedGroups();
    void missingGroupGivesDefaultsUntilAnotherIsSelected();
    void survivesBadInput_data();
    void survivesBadInput();
    void unusablePathsGiveEmptyResults();

    // Writing
    void createdFileWithoutEntries();
    void commentsGoAfterCurrentPosition();
    void keysGoIntoTheirGroupOfAnOpenedFile();
    void writeCreatesPendingGroupAtEnd();
    void valueWithLineBreakIsWrittenUnchanged();
    void fileOpenedOnlyForReadingIsNotRewritten();
    void createKeepsOldFileUntilClose();
    void failedCloseKeepsOldFile_data();
    void failedCloseKeepsOldFile();
};

// Each line of the input becomes the entries shown in the form the writer
// gives them, which shows kind, name and value of every entry.
void TestKeyValueFile::parsesLines_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("entries");

    QTest::newRow("no blanks around =") << raw("key=value") << raw("key = value\r\n");
    QTest::newRow("blanks and tabs around =")
        << raw(" \t key \t  =  \t value") << raw("key = value\r\n");
    QTest::newRow("blanks after value kept in the file")
        << raw("key = value \t") << raw("key = value \t\r\n");
    QTest::newRow("no =") << raw("  key  ") << raw("key = \r\n");
    QTest::newRow("leading =") << raw("=value") << raw(" = value\r\n");
    QTest::newRow("= inside value") << raw("url = a=b = c") << raw("url = a=b = c\r\n");
    QTest::newRow("; inside value") << raw("key = a;b") << raw("key = a;b\r\n");
    QTest::newRow("comment without space") << raw(";note") << raw("; note\r\n");
    QTest::newRow("comment with space") << raw("; note") << raw("; note\r\n");
    QTest::newRow("comment with two spaces") << raw(";  note") << raw(";  note\r\n");
    QTest::newRow("indented comment") << raw("\t ; note") << raw("; note\r\n");
    QTest::newRow("group with inner blanks") << raw("[ My Group ]") << raw("[ My Group ]\r\n");
    QTest::newRow("text after ]") << raw("  [G] x = 1 ; c") << raw("[G]\r\n");
    QTest::newRow("no ]") << raw("[G x") << raw("[G x]\r\n");
    QTest::newRow("blank lines dropped") << raw("\r\n\n \t \r\n\t\n") << QByteArray();
    QTest::newRow("CR") << raw("a=1\rb=2\r") << raw("a = 1\r\nb = 2\r\n");
    QTest::newRow("LF") << raw("a=1\nb=2\n") << raw("a = 1\r\nb = 2\r\n");
    QTest::newRow("CR LF") << raw("a=1\r\nb=2\r\n") << raw("a = 1\r\nb = 2\r\n");
    QTest::newRow("NUL") << raw("a=1\0b=2\0") << raw("a = 1\r\nb = 2\r\n");
    QTest::newRow("run of line ends") << raw("a=1\r\r\n\n\0\rb=2") << raw("a = 1\r\nb = 2\r\n");
    QTest::newRow("no = then CR LF") << raw("key\r\nnext=1") << raw("key = \r\nnext = 1\r\n");
    QTest::newRow("no = then LF") << raw("key\nnext=1") << raw("key = \r\nnext = 1\r\n");
    QTest::newRow("keys before first group")
        << raw("pre=1\n[G]\nk=2") << raw("pre = 1\r\n[G]\r\nk = 2\r\n");
}

void TestKeyValueFile::parsesLines() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, entries);

    KeyValueFile file;
    QVERIFY(file.openBytes(input));
    QCOMPARE(file.serialise(), Header + entries);
}

void TestKeyValueFile::matchesNames_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("groupFound");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString byDefault = QStringLiteral("(default)");
    const QString groesse = QStringLiteral(u"Gr\u00F6\u00DFe");
    const QString aenderung = QStringLiteral(u"\u00C4nderung");

    QTest::newRow("exact names") << "General" << true << "Length"
                                 << "20";
    QTest::newRow("group in other case") << "gENERAL" << true << "Length"
                                         << "20";
    QTest::newRow("key in other case") << "General" << true << "lENGTH"
                                       << "20";
    QTest::newRow("empty value is not the default") << "General" << true << "Empty"
                                                    << "";
    QTest::newRow("missing key") << "General" << true << "Missing" << byDefault;
    QTest::newRow("key of another group") << "General" << true << "k" << byDefault;
    QTest::newRow("missing group") << "Nowhere" << false << "Length" << byDefault;
    QTest::newRow("inner blanks belong to the name") << "Spaced" << false << "k" << byDefault;
    QTest::newRow("inner blanks given") << " Spaced " << true << "k"
                                        << "v";
    QTest::newRow("non-ASCII names exact") << groesse << true << aenderung << "1";
    QTest::newRow("ASCII letters folded next to non-ASCII")
        << QStringLiteral(u"gR\u00F6\u00DFE") << true << aenderung << "1";
    QTest::newRow("non-ASCII capital differs")
        << QStringLiteral(u"GR\u00D6\u00DFE") << false << aenderung << byDefault;
    QTest::newRow("non-ASCII small letter differs")
        << groesse << true << QStringLiteral(u"\u00E4nderung") << byDefault;
    QTest::newRow("before first group") << "" << true << "pre"
                                        << "0";
    QTest::newRow("before first group, later key") << "" << true << "Length" << byDefault;
}

void TestKeyValueFile::matchesNames() {
    QFETCH(QString, group);
    QFETCH(bool, groupFound);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    KeyValueFile file;
    QVERIFY(file.openBytes("\xEF\xBB\xBF"
                           "pre = 0\n"
                           "[General]\n"
                           "Length = 20  \t\n"
                           "Empty =   \n"
                           "[ Spaced ]\n"
                           "k = v\n"
                           "[Gr\xC3\xB6\xC3\x9F"
                           "e]\n"
                           "\xC3\x84nderung = 1\n"));
    QCOMPARE(file.selectGroup(group), groupFound);
    QCOMPARE(file.readText(key, QStringLiteral("(default)")), expected);
}

void TestKeyValueFile::readsIntegers_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("digits") << raw("k = 42") << qint64(42);
    QTest::newRow("minus") << raw("k = -42") << qint64(-42);
    QTest::newRow("plus") << raw("k = +42") << qint64(42);
    QTest::newRow("leading zeros") << raw("k = 007") << qint64(7);
    QTest::newRow("empty value") << raw("k =") << qint64(0);
    QTest::newRow("no =") << raw("k") << qint64(0);
    QTest::newRow("letters") << raw("k = abc") << qint64(0);
    QTest::newRow("plus alone") << raw("k = +") << qint64(0);
    QTest::newRow("minus alone") << raw("k = -") << qint64(0);
    QTest::newRow("blank after sign") << raw("k = - 5") << qint64(0);
    QTest::newRow("digits then letters") << raw("k = 12abc") << qint64(12);
    QTest::newRow("digits then blank and digits") << raw("k = 3 4") << qint64(3);
    QTest::newRow("hexadecimal") << raw("k = 0x10") << qint64(0);
    QTest::newRow("largest") << raw("k = 9223372036854775807")
                             << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << raw("k = -9223372036854775808")
                              << std::numeric_limits<qint64>::min();
    QTest::newRow("missing key") << raw("other = 5") << qint64(16);
}

void TestKeyValueFile::readsIntegers() {
    QFETCH(QByteArray, line);
    QFETCH(qint64, expected);

    KeyValueFile file;
    QVERIFY(file.openBytes("[G]\n" + line + "\n"));
    QVERIFY(file.selectGroup(QStringLiteral("G")));
    QCOMPARE(file.readInteger(QStringLiteral("k"), 16), expected);
}

// Without a byte-order mark every byte is the character of the same number;
// with it the rest is UTF-8. The written form is always UTF-8.
void TestKeyValueFile::decodesEncodings_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("E9 without byte-order mark")
        << raw("k=caf\xE9") << "k" << QStringLiteral(u"caf\u00E9") << raw("k = caf\xC3\xA9");
    QTest::newRow("bytes 80 to FF without byte-order mark")
        << raw("k=\x80\xBF\xC0\xFF") << "k" << QStringLiteral(u"\u0080\u00BF\u00C0\u00FF")
        << raw("k = \xC2\x80\xC2\xBF\xC3\x80\xC3\xBF");
    QTest::newRow("UTF-8 without byte-order mark")
        << raw("k=caf\xC3\xA9") << "k" << QStringLiteral(u"caf\u00C3\u00A9")
        << raw("k = caf\xC3\x83\xC2\xA9");
    QTest::newRow("UTF-8 with byte-order mark")
        << raw("\xEF\xBB\xBFk=caf\xC3\xA9") << "k" << QStringLiteral(u"caf\u00E9")
        << raw("k = caf\xC3\xA9");
    QTest::newRow("UTF-8 four-byte character with byte-order mark")
        << raw("\xEF\xBB\xBFk=\xF0\x9F\x94\x91") << "k" << QStringLiteral(u"\U0001F511")
        << raw("k = \xF0\x9F\x94\x91");
    QTest::newRow("key name without byte-order mark")
        << raw("\xC4nderung=1") << QStringLiteral(u"\u00C4nderung") << "1"
        << raw("\xC3\x84nderung = 1");
    QTest::newRow("byte-order mark not at the start")
        << raw("k=\xEF\xBB\xBF") << "k" << QStringLiteral(u"\u00EF\u00BB\u00BF")
        << raw("k = \xC3\xAF\xC2\xBB\xC2\xBF");
}

void TestKeyValueFile::decodesEncodings() {
    QFETCH(QByteArray, input);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(QByteArray, written);

    KeyValueFile file;
    QVERIFY(file.openBytes(input));
    QCOMPARE(file.readText(key, QStringLiteral("(default)")), expected);
    QCOMPARE(file.serialise(), Header + written + "\r\n");
}

void TestKeyValueFile::walkVisitsEveryGroupAndKey() {
    KeyValueFile file;
    QVERIFY(file.openBytes("pre = 0\n"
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
    QVERIFY(file.selectGroup(QStringLiteral("B")));
    const QStringList expected{"[", "a=1", "a=2", "[", "b=3", "B=4",
                               "[", "a=9", "[",   "[", "[",   "="};
    QCOMPARE(walk(file), expected);
    // A second walk starts again from the first group.
    QCOMPARE(walk(file), expected);
}

void TestKeyValueFile::readsAndWritesUseFirstOfRepeatedGroups() {
    KeyValueFile file;
    QVERIFY(file.openBytes("[G]\na=1\n[H]\nh=1\n[g]\na=2\nb=3\n"));
    QVERIFY(file.selectGroup(QStringLiteral("g")));
    QCOMPARE(file.readText(QStringLiteral("a"), QStringLiteral("(default)")), "1");
    QCOMPARE(file.readText(QStringLiteral("b"), QStringLiteral("(default)")), "(default)");
    file.writeText(QStringLiteral("b"), QStringLiteral("new"));
    QCOMPARE(file.serialise(),
             Header + "[G]\r\na = 1\r\nb = new\r\n[H]\r\nh = 1\r\n[g]\r\na = 2\r\nb = 3\r\n");
}

void TestKeyValueFile::missingGroupGivesDefaultsUntilAnotherIsSelected() {
    KeyValueFile file;
    QVERIFY(file.openBytes("pre = 5\n[G]\na = 1\nn = 7\n"));
    QVERIFY(file.selectGroup(QStringLiteral("G")));
    QCOMPARE(file.readText(QStringLiteral("a"), QString()), "1");

    QVERIFY(!file.selectGroup(QStringLiteral("Missing")));
    QCOMPARE(file.readText(QStringLiteral("a"), QStringLiteral("(default)")), "(default)");
    QCOMPARE(file.readInteger(QStringLiteral("n"), 16), 16);
    QVERIFY(!file.examineKeys());

    QVERIFY(file.selectGroup(QString()));
    QCOMPARE(file.readInteger(QStringLiteral("pre"), 16), 5);
    QCOMPARE(file.readInteger(QStringLiteral("n"), 16), 16);

    QVERIFY(!file.selectGroup(QStringLiteral("Missing")));
    QVERIFY(file.selectGroup(QStringLiteral("G")));
    QCOMPARE(file.readInteger(QStringLiteral("n"), 16), 7);

    // The walk also ends a pending group, and nothing was written for it.
    QVERIFY(!file.selectGroup(QStringLiteral("Missing")));
    QCOMPARE(walk(file), QStringList({"[", "a=1", "n=7"}));
    QCOMPARE(file.serialise(), Header + "pre = 5\r\n[G]\r\na = 1\r\nn = 7\r\n");
}

void TestKeyValueFile::survivesBadInput_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray longValue(1 << 20, 'x');
    QTest::newRow("NUL bytes") << raw("[G]\0\0k\0= 1\0") << "k"
                               << "";
    QTest::newRow("NUL inside a value") << raw("[G]\nk = ab\0cd = 2\n") << "k"
                                        << "ab";
    QTest::newRow("invalid UTF-8 after byte-order mark")
        << raw("\xEF\xBB\xBF[G]\nbad = \xFF\xC3\n\xC3\x28 = 1\nk = 2") << "k"
        << "2";
    QTest::newRow("byte-order mark only") << raw("\xEF\xBB\xBF") << "k"
                                          << "(default)";
    QTest::newRow("no final line end") << raw("[G]\r\nk = last") << "k"
                                       << "last";
    QTest::newRow("1 MB line") << "[G]\nk = " + longValue + "\nz = 1"
                               << "k" << QString::fromLatin1(longValue);
    QTest::newRow("key after 1 MB line") << "[G]\nk = " + longValue + "\nz = 1"
                                         << "z"
                                         << "1";
}

void TestKeyValueFile::survivesBadInput() {
    QFETCH(QByteArray, input);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bad.prefs"));
    QVERIFY(writeBytes(path, input));

    KeyValueFile file;
    QVERIFY(file.open(path));
    file.selectGroup(QStringLiteral("G"));
    QCOMPARE(file.readText(key, QStringLiteral("(default)")), expected);
    file.close();
    QCOMPARE(readBytes(path), input);
}

// Nothing can be read from or written to a folder or a path below a file;
// every operation then gives its empty result and nothing is created.
void TestKeyValueFile::unusablePathsGiveEmptyResults() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Torvane.prefs"));
    QVERIFY(QDir().mkdir(folder));
    const QString plainFile = dir.filePath(QStringLiteral("plain"));
    QVERIFY(writeBytes(plainFile, "[G]\nk = 1\n"));
    const QString belowFile = plainFile + QStringLiteral("/Torvane.prefs");

    KeyValueFile file;
    for (const QString& path : {folder, belowFile, dir.filePath(QStringLiteral("missing.prefs"))}) {
        QVERIFY2(!file.open(path), qPrintable(path));
        QVERIFY(!file.selectGroup(QStringLiteral("G")));
        QCOMPARE(file.readText(QStringLiteral("k"), QStringLiteral("d")), "d");
        QCOMPARE(file.readInteger(QStringLiteral("k"), 16), 16);
        QVERIFY(!file.examineGroups());
        QVERIFY(!file.nextGroup());
        QVERIFY(!file.examineKeys());
        QVERIFY(!file.nextKey());
        QCOMPARE(file.keyName(), QString());
        QCOMPARE(file.keyValue(), QString());
        file.close();
    }
    for (const QString& path : {folder, belowFile}) {
        QVERIFY2(!file.create(path), qPrintable(path));
        QVERIFY(!file.writeComment(QStringLiteral("c")));
        file.writeText(QStringLiteral("k"), QStringLiteral("v"));
        file.close();
    }
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QCOMPARE(readBytes(plainFile), "[G]\nk = 1\n");
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"plain", "Torvane.prefs"}));
}

void TestKeyValueFile::createdFileWithoutEntries() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("new.prefs"));
    KeyValueFile file;
    QVERIFY(file.create(path));
    file.close();
    QCOMPARE(readBytes(path), raw("\xEF\xBB\xBF\r\n"));

    QVERIFY(writeBytes(path, "[Old]\nk = a much longer old content\n"));
    QVERIFY(file.create(path));
    file.close();
    QCOMPARE(readBytes(path), raw("\xEF\xBB\xBF\r\n"));
}

void TestKeyValueFile::commentsGoAfterCurrentPosition() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("new.prefs"));
    KeyValueFile file;
    QVERIFY(file.create(path));
    QVERIFY(file.writeComment(QStringLiteral("first")));
    QVERIFY(!file.selectGroup(QStringLiteral("G")));
    file.writeInteger(QStringLiteral("a"), 1);
    file.writeInteger(QStringLiteral("b"), -2);
    QVERIFY(file.selectGroup(QStringLiteral("G")));
    QVERIFY(file.writeComment(QStringLiteral("below the header")));
    file.writeText(QStringLiteral("a"), QStringLiteral("one"));
    QVERIFY(file.writeComment(QStringLiteral("below a")));
    QVERIFY(file.selectGroup(QString()));
    QVERIFY(file.writeComment(QStringLiteral("new first")));
    file.close();
    QCOMPARE(readBytes(path), Header + "; new first\r\n"
                                       "; first\r\n"
                                       "[G]\r\n"
                                       "; below the header\r\n"
                                       "a = one\r\n"
                                       "; below a\r\n"
                                       "b = -2\r\n");
}

void TestKeyValueFile::keysGoIntoTheirGroupOfAnOpenedFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("old.prefs"));
    QVERIFY(writeBytes(path, "pre=0\n[A]\nx=1\n; note\n\n[B]\ny=2\n"));

    KeyValueFile file;
    QVERIFY(file.open(path));
    QVERIFY(file.selectGroup(QStringLiteral("a")));
    file.writeText(QStringLiteral("z"), QStringLiteral("3"));
    file.writeText(QStringLiteral("X"), QStringLiteral("4")); // replaces x, new case
    QVERIFY(file.selectGroup(QString()));
    file.writeText(QStringLiteral("pre2"), QStringLiteral("5"));
    file.close();
    QCOMPARE(readBytes(path), Header + "pre = 0\r\n"
                                       "pre2 = 5\r\n"
                                       "[A]\r\n"
                                       "X = 4\r\n"
                                       "; note\r\n"
                                       "z = 3\r\n"
                                       "[B]\r\n"
                                       "y = 2\r\n");
}

void TestKeyValueFile::writeCreatesPendingGroupAtEnd() {
    KeyValueFile file;
    QVERIFY(file.openBytes("[A]\na=1\n[B]\nb=1\n"));
    QVERIFY(file.selectGroup(QStringLiteral("A")));
    QVERIFY(!file.selectGroup(QStringLiteral("C")));
    file.writeInteger(QStringLiteral("n"), -7);
    file.writeInteger(QStringLiteral("m"), 0);
    QVERIFY(file.selectGroup(QStringLiteral("c")));
    QCOMPARE(file.readInteger(QStringLiteral("N"), 16), -7);
    QVERIFY(!file.selectGroup(QStringLiteral("D")));
    QVERIFY(file.writeComment(QStringLiteral("under D")));
    QVERIFY(file.selectGroup(QString()));
    file.writeText(QStringLiteral("top"), QString());
    QCOMPARE(file.serialise(), Header + "top = \r\n"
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

void TestKeyValueFile::valueWithLineBreakIsWrittenUnchanged() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("new.prefs"));
    KeyValueFile file;
    QVERIFY(file.create(path));
    QVERIFY(!file.selectGroup(QStringLiteral("G")));
    file.writeText(QStringLiteral("k"), QStringLiteral("one\r\ntwo = 2"));
    file.close();
    QCOMPARE(readBytes(path), Header + "[G]\r\nk = one\r\ntwo = 2\r\n");

    QVERIFY(file.open(path));
    QVERIFY(file.selectGroup(QStringLiteral("G")));
    QCOMPARE(file.readText(QStringLiteral("k"), QString()), "one");
    QCOMPARE(file.readInteger(QStringLiteral("two"), 16), 2);
}

void TestKeyValueFile::fileOpenedOnlyForReadingIsNotRewritten() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("old.prefs"));
    const QByteArray content = "  [G]  \n\nk=1   \n;c\n";
    QVERIFY(writeBytes(path, content));
    {
        KeyValueFile file;
        QVERIFY(file.open(path));
        QVERIFY(file.selectGroup(QStringLiteral("G")));
        QCOMPARE(file.readInteger(QStringLiteral("k"), 16), 1);
        QVERIFY(!file.selectGroup(QStringLiteral("Missing")));
        QCOMPARE(walk(file), QStringList({"[", "k=1"}));
        file.close();
        QCOMPARE(readBytes(path), content);
        QVERIFY(file.open(path)); // left held: the destructor closes it
    }
    QCOMPARE(readBytes(path), content);
}

// The new content goes to the file only at close, and replaces it whole.
void TestKeyValueFile::createKeepsOldFileUntilClose() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Torvane.prefs"));
    const QByteArray old = "[Old]\nkey = a longer value than the new file has\n";
    QVERIFY(writeBytes(path, old));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    KeyValueFile file;
    QVERIFY(file.create(path));
    QCOMPARE(readBytes(path), old);
    QVERIFY(!file.selectGroup(QStringLiteral("New")));
    file.writeInteger(QStringLiteral("k"), 1);
    QCOMPARE(readBytes(path), old);

    // Reading the old file meanwhile is unaffected by the held one.
    KeyValueFile reader;
    QVERIFY(reader.open(path));
    QVERIFY(reader.selectGroup(QStringLiteral("Old")));
    QCOMPARE(reader.readText(QStringLiteral("key"), QString()),
             "a longer value than the new file has");
    reader.close();

    file.close();
    QCOMPARE(readBytes(path), Header + "[New]\r\nk = 1\r\n");
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"Torvane.prefs"}));
    // The mode bits of the old file carry over (the "user" bits only mirror them).
    const QFile::Permissions modeBits(0x7077);
    QCOMPARE(QFile::permissions(path) & modeBits,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

// Something goes wrong between create and close; the old file must stay as
// it was, byte for byte, and nothing may be left behind.
void TestKeyValueFile::failedCloseKeepsOldFile_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("folder replaced by a file") << "replace folder";
    QTest::newRow("folder removed") << "remove folder";
    QTest::newRow("file size limit reached") << "size limit";
}

void TestKeyValueFile::failedCloseKeepsOldFile() {
    QFETCH(QString, failure);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Torvane"));
    const QString moved = dir.filePath(QStringLiteral("Moved"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/Torvane.prefs");
    const QByteArray old = "[Old]\r\nkey = value\r\n";
    QVERIFY(writeBytes(path, old));

    KeyValueFile file;
    QVERIFY(file.create(path));
    QVERIFY(file.writeComment(QStringLiteral("A comment long enough to pass the size limit")));
    QVERIFY(!file.selectGroup(QStringLiteral("New")));
    file.writeText(QStringLiteral("key"), QString(200, QLatin1Char('v')));

    if (failure == QLatin1String("replace folder")) {
        QVERIFY(QDir().rename(folder, moved));
        QVERIFY(writeBytes(folder, "not a folder"));
        file.close();
        QCOMPARE(readBytes(folder), "not a folder");
        QCOMPARE(readBytes(moved + QStringLiteral("/Torvane.prefs")), old);
        QCOMPARE(QDir(moved).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({"Torvane.prefs"}));
    } else if (failure == QLatin1String("remove folder")) {
        QVERIFY(QDir(folder).removeRecursively());
        file.close();
        QVERIFY(!QFileInfo::exists(folder));
    } else {
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 64;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        file.close();
        const int restored = setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(restored, 0);
        QCOMPARE(readBytes(path), old);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({"Torvane.prefs"}));
    }
}

QTEST_GUILESS_MAIN(TestKeyValueFile)
#include "test_key_value_file.moc"
