#pragma once

#include "core/PasswordOptions.h"
#include "ui/FontBank.h"
#include "ui/FrontEnd.h"
#include "ui/ImageBank.h"
#include "ui/ProductName.h"
#include "ui/WindowState.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

// Control numbers: events carry them, and they are the controls' identities.
enum Control {
    PasswordFrame = 0,
    PasswordField = 1,
    SettingsFrame = 2,
    CapitalLettersBox = 3,
    LettersBox = 4,
    NumbersBox = 5,
    SpecialCharsBox = 6,
    LengthSlider = 7,
    LengthSpin = 8,
    GenerateButton = 9,
    ClipboardButton = 10,
};

// Menu item numbers; Languages items follow from 4 on.
enum MenuItem { MenuQuit = 0, MenuOpenHelp = 1, MenuAbout = 2, MenuOpenWeb = 3 };
// Menu titles by their position in the menu bar.
enum Menu { FileMenu = 0, LanguagesMenu = 1, HelpMenu = 2 };

inline constexpr int MainWindowWidth = 700;
inline constexpr int MainWindowHeight = 345;
inline constexpr int MinimumLength = core::MinimumLength;
inline constexpr int MaximumLength = core::MaximumLength;
// How far the length slider's Page Up and Page Down keys move it.
inline constexpr int LengthPageStep = 10;

// One control of the main window as it is made: kind, place, font and the
// keys of its text and tool tip ("" for none).
struct ControlLayout {
    int number;
    ControlKind kind;
    Rect place;
    int font;
    const char16_t* textKey;
    const char16_t* tipKey;
};

// The eleven controls in the order they are made (which is also the order
// the keyboard focus moves through them).
inline constexpr std::array<ControlLayout, 11> MainControls = {{
    {PasswordFrame,
     ControlKind::GroupBox,
     {5, 10, 690, 65},
     FontBank::Text,
     u"tMainYOURPASSWORD",
     u""},
    {PasswordField, ControlKind::PasswordField, {10, 35, 680, 30}, FontBank::Password, u"", u""},
    {SettingsFrame,
     ControlKind::GroupBox,
     {5, 85, 690, 185},
     FontBank::Text,
     u"tMainSETTINGS",
     u""},
    {CapitalLettersBox,
     ControlKind::CheckBox,
     {20, 110, 137, 20},
     FontBank::Text,
     u"tMainCAPITALLETTERS",
     u"tMainCAPITALLETTERSTIP"},
    {LettersBox,
     ControlKind::CheckBox,
     {20, 140, 137, 20},
     FontBank::Text,
     u"tMainLETTERS",
     u"tMainLETTERSTIP"},
    {NumbersBox,
     ControlKind::CheckBox,
     {20, 170, 137, 20},
     FontBank::Text,
     u"tMainNUMBERS",
     u"tMainNUMBERSTIP"},
    {SpecialCharsBox,
     ControlKind::CheckBox,
     {20, 200, 137, 20},
     FontBank::Text,
     u"tMainSPECIALCHARS",
     u"tMainSPECIALCHARSTIP"},
    {LengthSpin, ControlKind::SpinBox, {20, 230, 55, 25}, FontBank::Text, u"", u"tMainLENGTHTIP"},
    {LengthSlider, ControlKind::Slider, {75, 230, 605, 30}, NoFont, u"", u"tMainLENGTHTIP"},
    {ClipboardButton,
     ControlKind::Button,
     {5, 280, 130, 35},
     FontBank::Text,
     u"tMainCLIPBOARD",
     u"tMainCLIPBOARDTIP"},
    {GenerateButton,
     ControlKind::Button,
     {565, 280, 130, 35},
     FontBank::Password,
     u"tMainGENERATE",
     u""},
}};

// The fixed items of the menu bar, in the order they are made; a separator
// is an entry with item number -1.
struct MenuItemLayout {
    int menu;
    int item;
    const char16_t* textKey;
    int picture;
};
inline constexpr std::array<const char16_t*, 3> MenuTitleKeys = {u"tMenuFILE", u"tMenuLANGUAGES",
                                                                 u"tMenuHELP"};
inline constexpr int Separator = -1;
inline constexpr std::array<MenuItemLayout, 6> MenuItems = {{
    {FileMenu, MenuQuit, u"tMenuQUIT", ImageBank::Quit},
    {HelpMenu, MenuOpenHelp, u"tMenuOPENHELP", ImageBank::Help},
    {HelpMenu, Separator, u"", NoPicture},
    {HelpMenu, MenuAbout, u"tMenuABOUT", ImageBank::About},
    {HelpMenu, Separator, u"", NoPicture},
    {HelpMenu, MenuOpenWeb, u"tMenuOPENWEB", ImageBank::Web},
}};

// Creates the main window hidden, centred, with menu, controls in the states
// of `state`'s options and language, and the F1 key. Sets the state's
// `currentLanguageItem` to the checked language item (left as it is when
// none matches). False when the window cannot be made.
bool BuildMainWindow(FrontEnd& frontEnd, WindowState& state);

// Runs the windows the way the language of `languageCode` is written.
void followLanguageDirection(FrontEnd& frontEnd, std::u16string_view languageCode);

// Narrows or widens a check box to the width of its text plus 20.
void fitClassBoxToText(FrontEnd& frontEnd, int control);

// The password field's context menu in the language of `strings`.
EditMenuTexts editMenuTexts(i18n::StringTable& strings);

// The options as the controls hold them: ticks as 1 or 0, the length from
// the slider.
core::PasswordOptions optionsFromControls(const FrontEnd& frontEnd);

// Top-left corner that centres a window of `outerSize` on `outer`, halves
// truncated, negative coordinates raised to 0.
Rect centredOn(const Rect& outer, const Size& outerSize);

// Centres an owned window on its owner by their real outer frames, in the
// system's screen coordinates.
void centreOnOwner(FrontEnd& frontEnd, int window, int owner);

} // namespace ui
