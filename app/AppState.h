#pragma once

#include "app/HelpViewerLauncher.h"
#include "settings/SettingsStore.h"
#include "ui/WindowState.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace app {

// The one process-wide state record. Start-up fills it step by step; the
// layers below receive the fields they need.
struct AppState {
    std::shared_ptr<HelpViewerWatch> helpViewer = std::make_shared<HelpViewerWatch>();
    std::filesystem::path programFolder;
    std::filesystem::path userFolder;
    std::filesystem::path settingsFolder;
    std::int64_t buttonFaceColour = 0;
    // What the settings file holds as far as this run knows: read at the
    // start, updated by every save.
    settings::StoredSettings keptSettings;
    // The language, the options, the texts, the catalogue, the requester's
    // look and the loop's flags: what the main window reads and changes.
    ui::WindowState window;
};

} // namespace app
