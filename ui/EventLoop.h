#pragma once

#include "core/RandomWords.h"
#include "ui/AboutWindow.h"
#include "ui/FrontEnd.h"
#include "ui/ImageBank.h"
#include "ui/LengthFieldModel.h"
#include "ui/Requester.h"
#include "ui/WindowState.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

namespace ui {

// What the loop calls on and reads but never changes.
struct WindowServices {
    std::filesystem::path languageSource;
    AboutCredits credits;
    std::function<void()> openHelp;
    std::function<void()> openWebSite;
    // Keeps the language and options the window's state holds now, as they
    // would be kept at the quit.
    std::function<void()> keepSettings;
    core::WordSource wordSource = core::secureWordSource();
};

// The main loop: the front end it runs on, the window's state it reads and
// changes (lent by the program's state), the pictures and its services.
struct MainLoop {
    FrontEnd& frontEnd;
    WindowState& state;
    const ImageBank& images;
    WindowServices services;
    // When the settings are next kept: set by a change of the language or an
    // option, moved on by each further change, cleared once they are kept.
    std::optional<std::chrono::steady_clock::time_point> settingsDue = std::nullopt;
};

// How long the settings wait after the last change before they are kept: a
// slider dragged or a box ticked several times is one write, and the change
// is on disk soon enough that a display or desktop that ends without
// warning loses nothing.
inline constexpr std::chrono::milliseconds SettingsKeepDelay{1000};

// Waits for events and answers them until the user confirms quitting; the
// settings are kept once no change has followed for SettingsKeepDelay.
void RunEventLoop(MainLoop& loop);

// Answers one event as the loop does; after an event of the main window, the
// state's options are those its controls then hold. Settings still waiting to
// be kept are kept first when the event may open a window of its own.
void HandleEvent(MainLoop& loop, const Event& event);

// Sets every text of the main window and the requester's title and buttons
// again from the string table, in a fixed order.
void RelabelMainWindow(FrontEnd& frontEnd, i18n::StringTable& strings, RequesterStyle& requester);

// Title and button texts of the requester from the string table.
void setRequesterTexts(RequesterStyle& requester, i18n::StringTable& strings);

// Makes a new password from the controls and shows it, the window disabled
// meanwhile. False (and an empty field) when the random source failed.
bool GenerateIntoWindow(FrontEnd& frontEnd, const core::WordSource& source);

// Tells the user that no password could be made because the random source
// failed.
void ShowRandomFailure(MainLoop& loop);

} // namespace ui
