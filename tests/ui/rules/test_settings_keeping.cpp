// When the window's loop keeps the settings while the program runs: once no
// change has followed for a while, once for a burst of changes, never for
// actions that change nothing, and before anything that waits for an answer.

#include "tests/ui/rules/FakeFrontEnd.h"
#include "tests/ui/rules/ProgramState.h"

#include "ui/EventLoop.h"
#include "ui/MainWindow.h"
#include "ui/Requester.h"

#include <doctest/doctest.h>

#include <span>
#include <vector>

using namespace ui;

namespace {

struct Kept {
    std::u16string language;
    core::PasswordOptions options;
};

struct Program : windowtest::ProgramState {
    fake::FrontEnd frontEnd;
    std::vector<Kept> kept;
    int requesterWindow = 0;

    Program() {
        language = u"bb_BB";
        languageSource = "/nonexistent/store";
        catalogue[u"Alpha"] = {u"Alpha", u"aa_AA"};
        catalogue[u"Beta"] = {u"Beta", u"bb_BB"};
    }

    bool build() {
        requesterWindow = frontEnd.queue.newWindowNumber() + 1;
        const auto zeros = [](std::span<std::uint32_t> words) {
            std::fill(words.begin(), words.end(), 0u);
            return true;
        };
        if (!buildWindow(frontEnd, zeros))
            return false;
        loop->services.keepSettings = [this] { kept.push_back({language, options}); };
        // What the user's action does to its control, as the toolkit would
        // before the event is posted.
        frontEnd.onTake = [this](const Event& event) {
            if (event.window != MainWindowNumber || event.kind != EventKind::Control)
                return;
            if (event.number == LettersBox)
                frontEnd.userTicks(LettersBox, frontEnd.value(MainWindowNumber, LettersBox) == 0);
            else if (event.number == LengthSlider)
                frontEnd.setValue(MainWindowNumber, LengthSlider,
                                  frontEnd.value(MainWindowNumber, LengthSlider) + 1);
        };
        return true;
    }
};

constexpr Event tickLetters{MainWindowNumber, EventKind::Control, LettersBox};
constexpr Event slide{MainWindowNumber, EventKind::Control, LengthSlider};
constexpr Event generate{MainWindowNumber, EventKind::Control, GenerateButton};
constexpr Event copyPassword{MainWindowNumber, EventKind::Control, ClipboardButton};
constexpr Event quit{MainWindowNumber, EventKind::Menu, MenuQuit};
constexpr Event idle = fake::FrontEnd::Pause;

} // namespace

TEST_CASE("the settings are kept once a change has rested, once for each burst of changes") {
    struct Row {
        const char* name;
        std::vector<Event> actions; // the quit and its yes follow
        std::vector<int> keptLetters;
        std::vector<std::int64_t> keptLengths;
        std::vector<std::u16string> keptLanguages;
    };
    const Row rows[] = {
        {"a box ticked, then nothing", {tickLetters, idle}, {1}, {16}, {u"bb_BB"}},
        {"a slider dragged over five steps is one keep",
         {slide, slide, slide, slide, slide, idle},
         {0},
         {21},
         {u"bb_BB"}},
        {"two bursts are two keeps",
         {tickLetters, idle, slide, slide, idle},
         {1, 1},
         {16, 18},
         {u"bb_BB", u"bb_BB"}},
        {"generating and copying change nothing", {generate, idle, copyPassword, idle}, {}, {}, {}},
        {"a tick taken back still asks once (the program then finds nothing to write)",
         {tickLetters, tickLetters, idle},
         {0},
         {16},
         {u"bb_BB"}},
        {"nothing waits past the quit question", {tickLetters}, {1}, {16}, {u"bb_BB"}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        Program program;
        REQUIRE(program.build());
        program.frontEnd.script.assign(row.actions.begin(), row.actions.end());
        program.frontEnd.script.push_back(quit);
        program.frontEnd.script.push_back(
            {program.requesterWindow, EventKind::Shortcut, RequesterReturn});
        std::size_t keptWhenAsked = 0;
        const auto userAction = program.frontEnd.onTake;
        program.frontEnd.onTake = [&](const Event& event) {
            userAction(event);
            if (event.window == program.requesterWindow)
                keptWhenAsked = program.kept.size();
        };

        RunEventLoop(*program.loop);

        CHECK(program.frontEnd.script.empty());
        CHECK(program.quitRequested == 1);
        std::vector<int> letters;
        std::vector<std::int64_t> lengths;
        for (const Kept& kept : program.kept) {
            letters.push_back(int(kept.options.Letters));
            lengths.push_back(kept.options.Length);
        }
        CHECK(letters == row.keptLetters);
        CHECK(lengths == row.keptLengths);
        if (!row.keptLanguages.empty()) {
            REQUIRE(program.kept.size() == row.keptLanguages.size());
            for (std::size_t i = 0; i < program.kept.size(); ++i)
                CHECK(program.kept[i].language == row.keptLanguages[i]);
        }
        // Everything chosen was kept before the question was asked.
        CHECK(keptWhenAsked == row.keptLetters.size());
        // Each idle that ended in a keep waited at most the delay.
        for (const auto waited : program.frontEnd.pausesWaited)
            CHECK(waited <= SettingsKeepDelay);
    }
}

TEST_CASE("a language switch is kept with the language it switched to") {
    Program program;
    REQUIRE(program.build());
    std::vector<std::u16string> names;
    program.catalogue.walk([&](const std::u16string& name, const auto&) { names.push_back(name); });
    const int alpha = names[0] == u"Alpha" ? 4 : 5;
    program.frontEnd.script = {{MainWindowNumber, EventKind::Menu, alpha},
                               idle,
                               quit,
                               {program.requesterWindow, EventKind::Shortcut, RequesterReturn}};
    RunEventLoop(*program.loop);
    REQUIRE(program.kept.size() == 1);
    CHECK(program.kept[0].language == u"aa_AA");
    CHECK(program.frontEnd.pausesWaited.size() == 1);
}
