#pragma once

#include "app/AppState.h"
#include "ui/EventLoop.h"
#include "ui/FontBank.h"
#include "ui/ImageBank.h"
#include "ui/MainWindow.h"

#include <memory>

namespace app {

// The running program: its state and what start-up creates for it.
struct Program {
    AppState state;
    std::unique_ptr<ui::FontBank> fonts;
    std::unique_ptr<ui::ImageBank> images;
    std::unique_ptr<ui::MainWindow> window;
    std::unique_ptr<ui::MainLoop> loop;
};

// Start-up from the defaults to the shown main window with its first
// password. False when the main window cannot be created.
bool StartUp(Program& program, const QString& programFolder);

// After the loop: options back from the controls, settings saved, a help
// viewer that still runs ended.
void ShutDown(Program& program);

} // namespace app
