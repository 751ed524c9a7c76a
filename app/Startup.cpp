#include "app/Startup.h"

#include "app/BuildSettings.h"
#include "app/HelpViewerLauncher.h"
#include "app/WebLink.h"
#include "i18n/LanguageLoader.h"
#include "i18n/LanguageSource.h"
#include "platform/StandardOutput.h"
#include "platform/TextEncoding.h"
#include "settings/SettingsStore.h"
#include "ui/MainWindow.h"

namespace app {
namespace {

void setRequesterStartValues(AppState& state) {
    ui::RequesterStyle& requester = state.window.requester;
    requester.Width = 440;
    requester.Height = 120;
    requester.Background = 0xFFFFFF;
    requester.TextColour = 0x000000;
    requester.Font = ui::FontBank::Requester;
    requester.Picture = ui::ImageBank::Requester;
    // No language is loaded yet: the texts are empty until start-up sets
    // them again, and the button text is "|".
    ui::setRequesterTexts(requester, state.window.strings);
    requester.ButtonAlign = 1;
    requester.BarMode = 3;
    requester.BarColour = state.buttonFaceColour;
}

// Nothing when the program's own folder is unknown: a store read from the
// current folder could be anyone's.
std::filesystem::path languageSource(const AppState& state) {
    if (state.programFolder.empty())
        return {};
    return state.programFolder / i18n::LanguageStoreName;
}

void tellOnStandardError(const std::string& line) {
    platform::writeStandardError(line + "\n");
}

std::u16string buildText(const char* utf8) {
    return platform::utf16FromUtf8(utf8);
}

} // namespace

bool StartUp(Program& program, ui::FrontEnd& frontEnd, const std::filesystem::path& programFolder,
             WebOpener openWebAddress) {
    AppState& state = program.state;
    ui::WindowState& window = state.window;
    window.requesterButtonOrder = 0;
    state.buttonFaceColour = frontEnd.buttonFaceColour();
    setRequesterStartValues(state);

    state.programFolder = programFolder;
    if (programFolder.empty())
        tellOnStandardError("Torvane: the program's own folder cannot be found, so the languages "
                            "beside it and the help are not available");
    state.userFolder = settings::userSettingsFolder(settings::UserSubfolder);
    state.settingsFolder = state.programFolder;
    settings::StoredSettings stored{window.language, window.options};
    const std::string settingsNote =
        settings::loadSettings(state.programFolder, state.userFolder, state.settingsFolder, stored);
    if (!settingsNote.empty())
        tellOnStandardError(settingsNote);
    window.language = stored.language;
    window.options = stored.options;
    state.keptSettings = stored;
    window.requesterButtonOrder = 1;

    i18n::BuildLanguageCatalogue(languageSource(state), window.catalogue, window.language);
    i18n::LoadLanguage(languageSource(state), window.language, window.strings);
    ui::setRequesterTexts(window.requester, window.strings);
    window.requester.Picture = ui::ImageBank::Requester;

    if (!ui::BuildMainWindow(frontEnd, window)) {
        tellOnStandardError("Torvane: the main window cannot be made, so Torvane ends");
        return false;
    }

    ui::WindowServices services;
    services.languageSource = languageSource(state);
    services.credits = {buildText(build::CreditAuthor), buildText(build::CreditRights),
                        buildText(build::Maker), buildText(build::WebAddress)};
    services.openHelp = [&state] {
        OpenHelp(state.helpViewer, helpViewerProgram(state.programFolder),
                 helpFilePath(state.programFolder,
                              i18n::LookupText(state.window.strings, u"tLangFileLANGID")),
                 state.programFolder);
    };
    services.openWebSite = [open = std::move(openWebAddress)] {
        OpenWebSite(buildText(build::WebAddress), open);
    };
    services.keepSettings = [&state] { KeepChangedSettings(state); };
    program.loop.reset(new ui::MainLoop{frontEnd, window, program.images, std::move(services)});

    const bool generated = ui::GenerateIntoWindow(frontEnd, program.loop->services.wordSource);
    frontEnd.showWindow(ui::MainWindowNumber);
    window.quitRequested = 0;
    if (!generated)
        ui::ShowRandomFailure(*program.loop);
    return true;
}

void SaveSettings(AppState& state) {
    state.keptSettings = {state.window.language, state.window.options};
    settings::saveSettings(state.settingsFolder, state.keptSettings);
}

void KeepChangedSettings(AppState& state) {
    if (state.keptSettings.language != state.window.language ||
        state.keptSettings.options != state.window.options)
        SaveSettings(state);
}

void SaveWithoutWindows(Program& program) {
    SaveSettings(program.state);
    StopHelpViewer(*program.state.helpViewer);
}

void ShutDown(Program& program, const ui::FrontEnd& frontEnd) {
    if (program.loop)
        program.state.window.options = ui::optionsFromControls(frontEnd);
    SaveWithoutWindows(program);
}

} // namespace app
