#include "ui/MainWindow.h"

#include "i18n/TextDirection.h"
#include "ui/MenuText.h"

#include <algorithm>

namespace ui {
namespace {

std::u16string lookup(i18n::StringTable& strings, const char16_t* key) {
    return *key ? i18n::LookupText(strings, key) : std::u16string();
}

void buildMenu(FrontEnd& frontEnd, WindowState& state) {
    auto addItems = [&](int menu) {
        for (const MenuItemLayout& item : MenuItems) {
            if (item.menu != menu)
                continue;
            if (item.item == Separator)
                frontEnd.addMenuSeparator(menu);
            else
                frontEnd.addMenuItem(menu, item.item, lookup(state.strings, item.textKey),
                                     item.picture, false);
        }
    };
    frontEnd.addMenu(FileMenu, lookup(state.strings, MenuTitleKeys[FileMenu]));
    addItems(FileMenu);

    frontEnd.addMenu(LanguagesMenu, lookup(state.strings, MenuTitleKeys[LanguagesMenu]));
    int number = static_cast<int>(i18n::FirstLanguageItem);
    state.catalogue.walk([&](const std::u16string&, const i18n::LanguageEntry& entry) {
        // A display name is shown as written: an "&" in it marks no access key.
        frontEnd.addMenuItem(LanguagesMenu, number, literalMenuText(entry.displayName), NoPicture,
                             true);
        if (entry.code == state.language) {
            frontEnd.setMenuItemChecked(number, true);
            state.currentLanguageItem = number;
        }
        ++number;
    });

    frontEnd.addMenu(HelpMenu, lookup(state.strings, MenuTitleKeys[HelpMenu]));
    addItems(HelpMenu);
}

void buildControls(FrontEnd& frontEnd, WindowState& state) {
    const std::int64_t ticks[4] = {state.options.CapitalLetters, state.options.Letters,
                                   state.options.Numbers, state.options.SpecialCharacters};
    for (const ControlLayout& layout : MainControls) {
        ControlSetup setup;
        setup.kind = layout.kind;
        setup.number = layout.number;
        setup.place = layout.place;
        setup.text = lookup(state.strings, layout.textKey);
        setup.font = layout.font;
        setup.tip = lookup(state.strings, layout.tipKey);
        setup.minimum = MinimumLength;
        setup.maximum = MaximumLength;
        setup.pageStep = LengthPageStep;
        // Controls without a text of their own are named after what they show.
        if (layout.number == PasswordField)
            setup.accessibleName = lookup(state.strings, MainControls[0].textKey);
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
                int(std::clamp<std::int64_t>(state.options.Length, MinimumLength, MaximumLength)));
            frontEnd.setText(MainWindowNumber, LengthSpin, [&] {
                const std::string digits = std::to_string(state.options.Length);
                return std::u16string(digits.begin(), digits.end());
            }());
            break;
        case ControlKind::Slider:
            frontEnd.setValue(
                MainWindowNumber, LengthSlider,
                int(std::clamp<std::int64_t>(state.options.Length, MinimumLength, MaximumLength)));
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

void centreOnOwner(FrontEnd& frontEnd, int window, int owner) {
    const Rect own = frontEnd.outerFrame(window);
    const Rect place = centredOn(frontEnd.outerFrame(owner), {own.width, own.height});
    frontEnd.moveFrame(window, place.x, place.y);
}

void fitClassBoxToText(FrontEnd& frontEnd, int control) {
    frontEnd.setWidth(MainWindowNumber, control,
                      frontEnd.textWidth(FontBank::Text, frontEnd.text(MainWindowNumber, control)) +
                          20);
}

EditMenuTexts editMenuTexts(i18n::StringTable& strings) {
    return {i18n::LookupText(strings, u"tEditCOPY"), i18n::LookupText(strings, u"tEditSELECTALL")};
}

core::PasswordOptions optionsFromControls(const FrontEnd& frontEnd) {
    auto value = [&](int control) -> std::int64_t {
        return frontEnd.value(MainWindowNumber, control);
    };
    return {value(CapitalLettersBox), value(LettersBox), value(NumbersBox), value(SpecialCharsBox),
            value(LengthSlider)};
}

void followLanguageDirection(FrontEnd& frontEnd, std::u16string_view languageCode) {
    frontEnd.setLayoutDirection(i18n::writesRightToLeft(languageCode)
                                    ? LayoutDirection::RightToLeft
                                    : LayoutDirection::LeftToRight);
}

bool BuildMainWindow(FrontEnd& frontEnd, WindowState& state) {
    followLanguageDirection(frontEnd, state.language);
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

    buildMenu(frontEnd, state);
    buildControls(frontEnd, state);
    frontEnd.setEditMenuTexts(editMenuTexts(state.strings));
    frontEnd.addShortcut(MainWindowNumber, Key::F1,
                         {MainWindowNumber, EventKind::Menu, MenuOpenHelp});
    return true;
}

} // namespace ui
