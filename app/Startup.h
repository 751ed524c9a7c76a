#pragma once

#include "app/AppState.h"
#include "ui/EventLoop.h"
#include "ui/FrontEnd.h"
#include "ui/ImageBank.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace app {

// What the program asks of its surroundings beyond the window: how to show
// a web address in the user's browser.
using WebOpener = std::function<void(const std::u16string& address)>;

// The running program: its state and what start-up creates for it. The
// pictures are decoded first, so the front end can be made with them.
struct Program {
    AppState state;
    ui::ImageBank images;
    std::unique_ptr<ui::MainLoop> loop;
};

// Start-up from the defaults to the shown main window with its first
// password. False, said on standard error, when the main window cannot be
// created.
bool StartUp(Program& program, ui::FrontEnd& frontEnd, const std::filesystem::path& programFolder,
             WebOpener openWebAddress);

// Saves the language and options the window's state holds, whatever the
// file holds now.
void SaveSettings(AppState& state);

// Saves them only when they differ from what was last read or saved, so a
// change undone before it was kept writes nothing.
void KeepChangedSettings(AppState& state);

// The end when the toolkit itself is going away (its display lost, the
// process already exiting): the options as the controls held them after the
// last event answered, and the language, are saved without touching any
// window, and a help viewer that still runs is ended.
void SaveWithoutWindows(Program& program);

// After the loop: options back from the controls, then as SaveWithoutWindows.
void ShutDown(Program& program, const ui::FrontEnd& frontEnd);

} // namespace app
