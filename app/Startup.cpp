#include "app/Startup.h"

#include "app/BuildSettings.h"
#include "app/HelpViewer.h"
#include "app/WebLink.h"
#include "i18n/LanguageLoader.h"
#include "i18n/LanguageSource.h"
#include "platform/TextEncoding.h"
#include "settings/SettingsStore.h"
#include "ui/MainWindow.h"

namespace app {
namespace {

void setRequesterStartValues(AppState& state) {
    ui::RequesterStyle& requester = state.requester;
    requester.Width = 440;
    requester.Height = 120;
    requester.Background = 0xFFFFFF;
    requester.TextColour = 0x000000;
    requester.Font = 2;
    requester.Picture = 5;
    // No language is loaded yet: the texts are empty until start-up sets
    // them again, and the button text is "|".
    ui::setRequesterTexts(requester, state.strings);
    requester.ButtonAlign = 1;
    requester.BarMode = 3;
    requester.BarColour = state.buttonFaceColour;
}

std::filesystem::path languageSource(const AppState& state) {
    return state.programFolder / i18n::LanguageStoreName;
}

std::u16string buildText(const char* utf8) {
    return platform::utf16FromUtf8(utf8);
}

} // namespace

bool StartUp(Program& program, ui::FrontEnd& frontEnd, const std::filesystem::path& programFolder,
             WebOpener openWebAddress) {
    AppState& state = program.state;
    state.requesterButtonOrder = 0;
    state.buttonFaceColour = frontEnd.buttonFaceColour();
    setRequesterStartValues(state);

    state.programFolder = programFolder;
    state.userFolder = settings::userSettingsFolder(settings::UserSubfolder);
    state.settingsFolder = state.programFolder;
    settings::StoredSettings stored{state.language, state.options};
    settings::loadSettings(state.programFolder, state.userFolder, state.settingsFolder, stored);
    state.language = stored.language;
    state.options = stored.options;
    state.requesterButtonOrder = 1;

    i18n::BuildLanguageCatalogue(languageSource(state), state.catalogue, state.language);
    i18n::LoadLanguage(languageSource(state), state.language, state.strings);
    ui::setRequesterTexts(state.requester, state.strings);
    state.requester.Picture = 5;

    if (!ui::BuildMainWindow(frontEnd,
                             {state.strings, state.catalogue, state.language, state.options},
                             state.currentLanguageItem))
        return false;

    program.loop.reset(new ui::MainLoop{
        frontEnd,
        state.strings,
        state.catalogue,
        state.language,
        state.currentLanguageItem,
        state.requester,
        state.requesterButtonOrder,
        state.quitRequested,
        state.lastEvent,
        languageSource(state),
        program.images,
        {buildText(build::CreditAuthor), buildText(build::CreditRights), buildText(build::Maker),
         buildText(build::WebAddress)},
        [&state] {
            OpenHelp(state.helpViewer, helpViewerProgram(state.programFolder),
                     helpFilePath(state.programFolder,
                                  i18n::LookupText(state.strings, u"tLangFileLANGID")),
                     state.programFolder);
        },
        [open = std::move(openWebAddress)] { OpenWebSite(buildText(build::WebAddress), open); },
    });

    const bool generated = ui::GenerateIntoWindow(frontEnd, program.loop->wordSource);
    frontEnd.showWindow(ui::MainWindowNumber);
    state.quitRequested = 0;
    if (!generated)
        ui::ShowRandomFailure(*program.loop);
    return true;
}

void ShutDown(Program& program, const ui::FrontEnd& frontEnd) {
    AppState& state = program.state;
    if (program.loop)
        state.options = ui::optionsFromControls(frontEnd);
    settings::saveSettings(state.settingsFolder, {state.language, state.options});
    StopHelpViewer(*state.helpViewer);
}

} // namespace app
