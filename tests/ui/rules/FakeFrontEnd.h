#pragma once

// A front end with no display: it keeps what the window's behaviour asks of
// it in plain records, logs every change in order, and hands out events a
// test has scripted. The length field holds the same model as the real
// widgets do.

#include "ui/FrontEnd.h"
#include "ui/LengthFieldModel.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fake {

struct Control {
    ui::ControlSetup setup;
    int value = 0;
    std::optional<ui::LengthFieldModel> length; // the length field's model
};

struct Window {
    ui::WindowSetup setup;
    bool enabled = true;
    bool shown = false;
    int left = 0;
    int top = 0;
    std::vector<std::pair<ui::Key, ui::Event>> shortcuts;
};

struct MenuItem {
    int menu = 0;
    std::u16string text;
    int picture = ui::NoPicture;
    bool checkable = false;
    bool checked = false;
};

inline std::string narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text)
        out += c < 128 ? char(c) : '?';
    return out;
}

class FrontEnd : public ui::FrontEnd {
public:
    // Frame the main window gets around its inner area, and the screen.
    ui::Size frame{10, 40};
    ui::Rect screen{0, 0, 1920, 1080};
    bool windowsCanBeMade = true;
    std::int64_t buttonFace = 0xC0C0C0;

    std::map<int, Window> windows;
    std::map<std::pair<int, int>, Control> controls;
    std::vector<std::u16string> menuTitles;
    std::map<int, MenuItem> menuItems;
    std::vector<int> menuOrder; // item numbers as made; -1 for a separator
    std::optional<std::u16string> clipboard;
    ui::EditMenuTexts editMenu;
    std::vector<std::u16string> warnings;
    ui::LayoutDirection layoutDirection = ui::LayoutDirection::LeftToRight;
    std::vector<std::string> log; // every change, in order
    // Events handed out by waitEvent, and what happens when each is taken.
    // A `Pause` in the script is the user doing nothing for as long as the
    // program waits; the limits of the waits that ended so are kept.
    std::deque<ui::Event> script;
    std::function<void(const ui::Event&)> onTake;
    static constexpr ui::Event Pause{-2, ui::EventKind::Shortcut, -2};
    std::vector<std::chrono::milliseconds> pausesWaited;

    bool createWindow(const ui::WindowSetup& setup) override {
        if (!windowsCanBeMade)
            return false;
        windows[setup.number] = Window{setup, true, false, 0, 0, {}};
        log.push_back("create window " + std::to_string(setup.number));
        return true;
    }
    void showWindow(int window) override { at(window).shown = true; }
    void destroyWindow(int window) override {
        windows.erase(window);
        std::erase_if(controls, [window](const auto& c) { return c.first.first == window; });
        log.push_back("destroy window " + std::to_string(window));
    }
    void enableWindow(int window, bool enabled) override {
        at(window).enabled = enabled;
        log.push_back((enabled ? "enable window " : "disable window ") + std::to_string(window));
    }
    bool windowEnabled(int window) const override {
        return windows.count(window) && windows.at(window).enabled;
    }
    ui::Rect screenArea() const override { return screen; }
    ui::Rect outerFrame(int window) const override {
        const Window& w = windows.at(window);
        return {w.left, w.top, w.setup.inner.width + frame.width,
                w.setup.inner.height + frame.height};
    }
    ui::Size frameExtra(int) const override { return frame; }
    void moveWindow(int window, int left, int top) override {
        at(window).left = left;
        at(window).top = top;
    }
    void moveFrame(int window, int left, int top) override { moveWindow(window, left, top); }
    void addShortcut(int window, ui::Key key, const ui::Event& event) override {
        at(window).shortcuts.emplace_back(key, event);
    }

    void addControl(int window, const ui::ControlSetup& setup) override {
        REQUIRE(windows.count(window));
        Control& made = controls[{window, setup.number}] = Control{setup, 0, std::nullopt};
        if (setup.kind == ui::ControlKind::SpinBox)
            made.length.emplace(setup.minimum, setup.maximum);
        log.push_back("add control " + std::to_string(setup.number));
    }
    std::u16string text(int window, int control) const override {
        const Control& c = controls.at({window, control});
        return c.length ? c.length->text() : c.setup.text;
    }
    void setText(int window, int control, std::u16string_view text) override {
        Control& c = controlAt(window, control);
        if (c.length)
            c.length->setText(text);
        else
            c.setup.text = text;
        log.push_back("text " + std::to_string(control) + " " + narrow(text));
    }
    int value(int window, int control) const override {
        const Control& c = controls.at({window, control});
        return c.length ? c.length->value() : c.value;
    }
    void setValue(int window, int control, int value) override {
        Control& c = controlAt(window, control);
        if (c.setup.kind == ui::ControlKind::CheckBox)
            value = value != 0;
        if (c.setup.kind == ui::ControlKind::Slider)
            value = std::clamp(value, c.setup.minimum, c.setup.maximum);
        if (c.length) {
            c.length->setValue(value);
            value = c.length->value();
        }
        c.value = value;
        log.push_back("value " + std::to_string(control) + " " + std::to_string(value));
    }
    void setToolTip(int window, int control, std::u16string_view tip) override {
        controlAt(window, control).setup.tip = tip;
        log.push_back("tip " + std::to_string(control) + " " + narrow(tip));
    }
    void setAccessibleName(int window, int control, std::u16string_view name) override {
        controlAt(window, control).setup.accessibleName = name;
        log.push_back("name " + std::to_string(control) + " " + narrow(name));
    }
    void setWidth(int window, int control, int width) override {
        controlAt(window, control).setup.place.width = width;
        log.push_back("width " + std::to_string(control) + " " + std::to_string(width));
    }
    // Mirrored as a toolkit mirrors a right-to-left window.
    ui::Rect shownPlace(int window, int control) const override {
        ui::Rect place = controls.at({window, control}).setup.place;
        if (layoutDirection == ui::LayoutDirection::RightToLeft)
            place.x = windows.at(window).setup.inner.width - place.x - place.width;
        return place;
    }
    void setLayoutDirection(ui::LayoutDirection to) override { layoutDirection = to; }
    // Every character is 7 units wide in font 0, 9 in the others.
    int textWidth(int font, std::u16string_view text) const override {
        return int(text.size()) * (font == 0 ? 7 : 9);
    }

    void addMenu(int menu, std::u16string_view title) override {
        CHECK(menu == int(menuTitles.size()));
        menuTitles.emplace_back(title);
    }
    void addMenuItem(int menu, int item, std::u16string_view text, int picture,
                     bool checkable) override {
        menuItems[item] = MenuItem{menu, std::u16string(text), picture, checkable, false};
        menuOrder.push_back(item);
    }
    void addMenuSeparator(int) override { menuOrder.push_back(-1); }
    void setMenuTitle(int menu, std::u16string_view title) override {
        menuTitles.at(std::size_t(menu)) = title;
        log.push_back("menu " + std::to_string(menu) + " " + narrow(title));
    }
    std::u16string menuItemText(int item) const override {
        return menuItems.count(item) ? menuItems.at(item).text : std::u16string();
    }
    void setMenuItemText(int item, std::u16string_view text) override {
        menuItems.at(item).text = text;
        log.push_back("item " + std::to_string(item) + " " + narrow(text));
    }
    void setMenuItemChecked(int item, bool checked) override {
        if (menuItems.count(item))
            menuItems.at(item).checked = checked;
    }
    bool menuItemChecked(int item) const override {
        return menuItems.count(item) && menuItems.at(item).checked;
    }

    void setEditMenuTexts(const ui::EditMenuTexts& texts) override { editMenu = texts; }
    void copySecretText(std::u16string_view text) override { clipboard = std::u16string(text); }
    std::int64_t buttonFaceColour() const override { return buttonFace; }
    void showWarning(int, std::u16string_view, std::u16string_view text) override {
        warnings.emplace_back(text);
    }

    ui::EventQueue& events() override { return queue; }
    ui::Event waitEvent() override {
        if (auto waiting = queue.take())
            return *waiting;
        while (!script.empty() && script.front() == Pause)
            script.pop_front(); // waiting without a limit outlasts any pause
        if (script.empty())
            throw std::logic_error("the program waits for an event no test scripted");
        const ui::Event event = script.front();
        script.pop_front();
        if (onTake)
            onTake(event);
        return event;
    }
    std::optional<ui::Event> waitEventFor(std::chrono::milliseconds limit) override {
        if (queue.empty() && !script.empty() && script.front() == Pause) {
            script.pop_front();
            pausesWaited.push_back(limit);
            return std::nullopt;
        }
        return waitEvent();
    }

    // What a user's action does to a control before its event is posted.
    void userTicks(int control, bool ticked) { controlAt(0, control).value = ticked; }
    void userTypes(std::u16string_view text) { lengthModel().userEdited(text); }
    void userSteps(int direction) { lengthModel().step(direction); }
    void userMovesSlider(int position) {
        Control& slider = controlAt(0, 7);
        slider.value = std::clamp(position, slider.setup.minimum, slider.setup.maximum);
    }
    ui::LengthFieldModel& lengthModel() {
        Control& spin = controlAt(0, 8);
        REQUIRE(spin.length);
        return *spin.length;
    }

    Window& at(int window) {
        REQUIRE(windows.count(window));
        return windows.at(window);
    }
    Control& controlAt(int window, int control) {
        REQUIRE(controls.count({window, control}));
        return controls.at({window, control});
    }
    std::vector<std::string> logSince(std::size_t mark) const {
        return {log.begin() + std::ptrdiff_t(mark), log.end()};
    }

    ui::EventQueue queue;
};

} // namespace fake
