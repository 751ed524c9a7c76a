#pragma once

// The program's state around one main window and its loop, shared by the
// window tests of every front end: fill the fields, then buildWindow() with
// the front end under test.

#include "core/PasswordOptions.h"
#include "core/RandomWords.h"
#include "i18n/LanguageCatalogue.h"
#include "i18n/StringTable.h"
#include "ui/EventLoop.h"
#include "ui/FrontEnd.h"
#include "ui/ImageBank.h"
#include "ui/MainWindow.h"
#include "ui/Requester.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace windowtest {

inline const ui::AboutCredits& testCredits() {
    static const ui::AboutCredits credits{u"An Author", u"(C) 2026 Someone", u"Velmora",
                                          u"maker.test"};
    return credits;
}

// The requester's look as the program sets it up, its band in the desktop's
// button-face colour. (Restated here, so the tests do not take their
// expectations from the code under test.)
inline ui::RequesterStyle programRequesterStyle(i18n::StringTable& strings,
                                                std::int64_t buttonFace) {
    ui::RequesterStyle style;
    style.Width = 440;
    style.Height = 120;
    style.Background = 0xFFFFFF;
    style.TextColour = 0;
    style.Font = 2;
    style.Picture = 5;
    style.ButtonAlign = 1;
    style.BarMode = 3;
    style.BarColour = buttonFace;
    ui::setRequesterTexts(style, strings);
    return style;
}

struct WindowState {
    ui::ImageBank images;
    i18n::StringTable strings;
    i18n::LanguageCatalogue catalogue;
    std::u16string language = u"en_GB";
    core::PasswordOptions options;
    std::int64_t currentLanguageItem = 0;
    ui::RequesterStyle requester;
    std::int64_t requesterButtonOrder = 1;
    std::uint8_t quitRequested = 0;
    ui::Event lastEvent;
    std::filesystem::path languageSource;
    int helpOpened = 0;
    int webSiteOpened = 0;
    std::unique_ptr<ui::MainLoop> loop;

    // Builds the main window (hidden) with the program's requester and the
    // loop; false when the window could not be made.
    bool buildWindow(ui::FrontEnd& frontEnd, core::WordSource wordSource) {
        requester = programRequesterStyle(strings, frontEnd.buttonFaceColour());
        if (!ui::BuildMainWindow(frontEnd, {strings, catalogue, language, options},
                                 currentLanguageItem))
            return false;
        loop.reset(new ui::MainLoop{
            frontEnd,
            strings,
            catalogue,
            language,
            currentLanguageItem,
            requester,
            requesterButtonOrder,
            quitRequested,
            lastEvent,
            languageSource,
            images,
            testCredits(),
            [this] { ++helpOpened; },
            [this] { ++webSiteOpened; },
            std::move(wordSource),
        });
        return true;
    }
};

} // namespace windowtest
