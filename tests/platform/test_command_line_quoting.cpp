// The Windows command line: each argument quoted so that the started program
// reads it back whole and unchanged. The rules are checked as a table here;
// on Windows every line is also split again by the system's own reader.
#include "platform/CommandLineQuoting.h"
#include "tests/TextOutput.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#endif

using namespace std::string_literals;
using Arguments = std::vector<std::u16string>;

#ifdef _WIN32
namespace {

// Awkward arguments, above all folders as the help viewer gets them.
const Arguments Awkward = {
    u"",
    u"plain",
    u"C:\\Program Files\\Torvane\\Torvane_en_GB.help",
    u"C:\\Program Files\\Torvane\\",
    u"C:\\My \"Torvane\" Files\\",
    u"\\\\server\\share\\",
    u"a\\\\b",
    u"\\\"",
    u"\\\\\"",
    u"\"",
    u"\"\"",
    u"\\",
    u"tab\there, blanks  around ",
    u"%PATH% ^& | < > $HOME `x` 'y'",
    u"Hjälp – ☃ 日本 \U0001F600",
};

// The command line split by the reader every Windows program's start-up
// code follows.
Arguments splitBySystem(const std::u16string& line) {
    // Each char16_t is widened one to one; on Windows wchar_t is 16 bits, so UTF-16 units,
    // surrogate pairs included, reach the system reader unchanged.
    const std::wstring wide(line.begin(), line.end());
    int count = 0;
    wchar_t** parts = ::CommandLineToArgvW(wide.c_str(), &count);
    Arguments split;
    // A null result from CommandLineToArgvW skips the loop and returns an empty list, which then
    // fails the comparison in the caller instead of being dereferenced.
    for (int i = 0; parts != nullptr && i < count; ++i) {
        const std::wstring part = parts[i];
        split.emplace_back(part.begin(), part.end());
    }
    ::LocalFree(parts);
    return split;
}

} // namespace
#endif

// Worked example from the table: the argument \" has a backslash before a quote, so the backslash
// is doubled and the quote gets one of its own, giving \\\" inside the outer quotes.
TEST_CASE("Each argument is quoted by the rules of the Windows command line") {
    const struct {
        const char* what;
        std::u16string argument;
        // Expected text including the surrounding quotes, which are always added, even around a
        // plain word.
        std::u16string quoted;
    } cases[] = {
        {"empty", u"", u"\"\""},
        {"plain", u"plain", u"\"plain\""},
        {"blanks and a tab", u"a b\tc", u"\"a b\tc\""},
        {"quotes escaped", u"say \"hi\"", u"\"say \\\"hi\\\"\""},
        {"lone quote", u"\"", u"\"\\\"\""},
        {"backslash inside stays single", u"C:\\Torvane\\x.help", u"\"C:\\Torvane\\x.help\""},
        {"two backslashes inside stay two", u"a\\\\b", u"\"a\\\\b\""},
        {"trailing backslash doubled before the closing quote", u"C:\\Program Files\\",
         u"\"C:\\Program Files\\\\\""},
        {"lone backslash", u"\\", u"\"\\\\\""},
        {"backslash before a quote: doubled, plus one for the quote", u"\\\"", u"\"\\\\\\\"\""},
        {"two backslashes before a quote", u"\\\\\"", u"\"\\\\\\\\\\\"\""},
        {"backslashes before a letter after a quote", u"\"\\a", u"\"\\\"\\a\""},
        {"shell characters untouched", u"%PATH% ^&|<>", u"\"%PATH% ^&|<>\""},
        {"non-ASCII untouched", u"Hjälp ☃ \U0001F600", u"\"Hjälp ☃ \U0001F600\""},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        CHECK(platform::quotedArgument(c.argument) == c.quoted);
    }
}

TEST_CASE("The command line is the quoted program name, then each argument") {
    const std::u16string program = u"C:\\Program Files\\Torvane\\Help Viewer.exe";
    // With no arguments the line is the quoted program name alone, with no trailing blank.
    CHECK(platform::commandLineOf(program, {}) == u"\"" + program + u"\"");
    CHECK(platform::commandLineOf(program, {u"C:\\Program Files\\Torvane\\Torvane_en_GB.help"}) ==
          u"\"" + program + u"\" \"C:\\Program Files\\Torvane\\Torvane_en_GB.help\"");
    CHECK(platform::commandLineOf(program, {u"", u"a\\"}) ==
          u"\"" + program + u"\" \"\" \"a\\\\\"");

    // What cannot be handed on whole gives no command line at all.
    CHECK_FALSE(platform::commandLineOf(u"C:\\a\"b.exe", {}));
    // The s suffix keeps the embedded NUL in the string; without it the literal would end at the
    // NUL and the case would test nothing.
    CHECK_FALSE(platform::commandLineOf(u"C:\\a\0b.exe"s, {}));
    CHECK_FALSE(platform::commandLineOf(program, {u"ok", u"cut\0off"s}));
}

#ifdef _WIN32
// Each awkward argument is first read back alone, so a failure names the one argument at fault.
TEST_CASE("Windows reads every quoted argument back unchanged") {
    const std::u16string program = u"C:\\Program Files\\Torvane\\Help Viewer.exe";
    for (const std::u16string& argument : Awkward) {
        CAPTURE(argument);
        const auto line = platform::commandLineOf(program, {argument});
        REQUIRE(line);
        CHECK(splitBySystem(*line) == Arguments{program, argument});
    }
    // All arguments on one line check that their boundaries survive next to each other, such as an
    // empty one after one ending in a backslash.
    const auto all = platform::commandLineOf(program, Awkward);
    REQUIRE(all);
    Arguments expected = {program};
    expected.insert(expected.end(), Awkward.begin(), Awkward.end());
    CHECK(splitBySystem(*all) == expected);
}
#endif
