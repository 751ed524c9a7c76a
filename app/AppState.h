#pragma once

#include "app/HelpViewer.h"
#include "core/PasswordOptions.h"
#include "i18n/LanguageCatalogue.h"
#include "i18n/StringTable.h"
#include "ui/EventQueue.h"
#include "ui/Requester.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace app {

// The one process-wide state record. Start-up fills it step by step; the
// layers below receive the fields they need.
struct AppState {
    std::int64_t requesterButtonOrder = 0;
    std::shared_ptr<HelpViewerWatch> helpViewer = std::make_shared<HelpViewerWatch>();
    std::filesystem::path programFolder;
    std::filesystem::path userFolder;
    std::filesystem::path settingsFolder;
    std::u16string language;
    core::PasswordOptions options;
    std::int64_t currentLanguageItem = 0;
    std::int64_t buttonFaceColour = 0;
    ui::RequesterStyle requester;
    i18n::StringTable strings;
    i18n::LanguageCatalogue catalogue;
    std::uint8_t quitRequested = 0;
    ui::Event lastEvent;
};

} // namespace app
