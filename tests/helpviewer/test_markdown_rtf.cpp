// The Windows help viewer's page: help files in Markdown turned into the RTF
// its rich edit control shows, and the page for a file that cannot be read.
#include "helpviewer/page/HelpPage.h"
#include "helpviewer/page/HelpTexts.h"
#include "helpviewer/page/MarkdownRtf.h"
#include "i18n/TextDirection.h"
#include "platform/TextEncoding.h"
#include "tests/TestFiles.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using helpviewer::markdownTitle;
using helpviewer::markdownToRtf;

namespace {

// One table row: the Markdown given to markdownToRtf, fragments that must occur anywhere in its
// RTF, and fragments that must not occur in the body after the header.
struct Case {
    const char* name;
    std::string markdown;
    std::vector<std::string> expected; // fragments the RTF holds
    // Searched only from "\viewkind4" on, so text in the header's font table can never make a case
    // fail.
    std::vector<std::string> absent;   // fragments it must not hold
};

// Braces of RTF groups, skipping escaped ones: balanced and never below zero.
bool groupsBalanced(const std::string& rtf) {
    // Running count of open groups; it must never go negative and must end at zero.
    int depth = 0;
    for (std::size_t at = 0; at < rtf.size(); ++at) {
        // A backslash escapes the character after it, so "\{" and "\}" skip their brace. In "\\{"
        // the second backslash is the one skipped, and the brace still opens a group.
        if (rtf[at] == '\\')
            ++at;
        else if (rtf[at] == '{')
            ++depth;
        else if (rtf[at] == '}' && --depth < 0)
            return false;
    }
    // For "{a}}{" the second '}' takes depth to -1, so this returns false before the last '{' is
    // reached.
    return depth == 0;
}

bool plainAscii(const std::string& rtf) {
    // The cast matters: where char is signed, a byte of 0x80 or more would be negative and would
    // pass a plain comparison with 0x80.
    for (const char c : rtf)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The RTF without its code spans ({\f1 ...} groups), whose text is shown as
// written.
std::string withoutCodeSpans(const std::string& rtf) {
    // Copies every character outside code spans, so the mark checks below still allow marks inside
    // code samples.
    std::string text;
    for (std::size_t at = 0; at < rtf.size(); ++at) {
        // compare() is given the size of the rest of the string, so near the end it just reports a
        // mismatch and the character is copied.
        if (rtf.compare(at, 5, "{\\f1 ") != 0) {
            text += rtf[at];
            continue;
        }
        // Skips past the "{\f1 " opener and then to the first unescaped '}'. The outer loop's ++at
        // then steps over that brace. For example, "a{\f1 **}b" becomes "ab".
        for (at += 5; at < rtf.size() && rtf[at] != '}'; ++at)
            if (rtf[at] == '\\')
                ++at;
    }
    return text;
}

std::string fileBytes(const std::filesystem::path& path) {
    // Binary mode keeps CR LF and a byte-order mark as they are in the file, so the converter sees
    // the raw bytes.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST_CASE("Markdown blocks and inline marks become RTF") {
    const std::vector<Case> cases = {
        {"headings by level, closing marks dropped",
         "# Torvane help\n\n## The main window ##\n\n### Copy\n\n#### Small",
         {"\\sb0\\sa100\\keepn\\plain\\b\\fs36 Torvane help\\par",
          "\\sb280\\sa100\\keepn\\plain\\b\\fs28 The main window\\par",
          "\\sb200\\sa100\\keepn\\plain\\b\\fs24 Copy\\par", "\\b\\fs20 Small\\par"},
         {"#"}},
        {"not headings: no blank after the marks, seven marks, four blanks in front",
         "#5 bolt\n\n####### seven\n\n    # indented",
         {"\\fs20 #5 bolt\\par", "\\fs20 ####### seven\\par", "\\fs20 # indented\\par"},
         {"\\b\\fs"}},
        {"paragraph lines join with a blank, blank lines part them",
         "first line\nsecond line\n\nnext paragraph",
         {"\\pard\\sa120\\plain\\fs20 first line second line\\par",
          "\\pard\\sa120\\plain\\fs20 next paragraph\\par"},
         {}},
        {"emphasis",
         "**Generate**, *note*, _also_, ***both***",
         {"{\\b Generate}, {\\i note}, {\\i also}, {\\b\\i both}"},
         {"*", "_"}},
        {"emphasis nests",
         "**bold *and italic* text** and *italic **bold** more*",
         {"{\\b bold {\\i and italic} text}", "{\\i italic {\\b bold} more}"},
         {"*"}},
        {"marks that open nothing stay as they are",
         "**unclosed, a * b, snake_case_name, 2*3*4 is fine, ** spaced **",
         {"**unclosed, a * b, snake_case_name, 2{\\i 3}4 is fine, ** spaced **"},
         {"{\\b"}},
        {"a closer pairs with the nearest opener of its kind",
         "*a *b c* and _x _y z_",
         {"*a {\\i b c} and _x {\\i y z}"},
         {}},
        {"openers between a pair stay text, also when closed later",
         "**a *b** c* and ***d **e*** f**",
         {"{\\b a *b} c* and {\\b\\i d **e} f**"},
         {}},
        {"a code span inside emphasis keeps the marks it holds",
         "*a `b* c` d* and **`**` x**",
         {"{\\i a {\\f1 b* c} d} and {\\b {\\f1 **} x}"},
         {}},
        {"thousands of openers without closers stay text; a later pair still counts",
         [] {
             // 3000 copies of "**a _b " give 6000 openers that never close, which checks that
             // unmatched marks neither change the text nor stop a later pair from working.
             std::string many;
             for (int i = 0; i < 3000; ++i)
                 many += "**a _b ";
             // The final pair and code span must still be converted after all the unmatched
             // openers.
             return many + "*d* `e`";
         }(),
         {"**a _b **a _b ", "{\\i d} {\\f1 e}\\par"},
         {"{\\b", "{\\i a"}},
        {"DEL is dropped like the other control characters",
         "a\x7F"
         "b\x01\x1F c\x7F\x7F",
         {"\\fs20 ab c\\par"},
         {"\x7F", "\x01"}},
        {"code in a fixed font, its marks and escapes left alone",
         "Press `F1` or `a*b*c` or `C:\\Temp\\x` or `{x}`",
         {"{\\f1 F1}", "{\\f1 a*b*c}", "{\\f1 C:\\\\Temp\\\\x}", "{\\f1 \\{x\\}}"},
         {"{\\i"}},
        {"a longer fence holds backticks and loses one blank each side",
         "`` !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ ``",
         {"{\\f1 !\"#$%&'()*+,-./:;<=>?@[\\\\]^_`\\{|\\}~}"},
         {"{\\i", "{\\b"}},
        {"a backtick run without its partner is text", "a ``b` c", {"a ``b` c"}, {"\\f1 "}},
        {"RTF's own marks escaped, Markdown escapes resolved",
         "back\\slash {braces} \\*not italic\\* \\{ \\\\",
         {"back\\\\slash \\{braces\\} *not italic* \\{ \\\\\\par"},
         {"{\\i"}},
        {"beyond ASCII as signed UTF-16 units",
         "Caf\xC3\xA9 \xE2\x82\xAC \xEF\xBF\xBD \xF0\x9F\x98\x80 \xC4\x8C",
         {"Caf\\u233? \\u8364? \\u-3? \\u-10179?\\u-8704? \\u268?"},
         {}},
        {"a byte-order mark and CR LF line ends are not text",
         "\xEF\xBB\xBF# Title\r\nline\r\n",
         {"\\b\\fs36 Title\\par", "\\fs20 line\\par"},
         {"\\u-257?", "\r"}},
        {"bullet lists, lines going on an item, nesting",
         "- **Quit** ends Torvane.\n  It asks first.\n* star\n+ plus\n  - inner",
         {"\\pard\\fi-320\\li480\\tx480\\sa60\\plain\\fs20 \\u8226?\\tab {\\b Quit} ends Torvane. "
          "It asks first.\\par",
          "\\u8226?\\tab star\\par", "\\u8226?\\tab plus\\par",
          "\\li880\\tx880\\sa120\\plain\\fs20 \\u8211?\\tab inner\\par"},
         {"- ", "+ "}},
        {"numbered lists count up from their first number",
         "3. three\n3. four\n\n9) nine\n\nBreak\n\n1. one",
         {"\\fs20 3.\\tab three\\par", "\\fs20 4.\\tab four\\par", "\\fs20 5.\\tab nine\\par",
          "\\fs20 1.\\tab one\\par"},
         {"9."}},
        {"list markers need a blank behind them",
         "-not a list\n\n1.5 litres",
         {"\\fs20 -not a list\\par", "\\fs20 1.5 litres\\par"},
         {"\\tab"}},
        {"tables: a bold header row, bordered cells, alignments, escaped pipes",
         "| Check box | Characters | N |\n|---|:---:|--:|\n| Capital letters (A-Z) | "
         "`A` to `Z` | 26 |\n| a \\| b | short row |",
         {"\\trowd\\trgaph100\\trleft0\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
          "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx",
          "\\cellx9000\n", "\\pard\\intbl\\sb40\\sa40\\ql\\plain\\fs20\\b Check box\\cell",
          "\\qc\\plain\\fs20\\b Characters\\cell", "\\qr\\plain\\fs20\\b N\\cell",
          "\\ql\\plain\\fs20 Capital letters (A-Z)\\cell",
          "\\qc\\plain\\fs20 {\\f1 A} to {\\f1 Z}\\cell", "\\qr\\plain\\fs20 26\\cell",
          "\\ql\\plain\\fs20 a | b\\cell", "\\qr\\plain\\fs20 \\cell\n\\row"},
         {"---", "| Check"}},
        {"a table ends at a blank line; the paragraph after it keeps its distance",
         "| a | b |\n|---|---|\n| 1 | 2 |\n\nAfter",
         {"\\row\n\\pard\\sb120\\sa120\\plain\\fs20 After\\par"},
         {}},
        {"no table without a matching delimiter row",
         "a | b\n---\n\nx | y\n|---|---|---|",
         {"\\fs20 a | b ---\\par", "\\fs20 x | y |---|---|---|\\par"},
         {"\\trowd"}},
    };
    // Each case must also give a document that starts with the RTF header, has balanced groups and
    // is pure ASCII.
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const std::string rtf = markdownToRtf(c.markdown);
        CAPTURE(rtf);
        // rfind with position 0 only tests whether the string starts with the prefix.
        CHECK(rtf.rfind("{\\rtf1\\ansi", 0) == 0);
        CHECK(groupsBalanced(rtf));
        CHECK(plainAscii(rtf));
        for (const std::string& fragment : c.expected) {
            CAPTURE(fragment);
            CHECK(rtf.find(fragment) != std::string::npos);
        }
        // substr throws std::out_of_range if "\viewkind4" is missing, so each case also requires
        // the header to end with it.
        const std::string body = rtf.substr(rtf.find("\\viewkind4"));
        for (const std::string& fragment : c.absent) {
            CAPTURE(fragment);
            CHECK(body.find(fragment) == std::string::npos);
        }
    }
}

// The language code selects the body font's face and charset. The code font and the body text stay
// the same.
TEST_CASE("The text's face and character set follow the help file's language") {
    struct FontCase {
        std::u16string language;
        // The whole first font entry. It is compared exactly, including its \fcharset number.
        std::string fontTable; // the body's face; code stays in Courier New
    };
    // Matching ignores case and accepts '-' or '_' as the separator. An unknown region falls back
    // to its language ("zh_TWN" gets zh's face), and an unknown language ("jav", "r", "xx") gets
    // charset 0.
    const std::vector<FontCase> cases = {
        {u"ja_JP", "{\\f0\\fswiss\\fcharset128 Yu Gothic UI;}"},
        {u"ko_KR", "{\\f0\\fswiss\\fcharset129 Malgun Gothic;}"},
        {u"zh_CN", "{\\f0\\fswiss\\fcharset134 Microsoft YaHei UI;}"},
        {u"zh_SG", "{\\f0\\fswiss\\fcharset134 Microsoft YaHei UI;}"},
        {u"zh_TW", "{\\f0\\fswiss\\fcharset136 Microsoft JhengHei UI;}"},
        {u"zh_HK", "{\\f0\\fswiss\\fcharset136 Microsoft JhengHei UI;}"},
        {u"ru_RU", "{\\f0\\fswiss\\fcharset204 Arial;}"},
        {u"uk_UA", "{\\f0\\fswiss\\fcharset204 Arial;}"},
        {u"bg_BG", "{\\f0\\fswiss\\fcharset204 Arial;}"},
        {u"sr_RS", "{\\f0\\fswiss\\fcharset204 Arial;}"},
        {u"el_GR", "{\\f0\\fswiss\\fcharset161 Arial;}"},
        {u"tr_TR", "{\\f0\\fswiss\\fcharset162 Arial;}"},
        {u"cs_CZ", "{\\f0\\fswiss\\fcharset238 Arial;}"},
        {u"pl_PL", "{\\f0\\fswiss\\fcharset238 Arial;}"},
        {u"hu_HU", "{\\f0\\fswiss\\fcharset238 Arial;}"},
        {u"ro_RO", "{\\f0\\fswiss\\fcharset238 Arial;}"},
        {u"lt_LT", "{\\f0\\fswiss\\fcharset186 Arial;}"},
        {u"et_EE", "{\\f0\\fswiss\\fcharset186 Arial;}"},
        {u"sk_SK", "{\\f0\\fswiss\\fcharset238 Arial;}"},
        {u"hr_HR", "{\\f0\\fswiss\\fcharset238 Arial;}"},
        {u"vi_VN", "{\\f0\\fswiss\\fcharset163 Arial;}"},
        {u"ar_EG", "{\\f0\\fswiss\\fcharset178 Arial;}"},
        {u"fa_IR", "{\\f0\\fswiss\\fcharset178 Arial;}"},
        {u"he_IL", "{\\f0\\fswiss\\fcharset177 Arial;}"},
        {u"th_TH", "{\\f0\\fswiss\\fcharset222 Leelawadee UI;}"},
        {u"hi_IN", "{\\f0\\fswiss\\fcharset0 Nirmala UI;}"},
        // The language part alone, another separator, other case.
        {u"ja", "{\\f0\\fswiss\\fcharset128 Yu Gothic UI;}"},
        {u"zh-tw", "{\\f0\\fswiss\\fcharset136 Microsoft JhengHei UI;}"},
        {u"KO_kr", "{\\f0\\fswiss\\fcharset129 Malgun Gothic;}"},
        // Western languages and ids of no language keep today's face.
        {u"en_GB", "{\\f0\\fswiss\\fcharset0 Arial;}"},
        {u"de_DE", "{\\f0\\fswiss\\fcharset0 Arial;}"},
        {u"pt_BR", "{\\f0\\fswiss\\fcharset0 Arial;}"},
        {u"", "{\\f0\\fswiss\\fcharset0 Arial;}"},
        {u"xx_XX", "{\\f0\\fswiss\\fcharset0 Arial;}"},
        // A part must match whole: "jav" is no Japanese, "zh_TWN" no region.
        {u"jav_ID", "{\\f0\\fswiss\\fcharset0 Arial;}"},
        {u"zh_TWN", "{\\f0\\fswiss\\fcharset134 Microsoft YaHei UI;}"},
        {u"r", "{\\f0\\fswiss\\fcharset0 Arial;}"},
    };
    // Non-ASCII UTF-8 text in both a heading and a paragraph, literal braces and a code span, so
    // every kind of text is converted under each font choice.
    const std::string markdown = "# \xE6\x97\xA5\xE6\x9C\xAC {x}\n\nText `code` \xD0\x96";
    for (const FontCase& c : cases) {
        CAPTURE(platform::utf8FromUtf16(c.language));
        const std::string rtf = markdownToRtf(markdown, c.language);
        CAPTURE(rtf);
        // One font table of the body's face and the code's, as the first group.
        CHECK(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl" + c.fontTable +
                            "{\\f1\\fmodern\\fcharset0 Courier New;}}\n\\viewkind4\n",
                        0) == 0);
        CHECK(groupsBalanced(rtf));
        CHECK(plainAscii(rtf));
        // The text itself is the same whatever the face (right-to-left
        // languages set their paragraphs' direction too).
        if (!i18n::writesRightToLeft(c.language))
            CHECK(rtf.substr(rtf.find("\\viewkind4")) ==
                  markdownToRtf(markdown).substr(markdownToRtf(markdown).find("\\viewkind4")));
    }
    // The language comes from the file name alone. "nowhere/..." does not exist, and the page uses
    // the same face whether the content was read or not (nullopt).
    SUBCASE("the language of the help file's name sets the face of its page, read or not") {
        const auto japanese = helpviewer::helpTextsFor("nowhere/Torvane_ja_JP.help");
        CHECK(japanese.language == u"ja_JP");
        CHECK(
            helpviewer::helpPageFor(std::string("# Help\n\nText"), u"Torvane_ja_JP.help", japanese)
                .rtf.find("\\fcharset128 Yu Gothic UI;") != std::string::npos);
        CHECK(helpviewer::helpPageFor(std::nullopt, u"Torvane_ja_JP.help", japanese)
                  .rtf.find("\\fcharset128 Yu Gothic UI;") != std::string::npos);
        // A name without a language part gives an empty language, which means the default face.
        const auto unnamed = helpviewer::helpTextsFor("nowhere/help.md");
        CHECK(unnamed.language.empty());
        CHECK(helpviewer::helpPageFor(std::nullopt, u"help.md", unnamed)
                  .rtf.find("\\fcharset0 Arial;") != std::string::npos);
    }
}

// The title is the first "#" heading only. Lower levels are skipped, marks and the closing '#' are
// dropped, escapes are resolved, and the result is converted from UTF-8 to UTF-16. If there is no
// such heading the title is empty.
TEST_CASE("The title is the first top-level heading as plain text") {
    struct TitleCase {
        std::string markdown;
        std::u16string title;
    };
    const std::vector<TitleCase> cases = {
        {"# Torvane help\n\n# Second", u"Torvane help"},
        {"\xEF\xBB\xBF# Torvane-Hilfe\r\n\r\nText", u"Torvane-Hilfe"},
        {"Intro\n\n## Not this\n\n# The **bold** `code` \\* title #", u"The bold code * title"},
        {"# N\xC3\xA1pov\xC4\x9B"
         "da",
         u"N\u00E1pov\u011Bda"},
        {"## Only lower levels\n\nText", u""},
        {"", u""},
    };
    for (const TitleCase& c : cases) {
        CAPTURE(c.markdown);
        CHECK(markdownTitle(c.markdown) == c.title);
    }
}

TEST_CASE("A help file that cannot be read gives a page that says so") {
    // Default texts, which are the English ones the checks below expect.
    const helpviewer::HelpTexts english;
    SUBCASE("the path is named as it was given, backslashes and all") {
        // The path is shown in a code span with each backslash doubled as an RTF escape.
        const auto page = helpviewer::helpPageFor(
            std::nullopt, u"C:\\Program Files\\Torvane\\Torvane_x.help", english);
        CHECK(page.title == u"Torvane help");
        CHECK(page.rtf.find("\\b\\fs36 Help is not available\\par") != std::string::npos);
        CHECK(page.rtf.find("The help file could not be read:") != std::string::npos);
        CHECK(page.rtf.find("{\\f1 C:\\\\Program Files\\\\Torvane\\\\Torvane_x.help}") !=
              std::string::npos);
        CHECK(page.rtf.find("Check that the file exists beside Torvane and can be read.") !=
              std::string::npos);
    }
    SUBCASE("backticks and letters beyond ASCII in the path stay whole") {
        const auto page =
            helpviewer::helpPageFor(std::nullopt, u"D:\\a``b\\\u00DCbung.help", english);
        CHECK(page.rtf.find("{\\f1 D:\\\\a``b\\\\\\u220?bung.help}") != std::string::npos);
    }
    SUBCASE("no path given") {
        // An empty path is replaced by a fixed placeholder instead of an empty code span.
        const auto page = helpviewer::helpPageFor(std::nullopt, u"", english);
        CHECK(page.rtf.find("{\\f1 (no file given)}") != std::string::npos);
    }
    // An empty string means the file was read but was empty. It still uses the fallback title,
    // while its text replaces the missing-file message.
    SUBCASE("a file that was read shows its own title and text, an empty one the fallback title") {
        const auto page =
            helpviewer::helpPageFor(std::string("# Hilfe\n\nText"), u"x.help", english);
        CHECK(page.title == u"Hilfe");
        CHECK(page.rtf.find("Text\\par") != std::string::npos);
        CHECK(page.rtf.find("not available") == std::string::npos);
        CHECK(helpviewer::helpPageFor(std::string(), u"x.help", english).title == u"Torvane help");
    }
}

// doctest runs this whole body once for each SUBCASE, so the folder is made, filled and removed on
// every run.
TEST_CASE("The viewer's texts come from the language the help file is named after") {
    namespace fs = std::filesystem;
    const fs::path folder = testfiles::makeTemporaryFolder();
    // An empty path means no temporary folder could be made.
    REQUIRE_FALSE(folder.empty());
    // The shipped languages as a folder store beside the (missing) help files.
    REQUIRE(fs::create_directory(folder / "Torvane.lang"));
    for (const auto& entry : fs::directory_iterator(TORVANE_LANGUAGE_FOLDER))
        fs::copy_file(entry.path(), folder / "Torvane.lang" / entry.path().filename());

    // The title helpTextsFor gives for each shipped help file must equal the heading of that file
    // itself.
    SUBCASE("every shipped language titles its page as its help file does") {
        int languages = 0;
        for (const auto& entry : fs::directory_iterator(TORVANE_HELP_FOLDER)) {
            if (entry.path().extension() != ".help")
                continue;
            ++languages;
            CAPTURE(entry.path().filename().string());
            const auto texts = helpviewer::helpTextsFor(folder / entry.path().filename());
            CHECK(texts.title == markdownTitle(fileBytes(entry.path())));
            // Only the English file may keep the default missing and noRichText texts. Each other
            // language must translate both.
            const bool english = entry.path().filename() == "Torvane_en_GB.help";
            CHECK((texts.missing == helpviewer::HelpTexts{}.missing) == english);
            CHECK((texts.noRichText == helpviewer::HelpTexts{}.noRichText) == english);
            // Every language's noRichText text must name Windows.
            CHECK(texts.noRichText.find(u"Windows") != std::u16string::npos);
        }
        // This guards against an empty or misnamed help folder passing with zero iterations.
        CHECK(languages >= 10);
    }
    SUBCASE("the page for a missing German help file is German throughout") {
        const fs::path help = folder / "Torvane_de_DE.help";
        const auto page =
            helpviewer::helpPageFor(std::nullopt, help.u16string(), helpviewer::helpTextsFor(help));
        CHECK(page.title == u"Hilfe zu Torvane");
        CHECK(page.rtf.find("Die Hilfe ist nicht verf\\u252?gbar\\par") != std::string::npos);
        CHECK(page.rtf.find("Die Hilfedatei konnte nicht gelesen werden:") != std::string::npos);
        CHECK(page.rtf.find("not available") == std::string::npos);
    }
    // English fallbacks: an unknown language, a folder without a store, a name without the
    // required prefix, another extension, an empty language part and an empty path.
    SUBCASE("English where the language, the store or the name's form is missing") {
        const fs::path elsewhere = folder / "elsewhere";
        // Succeeds on each run because every run starts with a fresh folder.
        REQUIRE(fs::create_directory(elsewhere));
        const fs::path paths[] = {folder / "Torvane_xx_XX.help", elsewhere / "Torvane_de_DE.help",
                                  folder / "de_DE.help",         folder / "Torvane_de_DE.txt",
                                  folder / "Torvane_.help",      fs::path()};
        for (const fs::path& path : paths) {
            CAPTURE(path.string());
            const auto texts = helpviewer::helpTextsFor(path);
            CHECK(texts.title == u"Torvane help");
            CHECK(texts.missingText == u"The help file could not be read:");
        }
    }
    fs::remove_all(folder);
}

// Every help file must convert with balanced groups, pure ASCII, a title, and at least one table,
// bullet and bold run.
TEST_CASE("Every shipped help file is shown without Markdown marks") {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TORVANE_HELP_FOLDER)) {
        if (entry.path().extension() != ".help")
            continue;
        ++files;
        CAPTURE(entry.path().filename().string());
        const std::string markdown = fileBytes(entry.path());
        const std::string rtf = markdownToRtf(markdown);
        CHECK(groupsBalanced(rtf));
        CHECK(plainAscii(rtf));
        CHECK_FALSE(markdownTitle(markdown).empty());
        CHECK(rtf.find("\\trowd") != std::string::npos);
        CHECK(rtf.find("\\u8226?\\tab ") != std::string::npos);
        CHECK(rtf.find("{\\b ") != std::string::npos);
        // Outside code spans no mark survives: no "**", no heading marks at a
        // paragraph's start, no table rules.
        const std::string text = withoutCodeSpans(rtf);
        CHECK(text.find("**") == std::string::npos);
        // "\fs20 #" would be a paragraph that still starts with a heading mark.
        CHECK(text.find("\\fs20 #") == std::string::npos);
        // "|--" would be a table delimiter row left as text.
        CHECK(text.find("|--") == std::string::npos);
        // "\fs20 - " would be a list item that was not turned into a bullet.
        CHECK(text.find("\\fs20 - ") == std::string::npos);
    }
    CHECK(files >= 10);
}

// Both viewers read their file this way: a regular file of at most 4 MiB,
// whatever the command line names; anything else shows the missing-help page.
TEST_CASE("A help file is read only when it is a regular file of bounded size") {
    testfiles::TemporaryFolder folder;
    REQUIRE(folder.isValid());
    const std::filesystem::path help = folder / "Torvane_en_GB.help";
    REQUIRE(testfiles::writeBytes(help, "# Help\n"));
    const std::filesystem::path large = folder / "large.help";
    REQUIRE(testfiles::writeBytes(large, std::string(helpviewer::MaxHelpFileBytes + 1, 'x')));
    const std::filesystem::path largest = folder / "largest.help";
    REQUIRE(testfiles::writeBytes(largest, std::string(helpviewer::MaxHelpFileBytes, 'x')));
    // readHelpFile takes the path as UTF-16 text.
    const auto text = [](const std::filesystem::path& path) { return path.u16string(); };

    CHECK(helpviewer::readHelpFile(text(help)) == std::optional<std::string>("# Help\n"));
    CHECK(helpviewer::readHelpFile(text(largest))->size() == helpviewer::MaxHelpFileBytes);
    CHECK_FALSE(helpviewer::readHelpFile(text(large)));
    // A folder exists but is not a regular file, so it is refused like a missing file.
    CHECK_FALSE(helpviewer::readHelpFile(text(folder.path())));
    CHECK_FALSE(helpviewer::readHelpFile(text(folder / "missing.help")));
    CHECK_FALSE(helpviewer::readHelpFile(u""));
}

TEST_CASE("A right-to-left help page's paragraphs, lists and tables run from the right") {
    const std::string markdown = "# Title\n\nA paragraph.\n\n- an item\n\n"
                                 "| a | b | c |\n|:--|:-:|--:|\n| 1 | 2 | 3 |\n";
    const std::string leftToRight = markdownToRtf(markdown, u"en_GB");
    const std::string rightToLeft = markdownToRtf(markdown, u"he_IL");
    // Counts occurrences that may overlap, because the search restarts one position after each
    // hit.
    const auto count = [](const std::string& text, const std::string& part) {
        std::size_t found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1))
            ++found;
        return found;
    };
    // Every paragraph is a right-to-left one; none in English.
    CHECK(count(rightToLeft, "\\pard") == count(leftToRight, "\\pard"));
    // In Hebrew each \pard must be followed directly by \rtlpar.
    CHECK(count(rightToLeft, "\\pard\\rtlpar") == count(rightToLeft, "\\pard"));
    CHECK(count(leftToRight, "\\rtlpar") == 0);
    // Heading, paragraph and item flush right; the table's rows mirrored.
    CHECK(count(rightToLeft, "\\pard\\rtlpar\\qr") == 3);
    // Two rows: the header and one body row. The delimiter line makes no row.
    CHECK(count(rightToLeft, "\\trowd\\taprtl") == 2);
    CHECK(count(leftToRight, "\\taprtl") == 0);
    // A column aligned to the start of its lines sits right, one aligned to
    // their end left; centred stays centred.
    CHECK(rightToLeft.find("\\intbl\\sb40\\sa40\\qr\\plain\\fs20\\b a") != std::string::npos);
    CHECK(rightToLeft.find("\\intbl\\sb40\\sa40\\qc\\plain\\fs20\\b b") != std::string::npos);
    CHECK(rightToLeft.find("\\intbl\\sb40\\sa40\\ql\\plain\\fs20\\b c") != std::string::npos);
    CHECK(leftToRight.find("\\intbl\\sb40\\sa40\\ql\\plain\\fs20\\b a") != std::string::npos);
    CHECK(groupsBalanced(rightToLeft));
}
