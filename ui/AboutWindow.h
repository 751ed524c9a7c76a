#pragma once

#include "i18n/StringTable.h"
#include "ui/FrontEnd.h"

#include <string>

namespace ui {

inline constexpr int AboutImage = 11;
inline constexpr int AboutTitleText = 12;
inline constexpr int AboutBodyText = 13;
inline constexpr int AboutOkButton = 14;

inline constexpr Size AboutWindowSize = {600, 250};
inline constexpr Rect AboutBodyPlace = {150, 55, 445, 160};

// The credit block of the about window, set when the program is built.
struct AboutCredits {
    std::u16string author;
    std::u16string rights;
    std::u16string maker;
    std::u16string webAddress;
};

// The about window's body: version line, the language's description, credits.
std::u16string aboutBodyText(std::u16string_view description, const AboutCredits& credits);

// Opens the about window (window 1) centred on the main window and disables
// the main window. Its OK button and close box post events that the main
// loop answers with CloseAbout. False (and nothing changed) when the window
// cannot be made.
bool ShowAbout(FrontEnd& frontEnd, i18n::StringTable& strings, const AboutCredits& credits);

// Closes the about window and enables the main window again.
void CloseAbout(FrontEnd& frontEnd);

} // namespace ui
