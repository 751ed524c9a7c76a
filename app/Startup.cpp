#include "app/Startup.h"

#include "app/BuildSettings.h"
#include "app/FirstPaintMarker.h"
#include "app/HelpViewer.h"
#include "app/WebLink.h"
#include "core/PasswordGenerator.h"
#include "i18n/LanguageLoader.h"
#include "i18n/LanguageSource.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QPalette>

namespace app {
namespace {

std::int64_t systemButtonFaceColour() {
    const QColor colour = QApplication::palette().color(QPalette::Button);
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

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

QString languageSource(const AppState& state) {
    return state.programFolder + QLatin1String(i18n::LanguageStoreName);
}

} // namespace

bool StartUp(Program& program, const QString& programFolder) {
    AppState& state = program.state;
    state.requesterButtonOrder = 0;
    state.buttonFaceColour = systemButtonFaceColour();
    setRequesterStartValues(state);

    program.fonts = std::make_unique<ui::FontBank>();
    program.images = std::make_unique<ui::ImageBank>();
    QApplication::setWindowIcon(QIcon(program.images->pixmap(0)));

    state.programFolder = programFolder;
    state.userFolder = settings::userSettingsFolder(QLatin1String(settings::UserSubfolder));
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

    program.window = ui::BuildMainWindow({state.strings, state.catalogue, state.language,
                                          state.options, *program.fonts, *program.images},
                                         state.currentLanguageItem);
    if (!program.window)
        return false;

    program.loop.reset(new ui::MainLoop{
        *program.window,
        state.strings,
        state.catalogue,
        state.language,
        state.currentLanguageItem,
        state.requester,
        state.requesterButtonOrder,
        state.quitRequested,
        state.lastEvent,
        languageSource(state),
        *program.fonts,
        *program.images,
        {QString::fromUtf8(build::CreditAuthor), QString::fromUtf8(build::CreditRights),
         QString::fromUtf8(build::Maker), QString::fromUtf8(build::WebAddress)},
        [&state] {
            OpenHelp(
                state.helpViewer, helpViewerProgram(state.programFolder),
                helpFilePath(state.programFolder,
                             i18n::LookupText(state.strings, QStringLiteral("tLangFileLANGID"))),
                state.programFolder);
        },
        [] { OpenWebSite(QString::fromUtf8(build::WebAddress)); },
    });

    const bool generated = ui::GenerateIntoWindow(*program.window, program.loop->wordSource);
    installFirstPaintMarker(program.window.get());
    program.window->show();
    state.quitRequested = 0;
    if (!generated)
        ui::ShowRandomFailure(*program.loop);
    return true;
}

void ShutDown(Program& program) {
    AppState& state = program.state;
    if (program.window)
        state.options = program.window->optionsFromControls();
    settings::saveSettings(state.settingsFolder, {state.language, state.options});
    StopHelpViewer(*state.helpViewer);
}

} // namespace app
