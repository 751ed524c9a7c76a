#pragma once

#include "core/RandomWords.h"
#include "i18n/LanguageCatalogue.h"
#include "i18n/StringTable.h"
#include "ui/AboutWindow.h"
#include "ui/FrontEnd.h"
#include "ui/ImageBank.h"
#include "ui/Requester.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace ui {

// Everything the main loop reads and changes; the fields belong to the
// program's state and are lent to the loop.
struct MainLoop {
    FrontEnd& frontEnd;
    i18n::StringTable& strings;
    const i18n::LanguageCatalogue& catalogue;
    std::u16string& language;
    std::int64_t& currentLanguageItem;
    RequesterStyle& requester;
    const std::int64_t& requesterButtonOrder;
    std::uint8_t& quitRequested;
    Event& lastEvent;
    const std::filesystem::path languageSource;
    const ImageBank& images;
    const AboutCredits credits;
    std::function<void()> openHelp;
    std::function<void()> openWebSite;
    core::WordSource wordSource = core::secureWordSource();
    bool aboutOpen = false;
};

// Waits for events and answers them until the user confirms quitting.
void RunEventLoop(MainLoop& loop);

// Answers one event as the loop does.
void HandleEvent(MainLoop& loop, const Event& event);

// Sets every text of the main window and the requester's title and buttons
// again from the string table, in a fixed order.
void RelabelMainWindow(FrontEnd& frontEnd, i18n::StringTable& strings, RequesterStyle& requester);

// Title and button texts of the requester from the string table.
void setRequesterTexts(RequesterStyle& requester, i18n::StringTable& strings);

// Integer value of the length field's text: blanks, a sign, then "$" and
// hexadecimal digits, "%" and binary digits, or decimal digits; 64-bit
// arithmetic that wraps around; no digits read as 0.
std::int64_t integerValueOf(std::u16string_view text);

// Makes a new password from the controls and shows it, the window disabled
// meanwhile. False (and an empty field) when the random source failed.
bool GenerateIntoWindow(FrontEnd& frontEnd, const core::WordSource& source);

// Tells the user that no password could be made because the random source
// failed.
void ShowRandomFailure(MainLoop& loop);

} // namespace ui
