#pragma once

#include "core/PasswordOptions.h"
#include "i18n/LanguageCatalogue.h"
#include "i18n/StringTable.h"
#include "ui/EventQueue.h"
#include "ui/Requester.h"

#include <cstdint>
#include <string>

namespace ui {

// What the main window and its loop read and change, in one record: the
// program's state holds it, start-up fills it, the window's operations take
// it by reference.
struct WindowState {
    i18n::StringTable strings;
    i18n::LanguageCatalogue catalogue;
    std::u16string language;       // code of the language shown
    core::PasswordOptions options; // as stored, then as the controls held them after each event
    std::int64_t currentLanguageItem = 0; // the checked Languages item, 0 for none
    RequesterStyle requester;
    std::int64_t requesterButtonOrder = 0;
    std::uint8_t quitRequested = 0; // 1 ends the loop
    Event lastEvent;                // the event being answered
    bool aboutOpen = false;
};

} // namespace ui
