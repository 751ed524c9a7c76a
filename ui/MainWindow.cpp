#include "ui/MainWindow.h"

#include <algorithm>

namespace ui {
namespace {

std::u16string lookup(i18n::StringTable& strings, const char16_t* key) {
    return *key ? i18n::LookupText(strings, key) : std::u16string();
}

void buildMenu(FrontEnd& frontEnd, const MainWindowInputs& in, std::int64_t& currentLanguageItem) {
    auto addItems = [&](int menu) {
        for (const MenuItemLayout& item : MenuItems) {
            if (item.menu != menu)
                continue;
            if (item.item == Separator)
                frontEnd.addMenuSeparator(menu);
            else
                frontEnd.addMenuItem(menu, item.item, lookup(in.strings, item.textKey),
                                     item.picture, false);
        }
    };
    frontEnd.addMenu(FileMenu, lookup(in.strings, MenuTitleKeys[FileMenu]));
    addItems(FileMenu);

    frontEnd.addMenu(LanguagesMenu, lookup(in.strings, MenuTitleKeys[LanguagesMenu]));
    int number = static_cast<int>(i18n::FirstLanguageItem);
    in.catalogue.walk([&](const std::u16string&, const i18n::LanguageEntry& entry) {
        frontEnd.addMenuItem(LanguagesMenu, number, entry.displayName, NoPicture, true);
        if (entry.code == in.language) {
            frontEnd.setMenuItemChecked(number, true);
            currentLanguageItem = number;
        }
        ++number;
    });

    frontEnd.addMenu(HelpMenu, lookup(in.strings, MenuTitleKeys[HelpMenu]));
    addItems(HelpMenu);
}

void buildControls(FrontEnd& frontEnd, const MainWindowInputs& in) {
    const std::int64_t ticks[4] = {in.options.CapitalLetters, in.options.Letters,
                                   in.options.Numbers, in.options.SpecialCharacters};
    for (const ControlLayout& layout : MainControls) {
        ControlSetup setup;
        setup.kind = layout.kind;
        setup.number = layout.number;
        setup.place = layout.place;
        setup.text = lookup(in.strings, layout.textKey);
        setup.font = layout.font;
        setup.tip = lookup(in.strings, layout.tipKey);
        setup.minimum = MinimumLength;
        setup.maximum = MaximumLength;
        // Controls without a text of their own are named after what they show.
        if (layout.number == PasswordField)
            setup.accessibleName = lookup(in.strings, MainControls[0].textKey);
        else if (layout.kind == ControlKind::SpinBox || layout.kind == ControlKind::Slider)
            setup.accessibleName = setup.tip;
        frontEnd.addControl(MainWindowNumber, setup);

        switch (layout.kind) {
        case ControlKind::CheckBox:
            fitClassBoxToText(frontEnd, layout.number);
            frontEnd.setValue(MainWindowNumber, layout.number,
                              ticks[layout.number - CapitalLettersBox] != 0);
            break;
        case ControlKind::SpinBox:
            // The field shows the stored length as it is; its value and the
            // slider stay within range.
            frontEnd.setValue(
                MainWindowNumber, LengthSpin,
                int(std::clamp<std::int64_t>(in.options.Length, MinimumLength, MaximumLength)));
            frontEnd.setText(MainWindowNumber, LengthSpin, [&] {
                const std::string digits = std::to_string(in.options.Length);
                return std::u16string(digits.begin(), digits.end());
            }());
            break;
        case ControlKind::Slider:
            frontEnd.setValue(
                MainWindowNumber, LengthSlider,
                int(std::clamp<std::int64_t>(in.options.Length, MinimumLength, MaximumLength)));
            break;
        default:
            break;
        }
    }
}

} // namespace

Rect centredOn(const Rect& outer, const Size& outerSize) {
    const int left = outer.x + (outer.width - outerSize.width) / 2;
    const int top = outer.y + (outer.height - outerSize.height) / 2;
    return {std::max(left, 0), std::max(top, 0), outerSize.width, outerSize.height};
}

void centreOnOwner(FrontEnd& frontEnd, int window, int owner, const Size& inner) {
    const Size extra = frontEnd.frameExtra(owner);
    const Rect place = centredOn(frontEnd.outerFrame(owner),
                                 {inner.width + extra.width, inner.height + extra.height});
    frontEnd.moveWindow(window, place.x, place.y);
}

void fitClassBoxToText(FrontEnd& frontEnd, int control) {
    frontEnd.setWidth(MainWindowNumber, control,
                      frontEnd.textWidth(0, frontEnd.text(MainWindowNumber, control)) + 20);
}

core::PasswordOptions optionsFromControls(const FrontEnd& frontEnd) {
    auto value = [&](int control) -> std::int64_t {
        return frontEnd.value(MainWindowNumber, control);
    };
    return {value(CapitalLettersBox), value(LettersBox), value(NumbersBox), value(SpecialCharsBox),
            value(LengthSlider)};
}

bool BuildMainWindow(FrontEnd& frontEnd, const MainWindowInputs& inputs,
                     std::int64_t& currentLanguageItem) {
    if (!frontEnd.createWindow({MainWindowNumber,
                                WindowKind::Main,
                                MainWindowTitle,
                                {MainWindowWidth, MainWindowHeight}}))
        return false;
    // Centred on the screen by the outer size.
    const Rect area = frontEnd.screenArea();
    const Size extra = frontEnd.frameExtra(MainWindowNumber);
    const int outerWidth = MainWindowWidth + extra.width;
    const int outerHeight = MainWindowHeight + extra.height;
    frontEnd.moveWindow(MainWindowNumber,
                        area.x + (area.width - std::min(area.width, outerWidth)) / 2,
                        area.y + (area.height - std::min(area.height, outerHeight)) / 2);

    buildMenu(frontEnd, inputs, currentLanguageItem);
    buildControls(frontEnd, inputs);
    frontEnd.addShortcut(MainWindowNumber, Key::F1,
                         {MainWindowNumber, EventKind::Menu, MenuOpenHelp});
    return true;
}

} // namespace ui
