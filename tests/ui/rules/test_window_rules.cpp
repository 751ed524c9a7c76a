// The window's behaviour, tested against a front end with no display: the
// control and menu tables, generating and copying, the menu commands, a language switch and its
// relabelling order, the requester's layout and answers, and the about window.

#include "tests/ui/rules/FakeFrontEnd.h"
#include "tests/ui/rules/ProgramState.h"

#include "core/PasswordOptions.h"
#include "i18n/LanguageCatalogue.h"
#include "ui/AboutWindow.h"
#include "ui/EventLoop.h"
#include "ui/ImageBank.h"
#include "ui/MainWindow.h"
#include "ui/Requester.h"

#include <doctest/doctest.h>

#include <span>

using namespace ui;

namespace {

const std::u16string Keys[] = {
    u"tMenuFILE",
    u"tMenuQUIT",
    u"tMenuLANGUAGES",
    u"tMenuHELP",
    u"tMenuOPENHELP",
    u"tMenuABOUT",
    u"tMenuOPENWEB",
    u"tMainYOURPASSWORD",
    u"tMainSETTINGS",
    u"tMainCAPITALLETTERS",
    u"tMainCAPITALLETTERSTIP",
    u"tMainLETTERS",
    u"tMainLETTERSTIP",
    u"tMainNUMBERS",
    u"tMainNUMBERSTIP",
    u"tMainSPECIALCHARS",
    u"tMainSPECIALCHARSTIP",
    u"tMainLENGTHTIP",
    u"tMainCLIPBOARD",
    u"tMainCLIPBOARDTIP",
    u"tMainGENERATE",
    u"tGenMESSAGE",
    u"tGenNO",
    u"tGenYES",
    u"tGenOK",
    u"tReqSURETOEXIT",
    u"tAboutTITLE",
    u"tAboutCODE",
    u"tMainRANDOMFAILED",
    u"tEditCOPY",
    u"tEditSELECTALL",
};

// Texts that tell the key and the language apart: "<tag>:<key>".
void putTexts(i18n::StringTable& strings, std::u16string_view tag) {
    for (const std::u16string& key : Keys)
        strings[key] = std::u16string(tag) + u":" + key;
}

// Words that pick pool positions 0, 1, 2, ... in turn for any pool size.
core::WordSource countingWords() {
    return [next = std::uint32_t(0)](std::span<std::uint32_t> words) mutable {
        for (auto& word : words)
            word = next++;
        return true;
    };
}

struct Program : windowtest::ProgramState {
    fake::FrontEnd frontEnd;

    Program() {
        language = u"bb_BB";
        languageSource = "/nonexistent/store";
        putTexts(strings, u"en");
        catalogue[u"Alpha"] = {u"Alpha", u"aa_AA"};
        catalogue[u"Beta"] = {u"Beta", u"bb_BB"};
    }

    bool build(core::WordSource words = countingWords()) {
        return buildWindow(frontEnd, std::move(words));
    }

    void control(int number) { HandleEvent(*loop, {MainWindowNumber, EventKind::Control, number}); }
    void menu(int item) { HandleEvent(*loop, {MainWindowNumber, EventKind::Menu, item}); }
    std::u16string text(int control) const { return frontEnd.text(MainWindowNumber, control); }
    int value(int control) const { return frontEnd.value(MainWindowNumber, control); }
};

} // namespace

TEST_CASE("the main window is made hidden, centred by its outer size, from the control table") {
    Program program;
    program.frontEnd.screen = {0, 0, 1000, 800};
    REQUIRE(program.build());
    const fake::Window& main = program.frontEnd.windows.at(MainWindowNumber);
    CHECK(main.setup.title == u"Torvane v1.0.0.0 (x64) - Velmora");
    CHECK(main.setup.inner == Size{700, 345});
    CHECK(program.frontEnd.editMenu == EditMenuTexts{u"en:tEditCOPY", u"en:tEditSELECTALL"});
    CHECK(main.setup.kind == WindowKind::Main);
    CHECK_FALSE(main.shown);
    CHECK(main.left == (1000 - 710) / 2);
    CHECK(main.top == (800 - 385) / 2);

    // Made in table order, each with its place, font, text and tip.
    std::vector<int> made;
    for (const std::string& entry : program.frontEnd.log)
        if (entry.rfind("add control ", 0) == 0)
            made.push_back(std::stoi(entry.substr(12)));
    CHECK(made == std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8, 7, 10, 9});

    struct Expected {
        int number;
        ControlKind kind;
        Rect place;
        int font;
        std::u16string text;
        std::u16string tip;
    };
    const Expected table[] = {
        {0, ControlKind::GroupBox, {5, 10, 690, 65}, 0, u"en:tMainYOURPASSWORD", u""},
        {1, ControlKind::PasswordField, {10, 35, 680, 30}, 1, u"", u""},
        {2, ControlKind::GroupBox, {5, 85, 690, 185}, 0, u"en:tMainSETTINGS", u""},
        {8, ControlKind::SpinBox, {20, 230, 55, 25}, 0, u"16", u"en:tMainLENGTHTIP"},
        {7, ControlKind::Slider, {75, 230, 605, 30}, NoFont, u"", u"en:tMainLENGTHTIP"},
        {10,
         ControlKind::Button,
         {5, 280, 130, 35},
         0,
         u"en:tMainCLIPBOARD",
         u"en:tMainCLIPBOARDTIP"},
        {9, ControlKind::Button, {565, 280, 130, 35}, 1, u"en:tMainGENERATE", u""},
    };
    for (const Expected& row : table) {
        CAPTURE(row.number);
        const ControlSetup& setup = program.frontEnd.controlAt(0, row.number).setup;
        CHECK(setup.kind == row.kind);
        CHECK(setup.place == row.place);
        CHECK(setup.font == row.font);
        if (row.number != PasswordField) // the first password is not in yet
            CHECK(program.text(row.number) == row.text);
        CHECK(setup.tip == row.tip);
    }
    // Check boxes: 20 + 30 * i down, each as wide as its text plus 20.
    for (int box = CapitalLettersBox; box <= SpecialCharsBox; ++box) {
        const ControlSetup& setup = program.frontEnd.controlAt(0, box).setup;
        CHECK(setup.place == Rect{20, 110 + 30 * (box - 3), 7 * int(setup.text.size()) + 20, 20});
        CHECK(setup.font == 0);
    }
    CHECK(program.frontEnd.controlAt(0, CapitalLettersBox).setup.tip ==
          u"en:tMainCAPITALLETTERSTIP");
    // Controls without a text of their own are named for assistive tools.
    CHECK(program.frontEnd.controlAt(0, PasswordField).setup.accessibleName ==
          u"en:tMainYOURPASSWORD");
    CHECK(program.frontEnd.controlAt(0, LengthSlider).setup.accessibleName == u"en:tMainLENGTHTIP");
    CHECK(main.shortcuts.size() == 1);
    CHECK(main.shortcuts[0].first == Key::F1);
    CHECK(main.shortcuts[0].second == Event{MainWindowNumber, EventKind::Menu, MenuOpenHelp});
}

TEST_CASE("a main window that cannot be made is reported") {
    Program program;
    program.frontEnd.windowsCanBeMade = false;
    CHECK_FALSE(program.build());
}

TEST_CASE("initial states follow the stored options; the slider confines the length") {
    struct Row {
        core::PasswordOptions options;
        std::array<int, 4> ticks;
        std::u16string spinText;
        int slider;
    };
    const Row rows[] = {
        {{1, 0, 0, 0, 16}, {1, 0, 0, 0}, u"16", 16}, {{0, 1, 1, 1, 100}, {0, 1, 1, 1}, u"100", 64},
        {{1, 0, 0, 0, 0}, {1, 0, 0, 0}, u"0", 3},    {{1, 0, 0, 0, -5}, {1, 0, 0, 0}, u"-5", 3},
        {{5, 0, 2, 0, 64}, {1, 0, 1, 0}, u"64", 64},
    };
    for (const Row& row : rows) {
        Program program;
        program.options = row.options;
        REQUIRE(program.build());
        CAPTURE(fake::narrow(row.spinText));
        for (int i = 0; i < 4; ++i)
            CHECK(program.value(CapitalLettersBox + i) == row.ticks[std::size_t(i)]);
        CHECK(program.text(LengthSpin) == row.spinText);
        CHECK(program.value(LengthSlider) == row.slider);
        // What is read back, and so saved, follows the slider and reads ticks as 1.
        const core::PasswordOptions read = optionsFromControls(program.frontEnd);
        CHECK(read.Length == row.slider);
        CHECK(read.CapitalLetters == row.ticks[0]);
        CHECK(read.Numbers == row.ticks[2]);
    }
}

TEST_CASE(
    "menu bar: titles, fixed items with pictures and separators, languages in walking order") {
    Program program;
    REQUIRE(program.build());
    fake::FrontEnd& fe = program.frontEnd;
    CHECK(fe.menuTitles ==
          std::vector<std::u16string>{u"en:tMenuFILE", u"en:tMenuLANGUAGES", u"en:tMenuHELP"});
    // Walking order of the two names: Alpha's chain comes before Beta's.
    std::vector<std::u16string> walked;
    program.catalogue.walk(
        [&](const std::u16string& name, const auto&) { walked.push_back(name); });
    CHECK(fe.menuOrder == std::vector<int>{0, 4, 5, 1, -1, 2, -1, 3});
    CHECK(fe.menuItems.at(4).text == walked[0]);
    CHECK(fe.menuItems.at(5).text == walked[1]);
    const int beta = walked[0] == u"Beta" ? 4 : 5;
    CHECK(program.currentLanguageItem == beta);
    CHECK(fe.menuItems.at(beta).checked);
    CHECK_FALSE(fe.menuItems.at(9 - beta).checked);
    const std::pair<int, int> pictures[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    for (const auto& [item, picture] : pictures)
        CHECK(fe.menuItems.at(item).picture == picture);
    CHECK(fe.menuItems.at(4).checkable);
    CHECK_FALSE(fe.menuItems.at(0).checkable);
}

TEST_CASE("an empty catalogue: the Languages title without items, no check mark") {
    Program program;
    program.catalogue = {};
    program.currentLanguageItem = 0;
    REQUIRE(program.build());
    CHECK(program.frontEnd.menuTitles.size() == 3);
    CHECK(program.frontEnd.menuOrder == std::vector<int>{0, 1, -1, 2, -1, 3});
    CHECK(program.currentLanguageItem == 0);
}

TEST_CASE("integerValueOf reads blanks, sign, hexadecimal, binary and decimal digits") {
    const std::pair<std::u16string, std::int64_t> rows[] = {
        {u"16", 16},    {u"  -12", -12}, {u"+7", 7},     {u"$41", 65}, {u"$fF", 255},
        {u"%101", 5},   {u"%102", 2},    {u"12abc", 12}, {u"", 0},     {u"abc", 0},
        {u"\t 9", 9},   {u"- 5", 0},     {u"$", 0},      {u"1 2", 1},  {u"18446744073709551617", 1},
        {u"\uff11", 0}, // a full-width digit is no digit
    };
    for (const auto& [text, value] : rows) {
        CAPTURE(fake::narrow(text));
        CHECK(integerValueOf(text) == value);
    }
}

TEST_CASE("generate: the window is disabled for the draw and shows the new password") {
    Program program;
    program.options = {0, 1, 0, 0, 5};
    REQUIRE(program.build());
    const std::size_t mark = program.frontEnd.log.size();
    program.control(GenerateButton);
    CHECK(program.text(PasswordField) == u"abcde");
    CHECK(program.frontEnd.logSince(mark) ==
          std::vector<std::string>{"disable window 0", "text 1 abcde", "enable window 0"});
}

TEST_CASE("generate: the length comes from the slider, not the field") {
    Program program;
    program.options = {1, 0, 0, 0, 100};
    REQUIRE(program.build());
    program.control(GenerateButton);
    CHECK(program.text(PasswordField).size() == 64);
}

TEST_CASE("a failing random source empties the field and tells the user") {
    Program program;
    REQUIRE(program.build([](std::span<std::uint32_t>) { return false; }));
    program.frontEnd.setText(0, PasswordField, u"old");
    program.control(GenerateButton);
    CHECK(program.text(PasswordField).empty());
    REQUIRE(program.frontEnd.warnings.size() == 1);
    CHECK(program.frontEnd.warnings[0] == u"en:tMainRANDOMFAILED");
    CHECK(program.frontEnd.windowEnabled(MainWindowNumber));
}

TEST_CASE("copy puts the field's text on the clipboard, also when it is empty") {
    Program program;
    REQUIRE(program.build());
    program.control(GenerateButton);
    program.control(ClipboardButton);
    REQUIRE(program.frontEnd.clipboard);
    CHECK(*program.frontEnd.clipboard == program.text(PasswordField));
    program.frontEnd.setText(0, PasswordField, u"");
    program.control(ClipboardButton);
    CHECK(*program.frontEnd.clipboard == u"");
}

TEST_CASE("help, F1 and the web item call out; other events leave the state alone") {
    Program program;
    REQUIRE(program.build());
    program.menu(MenuOpenHelp);
    program.menu(MenuOpenHelp);
    program.menu(MenuOpenWeb);
    CHECK(program.helpOpened == 2);
    CHECK(program.webSiteOpened == 1);
    const std::size_t mark = program.frontEnd.log.size();
    HandleEvent(*program.loop, {MainWindowNumber, EventKind::Shortcut, 1});
    HandleEvent(*program.loop, {MainWindowNumber, EventKind::Control, PasswordFrame});
    HandleEvent(*program.loop, {7, EventKind::Control, 1});
    CHECK(program.frontEnd.logSince(mark).empty());
    CHECK(program.lastEvent == Event{7, EventKind::Control, 1});
}

TEST_CASE("a language switch loads, moves the check mark and relabels in a fixed order") {
    Program program;
    // A folder store with the language the menu switches to.
    REQUIRE(program.build());
    std::vector<std::u16string> walked;
    program.catalogue.walk(
        [&](const std::u16string& name, const auto&) { walked.push_back(name); });
    const int alpha = walked[0] == u"Alpha" ? 4 : 5;
    // The store does not exist: the texts stay, but the switch itself happens.
    putTexts(program.strings, u"xx");
    const std::size_t mark = program.frontEnd.log.size();
    program.menu(alpha);
    CHECK(program.language == u"aa_AA");
    CHECK(program.currentLanguageItem == alpha);
    CHECK(program.frontEnd.editMenu == EditMenuTexts{u"xx:tEditCOPY", u"xx:tEditSELECTALL"});
    CHECK(program.frontEnd.menuItems.at(alpha).checked);
    CHECK_FALSE(program.frontEnd.menuItems.at(9 - alpha).checked);
    const std::vector<std::string> expected = {
        "menu 0 xx:tMenuFILE",
        "item 0 xx:tMenuQUIT",
        "menu 1 xx:tMenuLANGUAGES",
        "menu 2 xx:tMenuHELP",
        "item 1 xx:tMenuOPENHELP",
        "item 2 xx:tMenuABOUT",
        "item 3 xx:tMenuOPENWEB",
        "text 0 xx:tMainYOURPASSWORD",
        "name 1 xx:tMainYOURPASSWORD",
        "text 2 xx:tMainSETTINGS",
        "text 3 xx:tMainCAPITALLETTERS",
        "tip 3 xx:tMainCAPITALLETTERSTIP",
        "width 3 " + std::to_string(7 * 22 + 20),
        "text 4 xx:tMainLETTERS",
        "tip 4 xx:tMainLETTERSTIP",
        "width 4 " + std::to_string(7 * 15 + 20),
        "text 5 xx:tMainNUMBERS",
        "tip 5 xx:tMainNUMBERSTIP",
        "width 5 " + std::to_string(7 * 15 + 20),
        "text 6 xx:tMainSPECIALCHARS",
        "tip 6 xx:tMainSPECIALCHARSTIP",
        "width 6 " + std::to_string(7 * 20 + 20),
        "tip 8 xx:tMainLENGTHTIP",
        "name 8 xx:tMainLENGTHTIP",
        "tip 7 xx:tMainLENGTHTIP",
        "name 7 xx:tMainLENGTHTIP",
        "text 10 xx:tMainCLIPBOARD",
        "tip 10 xx:tMainCLIPBOARDTIP",
        "text 9 xx:tMainGENERATE",
    };
    CHECK(program.frontEnd.logSince(mark) == expected);
    CHECK(program.requester.Title == u"xx:tGenMESSAGE");
    CHECK(program.requester.Buttons == u"xx:tGenNO|xx:tGenYES");

    // Choosing the checked language again changes nothing.
    const std::size_t again = program.frontEnd.log.size();
    program.menu(alpha);
    CHECK(program.frontEnd.logSince(again).empty());
    CHECK(program.frontEnd.menuItems.at(alpha).checked);
}

namespace {

struct LayoutRow {
    const char* name;
    std::u16string buttons;
    std::int64_t order;
    std::int64_t picture;
    Size pictureSize;
    std::uint8_t align;
    std::int64_t barMode;
    Size inner;
    Rect message;
    std::optional<Rect> bar;
    std::optional<Rect> left;
    std::u16string leftText;
    Rect right;
    std::u16string rightText;
};

} // namespace

TEST_CASE("requester layout") {
    const Size p64{64, 64};
    const LayoutRow rows[] = {
        {"program values",
         u"No|Yes",
         1,
         5,
         p64,
         1,
         3,
         {440, 120},
         {74, 5, 361, 80},
         Rect{0, 85, 440, 35},
         Rect{250, 90, 90, 25},
         u"Yes",
         {345, 90, 90, 25},
         u"No"},
        {"order 0",
         u"No|Yes",
         0,
         5,
         p64,
         1,
         3,
         {440, 120},
         {74, 5, 361, 80},
         Rect{0, 85, 440, 35},
         Rect{250, 90, 90, 25},
         u"No",
         {345, 90, 90, 25},
         u"Yes"},
        {"one button",
         u"Only",
         1,
         5,
         p64,
         1,
         3,
         {440, 120},
         {74, 5, 361, 80},
         Rect{0, 85, 440, 35},
         std::nullopt,
         u"",
         {345, 90, 90, 25},
         u"Only"},
        {"three texts",
         u"A|B|C",
         0,
         5,
         p64,
         1,
         3,
         {440, 120},
         {74, 5, 361, 80},
         Rect{0, 85, 440, 35},
         Rect{250, 90, 90, 25},
         u"A",
         {345, 90, 90, 25},
         u"B"},
        {"trailing bar",
         u"A|",
         0,
         5,
         p64,
         1,
         3,
         {440, 120},
         {74, 5, 361, 80},
         Rect{0, 85, 440, 35},
         Rect{250, 90, 90, 25},
         u"A",
         {345, 90, 90, 25},
         u""},
        {"leading bar",
         u"|B",
         0,
         5,
         p64,
         1,
         3,
         {440, 120},
         {74, 5, 361, 80},
         Rect{0, 85, 440, 35},
         Rect{250, 90, 90, 25},
         u"",
         {345, 90, 90, 25},
         u"B"},
        {"empty buttons",
         u"",
         1,
         5,
         p64,
         1,
         3,
         {440, 120},
         {74, 5, 361, 80},
         Rect{0, 85, 440, 35},
         std::nullopt,
         u"",
         {345, 90, 90, 25},
         u""},
        {"tall picture",
         u"No|Yes",
         1,
         5,
         {150, 150},
         1,
         3,
         {440, 160},
         {160, 5, 275, 120},
         Rect{0, 125, 440, 35},
         Rect{250, 130, 90, 25},
         u"Yes",
         {345, 130, 90, 25},
         u"No"},
        {"picture 110 high",
         u"No|Yes",
         1,
         5,
         {64, 110},
         1,
         3,
         {440, 120},
         {74, 5, 361, 80},
         Rect{0, 85, 440, 35},
         Rect{250, 90, 90, 25},
         u"Yes",
         {345, 90, 90, 25},
         u"No"},
        {"missing picture",
         u"No|Yes",
         1,
         5,
         {0, 0},
         0,
         3,
         {440, 120},
         {10, 5, 425, 80},
         Rect{0, 85, 440, 35},
         Rect{10, 90, 90, 25},
         u"Yes",
         {345, 90, 90, 25},
         u"No"},
        {"no picture",
         u"No|Yes",
         1,
         -1,
         {0, 0},
         0,
         1,
         {440, 120},
         {5, 5, 430, 80},
         Rect{5, 85, 430, 1},
         Rect{5, 90, 90, 25},
         u"Yes",
         {345, 90, 90, 25},
         u"No"},
        {"line under the message",
         u"No|Yes",
         1,
         5,
         p64,
         1,
         1,
         {440, 120},
         {74, 5, 361, 80},
         Rect{74, 85, 361, 1},
         Rect{250, 90, 90, 25},
         u"Yes",
         {345, 90, 90, 25},
         u"No"},
        {"line across",
         u"No|Yes",
         1,
         5,
         p64,
         1,
         2,
         {440, 120},
         {74, 5, 361, 80},
         Rect{0, 85, 440, 1},
         Rect{250, 90, 90, 25},
         u"Yes",
         {345, 90, 90, 25},
         u"No"},
        {"no bar",
         u"No|Yes",
         1,
         5,
         p64,
         1,
         4,
         {440, 120},
         {74, 5, 361, 80},
         std::nullopt,
         Rect{250, 90, 90, 25},
         u"Yes",
         {345, 90, 90, 25},
         u"No"},
        {"button align 2",
         u"No|Yes",
         1,
         5,
         p64,
         2,
         3,
         {440, 120},
         {74, 5, 361, 80},
         Rect{0, 85, 440, 35},
         std::nullopt,
         u"",
         {345, 90, 90, 25},
         u"No"},
    };
    for (const LayoutRow& row : rows) {
        CAPTURE(row.name);
        RequesterStyle style;
        style.Width = 440;
        style.Height = 120;
        style.Buttons = row.buttons;
        style.Picture = row.picture;
        style.ButtonAlign = row.align;
        style.BarMode = row.barMode;
        const RequesterLayout layout = layoutRequester(style, row.order, row.pictureSize);
        CHECK(layout.inner == row.inner);
        CHECK(layout.message == row.message);
        CHECK(layout.bar == row.bar);
        CHECK(layout.leftButton == row.left);
        CHECK(layout.leftText == row.leftText);
        CHECK(layout.rightButton == row.right);
        CHECK(layout.rightText == row.rightText);
    }
}

TEST_CASE("requester line breaks: backslash and n of either case, nothing else") {
    const std::pair<std::u16string, std::u16string> rows[] = {
        {u"one\\ntwo", u"one\ntwo"}, {u"one\\Ntwo", u"one\ntwo"}, {u"one\\ttwo", u"one\\ttwo"},
        {u"a\\\\nb", u"a\\\nb"},     {u"end\\", u"end\\"},        {u"\\n\\n", u"\n\n"},
    };
    for (const auto& [message, expanded] : rows)
        CHECK(expandLineBreaks(message) == expanded);
}

TEST_CASE("requester answers") {
    struct Row {
        const char* name;
        std::u16string buttons;
        std::int64_t order;
        EventKind kind;
        int number;
        bool answer;
    };
    const Row rows[] = {
        {"right button, order 1", u"No|Yes", 1, EventKind::Control, RequesterRightButton, false},
        {"left button, order 1", u"No|Yes", 1, EventKind::Control, RequesterLeftButton, true},
        {"right button, order 0", u"No|Yes", 0, EventKind::Control, RequesterRightButton, true},
        {"left button, order 0", u"No|Yes", 0, EventKind::Control, RequesterLeftButton, false},
        {"one button, order 1", u"Only", 1, EventKind::Control, RequesterRightButton, false},
        {"Return", u"Only", 1, EventKind::Shortcut, RequesterReturn, true},
        {"Escape", u"No|Yes", 1, EventKind::Shortcut, RequesterEscape, false},
        {"close box", u"No|Yes", 1, EventKind::CloseRequest, 0, false},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        Program program;
        REQUIRE(program.build());
        program.requester.Buttons = row.buttons;
        const int window = program.frontEnd.queue.newWindowNumber() + 1;
        // Ignored first: other windows' events, the message label, a menu event.
        program.frontEnd.script = {{MainWindowNumber, EventKind::Control, GenerateButton},
                                   {MainWindowNumber, EventKind::CloseRequest, 0},
                                   {window, EventKind::Control, RequesterMessage},
                                   {window, EventKind::Shortcut, 7},
                                   {window, row.kind, row.number}};
        bool mainEnabledWhileOpen = true;
        program.frontEnd.onTake = [&](const Event&) {
            mainEnabledWhileOpen = mainEnabledWhileOpen && program.frontEnd.windowEnabled(0);
        };
        const bool answer =
            ShowRequester(program.frontEnd, u"Sure?", program.requester, row.order, program.images);
        CHECK(answer == row.answer);
        CHECK(program.frontEnd.script.empty());
        CHECK_FALSE(mainEnabledWhileOpen);
        CHECK(program.frontEnd.windowEnabled(MainWindowNumber));
        CHECK_FALSE(program.frontEnd.windows.count(window));
        // The generate press made while the question was open was dropped.
        CHECK(program.text(PasswordField).empty());
    }
}

TEST_CASE("the requester is owned by the main window, centred on it and shows the message") {
    Program program;
    REQUIRE(program.build());
    program.frontEnd.moveWindow(0, 100, 50);
    const int window = program.frontEnd.queue.newWindowNumber() + 1;
    fake::Window seen;
    std::map<int, ControlSetup> controls;
    program.frontEnd.script = {{window, EventKind::Shortcut, RequesterReturn}};
    program.frontEnd.onTake = [&](const Event&) {
        seen = program.frontEnd.windows.at(window);
        for (const auto& [key, control] : program.frontEnd.controls)
            if (key.first == window)
                controls[key.second] = control.setup;
    };
    CHECK(ShowRequester(program.frontEnd, u"First\\nsecond", program.requester, 1, program.images));
    CHECK(seen.setup.owner == MainWindowNumber);
    CHECK(seen.setup.title == u"en:tGenMESSAGE");
    CHECK(seen.setup.background == 0xFFFFFF);
    CHECK(seen.shown);
    // Outer 450 x 160 centred on the main window's outer 710 x 385 at (100, 50).
    CHECK(seen.left == 100 + (710 - 450) / 2);
    CHECK(seen.top == 50 + (385 - 160) / 2);
    CHECK(controls.at(RequesterMessage).text == u"First\nsecond");
    CHECK(controls.at(RequesterMessage).font == 2);
    CHECK(controls.at(RequesterPicture).picture == 5);
    CHECK(controls.at(RequesterBar).background == 0xC0C0C0);
    CHECK(controls.at(RequesterLeftButton).text == u"en:tGenYES");
    CHECK(controls.at(RequesterRightButton).text == u"en:tGenNO");
}

TEST_CASE("a requester that cannot be made answers no and leaves the main window enabled") {
    Program program;
    REQUIRE(program.build());
    program.frontEnd.windowsCanBeMade = false;
    CHECK_FALSE(ShowRequester(program.frontEnd, u"Sure?", program.requester, 1, program.images));
    CHECK(program.frontEnd.windowEnabled(MainWindowNumber));
}

TEST_CASE("quitting asks first: from the menu and the close box; yes ends the loop") {
    for (const Event request : {Event{MainWindowNumber, EventKind::Menu, MenuQuit},
                                Event{MainWindowNumber, EventKind::CloseRequest, 0}}) {
        Program program;
        REQUIRE(program.build());
        const int window = program.frontEnd.queue.newWindowNumber() + 1;
        // No first, then the request again and yes.
        program.frontEnd.script = {request,
                                   {window, EventKind::Shortcut, RequesterEscape},
                                   request,
                                   {window + 1, EventKind::Shortcut, RequesterReturn}};
        RunEventLoop(*program.loop);
        CHECK(program.quitRequested == 1);
        CHECK(program.frontEnd.script.empty());
    }
}

TEST_CASE("the about window: layout, body text, and the main window disabled while it is open") {
    Program program;
    REQUIRE(program.build());
    program.frontEnd.moveWindow(0, 100, 50);
    program.menu(MenuAbout);
    REQUIRE(program.frontEnd.windows.count(AboutWindowNumber));
    const fake::Window& about = program.frontEnd.windows.at(AboutWindowNumber);
    CHECK(about.setup.title == u"en:tAboutTITLE");
    CHECK(about.setup.inner == Size{600, 250});
    CHECK(about.setup.owner == MainWindowNumber);
    CHECK(about.left == 100 + (710 - 610) / 2);
    CHECK(about.top == 50 + (385 - 290) / 2);
    CHECK(about.shown);
    CHECK_FALSE(program.frontEnd.windowEnabled(MainWindowNumber));

    auto setup = [&](int control) { return program.frontEnd.controlAt(1, control).setup; };
    CHECK(setup(AboutImage).place == Rect{5, 5, 128, 128});
    CHECK(setup(AboutImage).picture == 0);
    CHECK(setup(AboutTitleText).place == Rect{150, 10, 380, 45});
    CHECK(setup(AboutTitleText).text == u"Torvane");
    CHECK(setup(AboutTitleText).font == 3);
    CHECK(setup(AboutBodyText).place == Rect{150, 55, 445, 160});
    CHECK(setup(AboutBodyText).font == 0);
    CHECK(setup(AboutBodyText).text == u"v1.0.0.0 (x64)\n\nen:tAboutCODE\nAn Author\n\n"
                                       u"(C) 2026 Someone\nVelmora\n\nmaker.test\n");
    CHECK(setup(AboutOkButton).place == Rect{495, 220, 100, 25});
    CHECK(setup(AboutOkButton).text == u"en:tGenOK");

    // Clicks on the picture or a label, Escape and a second About do nothing.
    const std::size_t mark = program.frontEnd.log.size();
    HandleEvent(*program.loop, {AboutWindowNumber, EventKind::Control, AboutImage});
    HandleEvent(*program.loop, {AboutWindowNumber, EventKind::Control, AboutBodyText});
    HandleEvent(*program.loop, {AboutWindowNumber, EventKind::Shortcut, 1});
    program.menu(MenuAbout);
    CHECK(program.frontEnd.logSince(mark).empty());
    // The close box of the disabled main window is not answered.
    HandleEvent(*program.loop, {MainWindowNumber, EventKind::CloseRequest, 0});
    CHECK(program.frontEnd.logSince(mark).empty());
}

TEST_CASE("the about window closes by its OK button or close box and opens again anew") {
    for (const Event close : {Event{AboutWindowNumber, EventKind::Control, AboutOkButton},
                              Event{AboutWindowNumber, EventKind::CloseRequest, 0}}) {
        Program program;
        REQUIRE(program.build());
        program.menu(MenuAbout);
        HandleEvent(*program.loop, close);
        CHECK_FALSE(program.frontEnd.windows.count(AboutWindowNumber));
        CHECK(program.frontEnd.windowEnabled(MainWindowNumber));
        putTexts(program.strings, u"de");
        program.menu(MenuAbout);
        CHECK(program.frontEnd.windows.at(AboutWindowNumber).setup.title == u"de:tAboutTITLE");
        CHECK(program.frontEnd.controlAt(1, AboutOkButton).setup.text == u"de:tGenOK");
    }
}

TEST_CASE("an about window that cannot be made leaves the main window as it was") {
    Program program;
    REQUIRE(program.build());
    program.frontEnd.windowsCanBeMade = false;
    program.menu(MenuAbout);
    CHECK(program.frontEnd.windowEnabled(MainWindowNumber));
    program.frontEnd.windowsCanBeMade = true;
    program.menu(MenuAbout);
    CHECK(program.frontEnd.windows.count(AboutWindowNumber));
}

TEST_CASE("the event queue takes events in order and merges identical neighbours") {
    EventQueue queue;
    const Event a{0, EventKind::Control, 9};
    const Event b{0, EventKind::Control, 10};
    for (const Event& event : {a, a, b, a, a, a})
        queue.post(event);
    std::vector<Event> taken;
    while (auto event = queue.take())
        taken.push_back(*event);
    CHECK(taken == std::vector<Event>{a, b, a});
    CHECK(queue.newWindowNumber() == 2);
    CHECK(queue.newWindowNumber() == 3);
}
