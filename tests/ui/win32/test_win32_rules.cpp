// The class, slider and length rules driven through the Win32 controls by
// real window messages (a click on a box, the slider's keys, typing and
// pasting into the length field, its arrows and the Up and Down keys), and
// the changes the program makes, which post nothing.

#include "tests/ui/win32/Win32TestKit.h"

#include "ui/win32/SecretClipboard.h"

#include <doctest/doctest.h>

using win32test::controlEvent;
using win32test::Program;

namespace {

std::u16string lengthText(const Program& program) {
    return win32test::windowText(program.control(ui::LengthSpin));
}

int sliderPosition(const Program& program) {
    return int(SendMessageW(program.control(ui::LengthSlider), TBM_GETPOS, 0, 0));
}

// Characters typed into the length field: the first replaces the whole
// text when `replaceAll`, every other goes at the end of the text.
void type(Program& program, std::u16string_view characters, bool replaceAll) {
    HWND field = program.control(ui::LengthSpin);
    for (const char16_t c : characters) {
        if (replaceAll)
            SendMessageW(field, EM_SETSEL, 0, -1);
        else
            SendMessageW(field, EM_SETSEL, WPARAM(-1), LPARAM(-1));
        replaceAll = false;
        SendMessageW(field, WM_CHAR, WPARAM(c), 1);
        win32test::answerEvents(*program.loop, program.frontEnd);
    }
}

// A click on the upper (up) or lower (down) arrow of the length field.
void clickArrow(Program& program, bool up) {
    HWND arrows = program.frontEnd.lengthArrows(ui::MainWindowNumber, ui::LengthSpin);
    RECT area{};
    GetClientRect(arrows, &area);
    const LPARAM at = MAKELPARAM(area.right / 2, up ? area.bottom / 4 : area.bottom * 3 / 4);
    SendMessageW(arrows, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(arrows, WM_LBUTTONUP, 0, at);
}

bool ticked(const Program& program, int box) {
    return SendMessageW(program.control(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

} // namespace

TEST_CASE("class rule through clicks on the boxes: a click toggles, the rule keeps one class") {
    struct Case {
        const char* name;
        int start[4];
        std::vector<int> clicks;
        int end[4];
    };
    const Case cases[] = {
        {"the only ticked box stays ticked", {1, 0, 0, 0}, {ui::CapitalLettersBox}, {1, 0, 0, 0}},
        {"capitals may go while small letters stay",
         {1, 1, 0, 0},
         {ui::CapitalLettersBox},
         {0, 1, 0, 0}},
        {"clearing the last other class ticks the capitals",
         {1, 1, 0, 0},
         {ui::CapitalLettersBox, ui::LettersBox},
         {1, 0, 0, 0}},
        {"each box toggles once per click",
         {1, 0, 0, 0},
         {ui::NumbersBox, ui::SpecialCharsBox, ui::NumbersBox},
         {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Program program;
        program.options = {c.start[0], c.start[1], c.start[2], c.start[3], 16};
        REQUIRE(program.build());
        REQUIRE(program.showActive());
        for (const int box : c.clicks) {
            SendMessageW(program.control(box), BM_CLICK, 0, 0);
            const auto events = win32test::takeEvents(program.frontEnd);
            REQUIRE(events.size() == 1);
            CHECK(events[0] == controlEvent(box));
            ui::HandleEvent(*program.loop, events[0]);
        }
        for (int box = 0; box < 4; ++box) {
            CAPTURE(box);
            CHECK(ticked(program, ui::CapitalLettersBox + box) == (c.end[box] != 0));
        }
        // The rule's own tick posted nothing, and no password was made.
        CHECK(win32test::takeEvents(program.frontEnd).empty());
        CHECK(win32test::windowText(program.control(ui::PasswordField)).empty());
    }
}

TEST_CASE("Space on a focused box toggles it through the window's keyboard") {
    Program program;
    REQUIRE(program.build());
    REQUIRE(program.showActive());
    HWND box = program.control(ui::NumbersBox);
    SetFocus(box);
    win32test::pressKey(box, VK_SPACE);
    const auto events = win32test::takeEvents(program.frontEnd);
    REQUIRE(events.size() == 1);
    CHECK(events[0] == controlEvent(ui::NumbersBox));
    CHECK(ticked(program, ui::NumbersBox));
}

TEST_CASE("slider rule: the slider's keys move it, post an event and the field follows") {
    struct Case {
        WPARAM key;
        int start;
        int end;
    };
    const Case cases[] = {
        {VK_RIGHT, 16, 17}, {VK_LEFT, 16, 15},  {VK_END, 16, 64},
        {VK_HOME, 16, 3},   {VK_RIGHT, 64, 64},
    };
    for (const Case& c : cases) {
        CAPTURE(c.key);
        CAPTURE(c.start);
        Program program;
        program.options.Length = c.start;
        REQUIRE(program.build());
        HWND slider = program.control(ui::LengthSlider);
        SendMessageW(slider, WM_KEYDOWN, c.key, 1);
        SendMessageW(slider, WM_KEYUP, c.key, 1);
        const auto events = win32test::takeEvents(program.frontEnd);
        // A thumb that cannot move further does not move and tells nothing.
        CHECK(events.empty() == (c.start == c.end));
        for (const ui::Event& event : events) {
            CHECK(event == controlEvent(ui::LengthSlider));
            ui::HandleEvent(*program.loop, event);
        }
        CHECK(sliderPosition(program) == c.end);
        const std::string digits = std::to_string(c.end);
        CHECK(lengthText(program) == std::u16string(digits.begin(), digits.end()));
        CHECK(win32test::takeEvents(program.frontEnd).empty());
    }
}

TEST_CASE("length rule through typing: any text is taken, then kept within 3 to 64") {
    struct Case {
        const char* name;
        bool replaceAll;
        std::u16string typed;
        std::u16string text;
        int slider;
    };
    const Case cases[] = {
        {"4 and 0 give 40", true, u"40", u"40", 40},
        {"a third digit after 40 is cut back to 64", true, u"400", u"64", 64},
        {"a 1 in place of the text becomes 3 at once", true, u"1", u"3", 3},
        {"so 15 cannot be typed digit by digit", true, u"15", u"35", 35},
        {"a letter reads as 0 and becomes 3", true, u"a", u"3", 3},
        {"a digit after the stored length", false, u"0", u"64", 64},
        {"text after the digits stays; the slider keeps the last value", false, u"x", u"16x", 16},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Program program;
        REQUIRE(program.build());
        type(program, c.typed, c.replaceAll);
        CHECK(lengthText(program) == c.text);
        CHECK(sliderPosition(program) == c.slider);
        CHECK(program.frontEnd.value(ui::MainWindowNumber, ui::LengthSpin) == c.slider);
    }
}

TEST_CASE("length rule: an emptied field shows 3 and the slider goes to 3") {
    Program program;
    REQUIRE(program.build());
    HWND field = program.control(ui::LengthSpin);
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, WM_CHAR, VK_BACK, 1);
    const auto events = win32test::takeEvents(program.frontEnd);
    REQUIRE(events.size() == 1);
    CHECK(events[0] == controlEvent(ui::LengthSpin));
    ui::HandleEvent(*program.loop, events[0]);
    CHECK(lengthText(program) == u"3");
    CHECK(sliderPosition(program) == 3);
}

TEST_CASE("length rule through a paste: the pasted text is one change") {
    struct Case {
        const char16_t* pasted;
        const char16_t* text;
        int slider;
    };
    const Case cases[] = {
        {u"100", u"64", 64}, {u"$41", u"64", 64}, {u"-5", u"3", 3}, {u"25", u"25", 25}};
    for (const Case& c : cases) {
        CAPTURE(win32test::narrow(c.pasted));
        Program program;
        REQUIRE(program.build());
        REQUIRE(ui::win32::copySecret(program.window(), c.pasted));
        HWND field = program.control(ui::LengthSpin);
        SendMessageW(field, EM_SETSEL, 0, -1);
        SendMessageW(field, WM_PASTE, 0, 0);
        const auto events = win32test::takeEvents(program.frontEnd);
        REQUIRE(!events.empty());
        for (const ui::Event& event : events) {
            CHECK(event == controlEvent(ui::LengthSpin));
            ui::HandleEvent(*program.loop, event);
        }
        CHECK(lengthText(program) == c.text);
        CHECK(sliderPosition(program) == c.slider);
    }
}

TEST_CASE("the length field's arrows and Up and Down keys step by one and stop at the ends") {
    struct Case {
        const char* name;
        int start;
        bool up;
        bool byKey;
        int steps;
        int end;
    };
    const Case cases[] = {
        {"up arrow", 16, true, false, 1, 17},       {"down arrow", 16, false, false, 2, 14},
        {"up arrow at 63", 63, true, false, 3, 64}, {"down arrow at 4", 4, false, false, 3, 3},
        {"Up key", 20, true, true, 2, 22},          {"Down key at 3", 3, false, true, 1, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Program program;
        program.options.Length = c.start;
        REQUIRE(program.build());
        REQUIRE(program.showActive());
        for (int step = 0; step < c.steps; ++step) {
            if (c.byKey) {
                HWND field = program.control(ui::LengthSpin);
                SetFocus(field);
                win32test::pressKey(field, c.up ? VK_UP : VK_DOWN);
            } else {
                clickArrow(program, c.up);
            }
            const auto events = win32test::takeEvents(program.frontEnd);
            for (const ui::Event& event : events) {
                CHECK(event == controlEvent(ui::LengthSpin));
                ui::HandleEvent(*program.loop, event);
            }
        }
        const std::string digits = std::to_string(c.end);
        CHECK(lengthText(program) == std::u16string(digits.begin(), digits.end()));
        CHECK(sliderPosition(program) == c.end);
    }
}

TEST_CASE("changes the program makes post nothing; identical waiting events are one") {
    Program program;
    REQUIRE(program.build());
    REQUIRE(program.showActive());
    auto& frontEnd = program.frontEnd;
    frontEnd.setValue(ui::MainWindowNumber, ui::LettersBox, 1);
    frontEnd.setValue(ui::MainWindowNumber, ui::CapitalLettersBox, 0);
    frontEnd.setValue(ui::MainWindowNumber, ui::LengthSlider, 40);
    frontEnd.setValue(ui::MainWindowNumber, ui::LengthSpin, 50);
    frontEnd.setText(ui::MainWindowNumber, ui::LengthSpin, u"abc");
    frontEnd.setText(ui::MainWindowNumber, ui::PasswordField, u"secret");
    frontEnd.setText(ui::MainWindowNumber, ui::NumbersBox, u"Digits");
    frontEnd.setWidth(ui::MainWindowNumber, ui::NumbersBox, 80);
    frontEnd.setToolTip(ui::MainWindowNumber, ui::NumbersBox, u"tip");
    CHECK(win32test::takeEvents(frontEnd).empty());
    CHECK(ticked(program, ui::LettersBox));
    CHECK(!ticked(program, ui::CapitalLettersBox));
    CHECK(sliderPosition(program) == 40);
    CHECK(lengthText(program) == u"abc");
    CHECK(frontEnd.value(ui::MainWindowNumber, ui::LengthSpin) == 50);

    // Two clicks on the same box before the loop takes either are one event.
    SendMessageW(program.control(ui::NumbersBox), BM_CLICK, 0, 0);
    SendMessageW(program.control(ui::NumbersBox), BM_CLICK, 0, 0);
    const auto events = win32test::takeEvents(frontEnd);
    REQUIRE(events.size() == 1);
    CHECK(events[0] == controlEvent(ui::NumbersBox));
}
