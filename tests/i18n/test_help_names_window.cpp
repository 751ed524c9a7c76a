// The help of every shipped language names the window's controls, menu items
// and answers as that language's file shows them, so that what the help tells
// a reader to press is what the window shows.
//
// The rule, for each language file found in the store and its help file:
// - each button (Generate, Copy), menu item (Quit, Open help, About Torvane,
//   Visit the web site) and answer (Yes, No, OK) stands in bold at least
//   once, exactly as the window shows it;
// - each menu title (File, Languages, Help) is the whole text of a heading,
//   as the help gives every menu a heading of its own;
// - each check box's name, its label up to the bracket that lists its
//   characters ("Capital letters" of "Capital letters (A-Z)"), occurs in the
//   help's text;
// - the quit question occurs in the help's text as the requester asks it,
//   a line break in it read as a blank;
// - every bold term before the keyboard section (the help's last level-two
//   section) is one of the texts above, a frame's label, a whole check box
//   label, or a key name written alike in every language (F1, Tab, ...). The
//   keyboard section names keys in the language's own words ("Leertaste"),
//   so its bold terms are free.
// A text is compared as the window shows it: without its access-key marker
// ("&Yes" shows "Yes"), and without the key in brackets that scripts without
// that letter put after the text ("ファイル(&F)" is named "ファイル"). The
// help's text and bold terms are what the help viewer's own Markdown reader
// shows: marks and escapes gone, bold where the viewer draws bold.
#include "TextKit.h"

#include "helpviewer/page/MarkdownBlocks.h"
#include "helpviewer/page/MarkdownInline.h"
#include "helpviewer/page/MarkdownText.h"
#include "i18n/LanguageLoader.h"
#include "i18n/StringTable.h"
#include "tests/TestFiles.h"
#include "tests/ui/rules/LanguageStore.h"
#include "ui/MainWindow.h"
#include "ui/MenuText.h"
#include "ui/Requester.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
namespace md = helpviewer::markdown;
using i18ntest::u8;

namespace {

const fs::path Resources = TORVANE_RESOURCES;

// Key names that every language writes alike, and that the help may set in
// bold anywhere.
const std::set<std::u16string> CommonKeyNames = {u"F1",     u"Tab", u"Shift+Tab", u"Alt",
                                                 u"Alt+F4", u"Esc", u"Enter"};

// The name of a control that shows `text`: the access-key marker gone, and
// with it a key in brackets at the end ("ファイル(&F)" is named "ファイル").
std::u16string shownText(std::u16string_view text) {
    std::u16string shown = ui::shownMenuText(text);
    const std::u16string keys = ui::accessKeysOf(text);
    const std::u16string bracketed = u"(" + keys + u")";
    if (keys.size() == 1 && shown.ends_with(bracketed)) {
        shown.resize(shown.size() - bracketed.size());
        while (!shown.empty() && md::isBlank(shown.back()))
            shown.pop_back();
    }
    return shown;
}

// A check box's name: its label up to the bracket that lists its characters.
std::u16string checkBoxName(std::u16string_view label) {
    return std::u16string(md::trimmed(label.substr(0, label.find_first_of(u"(\uFF08"))));
}

// Where the help must name a text.
enum class Where { Bold, Heading, Text };

struct Expected {
    std::u16string key;
    std::u16string text; // as the window shows it
    Where where;
};

// The texts of the window that the help must name, and the further texts it
// may set in bold (frame labels, whole check box labels).
struct WindowTexts {
    std::vector<Expected> named;
    std::set<std::u16string> mayBeBold;
};

WindowTexts windowTexts(i18n::StringTable& strings) {
    WindowTexts texts;
    auto name = [&](std::u16string_view key, std::u16string shown, Where where) {
        texts.mayBeBold.insert(shown);
        texts.named.push_back({std::u16string(key), std::move(shown), where});
    };
    for (const ui::ControlLayout& control : ui::MainControls) {
        const std::u16string shown = shownText(i18n::LookupText(strings, control.textKey));
        if (control.kind == ui::ControlKind::Button) {
            name(control.textKey, shown, Where::Bold);
        } else if (control.kind == ui::ControlKind::CheckBox) {
            texts.mayBeBold.insert(shown);
            name(control.textKey, checkBoxName(shown), Where::Text);
        } else if (control.kind == ui::ControlKind::GroupBox) {
            texts.mayBeBold.insert(shown);
        }
    }
    for (const char16_t* key : ui::MenuTitleKeys)
        name(key, shownText(i18n::LookupText(strings, key)), Where::Heading);
    for (const ui::MenuItemLayout& item : ui::MenuItems) {
        if (item.item != ui::Separator)
            name(item.textKey, shownText(i18n::LookupText(strings, item.textKey)), Where::Bold);
    }
    for (const char16_t* key : {u"tGenYES", u"tGenNO", u"tGenOK"})
        name(key, shownText(i18n::LookupText(strings, key)), Where::Bold);
    std::u16string question = ui::expandLineBreaks(i18n::LookupText(strings, u"tReqSURETOEXIT"));
    std::replace(question.begin(), question.end(), u'\n', u' ');
    texts.named.push_back({u"tReqSURETOEXIT", question, Where::Text});
    return texts;
}

// The bold terms of one block's marked-up text, as the help viewer draws
// them: its reader writes each as an RTF group "{\b ...}" (or "{\b\i ...}"),
// read back here into the characters it shows.
std::vector<std::u16string> boldTerms(std::u16string_view markedUp) {
    std::string rtf;
    md::appendInlineRtf(rtf, markedUp);
    std::vector<std::u16string> terms;
    std::u16string term;
    int depth = 0;
    int boldDepth = 0; // the depth of the open bold group; 0 when none is open
    for (std::size_t at = 0; at < rtf.size(); ++at) {
        if (rtf[at] == '{') {
            ++depth;
            if (boldDepth == 0 && rtf.compare(at, 3, "{\\b") == 0 &&
                (rtf[at + 3] == ' ' || rtf[at + 3] == '\\')) {
                boldDepth = depth;
                term.clear();
            }
            at = rtf.find(' ', at); // a group's control words end with a blank
            continue;
        }
        if (rtf[at] == '}') {
            if (depth-- == boldDepth) {
                terms.push_back(term);
                boldDepth = 0;
            }
            continue;
        }
        char16_t shown = static_cast<unsigned char>(rtf[at]);
        if (rtf[at] == '\\' && rtf.compare(at, 2, "\\u") == 0) {
            // A UTF-16 unit as a signed number, then a one-character stand-in.
            const std::size_t end = rtf.find('?', at);
            shown = static_cast<char16_t>(
                static_cast<std::uint16_t>(std::stoi(rtf.substr(at + 2, end - at - 2))));
            at = end;
        } else if (rtf[at] == '\\' && rtf.compare(at, 5, "\\tab ") == 0) {
            shown = u'\t';
            at += 4;
        } else if (rtf[at] == '\\') {
            shown = static_cast<unsigned char>(rtf[++at]);
        }
        if (boldDepth != 0)
            term += shown;
    }
    return terms;
}

// A help file as its reader sees it.
struct HelpText {
    std::u16string text; // everything shown, one block (or table cell) a line
    std::set<std::u16string> headings;
    std::vector<std::u16string> bold;               // in bold anywhere
    std::vector<std::u16string> boldBeforeKeyboard; // in bold before the keyboard section
};

HelpText readHelp(std::string_view markdown) {
    const std::vector<md::Block> blocks = md::markdownBlocks(markdown);
    std::size_t keyboard = blocks.size();
    for (std::size_t at = 0; at < blocks.size(); ++at) {
        if (blocks[at].kind == md::BlockKind::Heading && blocks[at].level == 2)
            keyboard = at;
    }
    HelpText help;
    for (std::size_t at = 0; at < blocks.size(); ++at) {
        const md::Block& block = blocks[at];
        std::vector<std::u16string> pieces;
        if (block.kind == md::BlockKind::Table) {
            for (const auto& row : block.rows)
                pieces.insert(pieces.end(), row.begin(), row.end());
        } else {
            pieces.push_back(block.text);
        }
        for (const std::u16string& piece : pieces) {
            help.text += md::inlinePlainText(piece) + u'\n';
            for (const std::u16string& term : boldTerms(piece)) {
                help.bold.push_back(term);
                if (at < keyboard)
                    help.boldBeforeKeyboard.push_back(term);
            }
        }
        if (block.kind == md::BlockKind::Heading)
            help.headings.insert(md::inlinePlainText(block.text));
    }
    return help;
}

// One way a help differs from its language: `label` is the key whose text it
// does not name, or "bold " and a bold term that names nothing the window
// shows; `message` says what was expected.
struct Mismatch {
    std::string label;
    std::string message;
};

std::string inQuotes(std::u16string_view text) {
    return '"' + u8(text) + '"';
}

// Every way the help `markdown` differs from the language in `strings`.
std::vector<Mismatch> mismatchesOf(i18n::StringTable& strings, std::string_view markdown) {
    const WindowTexts window = windowTexts(strings);
    const HelpText help = readHelp(markdown);
    std::vector<std::u16string> strayBold;
    for (const std::u16string& term : help.boldBeforeKeyboard) {
        if (!window.mayBeBold.contains(term) && !CommonKeyNames.contains(term) &&
            std::find(strayBold.begin(), strayBold.end(), term) == strayBold.end())
            strayBold.push_back(term);
    }
    std::string strayList;
    for (const std::u16string& term : strayBold)
        strayList += (strayList.empty() ? "" : ", ") + inQuotes(term);

    std::vector<Mismatch> found;
    for (const Expected& expected : window.named) {
        const std::string key = u8(expected.key);
        if (expected.text.empty()) {
            found.push_back({key, key + ": the language file gives no text to look for"});
            continue;
        }
        switch (expected.where) {
        case Where::Bold:
            if (std::find(help.bold.begin(), help.bold.end(), expected.text) == help.bold.end())
                found.push_back(
                    {key, key + ": expected " + inQuotes(expected.text) +
                              " in bold, but the help never sets it in bold" +
                              (strayList.empty()
                                   ? std::string()
                                   : "; bold terms the window does not show: " + strayList)});
            break;
        case Where::Heading:
            if (!help.headings.contains(expected.text))
                found.push_back({key, key + ": expected a heading " + inQuotes(expected.text) +
                                          ", but no heading reads so"});
            break;
        case Where::Text:
            if (help.text.find(expected.text) == std::u16string::npos)
                found.push_back({key, key + ": expected " + inQuotes(expected.text) +
                                          " in the help's text, but it does not occur"});
            break;
        }
    }
    for (const std::u16string& term : strayBold)
        found.push_back({"bold " + u8(term), "bold term " + inQuotes(term) +
                                                 " before the keyboard section names nothing "
                                                 "the window shows"});
    return found;
}

// The mismatches of language `code` in the store `languages` and its help
// file in `helps`; a language or help file that cannot be read is one too.
std::vector<Mismatch> checkLanguage(const fs::path& languages, const fs::path& helps,
                                    const std::u16string& code) {
    i18n::StringTable strings;
    if (!i18n::LoadLanguage(languages, code, strings))
        return {{"language file", "the language file cannot be read"}};
    const fs::path helpFile = helps / ("Torvane_" + u8(code) + ".help");
    const std::string markdown = testfiles::readBytes(helpFile);
    if (!fs::is_regular_file(helpFile) || markdown == "<unreadable>")
        return {{"help file", "the help file " + helpFile.string() + " cannot be read"}};
    return mismatchesOf(strings, markdown);
}

std::vector<std::string> labelsOf(const std::vector<Mismatch>& mismatches) {
    std::vector<std::string> labels;
    for (const Mismatch& mismatch : mismatches)
        labels.push_back(mismatch.label);
    std::sort(labels.begin(), labels.end());
    return labels;
}

} // namespace

TEST_CASE("every shipped help names the window's texts as its language file shows them") {
    const std::vector<std::u16string> codes = windowtest::languageCodes(Resources / "languages");
    CHECK(codes.size() >= 25);
    for (const std::u16string& code : codes) {
        const std::string language = u8(code);
        for (const Mismatch& mismatch :
             checkLanguage(Resources / "languages", Resources / "help", code))
            FAIL_CHECK((language + ": " + mismatch.message));
    }
}

TEST_CASE("the help check finds each way a help names the window otherwise") {
    // A scratch language and its help, which agree; each row changes one or
    // the other.
    const windowtest::Texts language = {
        {u"tMainYOURPASSWORD", u"Your password"},
        {u"tMainSETTINGS", u"Settings"},
        {u"tMainCAPITALLETTERS", u"Capital letters (A-Z)"},
        {u"tMainLETTERS", u"Small letters (a-z)"},
        {u"tMainNUMBERS", u"Digits (0-9)"},
        {u"tMainSPECIALCHARS", u"Special characters (!#$%...)"},
        {u"tMainCLIPBOARD", u"Copy"},
        {u"tMainGENERATE", u"Generate"},
        {u"tMenuFILE", u"&File"},
        {u"tMenuQUIT", u"&Quit"},
        {u"tMenuLANGUAGES", u"&Languages"},
        {u"tMenuHELP", u"&Help"},
        {u"tMenuOPENHELP", u"&Open help"},
        {u"tMenuABOUT", u"&About Torvane"},
        {u"tMenuOPENWEB", u"&Visit the web site"},
        {u"tGenYES", u"&Yes"},
        {u"tGenNO", u"&No"},
        {u"tGenOK", u"OK"},
        {u"tReqSURETOEXIT", u"Really quit?"},
    };
    const std::string help = "# Scratch help\n\n"
                             "## The window\n\n"
                             "Press **Generate** for a new password, **Copy** to copy it.\n\n"
                             "| Check box | Characters |\n|---|---|\n"
                             "| Capital letters (A-Z) | A to Z |\n"
                             "| Small letters (a-z) | a to z |\n"
                             "| Digits (0-9) | 0 to 9 |\n"
                             "| Special characters (!#$%...) | 32 others |\n\n"
                             "## Menus\n\n"
                             "### File\n\n"
                             "- **Quit** asks \"Really quit?\": answer **Yes** or **No**.\n\n"
                             "### Languages\n\n"
                             "One item for each language.\n\n"
                             "### Help\n\n"
                             "- **Open help** (**F1**) opens this help.\n"
                             "- **About Torvane** shows the credits; close it with **OK**.\n"
                             "- **Visit the web site** opens the web site.\n\n"
                             "## Keyboard\n\n"
                             "- **Space** presses the focused button.\n"
                             "- **Alt+F4** asks whether to quit.\n";

    struct Row {
        const char* name;
        windowtest::Texts languageChanges;
        std::vector<std::pair<std::string, std::string>> helpChanges; // first occurrence
        std::vector<std::string> expected;                            // labels, sorted
    };
    const Row rows[] = {
        {"the help names each text as the window shows it", {}, {}, {}},
        {"a wrong button name",
         {},
         {{"**Generate**", "**Create**"}},
         {"bold Create", "tMainGENERATE"}},
        {"a button the language renamed and the help did not",
         {{u"tMainCLIPBOARD", u"Copy to clipboard"}},
         {},
         {"bold Copy", "tMainCLIPBOARD"}},
        {"an answer that is not in bold", {}, {{"**Yes**", "Yes"}}, {"tGenYES"}},
        {"a menu item named otherwise",
         {},
         {{"**Visit the web site**", "**Visit web site**"}},
         {"bold Visit web site", "tMenuOPENWEB"}},
        {"a menu title without a heading of its own",
         {},
         {{"### Languages", "### The languages"}},
         {"tMenuLANGUAGES"}},
        {"a check box under another name",
         {},
         {{"| Digits (0-9)", "| Numbers (0-9)"}},
         {"tMainNUMBERS"}},
        {"the quit question worded otherwise",
         {},
         {{"\"Really quit?\"", "\"Quit now?\""}},
         {"tReqSURETOEXIT"}},
        {"a language's key name in bold before the keyboard section",
         {},
         {{"(**F1**)", "(**Space**)"}},
         {"bold Space"}},
        {"a text the language file does not give", {{u"tGenOK", u""}}, {}, {"bold OK", "tGenOK"}},
        {"access keys in brackets after the text, and a line break in the question",
         {{u"tMenuFILE", u"ファイル(&F)"},
          {u"tGenYES", u"はい(&Y)"},
          {u"tReqSURETOEXIT", u"Really\\nquit?"}},
         {{"### File", "### ファイル"}, {"**Yes**", "**はい**"}},
         {}},
        {"the bracketed key left in the help",
         {{u"tGenYES", u"はい(&Y)"}},
         {{"**Yes**", "**はい(Y)**"}},
         {"bold はい(Y)", "tGenYES"}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        windowtest::Texts texts = language;
        for (const auto& [key, text] : row.languageChanges) {
            const auto entry = std::find_if(texts.begin(), texts.end(),
                                            [&](const auto& item) { return item.first == key; });
            REQUIRE(entry != texts.end());
            entry->second = text;
        }
        std::string markdown = help;
        for (const auto& [from, to] : row.helpChanges) {
            const std::size_t at = markdown.find(from);
            REQUIRE(at != std::string::npos);
            markdown.replace(at, from.size(), to);
        }
        windowtest::LanguageStore store;
        REQUIRE(store.add(u"Scratch", u"xx_XX", texts));
        REQUIRE(testfiles::writeBytes(store.path() / "Torvane_xx_XX.help", markdown));

        const std::vector<Mismatch> found = checkLanguage(store.path(), store.path(), u"xx_XX");
        CHECK(labelsOf(found) == row.expected);
        // Each message names the key and the text it expected.
        for (const Mismatch& mismatch : found) {
            CAPTURE(mismatch.message);
            CHECK(mismatch.message.find(mismatch.label.starts_with("bold ")
                                            ? mismatch.label.substr(5)
                                            : mismatch.label) != std::string::npos);
        }
    }

    // A help file that is not there is a mismatch of its own.
    windowtest::LanguageStore store;
    REQUIRE(store.add(u"Scratch", u"xx_XX", language));
    CHECK(labelsOf(checkLanguage(store.path(), store.path(), u"xx_XX")) ==
          std::vector<std::string>{"help file"});
}
