#include "ui/EventLoop.h"

#include "core/PasswordGenerator.h"
#include "platform/SecureMemory.h"
#include "ui/MainWindow.h"

#include <string>

namespace ui {
namespace {

std::u16string decimalText(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

void applyClassRule(FrontEnd& frontEnd) {
    auto ticked = [&](int box) { return frontEnd.value(MainWindowNumber, box) != 0; };
    if (!ticked(LettersBox) && !ticked(NumbersBox) && !ticked(SpecialCharsBox))
        frontEnd.setValue(MainWindowNumber, CapitalLettersBox, 1);
}

void applySliderRule(FrontEnd& frontEnd) {
    frontEnd.setValue(MainWindowNumber, LengthSpin, frontEnd.value(MainWindowNumber, LengthSlider));
}

void applyLengthRule(FrontEnd& frontEnd) {
    auto typed = [&] { return integerValueOf(frontEnd.text(MainWindowNumber, LengthSpin)); };
    if (typed() > MaximumLength)
        frontEnd.setText(MainWindowNumber, LengthSpin, decimalText(MaximumLength));
    if (typed() < MinimumLength)
        frontEnd.setText(MainWindowNumber, LengthSpin, decimalText(MinimumLength));
    frontEnd.setValue(MainWindowNumber, LengthSlider, frontEnd.value(MainWindowNumber, LengthSpin));
}

void requestQuit(MainLoop& loop) {
    const std::u16string question = i18n::LookupText(loop.strings, u"tReqSURETOEXIT");
    if (ShowRequester(loop.frontEnd, question, loop.requester, loop.requesterButtonOrder,
                      loop.images))
        loop.quitRequested = 1;
}

void switchLanguage(MainLoop& loop, int item) {
    const std::int64_t previous = loop.currentLanguageItem;
    if (!i18n::SwitchLanguage(item, loop.frontEnd.menuItemText(item), loop.languageSource,
                              loop.catalogue, loop.strings, loop.language,
                              loop.currentLanguageItem))
        return;
    if (previous >= i18n::FirstLanguageItem)
        loop.frontEnd.setMenuItemChecked(int(previous), false);
    loop.frontEnd.setMenuItemChecked(item, true);
    RelabelMainWindow(loop.frontEnd, loop.strings, loop.requester);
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
        if (loop.openHelp)
            loop.openHelp();
        break;
    case MenuAbout:
        if (!loop.aboutOpen)
            loop.aboutOpen = ShowAbout(loop.frontEnd, loop.strings, loop.credits);
        break;
    case MenuOpenWeb:
        if (loop.openWebSite)
            loop.openWebSite();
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
        if (!GenerateIntoWindow(loop.frontEnd, loop.wordSource))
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

int digitOf(char16_t c, unsigned base) {
    int digit = -1;
    if (c >= u'0' && c <= u'9')
        digit = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
        digit = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
        digit = c - u'A' + 10;
    return digit >= 0 && unsigned(digit) < base ? digit : -1;
}

} // namespace

void ShowRandomFailure(MainLoop& loop) {
    std::u16string text = i18n::LookupText(loop.strings, u"tMainRANDOMFAILED");
    if (text.empty())
        text = u"The system's secure random source failed, so no password was made. Please "
               u"try again.";
    loop.frontEnd.showWarning(MainWindowNumber, MainWindowTitle, text);
}

std::int64_t integerValueOf(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    unsigned base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < text.size() && text[i] == u'%') {
        base = 2;
        ++i;
    }
    std::uint64_t value = 0; // unsigned, so that overflow wraps around
    for (; i < text.size(); ++i) {
        const int digit = digitOf(text[i], base);
        if (digit < 0)
            break;
        value = value * base + unsigned(digit);
    }
    return static_cast<std::int64_t>(negative ? 0 - value : value);
}

bool GenerateIntoWindow(FrontEnd& frontEnd, const core::WordSource& source) {
    frontEnd.enableWindow(MainWindowNumber, false);
    auto password = core::GeneratePassword(optionsFromControls(frontEnd), source);
    frontEnd.setText(MainWindowNumber, PasswordField, password.value_or(std::u16string()));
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
    setRequesterTexts(requester, strings);
}

void HandleEvent(MainLoop& loop, const Event& event) {
    loop.lastEvent = event;
    if (event.window == MainWindowNumber) {
        handleMainWindowEvent(loop, event);
    } else if (event.window == AboutWindowNumber && loop.aboutOpen) {
        if ((event.kind == EventKind::Control && event.number == AboutOkButton) ||
            event.kind == EventKind::CloseRequest) {
            CloseAbout(loop.frontEnd);
            loop.aboutOpen = false;
        }
    }
}

void RunEventLoop(MainLoop& loop) {
    while (loop.quitRequested != 1)
        HandleEvent(loop, loop.frontEnd.waitEvent());
}

} // namespace ui
