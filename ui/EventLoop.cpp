#include "ui/EventLoop.h"

#include "core/PasswordGenerator.h"
#include "platform/SecureMemory.h"
#include "ui/MainWindow.h"
#include "ui/MenuText.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace ui {
namespace {

void applyClassRule(FrontEnd& frontEnd) {
    auto ticked = [&](int box) { return frontEnd.value(MainWindowNumber, box) != 0; };
    if (!ticked(LettersBox) && !ticked(NumbersBox) && !ticked(SpecialCharsBox))
        frontEnd.setValue(MainWindowNumber, CapitalLettersBox, 1);
}

void applySliderRule(FrontEnd& frontEnd) {
    frontEnd.setValue(MainWindowNumber, LengthSpin, frontEnd.value(MainWindowNumber, LengthSlider));
}

// The field's own model has already kept its text within range and worked
// out the length it stands for; the slider follows that length.
void applyLengthRule(FrontEnd& frontEnd) {
    frontEnd.setValue(MainWindowNumber, LengthSlider, frontEnd.value(MainWindowNumber, LengthSpin));
}

void requestQuit(MainLoop& loop) {
    const std::u16string question = i18n::LookupText(loop.state.strings, u"tReqSURETOEXIT");
    if (ShowRequester(loop.frontEnd, question, loop.state.requester,
                      loop.state.requesterButtonOrder, loop.images))
        loop.state.quitRequested = 1;
}

void switchLanguage(MainLoop& loop, int item) {
    const std::int64_t previous = loop.state.currentLanguageItem;
    // The catalogue knows the display name the item shows.
    if (!i18n::SwitchLanguage(item, shownMenuText(loop.frontEnd.menuItemText(item)),
                              loop.services.languageSource, loop.state.catalogue,
                              loop.state.strings, loop.state.language,
                              loop.state.currentLanguageItem))
        return;
    if (previous >= i18n::FirstLanguageItem)
        loop.frontEnd.setMenuItemChecked(int(previous), false);
    loop.frontEnd.setMenuItemChecked(item, true);
    RelabelMainWindow(loop.frontEnd, loop.state.strings, loop.state.requester);
    followLanguageDirection(loop.frontEnd, loop.state.language);
}

void copyPassword(FrontEnd& frontEnd) {
    std::u16string password = frontEnd.text(MainWindowNumber, PasswordField);
    frontEnd.copySecretText(password);
    platform::wipeMemory(password.data(), password.size() * sizeof(char16_t));
}

void handleMenu(MainLoop& loop, int item) {
    switch (item) {
    case MenuQuit:
        requestQuit(loop);
        break;
    case MenuOpenHelp:
        if (loop.services.openHelp)
            loop.services.openHelp();
        break;
    case MenuAbout:
        if (!loop.state.aboutOpen)
            loop.state.aboutOpen =
                ShowAbout(loop.frontEnd, loop.state.strings, loop.services.credits);
        break;
    case MenuOpenWeb:
        if (loop.services.openWebSite)
            loop.services.openWebSite();
        break;
    default:
        if (item >= i18n::FirstLanguageItem)
            switchLanguage(loop, item);
        break;
    }
}

void handleControl(MainLoop& loop, int control) {
    switch (control) {
    case CapitalLettersBox:
    case LettersBox:
    case NumbersBox:
    case SpecialCharsBox:
        applyClassRule(loop.frontEnd);
        break;
    case LengthSlider:
        applySliderRule(loop.frontEnd);
        break;
    case LengthSpin:
        applyLengthRule(loop.frontEnd);
        break;
    case GenerateButton:
        if (!GenerateIntoWindow(loop.frontEnd, loop.services.wordSource))
            ShowRandomFailure(loop);
        break;
    case ClipboardButton:
        copyPassword(loop.frontEnd);
        break;
    default:
        break;
    }
}

void handleMainWindowEvent(MainLoop& loop, const Event& event) {
    switch (event.kind) {
    case EventKind::Menu:
        handleMenu(loop, event.number);
        break;
    case EventKind::Control:
        handleControl(loop, event.number);
        break;
    case EventKind::CloseRequest:
        // The desktop offers the close box even while the main window is
        // disabled (the about window is open); a disabled window takes no
        // input, so the request is not answered then.
        if (loop.frontEnd.windowEnabled(MainWindowNumber))
            requestQuit(loop);
        break;
    case EventKind::Shortcut:
        break;
    }
}

void keepSettingsNow(MainLoop& loop) {
    loop.settingsDue.reset();
    if (loop.services.keepSettings)
        loop.services.keepSettings();
}

} // namespace

void ShowRandomFailure(MainLoop& loop) {
    std::u16string text = i18n::LookupText(loop.state.strings, u"tMainRANDOMFAILED");
    if (text.empty())
        text = u"The system's secure random source failed, so no password was made. Please "
               u"try again.";
    loop.frontEnd.showWarning(MainWindowNumber, MainWindowTitle, text);
}

bool GenerateIntoWindow(FrontEnd& frontEnd, const core::WordSource& source) {
    frontEnd.enableWindow(MainWindowNumber, false);
    auto password = core::GeneratePassword(optionsFromControls(frontEnd), source);
    // Shown from where it was made: a copy here would outlive the wipe below.
    frontEnd.setText(MainWindowNumber, PasswordField,
                     password ? std::u16string_view(*password) : std::u16string_view());
    if (password)
        platform::wipeMemory(password->data(), password->size() * sizeof(char16_t));
    frontEnd.enableWindow(MainWindowNumber, true);
    return password.has_value();
}

void setRequesterTexts(RequesterStyle& requester, i18n::StringTable& strings) {
    requester.Title = i18n::LookupText(strings, u"tGenMESSAGE");
    requester.Buttons =
        i18n::LookupText(strings, u"tGenNO") + u'|' + i18n::LookupText(strings, u"tGenYES");
}

void RelabelMainWindow(FrontEnd& frontEnd, i18n::StringTable& strings, RequesterStyle& requester) {
    auto text = [&](const char16_t* key) { return i18n::LookupText(strings, key); };
    constexpr int window = MainWindowNumber;
    frontEnd.setMenuTitle(FileMenu, text(u"tMenuFILE"));
    frontEnd.setMenuItemText(MenuQuit, text(u"tMenuQUIT"));
    frontEnd.setMenuTitle(LanguagesMenu, text(u"tMenuLANGUAGES"));
    frontEnd.setMenuTitle(HelpMenu, text(u"tMenuHELP"));
    frontEnd.setMenuItemText(MenuOpenHelp, text(u"tMenuOPENHELP"));
    frontEnd.setMenuItemText(MenuAbout, text(u"tMenuABOUT"));
    frontEnd.setMenuItemText(MenuOpenWeb, text(u"tMenuOPENWEB"));

    frontEnd.setText(window, PasswordFrame, text(u"tMainYOURPASSWORD"));
    frontEnd.setAccessibleName(window, PasswordField, text(u"tMainYOURPASSWORD"));
    frontEnd.setText(window, SettingsFrame, text(u"tMainSETTINGS"));
    for (const ControlLayout& box : MainControls) {
        if (box.kind != ControlKind::CheckBox)
            continue;
        frontEnd.setText(window, box.number, text(box.textKey));
        frontEnd.setToolTip(window, box.number, text(box.tipKey));
        fitClassBoxToText(frontEnd, box.number);
    }
    const std::u16string lengthTip = text(u"tMainLENGTHTIP");
    for (const int control : {LengthSpin, LengthSlider}) {
        frontEnd.setToolTip(window, control, lengthTip);
        frontEnd.setAccessibleName(window, control, lengthTip);
    }
    frontEnd.setText(window, ClipboardButton, text(u"tMainCLIPBOARD"));
    frontEnd.setToolTip(window, ClipboardButton, text(u"tMainCLIPBOARDTIP"));
    frontEnd.setText(window, GenerateButton, text(u"tMainGENERATE"));
    frontEnd.setEditMenuTexts(editMenuTexts(strings));
    setRequesterTexts(requester, strings);
}

void HandleEvent(MainLoop& loop, const Event& event) {
    loop.state.lastEvent = event;
    if (event.window == MainWindowNumber) {
        // A requester or the about window runs until the user answers it:
        // what was chosen before is kept first.
        if (event.kind != EventKind::Control && loop.settingsDue)
            keepSettingsNow(loop);
        const core::PasswordOptions optionsBefore = loop.state.options;
        const std::u16string languageBefore = loop.state.language;
        handleMainWindowEvent(loop, event);
        // Kept as a copy, so that an end that may no longer touch the
        // toolkit (its display gone) can still save what the user chose.
        loop.state.options = optionsFromControls(loop.frontEnd);
        if (loop.state.options != optionsBefore || loop.state.language != languageBefore)
            loop.settingsDue = std::chrono::steady_clock::now() + SettingsKeepDelay;
    } else if (event.window == AboutWindowNumber && loop.state.aboutOpen) {
        if ((event.kind == EventKind::Control && event.number == AboutOkButton) ||
            event.kind == EventKind::CloseRequest) {
            CloseAbout(loop.frontEnd);
            loop.state.aboutOpen = false;
        }
    }
}

void RunEventLoop(MainLoop& loop) {
    using std::chrono::milliseconds;
    while (loop.state.quitRequested != 1) {
        if (!loop.settingsDue) {
            HandleEvent(loop, loop.frontEnd.waitEvent());
            continue;
        }
        const auto left =
            std::chrono::ceil<milliseconds>(*loop.settingsDue - std::chrono::steady_clock::now());
        if (const auto event = loop.frontEnd.waitEventFor(std::max(left, milliseconds(0))))
            HandleEvent(loop, *event);
        else
            keepSettingsNow(loop);
    }
}

} // namespace ui
